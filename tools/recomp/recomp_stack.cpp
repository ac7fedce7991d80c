// Discarded returns: follows A7 through a called routine, relative to its
// value on entry, to find the instructions that pop the routine's own return
// address (ADDQ #4,A7, MOVE.L (A7)+,An, ...) and those that put it back.
//
// A count that is too high would make an RTS return one host level too far,
// so the analysis gives up (no count at all) wherever it is unsure; a count
// that is too low only costs the call site a redirect.
#include <vector>

#include "player/core/m68k_ops.h"
#include "tools/recomp/recomp.h"

namespace {

struct StackState {
    bool known = false;
    int32_t offset = 0;   // A7 - A7 on entry
    int8_t frame_reg = -1;  // An set by LINK, with the offset it then held
    int32_t frame_offset = 0;
    bool operator==(const StackState&) const = default;
};

bool popped(const StackState& s) { return s.known && s.offset >= 4; }

const StackState kUnknown{};

int32_t step(int8_t size) { return size == SZ_LONG ? 4 : 2; }  // byte through A7 moves 2

int32_t imm_value(const M68kInsn& in) {
    uint32_t i = in.src_ext;
    if (in.size == SZ_LONG) return int32_t(uint32_t(in.words[i]) << 16 | in.words[i + 1]);
    return int16_t(in.words[i]);
}

bool writes_sr(uint32_t kind) {
    return kind == K_MOVE_TO_SR || kind == K_ANDI_SR || kind == K_ORI_SR || kind == K_EORI_SR;
}

// Address register n is written by the instruction (conservatively).
bool writes_an(const M68kInsn& in, int n) {
    auto touches = [&](uint8_t ea) {
        if (ea == EA_NONE) return false;
        uint32_t mode = ea >> 3;
        return (ea & 7) == uint32_t(n) && (mode == 1 || mode == 3 || mode == 4);
    };
    if (touches(in.src_ea) || touches(in.dst_ea)) return true;
    switch (in.kind) {
    case K_MOVEA: case K_ADDA: case K_SUBA: case K_LEA: return in.reg == n;
    case K_EXG: return int(in.reg) == 8 + n || int(in.imm) == 8 + n;
    case K_MOVEM: return in.dir && (in.imm & (1u << (8 + n)));
    case K_MOVE_USP: return in.dir && in.reg == n;
    case K_LINK: case K_UNLK: return in.reg == n;
    default: return false;
    }
}

StackState apply(const RecompInsn& ri, StackState s) {
    if (!s.known) return s;
    const M68kInsn& in = ri.in;
    if (ri.cls == RC_CALL || ri.cls == RC_TRAP || ri.cls == RC_TRAPV || ri.cls == RC_BRANCH) return s;
    if (ri.cls != RC_OP) return kUnknown;
    if (writes_sr(in.kind)) return kUnknown;  // may swap stack pointers

    StackState out = s;
    if (s.frame_reg >= 0 && in.kind != K_UNLK && writes_an(in, s.frame_reg)) out.frame_reg = -1;

    switch (in.kind) {
    case K_PEA: out.offset -= 4; return out;
    case K_LINK:
        if (in.reg == 7) return kUnknown;
        out.offset -= 4;
        out.frame_reg = in.reg;
        out.frame_offset = out.offset;
        out.offset += int32_t(in.imm);
        return out;
    case K_UNLK:
        if (s.frame_reg != in.reg) return kUnknown;
        out.offset = s.frame_offset + 4;
        out.frame_reg = -1;
        return out;
    case K_MOVEM: {
        int32_t bytes = __builtin_popcount(in.imm & 0xFFFF) * (in.size == SZ_LONG ? 4 : 2);
        if (in.dir) {
            if (in.imm & 0x8000) return kUnknown;  // loads A7 itself
            if (in.src_ea == (3 << 3 | 7)) out.offset += bytes;
        } else if (in.dst_ea == (4 << 3 | 7)) {
            out.offset -= bytes;
        }
        return out;
    }
    case K_EXG:
        if (in.reg == 15 || in.imm == 15) return kUnknown;
        return out;
    case K_MOVE_USP:
        if (in.dir && in.reg == 7) return kUnknown;
        return out;
    default: break;
    }

    // Writes to A7 as a whole register.
    if (in.dst_ea == (1 << 3 | 7) || ((in.kind == K_MOVEA || in.kind == K_ADDA || in.kind == K_SUBA ||
                                       in.kind == K_LEA) && in.reg == 7)) {
        switch (in.kind) {
        case K_ADDQ: out.offset += int32_t(in.imm); return out;
        case K_SUBQ: out.offset -= int32_t(in.imm); return out;
        case K_ADDA:
            if (in.src_ea != 0x3C) return kUnknown;
            out.offset += imm_value(in);
            return out;
        case K_SUBA:
            if (in.src_ea != 0x3C) return kUnknown;
            out.offset -= imm_value(in);
            return out;
        case K_LEA:
            if (in.src_ea == (2 << 3 | 7)) return out;
            if (in.src_ea != (5 << 3 | 7)) return kUnknown;
            out.offset += int16_t(in.words[in.src_ext]);
            return out;
        default: return kUnknown;
        }
    }

    // (A7)+ and -(A7) operands.
    for (uint8_t ea : {in.src_ea, in.dst_ea}) {
        if (ea == EA_NONE || (ea & 7) != 7) continue;
        uint32_t mode = ea >> 3;
        if (mode != 3 && mode != 4) continue;
        if (in.size < 0) return kUnknown;
        out.offset += mode == 3 ? step(in.size) : -step(in.size);
    }
    return out;
}

// Successors that the generated code reaches by falling through or jumping.
void code_successors(const RecompProgram& prog, const RecompRoutine& r, const RecompInsn& ri,
                     std::vector<uint32_t>* out) {
    out->clear();
    auto add = [&](uint32_t a) {
        auto it = prog.owner.find(a);
        if (it != prog.owner.end() && it->second == r.entry) out->push_back(a);
    };
    if (ri.falls) add(ri.next());
    if (ri.has_target && ri.cls != RC_CALL) add(ri.target);
}

}  // namespace

