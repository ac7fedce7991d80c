// Module mode: reads OS-9 module images, translates each one by module
// offset with the ROM's discovery and emitter, and writes the module sources
// and the manifest.
#include "tools/recomp/recomp_module.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "player/core/job_routines.h"
#include "player/core/sha256.h"
#include "player/devices/disc_image.h"
#include "player/devices/os9_module.h"

namespace {

constexpr uint32_t kExecField = 0x30;   // entry point, a module offset
constexpr uint32_t kExcptField = 0x34;  // trap handler entry, 0 for none
constexpr uint32_t kExecHeaderEnd = 0x48;
constexpr int kMaxListed = 1 << 16;     // files or modules on one disc


uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Types with the executable header (entry and trap handler fields).
bool executable(uint8_t type) { return (type >= 1 && type <= 3) || (type >= 11 && type <= 14); }

// The name at the header's name offset: characters & $7F up to one with bit
// 7 set or a NUL, at most 63, inside the module.
std::string module_name(const uint8_t* m, uint32_t size) {
    std::string name;
    const uint32_t at = be32(m + kOs9NameField);
    for (uint32_t i = 0; i < 63 && uint64_t(at) + i < size; ++i) {
        const uint8_t c = m[at + i];
        if ((c & 0x7F) == 0) break;
        name += char(c & 0x7F);
        if (c & 0x80) break;
    }
    return name;
}

RecompModule make_module(const uint8_t* m, uint32_t size, const std::string& origin) {
    RecompModule mod;
    mod.origin = origin;
    mod.name = module_name(m, size);
    RecompProgram& p = mod.prog;
    p.rom.assign(m, m + size);
    // Offsets index this copy; bytes past the image read as all ones.
    p.space = p.rom;
    p.space.resize(size + 64, 0xFF);
    p.code_begin = 0;
    p.code_end = size;
    cdi_sha256(p.rom.data(), p.rom.size(), p.sha256);
    return mod;
}

bool read_file(const std::string& path, std::vector<uint8_t>* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

std::string sha_hex(const uint8_t d[32]) {
    std::string s;
    for (int i = 0; i < 32; ++i) s += recomp_fmt("%02x", d[i]);
    return s;
}

// A C string literal of any bytes: octal escapes never run into the next character.
std::string c_string(const std::string& text) {
    std::string s = "\"";
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            (c != '"' && c != '\\' && c != '?' && c >= 0x20 && c < 0x7F))
            s += char(c);
        else
            s += recomp_fmt("\\%03o", c);
    }
    return s + "\"";
}

std::string mod_id(const RecompModule& m) { return recomp_fmt("cdi_module_%03d", m.prog.module_number); }

uint32_t insn_length(const RecompInsn& ri) {
    // An instruction at an odd offset is decoded no further than its opcode.
    return ri.in.length ? ri.in.length : 2;
}

std::string emit_code(const RecompModule& m) {
    const RecompProgram& p = m.prog;
    const std::string id = mod_id(m);
    std::set<uint32_t> callees;
    std::string code = recomp_emit_routines(p, -1, &callees);
    std::string o = "\n// " + std::string(72, '-') + "\n";
    o += recomp_fmt("// Module %03d ", p.module_number) + c_string(m.name) + recomp_fmt(", %u bytes, sha256 ", p.code_end) +
         sha_hex(p.sha256) + ":\n// code by module offset.\n\n";
    o += "uint32_t " + id + "_base;\n";
    o += "int " + id + "_dispatch(uint32_t base, uint32_t offset);\n";
    for (uint32_t c : callees) o += "void " + recomp_entry_name(p, c) + "();\n";
    return o + code;
}

std::string emit_dispatch(const RecompModule& m) {
    const RecompProgram& p = m.prog;
    const std::string id = mod_id(m);
    const std::string rows = recomp_fmt("m%03d::entries", p.module_number);
    std::string o = recomp_fmt("// Module %03d: dispatch by module offset.\n", p.module_number);
    o += recomp_fmt("namespace m%03d {\n", p.module_number);
    o += "// One row per translated instruction, sorted by offset.\n";
    o += "const ModuleResumeEntry entries[] = {\n";
    for (auto& [off, ri] : p.insns)
        o += recomp_fmt("    {0x%06Xu, %s, %uu},\n", off, recomp_resume_name(p, p.owner.at(off)).c_str(), insn_length(ri));
    o += "};\n";
    o += "constexpr size_t kRows = sizeof entries / sizeof entries[0];\n";
    o += recomp_fmt("}  // namespace m%03d\n\n", p.module_number);
    o += "int " + id + "_has_offset(uint32_t offset) {\n";
    o += "    return recomp_module_find(" + rows + ", " + recomp_fmt("m%03d", p.module_number) +
         "::kRows, offset) != nullptr;\n}\n\n";
    o += "uint32_t " + id + "_instruction_size(uint32_t offset) {\n";
    o += "    const ModuleResumeEntry* row = recomp_module_find(" + rows + ", " + recomp_fmt("m%03d", p.module_number) +
         "::kRows, offset);\n";
    o += "    return row ? row->length : 0;\n}\n\n";
    o += "int " + id + "_dispatch(uint32_t base, uint32_t offset) {\n";
    o += "    return recomp_module_run(recomp_module_find(" + rows + ", " + recomp_fmt("m%03d", p.module_number) +
         "::kRows, offset), &" + id + "_base, base, offset);\n}\n\n";
    o += "// Routine entries, ending with an all-zero row.\n";
    o += "extern const DispatchEntry " + id + "_entries[] = {\n";
    for (auto& r : p.routines)
        o += recomp_fmt("    {0x%06Xu, %s},\n", r.entry, recomp_entry_name(p, r.entry).c_str());
    o += "    {0, nullptr},\n};\n";
    return o;
}

}  // namespace

