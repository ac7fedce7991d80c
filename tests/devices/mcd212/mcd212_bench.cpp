// The board clock runs after every guest instruction: its common case (no
// line end reached) must stay a handful of operations.
#include <benchmark/benchmark.h>

#include "player/core/timing.h"
#include "player/devices/mcd212.h"
#include "player/devices/periph.h"

static void tick7(benchmark::State& state, uint16_t dcr1) {
    runtime_set_realtime_pacing(0);
    periph_reset();
    mcd212_reset();
    mcd212_write(kMcd212RegBase + DCR1, dcr1, 2);
    g_frame_count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mcd212_tick(7));
    state.counters["fields"] = double(g_frame_count);  // shows the line and field work was reached
}

static void BM_Mcd212Tick7DisplayOff(benchmark::State& state) { tick7(state, 0x0000); }
static void BM_Mcd212Tick7DisplayOn(benchmark::State& state) { tick7(state, 0x8000); }
BENCHMARK(BM_Mcd212Tick7DisplayOff);
BENCHMARK(BM_Mcd212Tick7DisplayOn);

BENCHMARK_MAIN();
