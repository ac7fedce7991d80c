// Host-thread cost of report (2,048 x 2,048 screenshot), log and a capture.
#include "diagnostics/diag_session.h"
#include "tests/support/bench_dir.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace recomp::diagnostics;
namespace fs = std::filesystem;

namespace {

fs::path bench_dir(const char* name) { return bench_scratch_dir("report", name); }

void BM_report_2048(benchmark::State& state) {
    fs::path dir = bench_dir("report");
    auto o = DiagnosticSession::gba_profile(dir, "run");  // a 32 MiB ring takes a 12 MiB screenshot
    DiagnosticSession s(o);
    std::vector<uint32_t> pixels(2048 * 2048);
    // The product is cut to 32 bits, which makes neighbouring pixels differ instead of timing one
    // flat colour.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    for (auto _ : state) {
        auto p = s.report({}, pixels.data(), pixels.size(), 2048, 2048, "bench");
        benchmark::DoNotOptimize(p);
        // Waiting for the queued work stays out of the measured time, so the figure is the cost to
        // the calling thread. It also keeps screenshots of 2,048 x 2,048 x 3 = 12,582,912 bytes
        // from piling up in the ring between iterations.
        state.PauseTiming();
        s.drain();
        state.ResumeTiming();
    }
    s.shutdown("");
    fs::remove_all(dir);
}
BENCHMARK(BM_report_2048)->Name("report_2048x2048")->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_log(benchmark::State& state) {
    fs::path dir = bench_dir("log");
    DiagnosticSession s(DiagnosticSession::gb_profile(dir, "run"));
    const std::string text(60, 'l');
    int64_t n = 0;
    for (auto _ : state) {
        s.log(text);
        // Pausing the timer has a cost of its own, so the queue is emptied once per 1,000 lines,
        // about 60,000 bytes of text, and not after each one.
        if (++n % 1000 == 0) {
            state.PauseTiming();
            s.drain();
            state.ResumeTiming();
        }
    }
    s.shutdown("");
    fs::remove_all(dir);
}
BENCHMARK(BM_log)->Name("log_line");

void BM_capture_pair(benchmark::State& state) {
    fs::path dir = bench_dir("capture");
    auto o = DiagnosticSession::gba_profile(dir, "run");
    DiagnosticSession s(o);
    const DiagnosticSession::Checkpoint checkpoint = [] { return std::vector<uint8_t>(64, 1); };
    // Returning the start state alone keeps the encoder's own work down to copying 64 bytes.
    const DiagnosticSession::Encoder encoder = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>&,
                                                  uint64_t, uint32_t, const std::vector<uint8_t>&) { return a; };
    const std::vector<uint8_t> record(16, 7);
    int64_t n = 0;
    for (auto _ : state) {
        // One iteration is a begin and end pair with a 16-byte record. The queue is drained after
        // 6,000 pairs, or 96,000 record bytes, again off the clock.
        s.capture_begin(1, record, checkpoint, encoder);
        s.capture_end(checkpoint);
        if (++n % 6000 == 0) {
            state.PauseTiming();
            s.drain();
            state.ResumeTiming();
        }
    }
    // The capture is finished before the shutdown, and the folder is removed last, when the
    // session no longer needs it.
    s.finish_blob(checkpoint);
    s.shutdown("");
    fs::remove_all(dir);
}
BENCHMARK(BM_capture_pair)->Name("capture_pair_16B");

}  // namespace

BENCHMARK_MAIN();