bool recomp_module_holds_drawing_routine(const RecompProgram& p) {
    return p.code_end >= kJobDrawingOffset + sizeof kJobDrawingCode &&
           memcmp(&p.rom[kJobDrawingOffset], kJobDrawingCode, sizeof kJobDrawingCode) == 0;
}

bool recomp_module_entry_offsets(const uint8_t* m, uint32_t size, std::vector<uint32_t>* out) {
    if (size < kExecHeaderEnd || !executable(m[18])) return false;
    std::vector<uint32_t> found;
    for (uint32_t field : {kExecField, kExcptField}) {
        const uint32_t e = be32(m + field);
        if (field == kExcptField && e == 0) continue;
        if (e < kOs9HeaderSize || e >= size || (e & 1)) return false;
        found.push_back(e);
    }
    out->insert(out->end(), found.begin(), found.end());
    return true;
}

bool recomp_load_module_file(const std::string& path, std::vector<RecompModule>* out, std::string* error) {
    std::vector<uint8_t> d;
    if (!read_file(path, &d)) {
        *error = "cannot read module file " + path;
        return false;
    }
    size_t at = 0;
    int count = 0;
    while (at < d.size()) {
        if (count > 0 && std::all_of(d.begin() + long(at), d.end(), [](uint8_t b) { return b == 0; })) break;
        const uint8_t* m = d.data() + at;
        const size_t left = d.size() - at;
        if (left < kOs9HeaderSize || (uint32_t(m[0]) << 8 | m[1]) != kOs9ModuleSync) {
            *error = recomp_fmt("%s: no OS-9 module at offset %zu", path.c_str(), at);
            return false;
        }
        const uint32_t size = be32(m + kOs9SizeField);
        if (size < kOs9MinModuleSize || size > left || !os9_module_header_parity_ok(m)) {
            *error = recomp_fmt("%s: the OS-9 module at offset %zu has a bad header (size %u, %zu bytes left)", path.c_str(),
                         at, size, left);
            return false;
        }
        out->push_back(make_module(m, size, count ? recomp_fmt("%s@%zu", path.c_str(), at) : path));
        at += size;
        ++count;
    }
    if (count == 0) {
        *error = "empty module file " + path;
        return false;
    }
    return true;
}

bool recomp_load_disc_modules(const std::string& path, std::vector<RecompModule>* out, std::string* error) {
    CdiDiscImage img;
    if (!cdi_disc_open(path.c_str(), &img)) {
        *error = "cannot open disc image " + path;
        return false;
    }
    // Both calls fail when the capacity is too small: grow it until they fit.
    std::vector<CdiDiscFile> files;
    int nfiles = -1;
    for (int cap = 64; cap <= kMaxListed && nfiles < 0; cap *= 4) {
        files.resize(size_t(cap));
        nfiles = cdi_list_files(&img, files.data(), cap);
    }
    std::vector<CdiOs9Module> mods;
    int nmods = -1;
    for (int cap = 64; cap <= kMaxListed && nmods < 0 && nfiles >= 0; cap *= 4) {
        mods.resize(size_t(cap));
        nmods = cdi_scan_os9_modules(&img, mods.data(), cap);
    }
    if (nfiles < 0 || nmods < 0) {
        cdi_disc_close(&img);
        *error = "cannot read the file system of disc image " + path;
        return false;
    }
    std::map<std::string, std::vector<uint8_t>> contents;
    bool ok = true;
    for (int i = 0; i < nmods && ok; ++i) {
        const CdiOs9Module& r = mods[size_t(i)];
        std::vector<uint8_t>& data = contents[r.file];
        if (data.empty()) {
            const CdiDiscFile* f = nullptr;
            for (int k = 0; k < nfiles && !f; ++k)
                if (std::string(files[size_t(k)].path) == r.file) f = &files[size_t(k)];
            if (f) {
                data.resize(f->size);
                if (!cdi_read_file_form1(&img, f, data.data(), data.size())) data.clear();
            }
        }
        if (uint64_t(r.offset) + r.size > data.size()) {
            *error = recomp_fmt("%s: cannot read the module at %s offset %u", path.c_str(), r.file, r.offset);
            ok = false;
            break;
        }
        out->push_back(make_module(data.data() + r.offset, r.size, recomp_fmt("%s:%s@%u", path.c_str(), r.file, r.offset)));
    }
    cdi_disc_close(&img);
    return ok;
}

