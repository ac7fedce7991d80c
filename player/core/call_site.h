// The call-site protocol of a translated JSR or BSR, shared by all generated
// code so that every call site is a single line.
//
// Generated code for a JSR/BSR at address A whose next instruction is N:
//
//     recomp_push_return_inline(N);   // the instruction's effect
//     runtime_charge(c);              // its cycles
//     if (recomp_call_site(N, func_XXXXXX, &g_split_sp_popped)) return;
//     // fall through to the case for N (or recomp_tail_call(N); return;)
//
// with a computed target (JSR (An), JSR d(An,Xn), ...) passing the address:
//
//     if (recomp_call_site(N, target, &g_split_sp_popped)) return;
//
// Contract:
// - return_addr is the address pushed by recomp_push_return, the callee an
//   entry function (recomp_call_func) or a guest address (recomp_call_addr).
// - split_counter is the generated source's counter of discarded returns;
//   it is saved and zeroed for the callee and restored afterwards.
// - g_call_was_hybrid is scoped the same way: saved and zeroed before the
//   call, read after it, restored. A 1 read here was set during this very
//   call by an interpreter hand-over that executed the callee's RTS, so the
//   return address is already off the guest stack. No other code clears it.
// - Result 1: the caller must return at once (CPU stopped, redirect, RTE
//   resume, or the RTE-pending flag of a return past a discarded frame, which
//   this site consumes). Result 0: execution continues at return_addr with
//   the return address popped.
// - When the popped return address differs from return_addr (the callee
//   replaced it), or after a hand-over the interpreter stopped somewhere other
//   than return_addr, the top level is redirected to where the guest really
//   is and the result is 1.
#pragma once
#include <cstdint>

#include "player/core/cpu.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"

// The push, inline at the site: on a RAM stack one store.
inline void recomp_push_return_inline(uint32_t address) {
    g_cpu.A[7] -= 4;
    m68k_write32(g_cpu.A[7], address & 0xFFFFFF);
}

inline void recomp_call_site_redirect(uint32_t address) {
    g_redirect_addr = address & 0xFFFFFF;
    g_redirect_pending = 1;
}

// What follows the callee's return; saved_* are the values taken before it.
[[gnu::always_inline]] inline int recomp_call_site_return_inline(uint32_t return_addr, int* split_counter, int saved_split,
                                   int saved_hybrid) {
    *split_counter = saved_split;
    int hybrid = g_call_was_hybrid;
    g_call_was_hybrid = saved_hybrid;
    return_addr &= 0xFFFFFF;

    if (g_halted || g_redirect_pending || g_rte_resume) return 1;
    if (*g_rte_pending_ptr) {
        *g_rte_pending_ptr = 0;
        return 1;
    }
    if (hybrid) {
        if ((g_cpu.PC & 0xFFFFFF) != return_addr) {
            recomp_call_site_redirect(g_cpu.PC);
            return 1;
        }
        return 0;
    }
    uint32_t popped = m68k_read32(g_cpu.A[7]) & 0xFFFFFF;
    g_cpu.A[7] += 4;
    if (popped != return_addr) {
        recomp_call_site_redirect(popped);
        return 1;
    }
    return 0;
}

inline int recomp_call_site_return(uint32_t return_addr, int* split_counter, int saved_split, int saved_hybrid) {
    return recomp_call_site_return_inline(return_addr, split_counter, saved_split, saved_hybrid);
}

template <bool Inline>
[[gnu::always_inline]] inline int recomp_call_site_with(uint32_t return_addr, void (*callee)(void),
                                                        int* split_counter) {
    int saved_split = *split_counter;
    int saved_hybrid = g_call_was_hybrid;
    *split_counter = 0;
    g_call_was_hybrid = 0;
    recomp_call_func(callee);
    if constexpr (Inline)
        return recomp_call_site_return_inline(return_addr, split_counter, saved_split, saved_hybrid);
    else
        return recomp_call_site_return(return_addr, split_counter, saved_split, saved_hybrid);
}
inline int recomp_call_site(uint32_t return_addr, void (*callee)(void), int* split_counter) {
    return recomp_call_site_with<false>(return_addr, callee, split_counter);
}
// A call site kept inline, return included, whatever the routine's size: a
// call that closes a run with a straight copy (one run often).
[[gnu::always_inline]] inline int recomp_call_site_inline(uint32_t return_addr, void (*callee)(void),
                                                          int* split_counter) {
    return recomp_call_site_with<true>(return_addr, callee, split_counter);
}

inline int recomp_call_site(uint32_t return_addr, uint32_t target, int* split_counter) {
    int saved_split = *split_counter;
    int saved_hybrid = g_call_was_hybrid;
    *split_counter = 0;
    g_call_was_hybrid = 0;
    recomp_call_addr(target);
    return recomp_call_site_return(return_addr, split_counter, saved_split, saved_hybrid);
}
