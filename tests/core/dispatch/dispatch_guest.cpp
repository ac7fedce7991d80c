// A tiny hand-written guest in the shape the generator emits: ROM routines as
// entry and resume functions over their instruction addresses, and the two
// sorted tables. Each case lists the guest instruction it stands for.
#include "dispatch_guest.h"

#include "guest/guest_scheme.h"
#include "player/core/call_site.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"
#include "player/core/charge.h"
#include "player/core/timing.h"
#include "tests/support/hand_guest.h"

// Stands in for generated code in the dispatch tests. Each guest routine is a switch over its
// instruction addresses whose cases fall through, so entering at a middle address runs the rest of
// the routine. Calls push a guest return address and go through recomp_call_site, and a nonzero
// result makes the caller's host function return at once. Jumps end the host function after
// recomp_tail_call or hybrid_jmp_interpret. The counter below travels with control: a routine that
// drops a return address raises it, the next RTS lowers it, and each call site is given its
// address.
static int g_split_sp_popped;  // discarded returns of this source

uint32_t g_test_loop_runs;
uint32_t g_test_loop_limit;

// The counter is static to this source, so the tests can seed and read it only through this pair.
int test_guest_split_counter() { return g_split_sp_popped; }
void test_guest_set_split_counter(int value) { g_split_sp_popped = value; }

// PC is set before the trace call, so whatever the hook reads from g_cpu belongs to the
// instruction about to run.
static inline void at(uint32_t pc) {
    g_cpu.PC = pc;
    debug_trace_block();
}

// Does not touch A7: the return address is still on the guest stack when the host function ends,
// and popping it is left to the code that called the routine.
static inline void rts(uint32_t pc) {
    at(pc);
    // One RTS uses up one discarded return. After $400440 has left the count at 1, the RTS at
    // $400480 lowers it to 0 and raises the pending flag; with a count of 0 the flag is left as it
    // is.
    if (g_split_sp_popped > 0) {
        g_split_sp_popped -= 1;
        *g_rte_pending_ptr = 1;
    }
    runtime_charge(15);
}

// PC moves past the four-byte STOP before the CPU is stopped, so a halt at $400104 shows PC =
// $400108, the value expect_caller_finished checks.
static inline void stop(uint32_t pc, uint32_t next) {
    at(pc);
    g_cpu.PC = next;
    genesis_stop_until_interrupt(0x2700);
    runtime_charge(4);
}

// $400000: loop: BRA loop (leaves after g_test_loop_limit runs)
void func_resume_400000(uint32_t pc) {
    switch (pc) {
    case 0x400000:
        at(0x400000);
        g_test_loop_runs += 1;
        runtime_charge(10);
        // The run is counted before the test, so a limit of 1 returns without branching. With a
        // limit of 3 the branch is taken after runs 1 and 2, and run 3 returns.
        if (g_test_loop_runs < g_test_loop_limit) {
            recomp_tail_call(0x400000);
            return;
        }
        return;
    default:
        return;
    }
}
void func_400000() { func_resume_400000(0x400000); }

// $400100: JSR (A0); MOVE.L D0,D1; STOP #$2700
void func_resume_400100(uint32_t pc) {
    switch (pc) {
    case 0x400100:
        at(0x400100);
        // JSR (A0) is two bytes long, so the return address is $400102. It must be on the guest
        // stack before the call site runs the callee.
        recomp_push_return(0x400102);
        runtime_charge(16);
        // A nonzero result means control does not come back to $400102. Falling through then would
        // run the MOVE, which the tests detect by D1 no longer holding its start value.
        if (recomp_call_site(0x400102, g_cpu.A[0], &g_split_sp_popped)) return;
        [[fallthrough]];
    // Reached by falling through after a normal return, or directly when the resume table is asked
    // for $400102.
    case 0x400102:
        at(0x400102);
        g_cpu.D[1] = g_cpu.D[0];
        runtime_charge(4);
        [[fallthrough]];
    case 0x400104:
        stop(0x400104, 0x400108);
        return;
    default:
        return;
    }
}
void func_400100() { func_resume_400100(0x400100); }

// $400140: BSR.W $400200; MOVE.L D0,D1; STOP #$2700
void func_resume_400140(uint32_t pc) {
    switch (pc) {
    case 0x400140:
        at(0x400140);
        recomp_push_return(0x400144);
        runtime_charge(22);
        // Passes the callee as a host function, where the JSR at $400100 passes a guest address
        // that has to be looked up.
        if (recomp_call_site(0x400144, func_400200, &g_split_sp_popped)) return;
        [[fallthrough]];
    case 0x400144:
        at(0x400144);
        g_cpu.D[1] = g_cpu.D[0];
        runtime_charge(4);
        [[fallthrough]];
    case 0x400146:
        stop(0x400146, 0x40014A);
        return;
    default:
        return;
    }
}
void func_400140() { func_resume_400140(0x400140); }

