// The in-game menu's cost per frame: the software renderer over a game
// frame (closed with a toast, and open) at three sizes, and the ImGui
// renderer against an empty frame of the headless fixture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "tests/launcher/runtime_render/render_menu.h"
#include "tests/support/alloc_count.h"
#include "tests/ui/imgui_headless.h"

namespace {

using Clock = std::chrono::steady_clock;

// Replaces the recording host's callback, whose log would add its own time and allocations to the
// figures.
int quiet_value(void*, const RecompRuntimeUiItem*, int32_t* out) {
    *out = 1;
    return 1;
}

// Turns totals into figures per iteration: 3 ms a frame gives about 0.18 for of_60hz and 0.15 for
// of_50hz. An allocs value of -1 means there is no counter, which keeps it apart from a measured
// 0.
void report(benchmark::State& state, double seconds, uint64_t allocs) {
    const double ms = seconds * 1000.0 / (double)state.iterations();
    state.counters["ms"] = ms;
    state.counters["of_60hz"] = ms / 16.68;
    state.counters["of_50hz"] = ms / 20.0;
    state.counters["allocs"] = alloc_count_available() ? (double)allocs / (double)state.iterations() : -1.0;
}

void soft(benchmark::State& state, bool open, int32_t w, int32_t h) {
    RenderMenu m;
    m.ui->desc.get_value = quiet_value;
    m.ui->desc.get_text = nullptr;
    if (open) recomp_runtime_ui_open_section(m.ui, "Video");
    recomp_runtime_ui_set_toast(m.ui, "Saved", "Slot 1\nok");
    Frame f(w, h, 0xFF406080u);
    // One render before the counter and the clock start keeps first-time work out of the result.
    f.render(m.ui);
    alloc_count_reset();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        // Keeps the status line out of each measured frame. The pixels are not refilled, so every
        // pass draws over the one before.
        m.ui->status_ticks = 0;
        f.render(m.ui);
        benchmark::DoNotOptimize(f.bytes.data());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    report(state, seconds, alloc_count());
}

void imgui_menu(benchmark::State& state) {
    ImguiHeadless gui(1280, 720);
    RenderMenu m;
    recomp_runtime_ui_open_section(m.ui, "Video");
    auto time_frames = [&](int n, bool menu) {
        const auto t0 = Clock::now();
        gui.frames(n, [&] {
            if (menu) recomp_runtime_ui_render_imgui(m.ui);
        });
        return std::chrono::duration<double>(Clock::now() - t0).count() / n;
    };
    // These 50 frames are thrown away as a warm-up; the next 500 give the baseline.
    time_frames(50, false);
    const double empty = time_frames(500, false);
    const auto t0 = Clock::now();
    for (auto _ : state) gui.frame([&] { recomp_runtime_ui_render_imgui(m.ui); });
    const double per = std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["ms"] = per * 1000.0;
    state.counters["empty_ms"] = empty * 1000.0;
    // The timed frame includes the empty frame's own work, so 1.0 would mean the menu costs
    // nothing and 1.5 that it adds half a frame.
    state.counters["of_empty_frame"] = per / empty;
}

int register_all() {
    struct Size {
        int32_t w, h;
    } sizes[] = {{768, 280}, {640, 480}, {1920, 1080}};
    for (bool open : {false, true})
        for (Size s : sizes) {
            std::string name = std::string("BM_RuntimeMenuSoft/") + (open ? "open/" : "closed_toast/") +
                               std::to_string(s.w) + "x" + std::to_string(s.h);
            // Captures by copy, because the lambda runs after register_all has returned and its
            // locals are gone.
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) { soft(st, open, s.w, s.h); })
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RegisterBenchmark("BM_RuntimeMenuImGui/1280x720", imgui_menu)->Unit(benchmark::kMillisecond);
    return 0;
}
// Initialising this constant runs the registration before main, so the benchmarks are known when
// the library starts them.
const int registered = register_all();

} // namespace

BENCHMARK_MAIN();
