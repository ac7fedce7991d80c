// One poll of the running job while its worker posts progress at 10 kHz.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_model_init.h"

namespace {

// Times single polls of a disc-preparation job while the job's callback keeps posting progress
// from the worker. The flag is how the benchmark ends that callback: it must be lowered before the
// job starts and raised after the timed loop, or the worker would never return.
std::atomic<bool> g_stop{false};

int poster(void*, const char* path, RecompLauncherCProgressFn p, void* c, char* out, size_t os, char*, size_t) {
    for (int i = 0; !g_stop.load(std::memory_order_relaxed); ++i) {
        p(c, (float)(i % 1000) / 1000.0f, "working");
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    snprintf(out, os, "%s.out", path);
    return 1;
}

void BM_PollDuringProgress(benchmark::State& state) {
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), nullptr, nullptr, nullptr);
    m->prepare_disc_progress = poster;
    m->prepare_media = [](void*, const char*, char*, size_t, char*, size_t) { return 1; };  // no image selection
    // The benchmark library may run this function several times, and the previous run left the
    // flag raised.
    g_stop = false;
    launcher_model_start_prepare_disc(m.get(), "/bench.cue");
    for (auto _ : state) launcher_model_poll_prepare_disc(m.get());
    g_stop = true;
    while (m->prepare_running || lm_prep_worker_alive()) launcher_model_poll_prepare_disc(m.get());
    // Reached only when no job runs and no worker lives, so nothing still uses the model.
    launcher_model_release(m.get());
}
BENCHMARK(BM_PollDuringProgress);

}  // namespace

BENCHMARK_MAIN();
