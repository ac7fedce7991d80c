// The per-frame pad calls: the SNES hydrate (8 gamepad seats with GUIDs,
// 8 pads, a 4 KiB config.ini) and the PlayStation sync (8 seats, 8 pads),
// each also on a CD-i model; and the SNES label refresh. Per call and as a
// share of a 16.7 ms frame in percent.
#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_binds_pad_profiles.h"
#include "launcher/bindings/launcher_binds_snes_pad.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_seats.h"
#include "tests/support/bench_dir.h"
#include "tests/support/launcher_hosts.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

enum Call { kHydrate, kSync, kRefresh };

// One body serves all six rows: the host name picks the console, and call picks the function
// timed. Models, pads and files are prepared before the clock starts.
void BM_Frame(benchmark::State& state, const char* host_name, Call call) {
    BenchWorkdir dir;
    // The files below use relative names, so the run has to be inside its own work folder first.
    // If entering fails, nothing is measured.
    if (!bench_workdir_enter(state, &dir, "bench_binds_frame")) return;
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    static LauncherSettings settings;
    // The host and settings are static and survive from one run to the next, so both are reset
    // before use; otherwise a row could inherit values from the console before it.
    host = RecompLauncherCHost{};
    launcher_test_host_by_name(host_name, &host, "", &prefs);
    // The CD-i host alone keeps its value; the others are set to 0. This must happen before
    // launcher_model_init is given the host.
    host.host_binding_arrays = strcmp(host_name, "cdi") == 0 ? host.host_binding_arrays : 0;
    host.player_count = 8;
    settings = LauncherSettings{};
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), &settings, &host, nullptr);
    m->settings.multitap = 1;
    LauncherPhysicalSource pads[8] = {};
    std::ofstream config("config.ini");
    config << "[GamepadMap]\nControls = B, A, Y, X, Lb, Rb, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight\n";
    for (int p = 0; p < 8; ++p) {
        char guid[40];
        // Eight fixed digits and the pad number padded to 24 make 32 characters, which fit the
        // buffer with their NUL. The numbers 1 to 8 keep the GUIDs distinct.
        snprintf(guid, sizeof guid, "03000000%024d", p + 1);
        pads[p].instance_id = p;
        snprintf(pads[p].name, sizeof pads[p].name, "Pad %d", p + 1);
        snprintf(pads[p].guid, sizeof pads[p].guid, "%s", guid);
        launcher_model_set_source(m.get(), p, LAUNCHER_SRC_GAMEPAD, p, pads[p].name, guid);
        // Each section carries the GUID of one seat and one pad, so every seat has both a
        // connected device and a saved profile to be matched with.
        config << "\n[Controller." << guid << "]\nControls = A, B, X, Y, Back, Start, B, A, Y, X, Lb, Rb\n"
               << "Name = Saved pad " << p + 1 << "\nNameCustom = 1\nDeadzone = 15\n";
    }
    // Comments up to 4 KiB.
    config << "# " << std::string(4096 - 2 - (size_t)config.tellp() - 1, 'x') << "\n";
    // Closing flushes the stream; without it the load below could read an incomplete file.
    config.close();
    launcher_binds_load(m.get(), "config.ini", nullptr);

    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (call == kHydrate) launcher_binds_hydrate_snes_pad_names(m.get(), pads, 8);
        else if (call == kSync) launcher_binds_sync_psx_pad_sources(m.get(), pads, 8);
        else launcher_binds_refresh(m.get());
        // Reading the last seat's name keeps the result in use, so the optimizer cannot discard
        // it.
        benchmark::DoNotOptimize(m->pad_display_name[7][0]);
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Guards the division below when no iteration ran.
    const double calls = state.iterations() > 0 ? (double)state.iterations() : 1;
    // A call of 16.7 microseconds would be reported as 0.1 percent of the frame.
    state.counters["frame_pct"] = benchmark::Counter(seconds / calls / 0.0167 * 100.0);
    bench_workdir_leave(state, &dir);
}

BENCHMARK_CAPTURE(BM_Frame, hydrate_snes, "snes", kHydrate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, hydrate_cdi, "cdi", kHydrate)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Frame, sync_psx, "psx", kSync)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, sync_cdi, "cdi", kSync)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_Frame, refresh_snes, "snes", kRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
