// Included by every generated guest source: the runtime it calls and the
// control transfers that take more than a line. Instruction effects come from
// m68k_ops.h, shared with the interpreter.
#pragma once
#include <cstdint>

#include "guest/guest_scheme.h"
#include "player/core/call_site.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/interp.h"
#include "player/core/m68k_ops.h"
#include "player/core/memory.h"
#include "player/core/charge.h"
#include "player/core/timing.h"

// split is the count of returns discarded at this host call level (a
// routine's local, or the source's counter where the routine keeps none).

// Hands the rest of the routine to whatever runs target (a branch or jump to
// code without a generated function, a computed jump, an instruction the
// generator does not translate). With returns discarded on the way, the long
// at A7 is no longer this call level's return address, which the
// interpreter's hand-over relies on; the top level continues there instead.
inline void recomp_guest_interpret(uint32_t target, int* split_counter, int split) {
    if (split > 0) {
        *split_counter = 0;
        recomp_call_site_redirect(target);
        return;
    }
    hybrid_jmp_interpret(target & 0xFFFFFF);
}

// Branch or jump to a fixed address without a generated function here: a
// tail call all the same, so the drain's override offers the address to the
// bound module copies before the interpreter takes it. With returns
// discarded on the way the top level continues there instead, as above.
inline void recomp_guest_tail_unknown(uint32_t target, int* split_counter, int split) {
    if (split > 0) {
        *split_counter = 0;
        recomp_call_site_redirect(target);
        return;
    }
    recomp_tail_call(target);
}

// Tail call from a routine that keeps a local count: the count goes with it.
inline void recomp_guest_tail(uint32_t target, int* split_counter, int split) {
    *split_counter = split > 0 ? split : 0;
    recomp_tail_call(target);
}

// RTS (the call site pops): a return past a discarded frame ends one more
// host call level.
inline void recomp_guest_rts_pop(int* split_counter) {
    if (*split_counter > 0) {
        *split_counter -= 1;
        *g_rte_pending_ptr = 1;
    }
}
inline void recomp_guest_rts(int* split_counter, uint32_t cycles) {
    recomp_guest_rts_pop(split_counter);
    runtime_charge(cycles);
}

inline void recomp_guest_rtr(int* split_counter, uint32_t cycles) {
    m68k_write_ccr(m68k_read16(g_cpu.A[7]));
    g_cpu.A[7] += 2;
    recomp_guest_rts(split_counter, cycles);
}

// RTE: the top level continues at the restored PC.
inline void recomp_guest_rte(uint32_t cycles) {
    uint32_t sp = g_cpu.A[7];
    uint16_t sr = m68k_read16(sp);
    uint32_t pc = m68k_read32(sp + 2);
    uint16_t format = m68k_read16(sp + 6);
    g_cpu.A[7] = sp + (format >= 0xF000 ? 34 : 8);
    m68k_set_sr(uint16_t(sr & kM68kSrMask));
    g_cpu.PC = pc & 0xFFFFFF;
    runtime_charge(cycles);
    *g_rte_pending_ptr = 1;
    g_rte_resume = 1;
}

// A handler entered by a nested call starts a call level of its own.
inline void recomp_guest_enter_handler(uint8_t vector, int* split_counter) {
    int saved = *split_counter;
    *split_counter = 0;
    m68k_trap_vector(vector);
    *split_counter = saved;
}

// TRAP #n: PC is the next instruction, where the handler's RTE resumes.
inline void recomp_guest_trap(uint32_t next, uint8_t vector, uint32_t cycles, int* split_counter) {
    g_native_insn_count += 1;
    runtime_defer_exception_cycles(cycles);
    g_cpu.PC = next;
    recomp_guest_enter_handler(vector, split_counter);
}

// DIVU/DIVS by zero, as the interpreter: the instruction's cycles are
// deferred like an exception entry's and the frame holds the next instruction.
inline void recomp_guest_zero_divide(uint32_t next, uint32_t cycles, int* split_counter) {
    g_native_insn_count += 1;
    runtime_defer_exception_cycles(cycles);
    g_cpu.PC = next;
    recomp_guest_enter_handler(5, split_counter);
}

