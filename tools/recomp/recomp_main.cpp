// cdi_recomp: generates the guest code of a 512 KiB ROM image.
//
//   cdi_recomp --rom FILE [--symbols FILE] [--entry ADDR]... --out DIR
//              [--name NAME] [--parts N]
//              [--module FILE]... [--disc CUE]... [--module-parts N]
//
// Entries are the reset PC (the image's second long), the text symbols of
// the list (nm output), the addresses given with --entry, and what the image
// shows by itself (recomp_find.cpp): code pointers in the instructions found,
// tables of code pointers, the entry points of OS-9 modules in the image. Writes NAME_tables.cpp
// and NAME_part00.cpp ... into DIR, each only when its text changed.
//
// Module mode: the OS-9 modules of each --module file and those found on
// each --disc image, numbered in that order, are translated from their entry
// points into NAME_modules_part00.cpp ... (--module-parts, default 1), and
// the tables source carries their manifest.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "player/core/sha256.h"
#include "player/devices/disc_image.h"
#include "tools/recomp/recomp.h"
#include "tools/recomp/recomp_module.h"

namespace {

int usage() {
    fprintf(stderr,
            "usage: cdi_recomp --rom FILE [--symbols FILE] [--entry ADDR]... --out DIR [--name NAME] [--parts N]\n"
            "                  [--module FILE]... [--disc CUE]... [--module-parts N]\n");
    return 2;
}

bool write_if_changed(const std::string& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) return true;
        }
    }
    std::string tmp = path + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        remove(tmp.c_str());
        return false;
    }
    return true;
}

