// Linux clock layer: CLOCK_MONOTONIC, absolute-deadline sleeps, sched_yield.
#include "platform/host_clock.h"

#include <cerrno>
#include <sched.h>
#include <time.h>

double platform_monotonic_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void platform_sleep_seconds(double seconds) {
    // Also refuses NaN; an hour caps nonsense values before they overflow.
    if (!(seconds > 0)) return;
    if (seconds > 3600) seconds = 3600;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // An absolute deadline keeps signal interruptions from stretching the sleep.
    long long ns = ts.tv_nsec + (long long)(seconds * 1e9);
    ts.tv_sec += time_t(ns / 1000000000LL);
    ts.tv_nsec = long(ns % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void platform_yield() { sched_yield(); }
