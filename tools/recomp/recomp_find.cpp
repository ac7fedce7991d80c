// Routine entries found in the image itself, for images without a symbol
// list: code pointers in the instructions already found, tables of code
// pointers in the data around them, and the entry points of the OS-9
// modules the image holds. Each candidate is followed like any other entry;
// one that proves wrong costs nothing at run time (dispatch is by address
// over the same bytes), so the rules only keep data from becoming code.
#include <algorithm>
#include <vector>

#include "player/devices/os9_module.h"
#include "tools/recomp/recomp.h"
#include "tools/recomp/recomp_module.h"

namespace {

// Longest straight-line path a candidate from data may take to its flow end.
constexpr int kMaxPath = 128;
// Longest run of branches taken as one jump table.
constexpr int kMaxBranchTable = 256;

uint32_t be32_at(const std::vector<uint8_t>& b, uint32_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Which bytes of the guest space the instructions found occupy.
struct Coverage {
    std::vector<uint8_t> start;   // an instruction begins here
    std::vector<uint8_t> inside;  // part of an instruction
};

void build_coverage(const RecompProgram& prog, Coverage* c) {
    c->start.assign(prog.space.size(), 0);
    c->inside.assign(prog.space.size(), 0);
    for (auto& [a, ri] : prog.insns) {
        if (a >= prog.space.size()) continue;
        c->start[a] = 1;
        const uint32_t len = ri.in.length ? ri.in.length : 2;
        for (uint32_t i = 0; i < len && a + i < prog.space.size(); ++i) c->inside[a + i] = 1;
    }
}

// The acceptance rule for a candidate that is not yet known code. It must be
// an even address inside the code range, not inside an instruction already
// found, and the straight-line path from it (through conditional branches,
// calls and traps) must reach a flow end - RTS, RTR, RTE, JMP, BRA, STOP, or
// an instruction already found - within kMaxPath instructions, every one on
// the way decoding to an instruction the generator translates: no padding
// (ORI.B #0,D0 with a zero word), no ILLEGAL, A-line, F-line or MOVEC, no
// instruction running off the image, none starting inside a known one.
bool plausible_code(const RecompProgram& prog, const Coverage& cov, uint32_t addr) {
    if ((addr & 1) || addr < prog.code_begin || addr >= prog.code_end) return false;
    if (cov.start[addr]) return true;
    uint32_t pc = addr;
    for (int n = 0; n < kMaxPath; ++n) {
        if (pc < prog.code_begin || pc >= prog.code_end) return false;
        if (n > 0 && cov.start[pc]) return true;
        if (cov.inside[pc]) return false;
        RecompInsn ri;
        bool resumes_next;
        if (!recomp_classify(prog, pc, &ri, &resumes_next)) return false;
        switch (ri.cls) {
        case RC_ILLEGAL:
        case RC_MOVEC:
        case RC_ODD:
            return false;
        case RC_RTS:
        case RC_RTR:
        case RC_RTE:
        case RC_JMP:
        case RC_STOP:
            return true;
        case RC_BRANCH:
            if (!ri.falls) return true;  // BRA
            break;
        default:
            break;
        }
        pc = ri.next();
    }
    return false;
}

uint32_t imm_long(const M68kInsn& in) {
    return uint32_t(in.words[in.src_ext]) << 16 | in.words[in.src_ext + 1];
}

// Code pointers in the operands of one instruction: MOVE.L/MOVEA.L #imm,
// the static address of LEA, PEA, JSR and JMP (absolute or PC-relative), and
// for JMP/JSR (d8,PC,Xn) the table base with the run of branches there.
void pointer_operands(const RecompProgram& prog, const RecompInsn& ri, std::vector<uint32_t>* out) {
    const M68kInsn& in = ri.in;
    switch (in.kind) {
    case K_MOVE:
    case K_MOVEA:
        if (in.size == SZ_LONG && in.src_ea == 0x3C) out->push_back(imm_long(in) & 0xFFFFFF);
        break;
    case K_LEA:
    case K_PEA:
    case K_JSR:
    case K_JMP:
        if (in.aux == 1) out->push_back(in.target & 0xFFFFFF);
        if ((in.kind == K_JMP || in.kind == K_JSR) && in.src_ea == 0x3B) {
            const uint32_t ext_at = in.addr + 2u * in.src_ext;
            const uint32_t base = (ext_at + uint32_t(int32_t(int8_t(in.words[in.src_ext] & 0xFF)))) & 0xFFFFFF;
            out->push_back(base);
            // A table of branches: BRA or JMP abs of one length, end to end.
            RecompInsn first;
            bool rn;
            auto decodes = [&](uint32_t at, RecompInsn* ri) {
                return !(at & 1) && at >= prog.code_begin && at < prog.code_end && recomp_classify(prog, at, ri, &rn);
            };
            if (!decodes(base, &first)) break;
            if (first.in.kind != K_BRA && !(first.in.kind == K_JMP && first.has_target)) break;
            // Each slot and the handler it branches to are entries.
            out->push_back(first.target);
            const uint32_t step = first.in.length;
            for (int k = 1; k < kMaxBranchTable; ++k) {
                const uint32_t at = base + uint32_t(k) * step;
                RecompInsn ri2;
                if (!decodes(at, &ri2) || ri2.in.length != step) break;
                const bool bra = ri2.in.kind == K_BRA;
                const bool jmp_abs = ri2.in.kind == K_JMP && ri2.has_target;
                if (!bra && !jmp_abs) break;
                out->push_back(at);
                out->push_back(ri2.target);
            }
        }
        break;
    default:
        break;
    }
}

struct Finder {
    RecompProgram* prog;
    std::set<uint32_t> tried;  // candidates judged once, taken or not
    Coverage cov;

    // Takes the candidates that pass the rule; true when any was new.
    bool take(const std::vector<uint32_t>& cands, RecompOrigin origin) {
        bool any = false;
        for (uint32_t c : cands) {
            if (prog->roots.count(c) || !tried.insert(c).second) continue;
            if (!plausible_code(*prog, cov, c)) continue;
            recomp_add_root(prog, c, origin);
            any = true;
        }
        return any;
    }

    bool pointers() {
        build_coverage(*prog, &cov);
        std::vector<uint32_t> cands;
        for (auto& [a, ri] : prog->insns) pointer_operands(*prog, ri, &cands);
        return take(cands, RO_POINTERS);
    }

    // Longwords at even addresses outside the instructions found whose high
    // byte is zero (a stored address) and which point into the code range.
    bool tables() {
        build_coverage(*prog, &cov);
        std::vector<uint32_t> cands;
        for (uint32_t a = prog->code_begin; a + 4 <= prog->code_end; a += 2) {
            if (cov.inside[a] || cov.inside[a + 1] || cov.inside[a + 2] || cov.inside[a + 3]) continue;
            const uint32_t v = be32_at(prog->space, a);
            if ((v >> 24) != 0 || (v & 1) || v < prog->code_begin || v >= prog->code_end) continue;
            cands.push_back(v);
        }
        return take(cands, RO_TABLES);
    }
};

}  // namespace

void recomp_add_root(RecompProgram* prog, uint32_t addr, RecompOrigin origin) {
    addr &= 0xFFFFFF;
    if (prog->roots.insert(addr).second) prog->root_origin[addr] = origin;
}

void recomp_find_modules_in_image(RecompProgram* prog) {
    const std::vector<uint8_t>& rom = prog->rom;
    for (uint32_t o = 0; o + kOs9HeaderSize <= rom.size(); o += 2) {
        if (rom[o] != 0x4A || rom[o + 1] != 0xFC) continue;
        const uint32_t size = be32_at(rom, o + kOs9SizeField);
        if (size > rom.size() - o || !os9_module_header_parity_ok(&rom[o])) continue;
        std::vector<uint32_t> offsets;
        if (!recomp_module_entry_offsets(&rom[o], size, &offsets)) continue;
        for (uint32_t e : offsets) recomp_add_root(prog, prog->code_begin + o + e, RO_MODULES);
    }
}

void recomp_find_entries(RecompProgram* prog) {
    recomp_find_modules_in_image(prog);
    recomp_discover(prog);
    Finder f{prog, {}, {}};
    // Pointers first, to a fixed point; tables only once nothing else is
    // left, so that as much as possible is known code when they are judged.
    for (;;) {
        if (f.pointers()) {
            recomp_discover(prog);
            continue;
        }
        if (f.tables()) {
            recomp_discover(prog);
            continue;
        }
        break;
    }
}

uint32_t recomp_covered_bytes(const RecompProgram& prog) {
    Coverage c;
    build_coverage(prog, &c);
    uint32_t n = 0;
    for (uint32_t a = prog.code_begin; a < prog.code_end; ++a) n += c.inside[a];
    return n;
}
