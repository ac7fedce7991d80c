// One memory-card manager frame (15 saves of three icon frames on each card)
// against an empty Dear ImGui frame on the same window, under a private Xvfb
// with llvmpipe; the ratio of the means is printed at the end.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/fake_card_service.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/xvfb_display.h"

namespace {

XvfbDisplay g_xvfb;
LauncherPlatform g_platform;
LauncherTheme g_theme;
std::unique_ptr<LauncherModel> g_model;
bool g_open;
double g_mean_ms[2];

bool open_window() {
    if (g_open) return true;
    g_xvfb.SetUp();
    if (!launcher_platform_open(&g_platform, "card window bench", 1100, 880)) return false;
    SDL_GL_SetSwapInterval(0);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(g_platform.window, g_platform.context);
    ImGui_ImplOpenGL3_Init("#version 330");
    launcher_theme_for_game(&g_theme, "psx");
    g_th = &g_theme;
    fake_cards::reset();
    std::vector<fake_cards::Save> full;
    for (int i = 0; i < 15; ++i) full.push_back(fake_cards::Save{"BASLUS-0000" + std::to_string(i), "Save", 1, 3});
    fake_cards::fake().files["/b/one.mcd"] = full;
    fake_cards::fake().files["/b/two.mcd"] = full;
    g_model = std::make_unique<LauncherModel>();
    RecompLauncherCHost host;
    launcher_test_host_psx(&host, nullptr);
    host.card_service = fake_cards::service();
    launcher_model_init(g_model.get(), nullptr, &host, nullptr);
    strcpy(g_model->settings.card_path[0], "/b/one.mcd");
    strcpy(g_model->settings.card_path[1], "/b/two.mcd");
    g_open = true;
    return true;
}

void frame(bool manager) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (manager) card_manager_ui::draw(g_model.get());
    ImGui::Render();
    glViewport(0, 0, g_platform.drawable_width, g_platform.drawable_height);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    SDL_GL_SwapWindow(g_platform.window);
}

void run(benchmark::State& state, bool manager) {
    if (!open_window()) {
        state.SkipWithError("no window");
        return;
    }
    if (manager && !card_manager_ui::open) card_manager_ui::start(g_model.get());
    if (!manager) card_manager_ui::shutdown();
    for (int i = 0; i < 5; ++i) frame(manager);
    double sum = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame(manager);
        sum += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++n;
    }
    if (n == 0) return;
    g_mean_ms[manager ? 1 : 0] = sum / (double)n;
    state.counters["mean_ms"] = sum / (double)n;
}

void BM_EmptyImguiFrame(benchmark::State& state) { run(state, false); }
void BM_CardWindowFrame(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_EmptyImguiFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardWindowFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_mean_ms[0] > 0 && g_mean_ms[1] > 0)
        printf("card manager frame / empty frame: %.2f\n", g_mean_ms[1] / g_mean_ms[0]);
    card_manager_ui::shutdown();
    if (g_open) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        launcher_platform_close(&g_platform);
    }
    g_xvfb.TearDown();
    return 0;
}
