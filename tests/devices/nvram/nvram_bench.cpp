// The clock's share of the board clock: one call per 7-cycle tick.
#include <benchmark/benchmark.h>

#include "player/devices/nvram.h"

static void BM_NvramTickRunning(benchmark::State& state) {
    nvram_reset();
    const double ns = 7 * 66.20368224880667;
    for (auto _ : state) nvram_increment_clock(ns);
}
BENCHMARK(BM_NvramTickRunning);

static void BM_NvramTickStopped(benchmark::State& state) {
    nvram_reset();
    // Weekday register bit 5 stops the clock: recognition, then 64 writes.
    const uint8_t pattern[8] = {0xC5, 0x3A, 0xA3, 0x5C, 0xC5, 0x3A, 0xA3, 0x5C};
    for (uint8_t byte : pattern)
        for (int b = 0; b < 8; ++b) nvram_set_byte(0, uint8_t((byte >> b) & 1));
    const uint8_t regs[8] = {0, 0, 0, 0, 0x27, 0x01, 0x01, 0x89};
    for (int i = 0; i < 64; ++i) nvram_set_byte(0, uint8_t((regs[i / 8] >> (i % 8)) & 1));
    const double ns = 7 * 66.20368224880667;
    for (auto _ : state) nvram_increment_clock(ns);
}
BENCHMARK(BM_NvramTickStopped);

BENCHMARK_MAIN();
