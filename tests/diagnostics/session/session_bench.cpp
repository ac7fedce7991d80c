// Host-thread cost of session records against the bare writer, and
// construction over many adopted segments.
#include "diagnostics/diag_session.h"
#include "diagnostics/replay_writer.h"
#include "tests/support/bench_dir.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace recomp::diagnostics;
namespace fs = std::filesystem;

namespace {

// Measures how long the calling thread takes to hand a record to a ReplayWriter directly and
// through a DiagnosticSession, and how long a session takes to construct over a folder of leftover
// segments. The frame and line benchmarks go through measure(), which times one operation per
// iteration and calls a drain when that operation is refused. Writer and session variants push the
// same payload, so the difference between them is what the session adds. Each benchmark has a
// folder of its own and removes it at the end.
fs::path bench_dir(const char* name) { return bench_scratch_dir("session", name); }

// The twelve parts point into bytes, so a copy of this struct would still refer to the source's
// buffer. One frame carries 12 * 4096 = 49,152 bytes.
struct Parts {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(12 * 4096, 7);
    ReplayWriter::Part parts[12];
    Parts() {
        for (int i = 0; i < 12; ++i) parts[i] = {bytes.data() + i * 4096, 4096, false};
    }
};

// Host ns per record; the ring is drained outside the timing when it fills.
template <class Op, class Drain>
void measure(benchmark::State& state, Op op, Drain drain) {
    // A refused record is not retried: its iteration still counts, and the next one starts with
    // the room that drain made.
    for (auto _ : state) {
        if (!op()) {
            state.PauseTiming();
            drain();
            state.ResumeTiming();
        }
    }
}

void BM_writer_frame(benchmark::State& state) {
    fs::path dir = bench_dir("wf");
    auto w = ReplayWriter::create(ReplayWriter::Format::Format0);
    w->begin((dir / "w.replay").string(), "", {}, {});
    Parts p;
    uint64_t n = 0;
    measure(state, [&] { return w->frame(n++, p.parts, 12); }, [&] { w->drain(); });
    w.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_writer_frame)->Name("writer_frame_12x4k");

void BM_session_frame(benchmark::State& state) {
    fs::path dir = bench_dir("sf");
    auto o = DiagnosticSession::gba_profile(dir, "run");
    // With no reachable byte limit, eviction by size stays out of the measurement however much a
    // long run writes.
    o.storage_budget = UINT64_MAX;
    DiagnosticSession s(o);
    s.begin_segment([](uint32_t) { return std::string(); }, {}, {});
    Parts p;
    uint64_t n = 0;
    // A refused frame also closes the session's segment, so draining is not enough: the session
    // must become ready again and a new segment must be begun before frames are taken.
    measure(state, [&] { return s.frame(n++, p.parts, 12); }, [&] {
        s.drain();
        while (!s.ready()) std::this_thread::yield();
        s.begin_segment([](uint32_t) { return std::string(); }, {}, {});
    });
    s.shutdown("");
    fs::remove_all(dir);
}
BENCHMARK(BM_session_frame)->Name("session_frame_12x4k");

void BM_writer_line(benchmark::State& state) {
    fs::path dir = bench_dir("wl");
    auto w = ReplayWriter::create(ReplayWriter::Format::Format0);
    w->begin((dir / "w.replay").string(), "", {}, {});
    const std::string text(39, 'l');
    measure(state, [&] { return w->line(text); }, [&] { w->drain(); });
    w.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_writer_line)->Name("writer_line");

void BM_session_line(benchmark::State& state) {
    fs::path dir = bench_dir("sl");
    DiagnosticSession s(DiagnosticSession::gba_profile(dir, "run"));
    s.begin_segment([](uint32_t) { return std::string(); }, {}, {});
    const std::string text(39, 'l');
    measure(state, [&] { return s.line(text); }, [&] {
        s.drain();
        while (!s.ready()) std::this_thread::yield();
        s.begin_segment([](uint32_t) { return std::string(); }, {}, {});
    });
    s.shutdown("");
    fs::remove_all(dir);
}
BENCHMARK(BM_session_line)->Name("session_line");

void BM_construct_adopting(benchmark::State& state) {
    fs::path dir = bench_dir("adopt");
    const int64_t count = state.range(0);
    // The folder is filled before the timed loop. Each old segment is a pair of empty files, so
    // 10,000 segments mean 20,000 directory entries.
    for (int64_t i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "segment-old-%06lld.replay", static_cast<long long>(i));
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        std::fclose(f);
        std::snprintf(name, sizeof name, "segment-old-%06lld.replay.state", static_cast<long long>(i));
        f = std::fopen((dir / name).c_str(), "wb");
        std::fclose(f);
    }
    for (auto _ : state) {
        auto o = DiagnosticSession::gb_profile(dir, "run");
        // Construction evicts segments above this limit; at a lower one the first iteration would
        // delete files and later ones would adopt fewer.
        o.max_segments = UINT32_MAX;
        // The session is destroyed at the end of the loop body, so its teardown is part of the
        // measured time.
        DiagnosticSession s(o);
        benchmark::DoNotOptimize(s.status());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_construct_adopting)->Name("construct_adopting")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
