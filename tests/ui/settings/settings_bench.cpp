// One CD-i Settings frame, and one frame of the shader row over 200 presets
// (the row rescans the folder each frame it draws), each against an empty
// GUI frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/headless_bench.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/imgui_headless.h"

namespace {

// The measured drawing and the empty baseline both go through this same window, so its own cost
// appears on both sides and the difference is what draw() adds.
void in_page(const std::function<void()>& draw) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1100, 880));
    ImGui::Begin("##page", nullptr, ImGuiWindowFlags_NoDecoration);
    draw();
    ImGui::End();
}

// g_th is pointed at this object's own theme, so the object has to stay where it was built, and
// stay alive, while frames are drawn. The host record is filled first because launcher_model_init
// reads it.
struct CdiModel {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    CdiModel() {
        launcher_test_host_cdi(&host, nullptr, &prefs);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, "cdi");
        g_th = &th;
    }
};

void run(benchmark::State& state, const std::function<void()>& draw) {
    ImguiHeadless gui;
    auto body = [&] { in_page(draw); };
    auto empty = [] { in_page([] {}); };
    // Three untimed frames come first, so ImGui has created its windows and measured their
    // contents before the timed ones.
    for (int i = 0; i < 3; ++i) gui.frame(body);
    headless_bench_frames(state, gui, body, empty);
}

void BM_CdiSettingsFrame(benchmark::State& state) {
    CdiModel c;
    run(state, [&] { draw_settings(c.m.get(), c.th); });
}
BENCHMARK(BM_CdiSettingsFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The shader folder is fixed at its first use, so one tree serves every run.
const ScratchDir& shader_tree() {
    // Google Benchmark may call a benchmark function several times while it picks an iteration
    // count; the function statics keep the folder and write the files once.
    static ScratchDir dir;
    static bool made = [] {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(dir.path()) / "assets" / "shaders";
        for (int i = 0; i < 200; ++i) {
            char rel[64];
            // Twenty folders of ten files, alternating the two extensions: i = 37 gives
            // pack03/crt-preset_037.glsl and i = 38 gives pack03/crt-preset_038.glslp.
            std::snprintf(rel, sizeof rel, "pack%02d/crt-preset_%03d.%s", i / 10, i, i % 2 ? "glsl" : "glslp");
            fs::create_directories((root / rel).parent_path());
            ScratchDir::write_path((root / rel).string(), "");
        }
        return true;
    }();
    (void)made;
    return dir;
}

void BM_ShaderRowFrame(benchmark::State& state) {
    // This has to come before the first draw of the row, because that draw settles the shader
    // folder.
    launcher_backend_set_assets_directory((shader_tree().path() + "/assets").c_str());
    CdiModel c;
    c.m->shader_offered = 1;
    run(state, [&] { draw_shader_row(c.m.get(), c.th); });
}
BENCHMARK(BM_ShaderRowFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
