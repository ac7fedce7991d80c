// Generated code against the interpreter on the interpreter benchmark's
// CPU-bound guest loop, with the real memory map and board clock, in one
// benchmark run. Counters: guest instructions and cycles per second, the
// multiple of real time (15,104,900 cycles per second) and, in the side by
// side case, generated over interpreted instructions per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/interp.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/core/trampoline.h"
#include "player/devices/mcd212.h"

namespace {

// Both passes start with this stack pointer; the generated one also hands it to the trampoline.
constexpr uint32_t kSsp = 0x8000;
constexpr uint32_t kPasses = 100;

std::vector<uint8_t> g_image;
uint32_t g_entry;

// Reads the image once. A later call finds it filled and returns at once, so the benchmark cases
// share one copy and one entry address.
bool load() {
    if (!g_image.empty()) return true;
    FILE* f = fopen(BENCH_ROM, "rb");
    if (!f) return false;
    g_image.resize(kRomWindow);
    // The buffer starts at the full window as an upper bound and is then cut to the bytes fread
    // returned, so setup() passes on the real length.
    g_image.resize(fread(g_image.data(), 1, g_image.size(), f));
    fclose(f);
    // Bytes 4 to 7 are the 68000 reset vector's start PC, high byte first: 00 40 01 00 gives
    // 0x400100. The stack pointer in bytes 0 to 3 is not used; kSsp takes its place.
    g_entry = uint32_t(g_image[4]) << 24 | g_image[5] << 16 | g_image[6] << 8 | g_image[7];
    return g_image.size() >= 8;
}

void setup() {
    cdi_bus_set_flat_test_memory(nullptr);
    cdi_bus_load_rom(g_image.data(), g_image.size());
    runtime_set_realtime_pacing(0);
    mcd212_reset();
}

// Runs before the clock of each pass starts, so the reset is not timed. The cycle and instruction
// counters are left alone, which is why a pass reports differences.
void prepare_pass() {
    runtime_reset_cpu_interrupt_state();
    g_cpu = M68kCpuState{};
    // Supervisor mode with the interrupt mask at 7.
    g_cpu.SR = 0x2700;
    g_cpu.A[7] = kSsp;
    // One less than the number of passes: 99 for 100.
    g_cpu.D[5] = kPasses - 1;
}

struct Pass {
    uint64_t insns, cycles;
    double seconds;
};

Pass generated_pass() {
    prepare_pass();
    // Both counts are summed, so instructions handed over to the interpreter still count as work
    // of this pass.
    uint64_t i0 = g_native_insn_count + debug_interpreted_instructions(), c0 = g_total_cycles;
    auto t0 = std::chrono::steady_clock::now();
    int end = cdi_run_trampoline(g_entry, kSsp, 0, 1, nullptr);
    auto t1 = std::chrono::steady_clock::now();
    // An all-zero Pass marks failure; callers test insns for 0.
    if (end != CDI_TRAMPOLINE_STOPPED) return {0, 0, 0};
    return {g_native_insn_count + debug_interpreted_instructions() - i0, g_total_cycles - c0,
            std::chrono::duration<double>(t1 - t0).count()};
}

Pass interpreted_pass() {
    prepare_pass();
    uint64_t i0 = debug_interpreted_instructions(), c0 = g_total_cycles;
    auto t0 = std::chrono::steady_clock::now();
    int rc = m68k_interp_run(g_entry, 0);
    auto t1 = std::chrono::steady_clock::now();
    // A normal return is not enough: the CPU must also be halted, the counterpart of the
    // trampoline's STOPPED end.
    if (rc != INTERP_DONE || !g_halted) return {0, 0, 0};
    return {debug_interpreted_instructions() - i0, g_total_cycles - c0,
            std::chrono::duration<double>(t1 - t0).count()};
}

void report(benchmark::State& state, uint64_t insns, uint64_t cycles) {
    state.counters["guest_insns_per_s"] = benchmark::Counter(double(insns), benchmark::Counter::kIsRate);
    state.counters["guest_cycles_per_s"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
    // Cycles over kCpuHz are guest seconds, and kIsRate divides them by the measured time:
    // 30,209,800 cycles in one second give 2.
    state.counters["x_realtime"] = benchmark::Counter(double(cycles) / kCpuHz, benchmark::Counter::kIsRate);
}

template <Pass (*run)()>
void BM_Loop(benchmark::State& state) {
    if (!load()) {
        state.SkipWithError("benchmark program missing");
        return;
    }
    setup();
    uint64_t insns = 0, cycles = 0;
    for (auto _ : state) {
        Pass p = run();
        if (p.insns == 0) {
            state.SkipWithError("guest loop did not reach its STOP");
            return;
        }
        insns += p.insns;
        cycles += p.cycles;
    }
    report(state, insns, cycles);
}

// Both, alternating, timed separately: the ratio comes from one run.
void BM_SideBySide(benchmark::State& state) {
    if (!load()) {
        state.SkipWithError("benchmark program missing");
        return;
    }
    setup();
    Pass gen{0, 0, 0}, interp{0, 0, 0};
    for (auto _ : state) {
        // The generated pass runs first, and each pass prepares its own CPU state, so neither
        // starts from the other's registers.
        Pass g = generated_pass(), i = interpreted_pass();
        // Equal cycles are required because a speedup means little if the two sides did different
        // guest work.
        if (g.insns == 0 || i.insns == 0 || g.cycles != i.cycles) {
            state.SkipWithError("the two runs disagree");
            return;
        }
        gen = {gen.insns + g.insns, gen.cycles + g.cycles, gen.seconds + g.seconds};
        interp = {interp.insns + i.insns, interp.cycles + i.cycles, interp.seconds + i.seconds};
    }
    // Rates come from the summed totals, not from averaged iterations: 300 instructions in 3 s
    // against 300 in 6 s give 100 and 50, a speedup of 2. They are plain counters because the
    // benchmark's own time covers both passes.
    double gen_ips = gen.insns / gen.seconds, interp_ips = interp.insns / interp.seconds;
    state.counters["generated_insns_per_s"] = gen_ips;
    state.counters["interpreted_insns_per_s"] = interp_ips;
    state.counters["speedup"] = gen_ips / interp_ips;
    state.counters["generated_x_realtime"] = gen.cycles / gen.seconds / kCpuHz;
    state.counters["interpreted_x_realtime"] = interp.cycles / interp.seconds / kCpuHz;
    // What the per-instruction path costs on each side, board clock included.
    state.counters["generated_ns_per_insn"] = gen.seconds * 1e9 / gen.insns;
    state.counters["interpreted_ns_per_insn"] = interp.seconds * 1e9 / interp.insns;
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Loop, generated_pass)->Name("BM_GuestLoop/generated");
BENCHMARK_TEMPLATE(BM_Loop, interpreted_pass)->Name("BM_GuestLoop/interpreted");
BENCHMARK(BM_SideBySide);

BENCHMARK_MAIN();
