// Routine discovery: decode from the entries along static control flow, then
// split the instructions found into routines.
#include <algorithm>
#include <vector>

#include "player/core/interp.h"
#include "player/core/m68k_ops.h"
#include "tools/recomp/recomp.h"

namespace {

// Finds the guest code reachable from the roots and divides it into routines. recomp_discover
// walks a work list, has classify decode each address, and stores the result in insns or marks the
// address untranslated. recomp_split_routines must run after that: it makes entries of the
// translated roots and call targets and grows a routine from each, following the same local
// successors. Each translated instruction ends up with one owner, and the emitter relies on that
// to choose between a goto and a transfer to another routine.
const char* op_name(uint32_t kind) {
    switch (kind) {
// A kind on the list returns its function's name as text for the emitter to print; any other
// returns null, which classify takes as not translatable.
#define RECOMP_OP_NAME(k, f) \
    case k: return #f;
        M68K_OP_LIST(RECOMP_OP_NAME)
#undef RECOMP_OP_NAME
    default: return nullptr;
    }
}

bool in_code(const RecompProgram& prog, uint32_t addr) { return addr >= prog.code_begin && addr < prog.code_end; }

// Guest words are big-endian: the bytes 4E 75 give 0x4E75.
uint16_t word_at(const RecompProgram& prog, uint32_t addr) {
    return uint16_t(prog.space[addr] << 8 | prog.space[addr + 1]);
}

// *out is written only when the result is true, while *resumes_next is set in either case.
bool classify(const RecompProgram& prog, uint32_t addr, RecompInsn* out, bool* resumes_next) {
    RecompInsn ri;
    *resumes_next = false;
    // An odd address still counts as translated, since the emitted code raises the address error.
    // With neither falls nor a target set, the walk ends here.
    if (addr & 1) {
        ri.in.addr = addr;
        ri.cls = RC_ODD;
        ri.opcode = word_at(prog, addr);
        *out = ri;
        return true;
    }
    M68kImageView view{prog.space.data(), prog.code_end};
    // As the interpreter: a branch with displacement byte $FF is the byte -1.
    if (!m68k_decode(&view, addr, &ri.in) && !m68k_decode_68000(&view, addr, &ri.in)) {
        uint16_t op = word_at(prog, addr);
        // A-line and F-line words, such as 0xA123, become a fatal report. The record is reset
        // first to drop anything the failed decodes left, and gets a length of 2. Other
        // undecodable words go to the interpreter.
        if ((op >> 12) == 0xA || (op >> 12) == 0xF) {
            ri.in = M68kInsn{};
            ri.in.addr = addr;
            ri.in.length = 2;
            ri.cls = RC_ILLEGAL;
            ri.opcode = op;
            *out = ri;
            return true;
        }
        return false;
    }
    // With code_end at 0x480000, a 4-byte instruction at 0x47FFFE would end at 0x480002 and is
    // refused.
    if (addr + ri.in.length > prog.code_end) return false;
    // ORI.B #0,D0 with a zero extension word is what zero padding decodes
    // as: flow that runs into it has left the code.
    if (ri.in.words[0] == 0 && ri.in.words[1] == 0) return false;
    ri.opcode = ri.in.words[0];
    const M68kInsn& in = ri.in;
    switch (in.kind) {
    case K_BCC:
    case K_DBCC:
        ri.cls = RC_BRANCH;
        ri.falls = true;
        ri.has_target = true;
        ri.target = in.target & 0xFFFFFF;
        break;
    case K_BRA:
        ri.cls = RC_BRANCH;
        ri.has_target = true;
        ri.target = in.target & 0xFFFFFF;
        break;
    case K_BSR:
        ri.cls = RC_CALL;
        ri.falls = true;
        ri.has_target = true;
        ri.target = in.target & 0xFFFFFF;
        break;
    case K_JSR:
    case K_JMP:
        if (!m68k_ea_in(in.src_ea, EAC_CONTROL)) return false;
        ri.cls = in.kind == K_JSR ? RC_CALL : RC_JMP;
        ri.falls = in.kind == K_JSR;
        // Module code is relocated: abs.W and abs.L name the same guest
        // address wherever it runs, so they are computed like (An).
        ri.has_target = in.aux == 1 && !(prog.module_number >= 0 && (in.src_ea == 0x38 || in.src_ea == 0x39));
        // Stored even when has_target is false, so readers must test has_target before using it.
        ri.target = in.target & 0xFFFFFF;
        break;
    case K_RTS: ri.cls = RC_RTS; break;
    case K_RTR: ri.cls = RC_RTR; break;
    case K_RTE: ri.cls = RC_RTE; break;
    case K_TRAP:
        // falls stays false because the emitted code returns after entering the handler; the next
        // instruction is reported through resumes_next so that it is still discovered.
        ri.cls = RC_TRAP;
        *resumes_next = true;  // the handler's RTE continues there
        break;
    case K_STOP:
        ri.cls = RC_STOP;
        *resumes_next = true;  // the interrupt's RTE continues there
        break;
    case K_TRAPV:
        ri.cls = RC_TRAPV;
        ri.falls = true;
        break;
    case K_MOVEC: ri.cls = RC_MOVEC; break;
    case K_ILLEGAL: ri.cls = RC_ILLEGAL; break;
    default:
        ri.op = op_name(in.kind);
        if (!ri.op || !m68k_op_supported(in)) return false;
        ri.cls = RC_OP;
        ri.falls = true;
        break;
    }
    // These two classes keep a cost of 0; the code emitted for them makes no charge.
    if (ri.cls != RC_ILLEGAL && ri.cls != RC_MOVEC) {
        ri.dynamic_cycles = m68k_cycles_depend_on_registers(in);
        ri.cycles = m68k_cycles(in);
    }
    *out = ri;
    return true;
}

// Successors inside a routine: the next instruction and branch targets.
void local_successors(const RecompInsn& ri, bool resumes_next, std::vector<uint32_t>* out) {
    out->clear();
    if (ri.falls || resumes_next) out->push_back(ri.next());
    // A call's target is left out because the callee is a routine of its own; recomp_discover adds
    // it to the walk separately.
    if (ri.has_target && ri.cls != RC_CALL) out->push_back(ri.target);
}

// RecompInsn does not keep resumes_next, so this derives it again from the class. It must name the
// same classes for which classify sets the flag, or the split would follow other edges than
// discovery did.
bool resumes_after(const RecompInsn& ri) { return ri.cls == RC_TRAP || ri.cls == RC_STOP; }

}  // namespace