void recomp_track_discards(RecompProgram* prog, RecompRoutine* r) {
    r->tracks_split = false;
    // Only for routines entered by calls alone: a jump from another routine
    // arrives with that routine's stack, which this analysis knows nothing of.
    if (!r->called || r->tail_entered) return;
    std::map<uint32_t, StackState> in_state;
    std::vector<uint32_t> work{r->entry}, succ;
    StackState entry;
    entry.known = true;
    in_state[r->entry] = entry;
    while (!work.empty()) {
        uint32_t a = work.back();
        work.pop_back();
        const RecompInsn& ri = prog->insns.at(a);
        StackState out = apply(ri, in_state.at(a));
        code_successors(*prog, *r, ri, &succ);
        for (uint32_t b : succ) {
            auto it = in_state.find(b);
            if (it == in_state.end()) {
                in_state[b] = out;
                work.push_back(b);
            } else if (!(it->second == out) && it->second.known) {
                it->second = kUnknown;
                work.push_back(b);
            }
        }
    }
    // Enabled only when the routine pops its return somewhere and every jump
    // agrees on whether it is popped.
    bool any = false;
    for (uint32_t a : r->addrs) {
        auto it = in_state.find(a);
        if (it == in_state.end()) continue;
        const RecompInsn& ri = prog->insns.at(a);
        StackState out = apply(ri, it->second);
        any |= popped(out);
        code_successors(*prog, *r, ri, &succ);
        for (uint32_t b : succ)
            if (popped(out) != popped(in_state.at(b))) return;
    }
    if (!any) return;
    r->tracks_split = true;
    for (uint32_t a : r->addrs) {
        RecompInsn& ri = prog->insns.at(a);
        auto it = in_state.find(a);
        if (it == in_state.end()) continue;
        ri.popped_in = popped(it->second);
        ri.popped_out = popped(apply(ri, it->second));
    }
}
