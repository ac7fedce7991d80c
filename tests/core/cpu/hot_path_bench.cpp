// Hot paths of every translated instruction: RAM operands and the poll point.
#include <benchmark/benchmark.h>

#include "player/core/debug.h"
#include "player/core/memory.h"

// Times 16-bit guest reads, 16-bit guest writes and one poll call, each in its own loop with a
// barrier that keeps the work from being optimized away.
static void BM_Read16Ram(benchmark::State& state) {
    uint32_t addr = 0x200000, sum = 0;
    for (auto _ : state) {
        sum += m68k_read16(addr);
        // Wraps inside the bank: 0x27FFFE + 2 = 0x280000, masked back to 0x200000.
        addr = (addr + 2) & 0x27FFFE;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Read16Ram);

static void BM_Write16Ram(benchmark::State& state) {
    uint32_t addr = 0x1000;
    uint16_t v = 0;
    for (auto _ : state) {
        m68k_write16(addr, v++);
        // After 0x7FFFE the address wraps to 0, below the starting 0x1000.
        addr = (addr + 2) & 0x7FFFE;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Write16Ram);

static void BM_PollNothingPending(benchmark::State& state) {
    for (auto _ : state) {
        debug_trace_block();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PollNothingPending);

BENCHMARK_MAIN();
