// Emoji rendering and scanning speed.
#include "launcher/model/recomp_emoji.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

namespace {

const char kGrin[] = "\xF0\x9F\x98\x80";

// A later render of one emoji at 32 px; the first render, which finds and
// opens the font, is reported as the counter first_render_ms.
void BM_Render32(benchmark::State& state) {
  static double first_ms = -1;
  if (first_ms < 0) {
    auto t0 = std::chrono::steady_clock::now();
    RecompEmojiImage image;
    recomp_emoji_render(kGrin, 4, 32, &image);
    recomp_emoji_free(&image);
    first_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  for (auto _ : state) {
    RecompEmojiImage image;
    if (!recomp_emoji_render(kGrin, 4, 32, &image)) state.SkipWithError("render failed");
    benchmark::DoNotOptimize(image.rgba);
    recomp_emoji_free(&image);
  }
  state.counters["first_render_ms"] = first_ms;
}
BENCHMARK(BM_Render32)->Unit(benchmark::kMicrosecond);

// 1 MiB of launcher-like text: words, accents, CJK, emoji and sequences.
void BM_Scan(benchmark::State& state) {
  const char* pieces[] = {"Player ", "one ", "caf\xC3\xA9 ", "\xE6\x97\xA5\xE6\x9C\xAC ", kGrin,
                          "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "#\xEF\xB8\x8F\xE2\x83\xA3",
                          "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "score 1234 ", "\xE2\x98\x80 "};
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < (1u << 20)) text += pieces[rng() % std::size(pieces)];
  for (auto _ : state) {
    size_t pos = 0, start = 0, length = 0, found = 0;
    while (recomp_emoji_scan(text.data(), text.size(), pos, &start, &length)) {
      pos = start + length;
      found++;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_Scan);

}  // namespace

BENCHMARK_MAIN();