// $400180: BSR.W $400280; MOVE.L D0,D1; STOP #$2700
void func_resume_400180(uint32_t pc) {
    switch (pc) {
    case 0x400180:
        at(0x400180);
        recomp_push_return(0x400184);
        runtime_charge(22);
        // The callee leaves by a jump to $1000, so D0 comes back from the program in RAM: 7 in the
        // test, not the 2 set at $400280.
        if (recomp_call_site(0x400184, func_400280, &g_split_sp_popped)) return;
        [[fallthrough]];
    case 0x400184:
        at(0x400184);
        g_cpu.D[1] = g_cpu.D[0];
        runtime_charge(4);
        [[fallthrough]];
    case 0x400186:
        stop(0x400186, 0x40018A);
        return;
    default:
        return;
    }
}
void func_400180() { func_resume_400180(0x400180); }

// $400200: MOVEQ #1,D0; RTS
void func_resume_400200(uint32_t pc) {
    switch (pc) {
    case 0x400200:
        at(0x400200);
        g_cpu.D[0] = 1;
        runtime_charge(4);
        [[fallthrough]];
    case 0x400202:
        rts(0x400202);
        return;
    default:
        return;
    }
}
void func_400200() { func_resume_400200(0x400200); }

// $400240: MOVE.L #$400300,(A7); RTS
void func_resume_400240(uint32_t pc) {
    switch (pc) {
    case 0x400240:
        at(0x400240);
        // Overwrites the longword at A7, the caller's return address, without moving A7. The RTS
        // then leads to $400300 instead of $400102, so the call site must not let the caller
        // continue.
        m68k_write32(g_cpu.A[7], 0x400300);
        runtime_charge(20);
        [[fallthrough]];
    case 0x400246:
        rts(0x400246);
        return;
    default:
        return;
    }
}
void func_400240() { func_resume_400240(0x400240); }

// $400280: MOVEQ #2,D0; JMP $001000
void func_resume_400280(uint32_t pc) {
    switch (pc) {
    case 0x400280:
        at(0x400280);
        g_cpu.D[0] = 2;
        runtime_charge(4);
        [[fallthrough]];
    case 0x400282:
        at(0x400282);
        runtime_charge(12);
        // No table has a row for $1000. Nothing is pushed, so the RTS of the RAM program uses the
        // return address that the BSR at $400180 left on the stack.
        recomp_tail_call(0x001000);
        return;
    default:
        return;
    }
}
void func_400280() { func_resume_400280(0x400280); }

// $4002C0: BRA.W $4002E0
void func_resume_4002C0(uint32_t pc) {
    switch (pc) {
    case 0x4002C0:
        at(0x4002C0);
        runtime_charge(10);
        recomp_tail_call(0x4002E0);
        return;
    default:
        return;
    }
}
void func_4002C0() { func_resume_4002C0(0x4002C0); }

// $4002E0: JMP (A1)
void func_resume_4002E0(uint32_t pc) {
    switch (pc) {
    case 0x4002E0:
        at(0x4002E0);
        runtime_charge(8);
        // The target is known only at run time, so the jump goes through hybrid_jmp_interpret; the
        // caller's return address stays on top of the guest stack.
        hybrid_jmp_interpret(g_cpu.A[1]);
        return;
    default:
        return;
    }
}
void func_4002E0() { func_resume_4002E0(0x4002E0); }

// $400300: MOVEQ #3,D1; STOP #$2700
void func_resume_400300(uint32_t pc) {
    switch (pc) {
    case 0x400300:
        at(0x400300);
        g_cpu.D[1] = 3;
        runtime_charge(4);
        [[fallthrough]];
    case 0x400302:
        stop(0x400302, 0x400306);
        return;
    default:
        return;
    }
}
void func_400300() { func_resume_400300(0x400300); }

// $400340: PEA $001200; JMP (A1)
void func_resume_400340(uint32_t pc) {
    switch (pc) {
    case 0x400340:
        at(0x400340);
        // The PEA borrows the push helper to put $1200 on top of the caller's return address. An
        // RTS at the target of the jump then goes to $1200 and leaves $400102 on the stack.
        recomp_push_return(0x001200);
        runtime_charge(20);
        [[fallthrough]];
    case 0x400346:
        at(0x400346);
        runtime_charge(8);
        hybrid_jmp_interpret(g_cpu.A[1]);
        return;
    default:
        return;
    }
}
void func_400340() { func_resume_400340(0x400340); }