// Build data of the title's disc, the first --disc: the SHA-256 of its BIN
// file and its sector count, which the launcher's disc check compares.
// Without a disc both are zero and no disc matches.
bool disc_build_data(const std::vector<std::pair<bool, std::string>>& inputs, std::string* out, std::string* error) {
    uint8_t digest[32] = {0};
    uint32_t sectors = 0;
    for (auto& [disc, path] : inputs) {
        if (!disc) continue;
        CdiDiscImage img;
        if (!cdi_disc_open(path.c_str(), &img)) {
            *error = "cannot open disc " + path;
            return false;
        }
        sectors = img.sector_count;
        bool hashed = cdi_sha256_file(img.bin_path, digest) != 0;
        cdi_disc_close(&img);
        if (!hashed) {
            *error = "cannot read disc " + path;
            return false;
        }
        break;
    }
    std::string o = "\nextern const uint8_t cdi_compiled_disc_sha256[32] = {";
    for (int i = 0; i < 32; ++i) o += recomp_fmt(i ? ", 0x%02X" : "0x%02X", digest[i]);
    o += recomp_fmt("};\nextern const uint32_t cdi_compiled_disc_sectors = %uu;\n", sectors);
    *out = o;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RecompOptions opt;
    std::vector<std::pair<bool, std::string>> module_inputs;  // {from a disc, path}, in order
    int module_parts = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        if (a == "--rom") opt.rom_path = v;
        else if (a == "--symbols") opt.symbols_path = v;
        else if (a == "--out") opt.out_dir = v;
        else if (a == "--name") opt.name = v;
        else if (a == "--parts") opt.parts = atoi(v.c_str());
        else if (a == "--module") module_inputs.push_back({false, v});
        else if (a == "--disc") module_inputs.push_back({true, v});
        else if (a == "--module-parts") module_parts = atoi(v.c_str());
        else if (a == "--entry") {
            uint32_t e;
            if (!recomp_parse_address(v, &e)) {
                fprintf(stderr, "cdi_recomp: bad entry address %s\n", v.c_str());
                return 2;
            }
            opt.entries.push_back(e);
        } else {
            return usage();
        }
    }
    if (opt.rom_path.empty() || opt.out_dir.empty() || opt.parts < 1 || opt.parts > 99) return usage();
    if (module_parts == 0 && !module_inputs.empty()) module_parts = 1;
    if (module_parts < 0 || module_parts > 99) return usage();

    RecompProgram prog;
    std::string error;
    if (!recomp_load_rom(opt.rom_path, &prog, &error)) {
        fprintf(stderr, "cdi_recomp: %s\n", error.c_str());
        return 1;
    }
    recomp_add_root(&prog, prog.reset_pc, RO_RESET);
    if (!opt.symbols_path.empty()) {
        std::vector<uint32_t> syms;
        if (!recomp_load_symbols(opt.symbols_path, &syms, &error)) {
            fprintf(stderr, "cdi_recomp: %s\n", error.c_str());
            return 1;
        }
        // The reset vectors at the start of the image are data.
        for (uint32_t s : syms)
            if (s >= kRecompRomBase + 8 && s < kRecompRomEnd) recomp_add_root(&prog, s, RO_SYMBOLS);
    }
    for (uint32_t e : opt.entries) recomp_add_root(&prog, e, RO_NAMED);
    recomp_find_job_routines(&prog);

    recomp_find_entries(&prog);
    recomp_split_routines(&prog);
    recomp_assign_parts(&prog, opt.parts);

    std::vector<RecompModule> modules;
    for (auto& [disc, path] : module_inputs) {
        bool ok = disc ? recomp_load_disc_modules(path, &modules, &error)
                       : recomp_load_module_file(path, &modules, &error);
        if (!ok) {
            fprintf(stderr, "cdi_recomp: %s\n", error.c_str());
            return 1;
        }
    }
    recomp_translate_modules(&modules, module_parts > 0 ? module_parts : 1);
    // The drawing job binds to the first module that holds its routine; with
    // none the digest stays zero and matches nothing.
    for (const RecompModule& m : modules) {
        if (!recomp_module_holds_drawing_routine(m.prog)) continue;
        memcpy(prog.drawing_module_digest, m.prog.sha256, 32);
        break;
    }
    for (int p = 0; p < module_parts; ++p) {
        std::string path = opt.out_dir + "/" + recomp_module_part_file(opt.name, p);
        if (!write_if_changed(path, recomp_emit_module_part(modules, p, opt.name))) {
            fprintf(stderr, "cdi_recomp: cannot write %s\n", path.c_str());
            return 1;
        }
    }

    for (int p = 0; p < opt.parts; ++p) {
        std::string path = opt.out_dir + "/" + recomp_part_file(opt.name, p);
        if (!write_if_changed(path, recomp_emit_part(prog, p, opt.name))) {
            fprintf(stderr, "cdi_recomp: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::string disc_data;
    if (!disc_build_data(module_inputs, &disc_data, &error)) {
        fprintf(stderr, "cdi_recomp: %s\n", error.c_str());
        return 1;
    }
    std::string tables = opt.out_dir + "/" + recomp_tables_file(opt.name);
    if (!write_if_changed(tables, recomp_emit_tables(prog, opt.name, recomp_emit_manifest(modules)) + disc_data)) {
        fprintf(stderr, "cdi_recomp: cannot write %s\n", tables.c_str());
        return 1;
    }
    // Entries by the origin of their root (a root found twice counts once,
    // for the first origin in this order).
    size_t by_origin[RO_COUNT] = {};
    for (uint32_t e : prog.entries) {
        auto it = prog.root_origin.find(e);
        if (it != prog.root_origin.end()) by_origin[it->second] += 1;
    }
    const uint32_t range = prog.code_end - prog.code_begin;
    const uint32_t covered = recomp_covered_bytes(prog);
    printf("cdi_recomp: %s: entries reset=%zu symbols=%zu named=%zu pointers=%zu tables=%zu modules=%zu; "
           "%zu routines, %zu instructions, %u of %u bytes of the code range covered (%.1f%%), "
           "%zu addresses left to the interpreter\n",
           opt.name.c_str(), by_origin[RO_RESET], by_origin[RO_SYMBOLS], by_origin[RO_NAMED], by_origin[RO_POINTERS],
           by_origin[RO_TABLES], by_origin[RO_MODULES], prog.routines.size(), prog.insns.size(), covered, range,
           100.0 * covered / range, prog.untranslated.size());
    for (const RecompModule& m : modules)
        printf("cdi_recomp: %s: module %03d \"%s\": %zu routines, %zu instructions\n", opt.name.c_str(),
               m.prog.module_number, m.name.c_str(), m.prog.routines.size(), m.prog.insns.size());
    return 0;
}
