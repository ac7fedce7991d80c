// The CD-i launcher Home frame against an empty Dear ImGui frame on the same
// window, under a private Xvfb with llvmpipe. Counters: mean and p95 ms per
// frame, and heap allocations per frame in the frame content; the shell
// frame's mean over the empty frame's and over 16.7 ms, and the gallery's
// scans after the first frames, are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/ui_backdrop.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/alloc_count.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/bench_window.h"

namespace {

BenchWindow g_window;
LauncherTheme g_theme;
std::unique_ptr<LauncherModel> g_model;
double g_mean_ms[2];
double g_p95_ms;
unsigned g_gallery_scans;

bool open_window() {
    if (g_window.open) return true;
    if (!bench_window_open(&g_window, "frame bench")) return false;
    launcher_theme_for_game(&g_theme, "cdi");
    g_th = &g_theme;
    g_model = std::make_unique<LauncherModel>();
    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    launcher_test_host_cdi(&host, nullptr, &prefs);
    launcher_model_init(g_model.get(), nullptr, &host, nullptr);
    // A verified disc whose artwork folder is the drawn pictures' own, so the
    // Home frame shows a gallery of several pictures (loaded once).
    g_model->image_chosen = g_model->image_loaded = 1;
    g_model->disc_check.status = 1;
    g_model->disc_check.identified = 1;
    snprintf(g_model->disc_check.serial, sizeof g_model->disc_check.serial, "img");
    g_model->artwork_root = BENCH_ASSETS_DIR;
    return true;
}

// One frame as the loop draws it; the content's allocations are counted.
enum Content { kEmpty, kBackdrop, kShell };

uint64_t frame(Content content) {
    bench_window_new_frame();
    uint64_t allocs = 0;
    const uint64_t before = alloc_count();
    if (content == kShell) {
        draw_ui(g_model.get(), g_theme, g_window.platform.logical_width);
    } else if (content == kBackdrop) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        draw_crt_background(vp->Pos, vp->Size);
    }
    allocs = alloc_count() - before;
    glClearColor(g_theme.background.r, g_theme.background.g, g_theme.background.b, 1.0f);
    bench_window_present(&g_window);
    return allocs;
}

void run(benchmark::State& state, Content content) {
    if (!open_window()) {
        state.SkipWithError("no window");
        return;
    }
    for (int i = 0; i < 5; ++i) frame(content); // first-frame set-up out of the way
    const unsigned scans = artwork_scan_count();
    std::vector<double> ms;
    ms.reserve(1 << 16);
    uint64_t allocs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        allocs += frame(content);
        const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
        if (ms.size() < ms.capacity()) ms.push_back(d.count());
    }
    if (ms.empty()) return;
    double sum = 0;
    for (double v : ms) sum += v;
    std::sort(ms.begin(), ms.end());
    const double mean = sum / (double)ms.size();
    if (content != kBackdrop) g_mean_ms[content == kShell ? 1 : 0] = mean;
    const double p95 = ms[(size_t)((double)(ms.size() - 1) * 0.95)];
    if (content == kShell) {
        g_p95_ms = p95;
        g_gallery_scans = artwork_scan_count() - scans;
        // The gallery scans and loads only when the serial changes.
        state.counters["gallery_scans_after_first"] = (double)g_gallery_scans;
    }
    state.counters["mean_ms"] = mean;
    state.counters["p95_ms"] = p95;
    state.counters["content_allocs_per_frame"] = (double)allocs / (double)state.iterations();
}

void BM_EmptyImguiFrame(benchmark::State& state) {
    run(state, kEmpty);
}
// The backdrop alone, for the share of the shell frame it takes.
void BM_CdiBackdropOnly(benchmark::State& state) {
    run(state, kBackdrop);
}
// One Home frame of the CD-i host: header, body, footer with PLAY.
void BM_CdiHomeFrame(benchmark::State& state) {
    run(state, kShell);
}
BENCHMARK(BM_EmptyImguiFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CdiBackdropOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CdiHomeFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_mean_ms[0] > 0 && g_mean_ms[1] > 0)
        printf("CD-i Home frame / empty frame: %.2f\n", g_mean_ms[1] / g_mean_ms[0]);
    if (g_mean_ms[1] > 0)
        printf("CD-i Home frame / 16.7 ms: mean %.3f, p95 %.3f; gallery scans after the first frames: %u\n",
               g_mean_ms[1] / 16.7, g_p95_ms / 16.7, g_gallery_scans);
    bench_window_close(&g_window);
    return 0;
}
