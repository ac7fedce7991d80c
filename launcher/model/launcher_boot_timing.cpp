// Boot timing marks on standard error, for measuring start-up.
#include "launcher/model/launcher_services.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Writes a line to standard error at each mark, with the milliseconds since the previous mark and
// since the first. The environment is read at the first mark alone and the outcome kept, so later
// changes to it have no effect.
enum { kUndecided, kOff, kOn };
int g_timing_state = kUndecided;
bool g_timing_started;
double g_timing_start_ms, g_timing_last_ms;

double timing_now_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1000.0 + (double)ts.tv_nsec / 1e6;
}

int timing_decide() {
    const char* v = getenv("PSX_LAUNCHER_BOOT_TIMING");
    if (!v || !*v) v = getenv("REZ_BOOT_TIMING");
    // The test is on the first character: 0 and 01 both mean off, yes means on.
    if (!v || !*v || v[0] == '0') return kOff;
    timespec res;
    return clock_getres(CLOCK_MONOTONIC, &res) == 0 ? kOn : kOff;
}

} // namespace

void launcher_boot_timing_mark(const char* label) {
    if (g_timing_state == kUndecided) g_timing_state = timing_decide();
    if (g_timing_state != kOn) return;
    double now = timing_now_ms();
    if (!g_timing_started) {
        g_timing_started = true;
        // The first mark therefore prints 0.0 for both times.
        g_timing_start_ms = g_timing_last_ms = now;
    }
    fprintf(stderr, "[boot-timing] +%7.1f ms  total %7.1f ms  %s\n", now - g_timing_last_ms, now - g_timing_start_ms,
            label && *label ? label : "?");
    fflush(stderr);
    g_timing_last_ms = now;
}
