// One feature-view frame over 200 fake features and one over the catalog
// provider with 50 installed packages, against an empty ImGui frame; the
// page re-reads every feature each frame. Prints ms per frame as counters.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_mods_page.h"
#include "launcher/ui/ui_shared.h"
#include "mods/rmod_catalog.h"
#include "tests/support/catalog_mod_provider.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/launcher_mods_fake.h"
#include "tests/ui/imgui_headless.h"

namespace {

// Times the Mods page by drawing it in a headless ImGui frame inside a window of fixed size.
// Passing a null model draws the window alone, which gives the baseline. The two page benchmarks
// prepare a provider, a model and the global theme pointer first, then hand a one-frame body to
// the timing helper, which divides by the baseline. Setup stays outside the measured loop, and the
// theme pointer is reset before the local theme goes away.
void frame(ImguiHeadless& gui, LauncherModel* m, const LauncherTheme& th) {
    gui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1100, 860));
        // The "##" prefix keeps the label out of the display while still giving the window its id.
        ImGui::Begin("##bench", nullptr, ImGuiWindowFlags_NoDecoration);
        if (m) draw_mods(m, th);
        ImGui::End();
    });
}

// Milliseconds of one empty frame, measured once over 2,000 frames.
double empty_frame_ms() {
    // The static keeps the result for the whole process, so later benchmarks compare against the
    // same baseline; 0 means not measured yet.
    static double ms = 0.0;
    if (ms > 0.0) return ms;
    ImguiHeadless gui;
    LauncherTheme th;
    launcher_theme_for_game(&th, "psx");
    const auto start = std::chrono::steady_clock::now();
    // A null model leaves the page out, so this is the cost of the frame and window alone.
    for (int i = 0; i < 2000; ++i) frame(gui, nullptr, th);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 2000.0;
    return ms;
}

// The loop's time per frame against the empty frame, as the counter "x_empty".
template <class Body> void timed(benchmark::State& state, Body&& body) {
    // The baseline is fetched before the clock starts, because the first call draws 2,000 frames
    // that would otherwise count towards the loop.
    const double empty = empty_frame_ms();
    const auto start = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        body();
        ++n;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A benchmark that was skipped with an error runs the loop zero times, and the division needs
    // at least one frame. As an example, 50 ms over 100 frames is 0.5 ms_frame, and with an empty
    // frame of 0.05 ms x_empty is 10.
    if (n > 0) {
        state.counters["ms_frame"] = ms / (double)n;
        state.counters["x_empty"] = ms / (double)n / empty;
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    ImguiHeadless gui;
    LauncherTheme th;
    launcher_theme_for_game(&th, "psx");
    for (auto _ : state) frame(gui, nullptr, th);
}

void BM_FeaturesFake200(benchmark::State& state) {
    ImguiHeadless gui;
    // The library may call this function several times with growing iteration counts; the static
    // fake outlives the calls, and its feature list is rebuilt in each one.
    static LauncherTestMods fake;
    RecompLauncherCHost host;
    launcher_test_host_fake_all(&host, nullptr, &fake);
    // The copy has to be taken before the list is cleared, as it is the template for the new
    // features.
    const RecompLauncherCModFeature base = fake.features[0];
    fake.features.clear();
    for (int i = 0; i < 200; ++i) {
        RecompLauncherCModFeature f = base;
        snprintf(f.id, sizeof f.id, "f%03d", i);
        // The remainder gives groups 0 to 6; 200 = 7 * 28 + 4, so the first four groups hold 29
        // features and the rest 28.
        snprintf(f.group, sizeof f.group, "Group %d", i % 7);
        fake.features.push_back(f);
    }
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), nullptr, &host, nullptr);
    LauncherTheme th;
    launcher_theme_for_game(&th, "psx");
    g_th = &th;
    timed(state, [&] {
        frame(gui, m.get(), th);
        // The fake records its calls, and without this the log would grow with each frame and
        // weigh on later ones.
        fake.calls.clear();
    });
    g_th = nullptr;
}

// 50 installed packages of one feature each, written as the installer would.
void BM_FeaturesCatalog50(benchmark::State& state) {
    namespace fs = std::filesystem;
    // mkdtemp writes the chosen name into this buffer, so it must be a writable array and not a
    // string literal.
    char t[] = "/tmp/mods_bench_XXXXXX";
    const fs::path dir = mkdtemp(t);
    // The manifests and the provider get this same digest, so the packages name the target that
    // the catalog is opened for.
    const std::string sha(64, 'c');
    for (int i = 0; i < 50; ++i) {
        char id[32];
        snprintf(id, sizeof id, "pack%02d", i);
        const fs::path v = dir / "packages" / id / "1.0.0";
        fs::create_directories(v);
        // The temporary stream closes at the end of the statement, so the manifest is complete on
        // disk before the catalog opens. The remainder by 5 puts ten packages into each group, G0
        // to G4.
        std::ofstream(v / "manifest.toml")
            << "format_version = 1\nid = \"" << id << "\"\nversion = \"1.0.0\"\nname = \"" << id
            << "\"\n[[target]]\ngame_id = \"cdi.orvane-pellin\"\nrom_sha256 = \"" << sha
            << "\"\n[[feature]]\nid = \"f\"\nname = \"Feature " << id << "\"\ngroup = \"G" << i % 5 << "\"\n";
    }
    {
        // The inner block ends the provider and the model before the folder under them is deleted.
        CatalogModProvider cat(dir.string(), "cdi.orvane-pellin", sha);
        RecompLauncherCHost host;
        launcher_test_host_psx(&host, nullptr);
        host.mod_provider = &cat.provider;
        auto m = std::make_unique<LauncherModel>();
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        ImguiHeadless gui;
        LauncherTheme th;
        launcher_theme_for_game(&th, "psx");
        g_th = &th;
        // Without this check a catalog that failed to load would be timed as a fast, nearly empty
        // page. After the skip, the timed loop below runs no iterations.
        if (cat.provider.feature_count(cat.provider.user) != 50) state.SkipWithError("catalog did not open");
        timed(state, [&] { frame(gui, m.get(), th); });
        g_th = nullptr;
    }
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeaturesFake200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeaturesCatalog50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
