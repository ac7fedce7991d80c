// ns per recorded field on the main thread: format one line and queue it.
#include "diagnostics/diagnostics.h"
#include "diagnostics/replay_handle_impl.h"
#include "mods/mod_session.h"
#include "player/core/timing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>

namespace {

void BM_input_recording_frame(benchmark::State& state) {
    cdi_diagnostics_reset_for_test();
    cdi_mod_reset_for_test();
    cdi_mod_begin_session("cdi.orvane-pellin", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", 0);
    const std::string dir = "/dev/shm/cdi-bench-recording-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    cdi_diagnostics_begin(1, (dir + "/player.cfg").c_str());
    g_frame_count = 0;
    int64_t in_batch = 0;
    for (auto _ : state) {
        ++g_frame_count;
        cdi_diagnostics_frame();
        // Let the writer drain between batches so the ring never fills.
        if (++in_batch == 50000) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            in_batch = 0;
            state.ResumeTiming();
        }
    }
    cdi_diagnostics_finish_for_test();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_input_recording_frame)->Name("input_recording_frame");

}  // namespace

BENCHMARK_MAIN();
