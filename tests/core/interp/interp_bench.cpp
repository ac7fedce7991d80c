// Interpreter throughput on a CPU-bound guest loop (block copy, ALU work,
// branches, calls), run through m68k_interp_run_until_known with the real
// memory map and board clock. Counters: guest instructions and guest cycles
// per second, and the multiple of real time (15,104,900 cycles per second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "player/core/cpu.h"
#include "player/core/interp.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"

namespace {

std::vector<uint8_t> g_image;
// Counted from the ROM base, so that adding it to either load address gives the stop address of
// that run.
uint32_t g_done_offset;

bool load_program() {
    if (!g_image.empty()) return true;
    FILE* f = fopen(BENCH_LOOP_ROM, "rb");
    if (!f) return false;
    g_image.resize(kRomWindow);
    // The buffer is first as large as the ROM window, which limits the read, and then shrinks to
    // the bytes the file really held.
    g_image.resize(fread(g_image.data(), 1, g_image.size(), f));
    fclose(f);
    f = fopen(BENCH_LOOP_SYM, "r");
    if (!f) return false;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        unsigned addr;
        char type, name[200];
        // A symbol line is a hex address, a type letter and a name. The width 199 leaves room for
        // the terminator in name.
        if (sscanf(line, "%x %c %199s", &addr, &type, name) == 3 && strcmp(name, "done") == 0)
            g_done_offset = addr - kRomBase;
    }
    fclose(f);
    return g_done_offset != 0;
}

void run_loop(benchmark::State& state, uint32_t base) {
    if (!load_program()) {
        state.SkipWithError("benchmark program missing");
        return;
    }
    cdi_bus_set_flat_test_memory(nullptr);
    cdi_bus_load_rom(g_image.data(), g_image.size());
    // Only the first 256 bytes go to RAM, so loop code reached relative to the base has to lie
    // within them.
    memcpy(g_ram0 + 0x1000, g_image.data(), 0x100);
    runtime_set_realtime_pacing(0);
    runtime_reset_cpu_interrupt_state();
    mcd212_reset();
    g_cpu = M68kCpuState{};
    g_cpu.SR = 0x2700;
    g_cpu.A[7] = 0x8000;
    uint64_t insns = 0, cycles = 0;
    for (auto _ : state) {
        // Set again before every run, because the registers carry over from the run before.
        g_cpu.D[5] = 9;  // ten passes, about 3,500 instructions
        uint64_t before = g_total_cycles;
        int rc = m68k_interp_run_until_known(base, base + g_done_offset);
        if (rc != INTERP_DONE) {
            state.SkipWithError("guest loop halted");
            return;
        }
        // The instruction count starts afresh with each run and can be added as it is; the cycle
        // total keeps running, so only its difference counts.
        insns += g_m68ki_insn_count;
        cycles += g_total_cycles - before;
    }
    state.counters["guest_insns_per_s"] = benchmark::Counter(double(insns), benchmark::Counter::kIsRate);
    state.counters["guest_cycles_per_s"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
    // Cycles divided by the clock rate are guest seconds, and the rate flag divides them by the
    // measured time. 30,209,800 cycles in one second show as 2.0.
    state.counters["x_realtime"] = benchmark::Counter(double(cycles) / kCpuHz, benchmark::Counter::kIsRate);
}

void BM_InterpLoopInRam(benchmark::State& state) { run_loop(state, 0x1000); }
void BM_InterpLoopInRom(benchmark::State& state) { run_loop(state, kRomBase); }

}  // namespace

BENCHMARK(BM_InterpLoopInRam);
BENCHMARK(BM_InterpLoopInRom);

BENCHMARK_MAIN();
