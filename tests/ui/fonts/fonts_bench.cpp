// apply_scale with the staged fonts at scales 1 and 2, and emoji_display of
// a 256-byte text with four cached emoji (ns per call, allocations per call).
#include <benchmark/benchmark.h>

#include <string>

#include "launcher/model/launcher_theme.h"
#include "launcher/ui/ui_fonts.h"
#include "tests/support/alloc_count.h"
#include "tests/ui/fonts/fake_emoji.h"
#include "tests/ui/imgui_headless.h"

namespace {

const std::string kDir = FONT_DIR;

void BM_ApplyScale(benchmark::State& state) {
    ImguiHeadless gui;
    fake_emoji_reset(0, true);
    LauncherTheme theme;
    launcher_theme_for_game(&theme, "cdi");
    const std::string text = kDir + "/LatoLatin-Regular.ttf", jp = kDir + "/NotoSansJP-Subset.ttf",
                      sym = kDir + "/NotoSansSymbols2-Regular.ttf", emoji = kDir + "/OpenMoji-black-glyf.ttf";
    const float scale = (float)state.range(0);
    for (auto _ : state) apply_scale(theme, scale, text.c_str(), jp.c_str(), sym.c_str(), emoji.c_str());
    // Counts font sources, merged ones included, so a fallback to the built-in font alone shows up
    // as 1.
    state.counters["fonts"] = ImGui::GetIO().Fonts->ConfigData.Size;
}
BENCHMARK(BM_ApplyScale)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_EmojiDisplayCached(benchmark::State& state) {
    fake_emoji_reset(18, true);
    std::string text;
    const unsigned emoji[] = {0x1F600, 0x1F44D, 0x1F680, 0x1F389};
    // The first four rounds add 12 + 4 bytes each, 64 in all, and sixteen more add 12 each, so the
    // loop stops at exactly 256 and the resize cuts no character in half.
    for (int i = 0; text.size() < 256; ++i) {
        text += "player name ";
        if (i < 4) text += utf8(emoji[i]);
    }
    text.resize(256);
    char out[512];
    emoji_display(text.c_str(), out, sizeof out); // renders and caches the four
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Reset inside the loop, so that only what emoji_display allocates goes into the sum;
        // kAvgIterations then divides that sum by the iteration count.
        alloc_count_reset();
        emoji_display(text.c_str(), out, sizeof out);
        allocations += alloc_count();
        benchmark::DoNotOptimize(out);
    }
    using C = benchmark::Counter;
    state.counters["sprites"] = (double)g_emoji_sprites.size();
    // -1 marks a build without an allocation counter, which a plain 0 would pass off as a call
    // that allocates nothing.
    state.counters["allocs_per_call"] = alloc_count_available() ? C((double)allocations, C::kAvgIterations) : C(-1.0);
}
BENCHMARK(BM_EmojiDisplayCached);

} // namespace

BENCHMARK_MAIN();
