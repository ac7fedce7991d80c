// One label refresh of 8 players per binding back end, on the files a first
// load leaves, with a gamepad GUID on every seat. Reported per call, as a
// share of a 16.7 ms frame in percent, and with the files the refresh opened.
#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_seats.h"
#include "tests/support/bench_dir.h"
#include "tests/support/launcher_hosts.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// On only around the measured calls, so opens made by setup, cleanup or the benchmark library stay
// out of the count.
bool g_counting = false;
long g_opens = 0;

template <typename Fn>
Fn real(const char* name) {
    // RTLD_NEXT finds the definition after this program's own, normally the C library's. Calling
    // open by name from the wrapper would recurse without end.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Callers pass a mode only when the flags can create a file. With none of these bits set the
// argument is not read and 0 is passed on.
mode_t mode_arg(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(ap, int) : 0;
}

} // namespace

// Every open the bridge or a back end makes goes through these.
extern "C" int open(const char* path, int flags, ...) {
    // Looked up once, on the first call, so later opens do not pay for dlsym.
    static auto fn = real<int (*)(const char*, int, ...)>("open");
    va_list ap;
    va_start(ap, flags);
    mode_t mode = mode_arg(flags, ap);
    va_end(ap);
    // Counted before the real call, so a failed open, such as a probe for an absent file, counts
    // too.
    if (g_counting) ++g_opens;
    return fn(path, flags, mode);
}

// A separate symbol that code built for large files calls instead of open, so it needs its own
// wrapper.
extern "C" int open64(const char* path, int flags, ...) {
    static auto fn = real<int (*)(const char*, int, ...)>("open64");
    va_list ap;
    va_start(ap, flags);
    mode_t mode = mode_arg(flags, ap);
    va_end(ap);
    if (g_counting) ++g_opens;
    return fn(path, flags, mode);
}

extern "C" int openat(int dir, const char* path, int flags, ...) {
    static auto fn = real<int (*)(int, const char*, int, ...)>("openat");
    va_list ap;
    va_start(ap, flags);
    mode_t mode = mode_arg(flags, ap);
    va_end(ap);
    if (g_counting) ++g_opens;
    return fn(dir, path, flags, mode);
}

namespace {

// The library may call this several times with growing iteration counts, so the static host and
// settings are filled again on every entry.
void BM_Refresh(benchmark::State& state, const char* system_name, bool cdi) {
    BenchWorkdir dir;
    if (!bench_workdir_enter(state, &dir, "bench_binds")) return;
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    static LauncherSettings settings;
    auto model = std::make_unique<LauncherModel>();
    std::string config = std::string(dir.folder) + "/player.cfg";
    if (cdi) {
        launcher_test_host_cdi(&host, config.c_str(), &prefs);
    } else {
        launcher_test_host_snes(&host, "");
        host.system_name = system_name;
        host.host_binding_arrays = 0;
    }
    // Set after either helper has filled the host, and before init reads it.
    host.player_count = 8;
    settings = LauncherSettings{};
    launcher_model_init(model.get(), &settings, &host, nullptr);
    for (int p = 0; p < LAUNCHER_MAX_PLAYERS; ++p) {
        char guid[40];
        // Eight fixed digits and 24 padded ones make 32 characters, the length of an SDL GUID
        // string. Seat 0 ends in ...01 and seat 7 in ...08, so no two seats share one.
        snprintf(guid, sizeof guid, "03000000%024d", p + 1);
        launcher_model_set_source(model.get(), p, LAUNCHER_SRC_GAMEPAD, p, "Pad", guid);
    }
    // The load's own opens show that the count sees them.
    g_opens = 0;
    g_counting = true;
    launcher_binds_load(model.get(), host.config_path, host.keybinds_path);
    g_counting = false;
    state.counters["load_opens"] = benchmark::Counter((double)g_opens);
    // One refresh outside the timed loop, so work done only on the first call does not count
    // against the average.
    launcher_binds_refresh(model.get());

    // Drops the load's opens, which are already reported in their own counter.
    g_opens = 0;
    g_counting = true;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        launcher_binds_refresh(model.get());
        // Reads a label of the eighth player so the compiler must keep the refresh's result.
        benchmark::DoNotOptimize(model->bind_label[7][0][0]);
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_counting = false;
    // Falls back to 1 so that the divisions below never divide by zero.
    const double calls = state.iterations() > 0 ? (double)state.iterations() : 1;
    state.counters["opens_per_call"] = benchmark::Counter(g_opens / calls);
    // Seconds per call over a 0.0167 s frame: a refresh of 167 microseconds gives 0.000167 /
    // 0.0167 * 100 = 1 percent.
    state.counters["frame_pct"] = benchmark::Counter(seconds / calls / 0.0167 * 100.0);
    bench_workdir_leave(state, &dir);
}

// With true the name passed here is not used; the CD-i helper sets up the host.
BENCHMARK_CAPTURE(BM_Refresh, cdi, "PHILIPS CD-I", true)->Unit(benchmark::kMicrosecond);
// From here on the runs differ only in the system name put into the same SNES host.
BENCHMARK_CAPTURE(BM_Refresh, generic_3do, "3DO", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Refresh, gba, "GAME BOY ADVANCE", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Refresh, nes, "NINTENDO", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Refresh, genesis, "GENESIS", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Refresh, gb, "GAME BOY", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Refresh, n64, "NINTENDO 64", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Refresh, psx, "PLAYSTATION", false)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
