// Real-time pacing: every hundredth of a guest second the guest's position is
// turned into a host deadline, and the thread sleeps until it is reached.
#include <cmath>
#include <cstdlib>

#include "platform/host_clock.h"
#include "player/core/timing.h"

namespace {

constexpr double kMaxLag = 0.2;             // seconds behind before re-anchoring
constexpr double kYieldWindow = 0.0015;     // the last stretch is yielded, not slept
constexpr double kEarlyWake = 0.0005;
constexpr uint32_t kQuantum = 25;

double host_now(void*) { return platform_monotonic_seconds(); }
void host_sleep(void*, double seconds) { platform_sleep_seconds(seconds); }
void host_yield(void*) { platform_yield(); }

constexpr RuntimeClock kHostClock{host_now, host_sleep, host_yield, nullptr};

RuntimeClock s_clock = kHostClock;
double s_realtime_speed = 1.0;
double s_pace_deadline;  // 0 = none yet

double speed_from_environment() {
    const char* text = getenv("CDI_PACE_SPEED");
    if (!text) return 1.0;
    double v = strtod(text, nullptr);
    // NaN fails both comparisons, so it is tested on its own.
    if (!std::isfinite(v) || v < 1.0 || v > 32.0) return 1.0;
    return v;
}

}  // namespace

// The state the inline common path in timing.h reads.
int g_realtime_pacing;
int64_t g_pace_due = std::numeric_limits<int64_t>::max();

static uint64_t pending_cycles() { return uint64_t(int64_t(kRuntimePacePoint) - g_pace_due); }

void runtime_set_clock(const RuntimeClock* clock) {
    s_clock = clock ? *clock : kHostClock;
    // A clock that leaves a hook out gets the host's.
    if (!s_clock.now_seconds) s_clock.now_seconds = host_now;
    if (!s_clock.sleep_seconds) s_clock.sleep_seconds = host_sleep;
    if (!s_clock.yield) s_clock.yield = host_yield;
}

void runtime_set_realtime_pacing(int on) {
    g_realtime_pacing = on != 0;
    s_realtime_speed = speed_from_environment();
    g_pace_due = g_realtime_pacing ? int64_t(kRuntimePacePoint) : std::numeric_limits<int64_t>::max();
    s_pace_deadline = 0;
}

int runtime_pace_point() {
    if (!g_realtime_pacing) {
        g_pace_due = std::numeric_limits<int64_t>::max();
        return 0;
    }
    double now = s_clock.now_seconds(s_clock.user);
    // Far behind (the host stalled): start again from now instead of racing.
    double base = (s_pace_deadline != 0 && s_pace_deadline + kMaxLag >= now) ? s_pace_deadline : now;
    s_pace_deadline = base + double(pending_cycles()) / (double(kCpuHz) * s_realtime_speed);
    g_pace_due = int64_t(kRuntimePacePoint);

    for (;;) {
        double remaining = s_pace_deadline - s_clock.now_seconds(s_clock.user);
        if (remaining <= 0) return 0;
        if (remaining > kYieldWindow)
            s_clock.sleep_seconds(s_clock.user, remaining - kEarlyWake);
        else
            s_clock.yield(s_clock.user);
    }
}

uint32_t runtime_pacing_quiet_quanta(uint32_t limit) {
    if (!g_realtime_pacing) return limit;
    if (g_pace_due < 0) return 0;
    uint64_t q = uint64_t(g_pace_due) / kQuantum;  // (the point - the cycles pending) / a quantum
    return q < limit ? uint32_t(q) : limit;
}

double runtime_pace_lag_seconds() {
    if (!g_realtime_pacing || s_pace_deadline == 0) return 0;
    // The guest's position: the last deadline plus the cycles run since.
    const double position = s_pace_deadline + double(pending_cycles()) / (double(kCpuHz) * s_realtime_speed);
    return s_clock.now_seconds(s_clock.user) - position;
}
