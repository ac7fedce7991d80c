// Hash rate, producer rates into a live writer, and the producer's cost per
// accepted and refused line when the writer is slow.
#include "diagnostics/replay_hash.h"
#include "diagnostics/replay_writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace recomp::diagnostics;

namespace {

// Prefers /dev/shm, which is held in memory on Linux, so that the speed of a disk weighs less on
// the results. The process id keeps parallel runs from sharing a file.
std::string bench_path(const char* name) {
    const char* shm = "/dev/shm";
    std::string dir = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path().string();
    return dir + "/cdi-bench-" + std::to_string(getpid()) + "-" + name;
}

// The ".state" sidecar belongs to Format 0, which the benchmarks here all use. Removing a file
// that does not exist is no error.
void cleanup(const std::string& p) {
    std::filesystem::remove(p);
    std::filesystem::remove(p + ".state");
}

void BM_replay_hash(benchmark::State& state) {
    std::vector<uint8_t> bytes(state.range(0));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31);
    // DoNotOptimize keeps the hash call from being dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(replay_hash(bytes.data(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_replay_hash)->Name("replay_hash")->Arg(1048576);

void BM_ring_line(benchmark::State& state) {
    const std::string path = bench_path("line");
    auto w = ReplayWriter::create(ReplayWriter::Format::Format0);
    w->begin(path, "B\n", {}, {});
    const std::string line(39, 'l');
    const std::string text = line + "\n";
    int64_t refused = 0;
    // An iteration ends when its line is accepted, so the time includes waiting for room whenever
    // the writer is behind; the "refused" counter shows how often that happened.
    for (auto _ : state)
        while (!w->line(text)) {
            ++refused;
            std::this_thread::yield();
        }
    w->end();
    w->shutdown();
    cleanup(path);
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_ring_line)->Name("ring_line");

void BM_ring_frame(benchmark::State& state) {
    const std::string path = bench_path("frame");
    auto w = ReplayWriter::create(ReplayWriter::Format::Format0);
    w->begin(path, "B\n", {}, {});
    std::vector<uint8_t> bytes(12 * 4096);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    ReplayWriter::Part parts[12];
    // Twelve parts of 4096 bytes make 49152 bytes per frame, so the default ring of 32 MiB holds
    // about 680 frames before the producer has to wait.
    for (int i = 0; i < 12; ++i) parts[i] = {bytes.data() + i * 4096, 4096, false};
    uint64_t f = 0;
    for (auto _ : state) {
        while (!w->frame(f, parts, 12)) std::this_thread::yield();
        ++f;
    }
    // The writer's rate is what counts: wait for it to catch up.
    w->drain();
    w->end();
    w->shutdown();
    cleanup(path);
    state.SetBytesProcessed(state.iterations() * 12 * 4096);
}
// Wall time is used because part of the work is done on the writer thread, which the CPU time of
// this thread would not show.
BENCHMARK(BM_ring_frame)->Name("ring_frame")->UseRealTime();

// ns per accepted and per refused line call. With slow = 1 every frame costs
// the writer 1 ms, so the ring fills and most calls are refused.
void BM_producer_line(benchmark::State& state) {
    const bool slow = state.range(0) != 0;
    // Has to be set before the writer is created below.
    if (slow) setenv("RECOMP_DIAGNOSTICS_TEST_WRITER_DELAY_US", "1000", 1);
    const std::string path = bench_path(slow ? "slow" : "fast");
    // A ring of 1 MiB fills soon: a line takes 136 + 39 = 175 bytes, so 5991 of them fit.
    auto w = ReplayWriter::create_with_capacity(ReplayWriter::Format::Format0, 1 << 20);
    w->begin(path, "B\n", {}, {});
    const std::string text(39, 'p');
    ReplayWriter::Part part{"x", 1, false};
    double accepted_ns = 0, refused_ns = 0;
    int64_t accepted = 0, refused = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // A refused line is not tried again. Each iteration times exactly one call, and its cost
        // goes to the accepted or the refused sum.
        bool ok = w->line(text);
        auto ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        if (ok) {
            accepted_ns += ns;
            ++accepted;
            // The delay applies to frames, not to lines, so the slow run mixes in one frame after
            // every 64 accepted lines. Its own cost is left out of both sums.
            if (slow && accepted % 64 == 0) w->frame(accepted, &part, 1);
        } else {
            refused_ns += ns;
            ++refused;
        }
    }
    // Either count can be 0, for example when no line was refused, and the average is then
    // reported as 0.
    state.counters["accepted_ns"] = accepted ? accepted_ns / accepted : 0;
    state.counters["refused_ns"] = refused ? refused_ns / refused : 0;
    state.counters["refused"] = static_cast<double>(refused);
    // The writer must be gone before its files are removed.
    w.reset();
    if (slow) unsetenv("RECOMP_DIAGNOSTICS_TEST_WRITER_DELAY_US");
    cleanup(path);
}
// Argument 0 is the fast run and 1 the slow one. The fixed count gives both the same number of
// calls; 200000 accepted lines would be 35 MB, many times the ring.
BENCHMARK(BM_producer_line)->Name("producer_line")->Arg(0)->Arg(1)->Iterations(200000);

}  // namespace

BENCHMARK_MAIN();
