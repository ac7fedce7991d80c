// One built-in browser frame over a 5,000-entry folder (the browser lists
// the folder anew every frame), against an empty GUI frame and the 16.7 ms
// of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "launcher/model/launcher_theme.h"
#include "launcher/ui/launcher_picks.h"
#include "tests/support/headless_bench.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/imgui_headless.h"

namespace {

void BM_BuiltinPickerFrame(benchmark::State& state) {
    ScratchDir dir;
    for (int i = 0; i < 5000; ++i) {
        char name[32];
        snprintf(name, sizeof name, "%s%04d.%s", i % 7 ? "Track" : "disc", i, i % 3 ? "bin" : "cue");
        ScratchDir::write_path(dir.file(name), "");
    }
    LauncherTheme theme{};
    launcher_theme_for_game(&theme, nullptr);
    ImguiHeadless gui;
    PickRequest r;
    r.patterns = {"*.cue", "*.bin"};
    r.start_path = dir.path();
    open_builtin_picker(nullptr, std::move(r));
    auto browser = [&] {
        ImGui::Begin("host");
        draw_builtin_rom_picker_contents(nullptr, theme, false);
        ImGui::End();
    };
    auto empty = [] {
        ImGui::Begin("host");
        ImGui::End();
    };
    const double per = headless_bench_frames(state, gui, browser, empty);
    state.counters["share_of_16_7ms"] = per / 16.7;
    builtin_picker_finish(nullptr);
}
BENCHMARK(BM_BuiltinPickerFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
