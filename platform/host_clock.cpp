#include "platform/host_clock.h"
#include <sched.h>
#include <time.h>

double platform_monotonic_seconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void platform_sleep_seconds(double seconds) {
    if (seconds <= 0) return;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    long long ns = ts.tv_nsec + (long long)(seconds * 1e9);
    ts.tv_sec += time_t(ns / 1000000000LL);
    ts.tv_nsec = long(ns % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

void platform_yield() { sched_yield(); }
