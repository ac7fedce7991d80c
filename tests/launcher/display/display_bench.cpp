// Listing the labels of a 64-label cycle, as a settings page does per frame.
#include "launcher/model/launcher_display.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// Times one walk over a cycle whose volume steps modulo 64 from a zeroed model, so the labels run
// from 0% to 63% before they repeat.
LauncherModel g_model;

void BM_EachCycleLabel(benchmark::State& state) {
    memset(&g_model, 0, sizeof g_model);
    int emitted = 0;
    for (auto _ : state) {
        int n = launcher_model_each_cycle_label(
            &g_model, [](LauncherModel* m) { m->settings.Volume = (m->settings.Volume + 1) % 64; },
            [](const LauncherModel* m) {
                // The label is returned by pointer, so its buffer must outlive the call; the next
                // label overwrites it.
                static char b[16];
                snprintf(b, sizeof b, "%d%%", m->settings.Volume);
                return static_cast<const char*>(b);
            },
            [](const char* text, void* user) { *static_cast<int*>(user) += text[0]; }, &emitted);
        benchmark::DoNotOptimize(n);
    }
    state.counters["model_bytes"] = sizeof(LauncherModel);
}
BENCHMARK(BM_EachCycleLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