void recomp_translate_modules(std::vector<RecompModule>* modules, int parts) {
    std::vector<RecompModule> kept;
    std::map<std::string, int> seen;  // identity -> module number
    int next = 0;
    for (RecompModule& m : *modules) {
        RecompProgram& p = m.prog;
        const std::string identity = sha_hex(p.sha256);
        if (auto it = seen.find(identity); it != seen.end()) {
            printf("cdi_recomp: %s repeats module %03d; generated once\n", m.origin.c_str(), it->second);
            continue;
        }
        p.module_number = next;
        std::vector<uint32_t> offsets;
        if (recomp_module_entry_offsets(p.rom.data(), p.code_end, &offsets))
            for (uint32_t e : offsets) recomp_add_root(&p, e, RO_MODULES);
        if (recomp_module_holds_drawing_routine(p)) recomp_add_root(&p, kJobDrawingOffset, RO_NAMED);
        recomp_discover(&p);
        recomp_split_routines(&p);
        if (p.insns.empty()) {
            printf("cdi_recomp: %s (\"%s\") has no code to translate\n", m.origin.c_str(), m.name.c_str());
            continue;
        }
        seen[identity] = next++;
        kept.push_back(std::move(m));
    }
    *modules = std::move(kept);

    // Consecutive modules per source, balanced by instruction count.
    size_t total = 0, done = 0;
    for (auto& m : *modules) total += m.prog.insns.size();
    for (auto& m : *modules) {
        m.part = total ? int(done * size_t(parts) / total) : 0;
        if (m.part >= parts) m.part = parts - 1;
        done += m.prog.insns.size();
    }
}

std::string recomp_module_part_file(const std::string& name, int part) {
    return name + recomp_fmt("_modules_part%02d.cpp", part);
}

std::string recomp_emit_module_part(const std::vector<RecompModule>& modules, int part, const std::string& name) {
    std::string o = "// Generated from OS-9 module images by tools/recomp; do not edit.\n";
    o += recomp_fmt("// %s, module code part %d.\n", name.c_str(), part);
    o += "#include \"tools/recomp/recomp_module_guest.h\"\n\n";
    // All generated code shares the ROM's counter of discarded returns, so
    // that every call site saves and restores the one an RTS reads.
    o += "extern int cdi_rom_split_sp_popped;\n";
    o += "[[maybe_unused]] static int& g_split_sp_popped = cdi_rom_split_sp_popped;\n";
    for (const RecompModule& m : modules) {
        if (m.part != part) continue;
        o += emit_code(m);
        o += emit_dispatch(m);
    }
    return o;
}

std::string recomp_emit_manifest(const std::vector<RecompModule>& modules) {
    if (modules.empty()) return "";
    std::string o = "// Generated modules, in the order they were given or found on the disc.\n";
    for (const RecompModule& m : modules) {
        const std::string id = mod_id(m);
        o += "int " + id + "_has_offset(uint32_t offset);\n";
        o += "int " + id + "_dispatch(uint32_t base, uint32_t offset);\n";
        o += "uint32_t " + id + "_instruction_size(uint32_t offset);\n";
        o += "extern const DispatchEntry " + id + "_entries[];\n";
    }
    o += recomp_fmt("\nextern const uint32_t g_cdi_native_module_count = %zuu;\n", modules.size());
    o += recomp_fmt("extern const NativeModuleDescriptor g_cdi_native_modules[%zu] = {\n", modules.size());
    for (const RecompModule& m : modules) {
        const RecompProgram& p = m.prog;
        const std::string id = mod_id(m);
        std::string identity;
        for (int i = 0; i < 32; ++i) identity += recomp_fmt(i ? ", 0x%02X" : "0x%02X", p.sha256[i]);
        o += "    {" + c_string(m.name) + recomp_fmt(", %uu,\n     {", p.code_end) + identity + "},\n";
        o += "     " + id + "_has_offset, " + id + "_dispatch, " + id + "_entries, " +
             recomp_fmt("%zuu, ", p.routines.size()) + id + "_instruction_size},\n";
    }
    o += "};\n";
    return o;
}
