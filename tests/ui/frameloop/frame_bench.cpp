// The CD-i launcher Home frame against an empty Dear ImGui frame on the same
// window, under a private Xvfb with llvmpipe. Counters: mean and p95 ms per
// frame, and heap allocations per frame in the frame content; the shell
// frame's mean over the empty frame's and over 16.7 ms, and the gallery's
// scans after the first frames, are printed at the end.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "launcher/model/launcher_platform.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/ui_backdrop.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/alloc_count.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/xvfb_display.h"

namespace {

XvfbDisplay g_xvfb; // started by hand: there is no test runner here
LauncherPlatform g_platform;
LauncherTheme g_theme;
std::unique_ptr<LauncherModel> g_model;
bool g_open;
double g_mean_ms[2];
double g_p95_ms;
unsigned g_gallery_scans;

bool open_window() {
    if (g_open) return true;
    g_xvfb.SetUp();
    if (!launcher_platform_open(&g_platform, "frame bench", 1100, 880)) return false;
    SDL_GL_SetSwapInterval(0);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(g_platform.window, g_platform.context);
    ImGui_ImplOpenGL3_Init("#version 330");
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
    g_open = true;
    return true;
}

// One frame as the loop draws it; the content's allocations are counted.
enum Content { kEmpty, kBackdrop, kShell };

uint64_t frame(Content content) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    uint64_t allocs = 0;
    const uint64_t before = alloc_count();
    if (content == kShell) {
        draw_ui(g_model.get(), g_theme, g_platform.logical_width);
    } else if (content == kBackdrop) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        draw_crt_background(vp->Pos, vp->Size);
    }
    allocs = alloc_count() - before;
    ImGui::Render();
    glViewport(0, 0, g_platform.drawable_width, g_platform.drawable_height);
    glClearColor(g_theme.background.r, g_theme.background.g, g_theme.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    SDL_GL_SwapWindow(g_platform.window);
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
    if (g_open) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        launcher_platform_close(&g_platform);
    }
    g_xvfb.TearDown();
    return 0;
}
