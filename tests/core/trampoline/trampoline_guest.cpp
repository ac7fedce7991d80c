// A hand-written guest in the generated-code shape for the trampoline tests.
// Each case lists the guest instruction it stands for; routines that model
// something no real instruction does (a reset request, an idle dispatch) say so.
#include "trampoline_guest.h"

#include <csetjmp>

#include "guest/guest_scheme.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/charge.h"
#include "player/core/timing.h"
#include "tests/support/hand_guest.h"

TestGuestLog g_test_log;

static inline void at(uint32_t pc) {
    g_cpu.PC = pc;
    debug_trace_block();
}

static inline void stop(uint32_t pc, uint32_t next) {
    at(pc);
    g_cpu.PC = next;
    genesis_stop_until_interrupt(0x2700);
    runtime_charge(4);
}

// $400000: a device asks for a main CPU reset (first run only); STOP #$2700
static void func_resume_400000(uint32_t pc) {
    switch (pc) {
    case 0x400000:
        at(0x400000);
        g_test_log.entries[0] += 1;
        runtime_charge(4);
        if (g_test_log.entries[0] == 1 && g_test_log.reset_request) g_test_log.reset_request();
        [[fallthrough]];
    case 0x400002:
        stop(0x400002, 0x400006);
        return;
    default:
        return;
    }
}
static void func_400000() { func_resume_400000(0x400000); }

// $400100: STOP #$2700
static void func_resume_400100(uint32_t pc) {
    if (pc != 0x400100) return;
    g_test_log.entries[1] += 1;
    stop(0x400100, 0x400104);
}
static void func_400100() { func_resume_400100(0x400100); }

// $400140: a dispatch that executes nothing and comes back here.
static void func_resume_400140(uint32_t pc) {
    if (pc != 0x400140) return;
    g_test_log.entries[2] += 1;
    g_redirect_addr = 0x400140;
    g_redirect_pending = 1;
}
static void func_400140() { func_resume_400140(0x400140); }

// $400180: as $400140, but every 100,000th run executes one instruction.
static void func_resume_400180(uint32_t pc) {
    if (pc != 0x400180) return;
    g_test_log.entries[3] += 1;
    if (g_test_log.entries[3] % 100000 == 0) {
        at(0x400180);
        runtime_charge(4);
    }
    g_redirect_addr = 0x400180;
    g_redirect_pending = 1;
}
static void func_400180() { func_resume_400180(0x400180); }

// $4001C0: a device raises level 3 (masked by the STOP below); STOP #$2700
static void func_resume_4001C0(uint32_t pc) {
    if (pc != 0x4001C0) return;
    g_test_log.entries[4] += 1;
    cdi_irq_raise(3);
    stop(0x4001C0, 0x4001C4);
}
static void func_4001C0() { func_resume_4001C0(0x4001C0); }

// $400200: a device raises level 7 during this NOP; $400202: STOP #$2700
static void func_resume_400200(uint32_t pc) {
    switch (pc) {
    case 0x400200:
        at(0x400200);
        g_test_log.entries[5] += 1;
        cdi_irq_raise(7);
        runtime_charge(4);
        [[fallthrough]];
    case 0x400202:
        at(0x400202);  // the poll point takes the interrupt here
        g_test_log.entries[6] += 1;
        stop(0x400202, 0x400206);
        return;
    default:
        return;
    }
}
static void func_400200() { func_resume_400200(0x400200); }

// $400240: an access that bus-faults; stands in for recomp_bus_error, which
// disarms the bus landing, builds the frame and loads the handler's PC.
static void func_resume_400240(uint32_t pc) {
    if (pc != 0x400240) return;
    at(0x400240);
    g_test_log.entries[7] += 1;
    g_recomp_bus_armed = 0;
    g_cpu.PC = 0x400340;
    longjmp(g_recomp_bus_env, 1);
}
static void func_400240() { func_resume_400240(0x400240); }

// $400280: JMP $001000
static void func_resume_400280(uint32_t pc) {
    if (pc != 0x400280) return;
    at(0x400280);
    g_test_log.entries[8] += 1;
    runtime_charge(12);
    recomp_tail_call(0x001000);
}
static void func_400280() { func_resume_400280(0x400280); }

static void note_frames() {
    g_test_log.handler_saw_fresh_frames = g_recomp_tail_frame && !g_recomp_tail_frame->prev;
}

// $400300: RTE
static void func_resume_400300(uint32_t pc) {
    if (pc != 0x400300) return;
    at(0x400300);
    g_test_log.entries[9] += 1;
    note_frames();
    uint16_t sr = m68k_read16(g_cpu.A[7]);
    g_cpu.PC = m68k_read32(g_cpu.A[7] + 2);
    uint16_t format = m68k_read16(g_cpu.A[7] + 6);
    g_cpu.A[7] += format >= 0xF000 ? 34 : 8;
    m68k_set_sr(sr & 0xA71F);
    runtime_charge(39);
    *g_rte_pending_ptr = 1;
    g_rte_resume = 1;
}
static void func_400300() { func_resume_400300(0x400300); }

// $400340: STOP #$2700
static void func_resume_400340(uint32_t pc) {
    if (pc != 0x400340) return;
    g_test_log.entries[10] += 1;
    note_frames();
    g_test_log.handler_saw_bus_armed = g_recomp_bus_armed;
    stop(0x400340, 0x400344);
}
static void func_400340() { func_resume_400340(0x400340); }

static const DispatchEntry s_dispatch_table[] = {
    {0x400000, func_400000}, {0x400100, func_400100}, {0x400140, func_400140}, {0x400180, func_400180},
    {0x4001C0, func_4001C0}, {0x400200, func_400200}, {0x400240, func_400240}, {0x400280, func_400280},
    {0x400300, func_400300}, {0x400340, func_400340},
};

static const ResumeEntry s_resume_table[] = {
    {0x400000, func_resume_400000}, {0x400002, func_resume_400000}, {0x400100, func_resume_400100},
    {0x400140, func_resume_400140}, {0x400180, func_resume_400180}, {0x4001C0, func_resume_4001C0},
    {0x400200, func_resume_400200}, {0x400202, func_resume_400200}, {0x400240, func_resume_400240},
    {0x400280, func_resume_400280}, {0x400300, func_resume_400300}, {0x400340, func_resume_400340},
};

CDI_HAND_GUEST_TABLES(s_dispatch_table, s_resume_table);
