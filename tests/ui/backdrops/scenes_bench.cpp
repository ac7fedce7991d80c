// Draw-list building of the console backdrops at 1100 x 880 in the headless
// fixture (CPU only): microseconds per frame of each scene and of the CD-i
// gradient, with heap allocations per frame; the scenes' ratios to the
// gradient are printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/alloc_count.h"
#include "tests/ui/imgui_headless.h"

namespace {

double g_us[3];
const char* const kNames[3] = {"CD-i gradient", "PS2 scene", "GameCube scene"};

void BM_Backdrop(benchmark::State& state) {
    const int kind = (int)state.range(0);
    ImguiHeadless gui(1100, 880);
    LauncherTheme theme;
    launcher_theme_for_game(&theme, "cdi");
    theme.theme_style = kind;
    g_th = &theme;
    gui.frame([] { draw_crt_background(ImVec2(0, 0), ImVec2(1100, 880)); }); // first frame grows the lists
    double total = 0.0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        gui.frame([&] {
            const uint64_t a0 = alloc_count();
            const auto t0 = std::chrono::steady_clock::now();
            draw_crt_background(ImVec2(0, 0), ImVec2(1100, 880));
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            allocs += alloc_count() - a0;
            state.SetIterationTime(s);
            total += s;
        });
    }
    const double frames = (double)state.iterations();
    g_us[kind] = total / frames * 1e6;
    state.counters["us_per_frame"] = g_us[kind];
    state.counters["allocs_per_frame"] = (double)allocs / frames;
    g_th = nullptr;
}
BENCHMARK(BM_Backdrop)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_us[0] > 0.0)
        for (int k = 1; k < 3; ++k)
            printf("%s: %.1f us per frame, %.1f x the %s (%.2f us)\n", kNames[k], g_us[k], g_us[k] / g_us[0],
                   kNames[0], g_us[0]);
    return 0;
}
