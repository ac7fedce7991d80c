// Cycle accounting: the accumulator handed to the board clock and the
// deferred charge of exception entries.
#include "player/core/timing.h"

#include "player/core/charge.h"
#include "player/core/cpu.h"
#include "player/devices/mcd212.h"

// Passes guest cycles to the video device and keeps the counters right when a run of instructions,
// charged as a whole in advance, is left partway. Such a run is first taken back in full, then
// charged again one instruction at a time up to the point reached.
uint32_t g_cycle_accumulator;
uint32_t g_audio_cycle_counter;
uint64_t g_native_insn_count;
uint64_t g_hle_operation_count;
uint64_t g_total_cycles;
uint64_t g_frame_count;

void glue_check_vblank() {
    mcd212_tick(g_cycle_accumulator);
    g_cycle_accumulator = 0;
}

const RuntimeRun* g_runtime_run;

double g_runtime_run_line;
bool runtime_run_fits(const RuntimeRun& longer) { return runtime_run_fits_inline(longer); }
uint32_t g_runtime_loop_iters;
uint16_t g_runtime_loop_start;
const RuntimeRun* g_runtime_loop_single;
uint32_t g_runtime_callee;

void runtime_run_callee_refused() {
    // The caller's instructions up to its call are charged, none of the leaf's.
    const uint32_t pc = g_cpu.PC;
    g_cpu.PC = g_runtime_callee;
    g_runtime_callee = 0;
    runtime_settle();
    g_cpu.PC = pc;
}

void runtime_settle_run() {
    const RuntimeRun* run = g_runtime_run;
    g_runtime_run = nullptr;
    // A loop's iterations done so far, from its counter (its DBF counts down).
    int64_t iters = 1, done = 0;
    if (run->loop_reg >= 0) {
        iters = g_runtime_loop_iters;
        // The 16-bit subtraction holds across the wrap of the counter: from 5 down to 3 gives 2
        // finished iterations, and from 1 to 0xFFFF also gives 2.
        done = uint16_t(g_runtime_loop_start - uint16_t(g_cpu.D[run->loop_reg]));
        if (done == 0) g_runtime_loop_single = run;
    }
    g_native_insn_count -= run->count * iters;
    g_audio_cycle_counter -= uint32_t(run->cycles * iters);
    g_periph_timer_due += int64_t(run->cycles) * iters;
    g_slave_clock.due += run->slave * iters;
    g_cdic_due += run->cdic * iters;
    g_nvram_due += run->nvram * iters;
    g_total_cycles -= run->cycles * iters;
    g_mcd212_line_time = g_runtime_run_line;
    g_pace_due += int64_t(run->cycles) * iters;
    for (int64_t n = 0; n < done; ++n)
        for (uint32_t i = 0; i < run->count; ++i) runtime_count_and_charge<&g_native_insn_count>(run->each[i]);
    // The unfinished iteration is charged up to, but not including, the instruction at PC.
    for (uint32_t i = 0; i < run->count && run->addrs[i] != g_cpu.PC; ++i)
        runtime_count_and_charge<&g_native_insn_count>(run->each[i]);
}

void runtime_hand_to_board_variable(uint32_t cycles) { runtime_hand_to_board(cycles); }

void runtime_charge_deferred(uint32_t cycles) {
    g_cycle_accumulator += cycles;
    glue_check_vblank();
}

void runtime_defer_exception_cycles(uint32_t n) {
    // Older cycles go out first, so that only n stays behind. The audio counter gets n now; the
    // video device gets it with the next hand-over.
    if (g_cycle_accumulator) mcd212_tick(g_cycle_accumulator);
    g_audio_cycle_counter += n;
    g_cycle_accumulator = n;
}
