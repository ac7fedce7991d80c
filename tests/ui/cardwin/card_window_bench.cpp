// One memory-card manager frame (15 saves of three icon frames on each card)
// against an empty Dear ImGui frame on the same window, under a private Xvfb
// with llvmpipe; the ratio of the means is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/fake_card_service.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/bench_window.h"

namespace {

// Times a whole ImGui frame, from its start to its present, with and without the card manager
// drawn, and prints the quotient of the two means. Both benchmarks go through run, which opens the
// shared window on first use and leaves its mean in g_mean_ms, slot 0 for the empty frame and slot
// 1 for the manager. main reads both slots once the benchmarks are over.
BenchWindow g_window;
LauncherTheme g_theme;
std::unique_ptr<LauncherModel> g_model;
double g_mean_ms[2];

bool open_window() {
    // Window, model and fake cards are built once; later calls reuse them and must not reset the
    // fake service under an open manager.
    if (g_window.open) return true;
    if (!bench_window_open(&g_window, "card window bench")) return false;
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
    return true;
}

void frame(bool manager) {
    bench_window_new_frame();
    if (manager) card_manager_ui::draw(g_model.get());
    bench_window_present(&g_window);
}

void run(benchmark::State& state, bool manager) {
    if (!open_window()) {
        state.SkipWithError("no window");
        return;
    }
    // The manager's open state outlives a call, so each run first brings it to the state it
    // measures.
    if (manager && !card_manager_ui::open) card_manager_ui::start(g_model.get());
    if (!manager) card_manager_ui::shutdown();
    // Five untimed frames keep one-off work of the first draws out of the mean.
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
    // The library may call run several times with different iteration counts; the last call's mean
    // stays.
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
    // A slot is still zero when its benchmark was filtered out or had no window, and then no ratio
    // is printed.
    if (g_mean_ms[0] > 0 && g_mean_ms[1] > 0)
        printf("card manager frame / empty frame: %.2f\n", g_mean_ms[1] / g_mean_ms[0]);
    card_manager_ui::shutdown();
    bench_window_close(&g_window);
    return 0;
}