// Instruction at an odd address: address error.
inline void recomp_guest_address_error(uint32_t addr, uint16_t opcode, int* split_counter) {
    g_fault_addr = addr;
    g_fault_opcode = opcode;
    recomp_guest_enter_handler(3, split_counter);
}

// An instruction of a run's straight copy whose condition codes Dead the
// next ones overwrite before anything can see them: those keep their old
// value, so the compiler drops their computation.
template <uint16_t Dead, int (*Op)()>
[[gnu::flatten]] static int recomp_op_keep() {
    const uint16_t sr = g_cpu.SR;
    const int r = Op();
    g_cpu.SR = uint16_t((g_cpu.SR & ~Dead) | (sr & Dead));
    return r;
}

// The steps of an instruction inside a run (player/core/charge.h): while the
// run is charged at once (fast), an instruction skips its PC store, poll and
// charge; one that reaches memory keeps its PC store for a fault or a device
// and goes on one by one once an access out of line has taken back the run
// charge. The last one ends the run.
[[gnu::always_inline]] inline void recomp_run_step(bool fast, uint32_t pc) {
    if (!fast) {
        g_cpu.PC = pc;
        debug_trace_block();
    }
}
[[gnu::always_inline]] inline void recomp_run_access(bool fast, uint32_t pc) {
    g_cpu.PC = pc;
    if (!fast) debug_trace_block();
}
[[gnu::always_inline]] inline void recomp_run_charge(bool fast, uint32_t cycles) {
    if (!fast) runtime_charge(cycles);
}
// The next three return what fast becomes.
[[gnu::always_inline]] inline bool recomp_run_charge_access(bool fast, uint32_t cycles) {
    if (fast && g_runtime_run) return true;
    runtime_charge(cycles);
    return false;
}
[[gnu::always_inline]] inline bool recomp_run_end(bool fast, uint32_t last) {
    if (fast) g_cpu.PC = last;
    return false;
}
template <uint32_t N>
[[gnu::always_inline]] inline bool recomp_run_end_owed(bool fast, uint32_t last, const RuntimeRun& run) {
    if (fast) {
        g_cpu.PC = last;
        runtime_end_run<N>(run);
    }
    return false;
}

// At a run's forward branch over one instruction (see runtime_run_fits):
// the charge of the way it goes, the instruction run (N) or skipped.
template <uint32_t N, bool Owed>
[[gnu::always_inline]] inline void recomp_run_branch(bool fast, bool taken, const RuntimeRun& run,
                                                     const RuntimeRun& skipped) {
    if (!fast) return;
    if (taken)
        runtime_run_commit<N - 1, Owed>(skipped);
    else
        runtime_run_commit<N, Owed>(run);
}

// A run closed by a call of a leaf (see g_runtime_callee): the call hands
// the charge on while it is owed.
[[gnu::always_inline]] inline bool recomp_run_into(bool fast, uint32_t callee) {
    if (fast) g_runtime_callee = callee;
    return false;
}
// The leaf's first instruction: charged by its caller, or checked itself.
template <uint32_t N>
[[gnu::always_inline]] inline bool recomp_run_enter(uint32_t entry, const RuntimeRun& run) {
    if (g_runtime_callee == entry) {
        g_runtime_callee = 0;
        return true;
    }
    return runtime_begin_run<N>(run);
}

// A DBF loop to its own start (see runtime_loop_charged): loop counts the
// iterations still charged in advance, fast stays true through them. The
// head charges the next ones once those are gone; the DBF goes straight back
// to the first instruction while any are left.
template <uint32_t N, bool Owed>
[[gnu::always_inline]] inline bool recomp_loop_begin(bool fast, uint32_t& loop, const RuntimeRun& run) {
    if (fast && loop != 0) return true;
    loop = runtime_loop_charged<N, Owed>(run);
    return loop != 0;
}
// At the DBF, after its effect: true to go straight back. Otherwise loop is
// 0 again (the iterations used up, the loop left or its charge taken back).
[[gnu::always_inline]] inline bool recomp_loop_again(bool fast, bool taken, uint32_t& loop) {
    if (!fast || !taken) {
        loop = 0;
        return false;
    }
    return --loop != 0;
}
