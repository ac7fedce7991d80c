// The slave controller advances after every guest instruction; its common
// case (no report or reply due) must cost next to nothing. Each iteration is
// one 7-cycle tick, so reports come every ~54,000 iterations as in a run.
#include <benchmark/benchmark.h>

#include "player/core/timing.h"
#include "player/devices/input_state.h"
#include "player/devices/media.h"
#include "player/devices/slave.h"

static void tick7(benchmark::State& state, uint32_t mask) {
    runtime_set_realtime_pacing(0);  // as in a capture run; also links the pacing the board needs
    cdi_media_init();
    slave_reset();
    cdi_input_reset();
    cdi_input_set(mask);
    const double ns = 7 * 66.20368224880667;
    // Unread reports are replaced by the next one, so nothing needs draining.
    for (auto _ : state) slave_increment_time(ns);
    SlaveDebugState s;
    slave_debug_state(&s);
    state.counters["step"] = s.step_counter;  // shows the reports were made
}

static void BM_SlaveTick7Idle(benchmark::State& state) { tick7(state, 0); }
static void BM_SlaveTick7DirectionHeld(benchmark::State& state) { tick7(state, CDI_INPUT_RIGHT); }
BENCHMARK(BM_SlaveTick7Idle);
BENCHMARK(BM_SlaveTick7DirectionHeld);

BENCHMARK_MAIN();