bool recomp_is_translated(const RecompProgram& prog, uint32_t addr) { return prog.insns.count(addr) != 0; }

bool recomp_classify(const RecompProgram& prog, uint32_t addr, RecompInsn* out, bool* resumes_next) {
    return classify(prog, addr, out, resumes_next);
}

void recomp_discover(RecompProgram* prog) {
    // Filled in reverse so that pop_back takes the lowest root first.
    std::vector<uint32_t> work(prog->roots.rbegin(), prog->roots.rend());
    std::set<uint32_t> seen;
    std::vector<uint32_t> succ;
    while (!work.empty()) {
        uint32_t a = work.back() & 0xFFFFFF;
        work.pop_back();
        // The last two tests are what make a repeated call cheap: old roots are pushed again but
        // stop here, and only new addresses are decoded.
        if (!seen.insert(a).second || prog->insns.count(a) || prog->untranslated.count(a)) continue;
        if (!in_code(*prog, a)) {
            prog->untranslated.insert(a);
            continue;
        }
        RecompInsn ri;
        bool resumes_next;
        if (!classify(*prog, a, &ri, &resumes_next)) {
            prog->untranslated.insert(a);
            continue;
        }
        local_successors(ri, resumes_next, &succ);
        // Recorded before the target has been decoded, so call_targets may hold addresses that
        // turn out untranslated; the split filters them.
        if (ri.cls == RC_CALL && ri.has_target) {
            prog->call_targets.insert(ri.target);
            succ.push_back(ri.target);
        }
        prog->insns[a] = ri;
        for (auto it = succ.rbegin(); it != succ.rend(); ++it) work.push_back(*it);
    }
}

// Meant to run once per program: owner and routines are not cleared, so a second run would append
// empty routines.
void recomp_split_routines(RecompProgram* prog) {
    for (uint32_t r : prog->roots)
        if (recomp_is_translated(*prog, r & 0xFFFFFF)) prog->entries.insert(r & 0xFFFFFF);
    for (uint32_t t : prog->call_targets)
        if (recomp_is_translated(*prog, t)) prog->entries.insert(t);

    std::vector<uint32_t> succ;
    auto grow = [&](uint32_t entry) {
        RecompRoutine r;
        r.entry = entry;
        r.called = prog->call_targets.count(entry) != 0;
        std::vector<uint32_t> work{entry};
        while (!work.empty()) {
            uint32_t a = work.back();
            work.pop_back();
            // The first routine to reach an instruction keeps it. Entries are grown in ascending
            // order, so if 0x400100 and 0x400200 both jump to 0x400300, which is no entry, it
            // belongs to 0x400100 and the other routine transfers into it.
            if (!recomp_is_translated(*prog, a) || prog->owner.count(a)) continue;
            // Another entry ends the walk, even when control falls straight into it.
            if (a != entry && prog->entries.count(a)) continue;
            prog->owner[a] = entry;
            r.addrs.push_back(a);
            const RecompInsn& ri = prog->insns.at(a);
            local_successors(ri, resumes_after(ri), &succ);
            for (auto it = succ.rbegin(); it != succ.rend(); ++it) work.push_back(*it);
        }
        // The walk follows branches, so addresses arrive out of order; the emitter needs them
        // ascending to see which instruction comes next.
        std::sort(r.addrs.begin(), r.addrs.end());
        prog->routines.push_back(std::move(r));
    };
    for (uint32_t e : prog->entries) grow(e);
    // Every instruction was reached from an entry along these same edges, so
    // nothing should be left; anything that is becomes a routine of its own.
    for (auto& [a, ri] : prog->insns) {
        (void)ri;
        if (!prog->owner.count(a)) {
            prog->entries.insert(a);
            grow(a);
        }
    }
    std::sort(prog->routines.begin(), prog->routines.end(),
              [](const RecompRoutine& x, const RecompRoutine& y) { return x.entry < y.entry; });
    // Built only after the sort, since sorting moves the routines and would leave earlier indexes
    // pointing at the wrong ones.
    prog->routine_index.clear();
    for (size_t i = 0; i < prog->routines.size(); ++i) prog->routine_index[prog->routines[i].entry] = i;
    // Marks the owner of each instruction that another routine falls or jumps into. Calls do not
    // count, nor does resuming after a TRAP or STOP, for which falls is false.
    for (auto& [a, ri] : prog->insns) {
        std::vector<uint32_t> code;
        if (ri.falls) code.push_back(ri.next());
        if (ri.has_target && ri.cls != RC_CALL) code.push_back(ri.target);
        for (uint32_t b : code) {
            auto it = prog->owner.find(b);
            if (it != prog->owner.end() && it->second != prog->owner.at(a))
                prog->routines[prog->routine_index.at(it->second)].tail_entered = true;
        }
    }
    for (auto& r : prog->routines) recomp_track_discards(prog, &r);
}