// $400400: BSR.W $400440; MOVEQ #9,D2; RTS
void func_resume_400400(uint32_t pc) {
    switch (pc) {
    case 0x400400:
        at(0x400400);
        recomp_push_return(0x400404);
        runtime_charge(22);
        // The callee drops $400404 from the stack, so this site has to report a nonzero result.
        // Otherwise D2 would become 9, which the two-level return test forbids.
        if (recomp_call_site(0x400404, func_400440, &g_split_sp_popped)) return;
        [[fallthrough]];
    case 0x400404:
        at(0x400404);
        g_cpu.D[2] = 9;
        runtime_charge(4);
        [[fallthrough]];
    case 0x400406:
        rts(0x400406);
        return;
    default:
        return;
    }
}
void func_400400() { func_resume_400400(0x400400); }

// $400440: ADDQ.L #4,A7 (drops the caller's return); BRA.W $400480
void func_resume_400440(uint32_t pc) {
    // The count on entry is moved into a local and added back on each way out, so returns
    // discarded before this routine are kept. Entering at $400440 with 0 leaves 1; entering at
    // $400442 passes the count on unchanged.
    int discarded = g_split_sp_popped;
    g_split_sp_popped = 0;
    switch (pc) {
    case 0x400440:
        at(0x400440);
        // Skips the $400404 pushed by the BSR, which brings the return address of the outer caller
        // to the top of the stack.
        g_cpu.A[7] += 4;
        discarded += 1;
        runtime_charge(8);
        [[fallthrough]];
    case 0x400442:
        at(0x400442);
        runtime_charge(10);
        // Must come before the tail call, because the RTS at $400480 reads the counter to decide
        // whether to raise the pending flag.
        g_split_sp_popped += discarded;
        recomp_tail_call(0x400480);
        return;
    default:
        g_split_sp_popped += discarded;
        return;
    }
}
void func_400440() { func_resume_400440(0x400440); }

// $400480: RTS
void func_resume_400480(uint32_t pc) {
    switch (pc) {
    case 0x400480:
        rts(0x400480);
        return;
    default:
        return;
    }
}
void func_400480() { func_resume_400480(0x400480); }

// Rows are in ascending address order, as the table search needs, and hold entry addresses only.
// The last row has no function: it counts towards the table size of 15, but a lookup of $400500
// must report it as absent.
static const DispatchEntry s_dispatch_table[] = {
    {0x400000, func_400000}, {0x400100, func_400100}, {0x400140, func_400140}, {0x400180, func_400180},
    {0x400200, func_400200}, {0x400240, func_400240}, {0x400280, func_400280}, {0x4002C0, func_4002C0},
    {0x4002E0, func_4002E0}, {0x400300, func_400300}, {0x400340, func_400340}, {0x400400, func_400400},
    {0x400440, func_400440}, {0x400480, func_400480}, {0x400500, nullptr},
};

// Needs one row for every case label above, with all labels of a routine naming the same resume
// function. $400102, for example, is found here but not in the entry table.
static const ResumeEntry s_resume_table[] = {
    {0x400000, func_resume_400000}, {0x400100, func_resume_400100}, {0x400102, func_resume_400100},
    {0x400104, func_resume_400100}, {0x400140, func_resume_400140}, {0x400144, func_resume_400140},
    {0x400146, func_resume_400140}, {0x400180, func_resume_400180}, {0x400184, func_resume_400180},
    {0x400186, func_resume_400180}, {0x400200, func_resume_400200}, {0x400202, func_resume_400200},
    {0x400240, func_resume_400240}, {0x400246, func_resume_400240}, {0x400280, func_resume_400280},
    {0x400282, func_resume_400280}, {0x4002C0, func_resume_4002C0}, {0x4002E0, func_resume_4002E0},
    {0x400300, func_resume_400300}, {0x400302, func_resume_400300}, {0x400340, func_resume_400340},
    {0x400346, func_resume_400340}, {0x400400, func_resume_400400}, {0x400404, func_resume_400400},
    {0x400406, func_resume_400400}, {0x400440, func_resume_400440}, {0x400442, func_resume_400440},
    {0x400480, func_resume_400480}, {0x400500, nullptr},            {0x400520, nullptr},
};

CDI_HAND_GUEST_TABLES(s_dispatch_table, s_resume_table);
