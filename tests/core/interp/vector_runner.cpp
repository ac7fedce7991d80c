// Runs single-instruction 68000 vectors through the interpreter on the flat
// test bus and compares registers, SR and memory.
//
// usage: m68k_vector_runner DIR [-v]   (every *.txt file of DIR)
//
// Cases the player's CPU knowingly does differently are skipped by class:
// exception entry (SCC68070 frames differ from the 68000's; also the address
// errors this memory map does not raise), instructions the interpreter does
// not carry out, and division by zero. Flags the 68000 leaves undefined (N and
// Z of DIVU/DIVS on overflow, N and V of ABCD/SBCD/NBCD) are not compared. RTE
// pops the SCC68070's 8-byte (or 34-byte long) frame, so its stack pointer is
// compared against the 68000's result plus the difference in frame size; a
// stopped CPU's PC is compared at the instruction after the STOP.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "player/core/cpu.h"
#include "player/core/decoder.h"
#include "player/core/interp.h"
#include "player/core/memory.h"
#include "player/core/timing.h"

namespace {

struct MemByte {
    uint32_t addr;
    uint8_t value;
};

// One vector: the registers and memory bytes before the instruction (init, im) and those expected
// after it (fin, fm). Registers are in the order D0-D7, A0-A6, USP, SSP, SR, PC.
struct Case {
    std::string name;
    uint32_t init[19] = {};
    uint32_t fin[19] = {};
    std::vector<MemByte> im, fm;
};

// The skip outcomes are counted apart from passes and do not affect the exit status.
enum Outcome { PASS, FAIL, SKIP_EXCEPTION, SKIP_UNCOVERED, SKIP_ZERO_DIVIDE };

// Indexes into the 19-entry register arrays. A7 has no entry of its own, because it is either USP
// or SSP depending on the S bit.
enum : int { R_USP = 15, R_SSP = 16, R_SR = 17, R_PC = 18 };

uint8_t* g_flat;
bool g_verbose;

// Reads 19 hexadecimal numbers separated by blanks. When strtoul consumes nothing, a number is
// missing and the result is false; the entries read up to then stay in out.
bool parse_regs(const char* p, uint32_t out[19]) {
    for (int i = 0; i < 19; ++i) {
        char* end;
        out[i] = uint32_t(strtoul(p, &end, 16));
        if (end == p) return false;
        p = end;
    }
    return true;
}

// Reads pairs of hexadecimal address and value, so " 1000=4E 1001=71" appends two bytes. Reading
// stops at the line end or at the first item without an equals sign. Entries are appended, never
// replaced.
void parse_mem(const char* p, std::vector<MemByte>* out) {
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p || *p == '\n') break;
        char* end;
        uint32_t a = uint32_t(strtoul(p, &end, 16));
        if (*end != '=') break;
        p = end + 1;
        uint32_t v = uint32_t(strtoul(p, &end, 16));
        p = end;
        out->push_back({a & 0xFFFFFF, uint8_t(v)});
    }
}

bool read_cases(const std::string& path, std::vector<Case>* cases) {
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return false;
    std::vector<char> line(1 << 20);
    Case c;
    while (fgets(line.data(), int(line.size()), f)) {
        const char* s = line.data();
        if (s[0] == 'T' && s[1] == ' ') {
            // Starting from an empty case is needed because parse_mem appends; the bytes of the
            // case before would otherwise remain.
            c = Case();
            c.name = std::string(s + 2);
            while (!c.name.empty() && (c.name.back() == '\n' || c.name.back() == '\r')) c.name.pop_back();
        } else if (s[0] == 'I' && s[1] == 'M') {
            parse_mem(s + 2, &c.im);
        } else if (s[0] == 'F' && s[1] == 'M') {
            parse_mem(s + 2, &c.fm);
        } else if (s[0] == 'I' && s[1] == ' ') {
            parse_regs(s + 2, c.init);
        } else if (s[0] == 'F' && s[1] == ' ') {
            parse_regs(s + 2, c.fin);
        } else if (s[0] == 'E') {
            cases->push_back(c);
        }
    }
    fclose(f);
    return true;
}

// Builds a big-endian long from the case's initial bytes. It fails if one of the four bytes is not
// listed, so an unlisted vector is not mistaken for a handler at address 0.
bool im_long(const Case& c, uint32_t addr, uint32_t* v) {
    uint32_t r = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        auto it = std::find_if(c.im.begin(), c.im.end(), [&](const MemByte& m) { return m.addr == addr + i; });
        if (it == c.im.end()) return false;
        r = r << 8 | it->value;
    }
    *v = r;
    return true;
}

// The vector whose handler (from the case's own vector table) is the final PC.
int exception_vector(const Case& c) {
    // The first match wins, so when vectors share a handler the lowest number is returned. Vectors
    // 32 to 47 belong to TRAP, which makes TRAP cases count as exceptions too.
    static const int vectors[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                                  44, 45, 46, 47};
    for (int v : vectors) {
        uint32_t h;
        if (im_long(c, uint32_t(v) * 4, &h) && (h & 0xFFFFFF) == (c.fin[R_PC] & 0xFFFFFF)) return v;
    }
    return -1;
}

