// The board clock runs after every guest instruction: its common case (no
// line end or device event reached) must stay a handful of operations.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "player/core/timing.h"
#include "player/devices/cdic.h"
#include "player/devices/media.h"
#include "player/devices/mcd212.h"
#include "player/devices/nvram.h"
#include "player/devices/periph.h"
#include "player/devices/slave.h"

static void board_reset(uint16_t dcr1) {
    runtime_set_realtime_pacing(0);
    periph_reset();
    slave_reset();
    cdic_reset();
    nvram_reset();
    mcd212_reset();
    mcd212_write(kMcd212RegBase + DCR1, dcr1, 2);
    g_frame_count = 0;
}

static void tick7(benchmark::State& state, uint16_t dcr1) {
    board_reset(dcr1);
    for (auto _ : state) benchmark::DoNotOptimize(mcd212_tick(7));
    state.counters["fields"] = double(g_frame_count);  // shows the line and field work was reached
}

static void BM_Mcd212Tick7DisplayOff(benchmark::State& state) { tick7(state, 0x0000); }
static void BM_Mcd212Tick7DisplayOn(benchmark::State& state) { tick7(state, 0x8000); }

// Every device live: the display on, timers 0 and 1 running towards their
// overflows, the pointer reports due every 25 ms, the NVRAM clock running,
// and the drive idle (argument 0) or streaming sectors (1) from a disc.
static void BM_Mcd212Tick7Live(benchmark::State& state) {
    cdi_media_init();
    if (!cdi_media_mount(TICK_DISC_CUE)) {
        state.SkipWithError("cannot mount the benchmark disc");
        return;
    }
    board_reset(0x8000);
    periph_write(PERIPH_PICR1, 0, 1);  // the overflows raise no interrupt here
    periph_write(PERIPH_TCR, 0x10, 1);
    mcd212_tick(7);  // the slave and the drive start on their first tick
    const bool streaming = state.range(0) != 0;
    if (streaming) {
        cdic_set_drive_position(0, 0);
        cdic_write(kCiapBase + CDIC_DATA_COMMAND, 0x0010, 2);
    }
    uint64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mcd212_tick(7));
        if (streaming && ++n % 28000 == 0) [[unlikely]] {  // about one sector period: free the buffers
            cdic_write(kCiapBase + CDIC_BUFFER_CONTROL, 0x000C, 2);
            if (n % (28000 * 30) == 0) cdic_set_drive_position(0, 0);  // the disc has 40 sectors
        }
    }
    CdiStreamingJobState s;
    cdi_streaming_job_state(&s);
    state.counters["fields"] = double(g_frame_count);
    state.counters["sectors"] = double(s.sectors_delivered);
}

BENCHMARK(BM_Mcd212Tick7DisplayOff);
BENCHMARK(BM_Mcd212Tick7DisplayOn);
BENCHMARK(BM_Mcd212Tick7Live)->Arg(0)->Arg(1)->ArgName("streaming");

BENCHMARK_MAIN();
