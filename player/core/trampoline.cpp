// The top-level trampoline. Each pass pumps the front end, picks where the
// guest continues (a redirect, the PC after an RTE, or a return address
// popped from the guest stack) and enters generated code there. Interrupts,
// bus errors and CPU resets unwind to the two landing points recorded here;
// all guest state lives in g_cpu and guest memory, so the abandoned host
// frames are not needed afterwards.
#include "player/core/trampoline.h"

#include <csetjmp>
#include <cstdio>

#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/interp.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"
#include "player/devices/periph.h"

int g_main_reset_pending;
int g_main_reset_boot_vectors;
uint32_t g_main_reset_count;

static constexpr uint32_t kNoProgressLimit = 100000;
static constexpr uint32_t kIdleBatch = 64;
static constexpr uint32_t kIdleQuantumCycles = 25;

// Loop state lives at file scope: the landings re-enter the loop by longjmp,
// which leaves locals of the frame that called setjmp indeterminate.
static uint32_t s_boot_ssp, s_boot_pc;
static int (*s_pump)(void);
static int s_exit_on_stop;
static int s_quit;
static int s_have_baseline;
static uint64_t s_baseline;
static uint32_t s_no_progress;

int cdi_request_main_cpu_reset() {
    g_main_reset_pending = 1;
    g_main_reset_boot_vectors = 0;
    if (g_recomp_irq_armed) longjmp(g_recomp_irq_env, 1);
    return 0;
}

int cdi_request_main_cpu_boot_reset() {
    g_main_reset_pending = 1;
    g_main_reset_boot_vectors = 1;
    if (g_recomp_irq_armed) longjmp(g_recomp_irq_env, 1);
    return 0;
}

static void redirect_to(uint32_t address) {
    g_redirect_addr = address;
    g_redirect_pending = 1;
}

static void forget_progress() {
    s_have_baseline = 0;
    s_no_progress = 0;
}

// Registers D0-D7 and A0-A6 survive; no exception frame is built.
static void land_cpu_reset() {
    uint32_t mapped_ssp = m68k_read32(0x000000);
    uint32_t mapped_pc = m68k_read32(0x000004);
    uint32_t ssp = g_main_reset_boot_vectors ? s_boot_ssp : mapped_ssp;
    uint32_t pc = g_main_reset_boot_vectors ? s_boot_pc : mapped_pc;
    g_main_reset_pending = 0;
    g_main_reset_boot_vectors = 0;
    g_main_reset_count += 1;

    g_cpu.A[7] = ssp;
    g_cpu.SSP = ssp;
    g_cpu.USP = 0;
    g_cpu.PC = pc;
    g_cpu.SR = 0x2700;

    m68k_interp_abandon_run();
    runtime_reset_cpu_interrupt_state();
    periph_reset();
    runtime_defer_exception_cycles(43);

    forget_progress();
    redirect_to(pc);
    fprintf(stderr, "[cdi] main CPU RESET landed; mapped vectors SSP=$%08X PC=$%08X, restarting at $%08X\n",
            mapped_ssp, mapped_pc, pc);
    fflush(stderr);
}

// Every host frame between the landing and the guest code is gone, and with
// them the call sites that owned these flags.
static void drop_abandoned_calls() {
    g_recomp_tail_frame = nullptr;
    g_call_was_hybrid = 0;
}

// One STOP pass: idle the board, then take a pending interrupt (which lands
// at the interrupt landing unless its level is masked). 1 = quit.
static int idle_pass() {
    uint32_t skipped = cdi_board_idle_quanta(kIdleBatch, s_pump, &s_quit);
    if (s_quit) return 1;
    if (skipped == 0) mcd212_tick(kIdleQuantumCycles);
    if (recomp_pending_irq_level() != 0) recomp_take_irq();
    return 0;
}

static int trampoline_loop() {
    for (;;) {
        if (s_pump && !s_pump()) {
            s_quit = 1;
            return CDI_TRAMPOLINE_QUIT;
        }

        uint32_t target;
        if (g_redirect_pending) {
            g_redirect_pending = 0;
            target = g_redirect_addr & 0xFFFFFF;
        } else if (g_halted) {
            if (s_exit_on_stop) return CDI_TRAMPOLINE_STOPPED;
            if (idle_pass()) return CDI_TRAMPOLINE_QUIT;
            continue;  // idling is not a dispatch: no progress check
        } else if (g_rte_resume) {
            g_rte_resume = 0;
            target = g_cpu.PC & 0xFFFFFF;
        } else {
            target = m68k_read32(g_cpu.A[7]) & 0xFFFFFF;
            g_cpu.A[7] += 4;
        }

        uint64_t total = g_hle_operation_count + g_native_insn_count + debug_interpreted_instructions();
        if (s_have_baseline && total == s_baseline) {
            s_no_progress += 1;
            if (s_no_progress > kNoProgressLimit) {
                fprintf(stderr,
                        "[cdi] top-level trampoline made no progress over %u dispatches (last target $%06X) "
                        "— aborting.\n",
                        s_no_progress, target);
                debug_dump_fault_trail("trampoline no-progress");
                return CDI_TRAMPOLINE_NO_PROGRESS;
            }
        } else {
            s_no_progress = 0;
            s_baseline = total;
            s_have_baseline = 1;
        }

        *g_rte_pending_ptr = 0;
        g_rte_resume = 0;
        g_call_was_hybrid = 0;
        recomp_top_resume(target);
        // The interpreter ran a return of code entered here (a tail call or
        // computed jump into code without generated functions); that return
        // address is already off the stack, so continue where it led instead
        // of popping another one.
        if (g_call_was_hybrid) {
            g_call_was_hybrid = 0;
            if (!g_halted && !g_redirect_pending && !g_rte_resume) redirect_to(g_cpu.PC & 0xFFFFFF);
        }
    }
}

int cdi_run_trampoline(uint32_t reset_pc, uint32_t boot_ssp, int pump_active, int exit_on_stop,
                       int (*pump)(void)) {
    s_boot_ssp = boot_ssp;
    s_boot_pc = reset_pc;
    s_pump = pump_active ? pump : nullptr;
    s_exit_on_stop = exit_on_stop;
    s_quit = 0;
    redirect_to(reset_pc);
    forget_progress();

    g_recomp_bus_armed = 1;
    if (setjmp(g_recomp_bus_env) != 0) {
        // recomp_bus_error built the frame and loaded the handler's PC.
        g_recomp_bus_armed = 1;
        redirect_to(g_cpu.PC & 0xFFFFFF);
        drop_abandoned_calls();
    }

    g_recomp_irq_armed = 1;
    if (setjmp(g_recomp_irq_env) != 0) {
        g_recomp_bus_armed = 1;
        g_recomp_irq_armed = 1;
        if (g_main_reset_pending)
            land_cpu_reset();
        else
            redirect_to(g_cpu.PC & 0xFFFFFF);
        drop_abandoned_calls();
    }

    int end = trampoline_loop();
    g_recomp_bus_armed = 0;
    g_recomp_irq_armed = 0;
    return end;
}