void load_state(const Case& c) {
    for (int i = 0; i < 8; ++i) g_cpu.D[i] = c.init[i];
    for (int i = 0; i < 7; ++i) g_cpu.A[i] = c.init[8 + i];
    g_cpu.SR = uint16_t(c.init[R_SR]);
    g_cpu.USP = c.init[R_USP];
    g_cpu.SSP = c.init[R_SSP];
    // A7 is the active stack pointer and has to agree with the S bit of the SR loaded above.
    g_cpu.A[7] = (g_cpu.SR & SR_S) ? c.init[R_SSP] : c.init[R_USP];
    g_cpu.PC = c.init[R_PC];
    for (const MemByte& m : c.im) m68k_write8(m.addr, m.value);
    // A STOP in an earlier case leaves this flag set.
    g_halted = 0;
}

// Zeroes just the bytes a case lists, before and after, which saves wiping 16 MiB for each case.
void clear_memory(const Case& c) {
    for (const MemByte& m : c.im) m68k_write8(m.addr, 0);
    for (const MemByte& m : c.fm) m68k_write8(m.addr, 0);
}

// Lines A and F and ILLEGAL are recognised from the opcode word, since they may not decode. Any
// other opcode that fails to decode is not excused here: it goes on to the step and shows up as a
// failure.
bool is_uncovered(const M68kInsn* in, int decoded, uint16_t opcode) {
    if ((opcode & 0xF000) == 0xA000 || (opcode & 0xF000) == 0xF000 || opcode == 0x4AFC) return true;
    if (!decoded) return false;
    switch (in->kind) {
    case K_MOVEP:
    case K_TRAPV:
    case K_ILLEGAL:
    case K_CHK:
    case K_TAS:
    case K_MOVEC: return true;
    default: return false;
    }
}

// The case is classified before anything runs, from its expected final PC and the decoded
// instruction. Only a case that passes all three skip checks is stepped and compared, with the
// differences collected in why.
Outcome run_case(const Case& c, std::string* why) {
    load_state(c);
    uint32_t pc = c.init[R_PC] & 0xFFFFFF;
    uint16_t opcode = uint16_t(m68k_read8(pc) << 8 | m68k_read8(pc + 1));
    M68kInsn in{};
    int decoded = m68k_interp_decode_at(pc, &in);
    int vec = exception_vector(c);
    // This check must come before the general one, which would count a zero divide as an ordinary
    // exception.
    if (vec == 5 && decoded && (in.kind == K_DIVU || in.kind == K_DIVS)) return SKIP_ZERO_DIVIDE;
    if (vec >= 0) return SKIP_EXCEPTION;
    if (is_uncovered(&in, decoded, opcode)) return SKIP_UNCOVERED;

    int rc = m68k_interp_step();
    char buf[256];
    if (rc != INTERP_DONE) {
        snprintf(buf, sizeof buf, "step returned %d (opcode $%04X)", rc, opcode);
        *why = buf;
        return FAIL;
    }

    uint32_t got[19];
    for (int i = 0; i < 8; ++i) got[i] = g_cpu.D[i];
    for (int i = 0; i < 7; ++i) got[8 + i] = g_cpu.A[i];
    bool s = g_cpu.SR & SR_S;
    // The active stack pointer is in A7 and only the inactive one is in its own field, so the S
    // bit after the step decides where each is read.
    got[R_USP] = s ? g_cpu.USP : g_cpu.A[7];
    got[R_SSP] = s ? g_cpu.A[7] : g_cpu.SSP;
    got[R_SR] = g_cpu.SR;
    got[R_PC] = g_cpu.PC;

    uint32_t want[19];
    memcpy(want, c.fin, sizeof want);
    uint32_t sr_mask = 0xFFFF;
    if (decoded) {
        // Overflow is recognised from V in the expected SR. With N = 8 and Z = 4 the mask becomes
        // $FFF3; without overflow all flags are compared.
        if ((in.kind == K_DIVU || in.kind == K_DIVS) && (want[R_SR] & SR_V)) sr_mask &= ~uint32_t(SR_N | SR_Z);
        if (in.kind == K_ABCD || in.kind == K_SBCD || in.kind == K_NBCD) sr_mask &= ~uint32_t(SR_N | SR_V);
        // The vectors leave a stopped CPU's PC on the STOP itself; this CPU
        // (like generated code) stops with PC at the next instruction, where
        // the interrupt frame returns to.
        if (in.kind == K_STOP) want[R_PC] += in.length;
        if (in.kind == K_RTE) {
            // The 68000 pops 6 bytes; this CPU's frames are 8 or 34 bytes.
            uint32_t sp = c.init[R_SSP];
            uint32_t fmt = 0;
            for (const MemByte& m : c.im) {
                if (m.addr == ((sp + 6) & 0xFFFFFF)) fmt |= uint32_t(m.value) << 8;
                if (m.addr == ((sp + 7) & 0xFFFFFF)) fmt |= m.value;
            }
            // The difference from the 6 bytes of the 68000 is 34 - 6 = 28 or 8 - 6 = 2. A format
            // word of $F008 shifted right by 12 gives $F and so the long frame; format bytes
            // missing from the case count as 0, the short one.
            uint32_t extra = (fmt >> 12) == 0xF ? 28 : 2;
            want[R_SSP] += extra;
        }
    }
    static const char* names[19] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "A0", "A1",
                                    "A2", "A3", "A4", "A5", "A6", "USP", "SSP", "SR", "PC"};
    std::string diff;
    for (int i = 0; i < 19; ++i) {
        uint32_t g = got[i], w = want[i];
        if (i == R_SR) {
            g &= sr_mask;
            w &= sr_mask;
        }
        // The address bus has 24 bits, so the upper byte of PC is left out of the comparison.
        if (i == R_PC) {
            g &= 0xFFFFFF;
            w &= 0xFFFFFF;
        }
        if (g != w) {
            snprintf(buf, sizeof buf, " %s=%08X want %08X", names[i], got[i], want[i]);
            diff += buf;
        }
    }
    for (const MemByte& m : c.fm) {
        uint8_t g = m68k_read8(m.addr);
        if (g != m.value) {
            snprintf(buf, sizeof buf, " [%06X]=%02X want %02X", m.addr, g, m.value);
            diff += buf;
        }
    }
    if (diff.empty()) return PASS;
    *why = diff;
    return FAIL;
}

}  // namespace

