// A drain of 64 entries to a trivial routine, with and without the drawing
// job; items are entries, so the rate reads as entries per second.
#include <benchmark/benchmark.h>

#include "../jobs/jobs_harness.h"

using namespace jobs_test;

namespace {

// Times the guest drain loop over a full ring of 64 entries, with the job or with the generated
// code. The module and the ring contents are written once; the four ring positions, the flags and
// the registers are set again before each run because a drain changes them. The read position
// starts at the base and the write position lies just past slot 63.
constexpr uint32_t kBase = 0x10000, kA6 = 0x70000, kStatics = kA6 - 0x6E5A, kRing = 0x50000;
constexpr uint32_t kEntryAdd = 0x17082;  // module offset of entry_add

void BM_Drain64(benchmark::State& state) {
    reset_board(state.range(0) ? kJob : kGenerated);
    std::ifstream in(DRAW_MODULE, std::ios::binary);
    const std::vector<uint8_t> m((std::istreambuf_iterator<char>(in)), {});
    for (uint32_t i = 0; i < m.size(); ++i) m68k_write8(kBase + i, m[i]);
    m68k_write32(0x1F30, kBase);
    for (uint32_t i = 0; i < 64; ++i) {
        m68k_write32(kRing + 8 * i, kBase + kEntryAdd);
        m68k_write32(kRing + 8 * i + 4, i);
    }
    const uint32_t start = sym("sled_end"), stub = sym("call_drain");
    for (auto _ : state) {
        m68k_write32(kStatics + 0, kRing);
        m68k_write32(kStatics + 4, kRing + 8 * 63);
        m68k_write32(kStatics + 8, kRing + 8 * 64);
        m68k_write32(kStatics + 12, kRing);
        clear_run_flags();
        g_cpu.A[7] = kSsp;
        g_cpu.SR = 0x2700;
        g_cpu.A[6] = kA6;
        g_cpu.D[0] = 64;
        g_cpu.A[5] = stub;
        cdi_run_trampoline(start, kSsp, 0, 1, nullptr);
    }
    // The call count adds up over all iterations, so ten iterations must leave 640; a drain that
    // skips entries would otherwise look fast.
    if (m68k_read32(0x1F24) != 64 * state.iterations()) state.SkipWithError("entries were not all called");
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
    state.SetLabel(state.range(0) ? "job" : "generated");
}

BENCHMARK(BM_Drain64)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
