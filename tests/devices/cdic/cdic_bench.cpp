// The CD interface advances after every guest instruction: between events a
// tick must only add to the pending time. One iteration is one 7-cycle tick.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "player/core/timing.h"
#include "player/devices/cdic.h"
#include "player/devices/media.h"

static const double kTick = 7 * 66.20368224880667;

static void setup() {
    runtime_set_realtime_pacing(0);  // also links the pacing the board needs
    cdi_media_init();
    if (!cdi_media_mount(CDIC_DISC_CUE)) fprintf(stderr, "cannot mount %s\n", CDIC_DISC_CUE);
    cdic_reset();
}

static void w16(uint32_t off, uint16_t v) { cdic_write(kCiapBase + off, v, 2); }

static void BM_CdicTick7Idle(benchmark::State& state) {
    setup();
    for (auto _ : state) cdic_increment_time(kTick);
}

// The data path runs from sector 0 and loops back before the disc's end;
// the buffers are freed so every sector is delivered.
static void BM_CdicTick7Streaming(benchmark::State& state) {
    setup();
    cdic_set_drive_position(0, 0);
    w16(CDIC_DATA_COMMAND, 0x0010);
    uint64_t n = 0;
    for (auto _ : state) {
        cdic_increment_time(kTick);
        if (++n % 28000 == 0) [[unlikely]] {  // about one sector period
            w16(CDIC_BUFFER_CONTROL, 0x000C);
            if (n % (28000 * 30) == 0) cdic_set_drive_position(0, 0);  // the disc has 40 sectors
        }
    }
    CdiStreamingJobState s;
    cdi_streaming_job_state(&s);
    state.counters["sectors"] = double(s.sectors_delivered);
}

static void BM_CdicTick7PlayingBuffer(benchmark::State& state) {
    setup();
    w16(CDIC_BUFFER_CONTROL, 0x0003);
    w16(CDIC_AUDIO_COMMAND, 0x0040);
    uint64_t n = 0;
    for (auto _ : state) {
        cdic_increment_time(kTick);
        if (++n % 20000 == 0) [[unlikely]] {  // refill whichever buffer finished
            CdiStreamingJobState s;
            cdi_streaming_job_state(&s);
            w16(CDIC_BUFFER_CONTROL, 0x0003);
            if (!s.playing) w16(CDIC_AUDIO_COMMAND, 0x0040);
        }
    }
}

BENCHMARK(BM_CdicTick7Idle);
BENCHMARK(BM_CdicTick7Streaming);
BENCHMARK(BM_CdicTick7PlayingBuffer);

BENCHMARK_MAIN();