// The exit status is 0 when nothing failed, 1 when a case or file failed and 2 when there was
// nothing to run or the usage was wrong.
int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s DIR [-v]\n", argv[0]);
        return 2;
    }
    g_verbose = argc > 2 && strcmp(argv[2], "-v") == 0;
    std::string dir = argv[1];
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) files.push_back(n);
        }
        closedir(d);
    } else {
        fprintf(stderr, "cannot open %s\n", dir.c_str());
        return 2;
    }
    // The order readdir returns is not defined; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    // An empty directory is an error, otherwise a wrong path would look like a full pass.
    if (files.empty()) {
        fprintf(stderr, "no vector files in %s\n", dir.c_str());
        return 2;
    }

    g_flat = static_cast<uint8_t*>(calloc(1, 1 << 24));
    cdi_bus_set_flat_test_memory(g_flat);
    runtime_reset_cpu_interrupt_state();

    uint64_t passed = 0, failed = 0, skipped = 0;
    for (const std::string& name : files) {
        std::vector<Case> cases;
        if (!read_cases(dir + "/" + name, &cases)) {
            printf("%s: cannot read\n", name.c_str());
            // A file that cannot be read counts as one failure, so the exit status shows it.
            ++failed;
            continue;
        }
        // Each file starts from fully cleared memory; between the cases of a file only the listed
        // bytes are cleared.
        memset(g_flat, 0, 1 << 24);
        memset(g_ram0, 0, sizeof g_ram0);
        memset(g_ram1, 0, sizeof g_ram1);
        uint64_t p = 0, f = 0, s_exc = 0, s_unc = 0, s_div = 0;
        std::string first_fail;
        for (const Case& c : cases) {
            std::string why;
            Outcome o = run_case(c, &why);
            // Skipped cases need this as well, because run_case has loaded their memory before it
            // decides to skip them.
            clear_memory(c);
            // Cycles that a step left waiting must not be handed over during the next case.
            g_cycle_accumulator = 0;
            switch (o) {
            case PASS: ++p; break;
            case FAIL:
                ++f;
                // Only the first failure goes into the summary line; with -v each one is printed
                // as it happens.
                if (first_fail.empty()) first_fail = c.name + ":" + why;
                if (g_verbose) printf("  FAIL %s:%s\n", c.name.c_str(), why.c_str());
                break;
            case SKIP_EXCEPTION: ++s_exc; break;
            case SKIP_UNCOVERED: ++s_unc; break;
            case SKIP_ZERO_DIVIDE: ++s_div; break;
            }
        }
        uint64_t s = s_exc + s_unc + s_div;
        printf("%s: %llu passed, %llu failed, %llu skipped (exception %llu, uncovered %llu, zero divide %llu)%s%s\n",
               name.c_str(), (unsigned long long)p, (unsigned long long)f, (unsigned long long)s,
               (unsigned long long)s_exc, (unsigned long long)s_unc, (unsigned long long)s_div,
               first_fail.empty() ? "" : "; first failure ", first_fail.c_str());
        passed += p;
        failed += f;
        skipped += s;
    }
    cdi_bus_set_flat_test_memory(nullptr);
    free(g_flat);
    printf("%llu passed, %llu failed, %llu skipped\n", (unsigned long long)passed, (unsigned long long)failed,
           (unsigned long long)skipped);
    return failed == 0 ? 0 : 1;
}
