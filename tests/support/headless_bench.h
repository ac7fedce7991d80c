// A GUI frame timed against an empty one in the same headless Dear ImGui, for
// the page benchmarks: only the body's frames count towards the benchmark's
// time; the counters ms_per_frame and x_empty_frame give the ratio.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "tests/ui/imgui_headless.h"

inline double headless_frame_ms(ImguiHeadless& gui, const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    gui.frame(body);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Returns the body's mean ms per frame.
inline double headless_bench_frames(benchmark::State& state, ImguiHeadless& gui, const std::function<void()>& body,
                                    const std::function<void()>& empty) {
    double ms = 0, empty_ms = 0;
    int64_t n = 0;
    for (auto _ : state) {
        ms += headless_frame_ms(gui, body);
        state.PauseTiming();
        empty_ms += headless_frame_ms(gui, empty);
        state.ResumeTiming();
        ++n;
    }
    const double per = ms / (double)n, base = empty_ms / (double)n;
    state.counters["ms_per_frame"] = per;
    state.counters["x_empty_frame"] = base > 0 ? per / base : 0;
    return per;
}
