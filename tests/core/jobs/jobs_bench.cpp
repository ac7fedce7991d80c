// The jobs against the generated code they replace, per call: a fold of 256
// longwords, a 64 x 64 fill and a lookup that hits. Each call runs through
// the trampoline from the test ROM's stub to its STOP, the same way in both.
#include <benchmark/benchmark.h>

#include "jobs_harness.h"

using namespace jobs_test;

namespace {

void prepare(bool with_job) {
    reset_board(with_job ? kJob : kGenerated);
    for (uint32_t i = 0; i < 256; ++i) m68k_write32(0x13000 + 4 * i, 0x9E3779B9u * (i + 1));
    m68k_write32(0x15000 + 68, 0x15100);
    m68k_write16(0x15100, 3);
    m68k_write32(0x15104, 0x15200);
    m68k_write16(0x15200, 1);
}

void call(uint32_t stub) {
    static const uint32_t start = sym("sled_end");
    clear_run_flags();
    g_cpu.A[7] = kSsp;
    g_cpu.SR = 0x2700;
    g_cpu.A[5] = stub;
    cdi_run_trampoline(start, kSsp, 0, 1, nullptr);
}

void BM_Fold256(benchmark::State& state) {
    prepare(state.range(0));
    const uint32_t stub = sym("call_loader");
    for (auto _ : state) {
        g_cpu.A[0] = 0x13000;
        g_cpu.D[1] = 0x12345678;
        g_cpu.D[3] = 255;
        g_cpu.D[5] = 0x04C11DB7;
        call(stub);
    }
    state.SetLabel(state.range(0) ? "job" : "generated");
}

void BM_Fill64x64(benchmark::State& state) {
    prepare(state.range(0));
    const uint32_t stub = sym("call_memory");
    for (auto _ : state) {
        m68k_write32(0x1F10, 64);
        m68k_write32(0x1F14, 0x5A);
        m68k_write32(0x1F18, 64);
        g_cpu.D[0] = 0x20000;
        g_cpu.D[1] = 64;
        call(stub);
    }
    state.SetLabel(state.range(0) ? "job" : "generated");
}

void BM_LookupHit(benchmark::State& state) {
    prepare(state.range(0));
    const uint32_t stub = sym("call_service");
    for (auto _ : state) {
        g_cpu.A[6] = 0x15000;
        g_cpu.D[0] = 1;
        call(stub);
    }
    state.SetLabel(state.range(0) ? "job" : "generated");
}

BENCHMARK(BM_Fold256)->Arg(0)->Arg(1);
BENCHMARK(BM_Fill64x64)->Arg(0)->Arg(1);
BENCHMARK(BM_LookupHit)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
