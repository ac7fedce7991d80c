// Inputs of the generator: the ROM image and the symbol list.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "player/core/sha256.h"
#include "tools/recomp/recomp.h"

bool recomp_parse_address(const std::string& text, uint32_t* out) {
    std::string t = text;
    if (t.rfind("0x", 0) == 0 || t.rfind("0X", 0) == 0) t = t.substr(2);
    else if (!t.empty() && t[0] == '$') t = t.substr(1);
    if (t.empty() || t.size() > 8) return false;
    char* end = nullptr;
    unsigned long v = strtoul(t.c_str(), &end, 16);
    if (*end != 0) return false;
    *out = uint32_t(v);
    return true;
}

bool recomp_load_rom(const std::string& path, RecompProgram* prog, std::string* error) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open ROM image " + path;
        return false;
    }
    prog->rom.assign(kRecompRomSize + 1, 0);
    size_t n = fread(prog->rom.data(), 1, prog->rom.size(), f);
    fclose(f);
    if (n != kRecompRomSize) {
        *error = "ROM image " + path + " is not exactly 524288 bytes";
        return false;
    }
    prog->rom.resize(kRecompRomSize);
    // Guest addresses index this copy directly; the bytes past the image read
    // as all ones, as the decoder's view does past its end.
    prog->space.assign(kRecompRomEnd + 64, 0xFF);
    std::copy(prog->rom.begin(), prog->rom.end(), prog->space.begin() + kRecompRomBase);
    auto be32 = [&](uint32_t o) {
        return uint32_t(prog->rom[o]) << 24 | uint32_t(prog->rom[o + 1]) << 16 | uint32_t(prog->rom[o + 2]) << 8 |
               prog->rom[o + 3];
    };
    prog->reset_ssp = be32(0);
    prog->reset_pc = be32(4);
    cdi_sha256(prog->rom.data(), prog->rom.size(), prog->sha256);
    return true;
}

// Lines "ADDR TYPE NAME" as printed by nm; text symbols (t, T) only.
bool recomp_load_symbols(const std::string& path, std::vector<uint32_t>* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open symbol list " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string addr, type, name;
        if (!(ls >> addr >> type >> name)) continue;
        if (type != "t" && type != "T") continue;
        // Section bounds placed by the linker, not code.
        if (name == "_etext" || name == "etext" || name == "_edata" || name == "edata" || name == "_end" ||
            name == "end" || name.rfind("__", 0) == 0)
            continue;
        uint32_t a;
        if (!recomp_parse_address(addr, &a)) continue;
        out->push_back(a);
    }
    return true;
}
