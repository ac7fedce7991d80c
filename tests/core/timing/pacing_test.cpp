// Real-time pacing on an injected clock: speed factor, re-anchoring, the
// sleep-then-yield approach and the idle budget.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "player/core/timing.h"

namespace {

constexpr double kYieldStep = 0.0001;
constexpr double kPoint = 151049.0 / kCpuHz;  // one pacing point at speed 1

struct FakeClock {
    double t = 100.0;
    int reads = 0, sleeps = 0, yields = 0;
    double first_sleep = 0;
};

double fake_now(void* u) {
    auto* c = static_cast<FakeClock*>(u);
    c->reads++;
    return c->t;
}
void fake_sleep(void* u, double s) {
    auto* c = static_cast<FakeClock*>(u);
    if (c->sleeps++ == 0) c->first_sleep = s;
    c->t += s;
}
void fake_yield(void* u) {
    auto* c = static_cast<FakeClock*>(u);
    c->yields++;
    c->t += kYieldStep;
}

class Pacing : public ::testing::Test {
protected:
    FakeClock clock;
    void SetUp() override {
        RuntimeClock rc{fake_now, fake_sleep, fake_yield, &clock};
        runtime_set_clock(&rc);
        unsetenv("CDI_PACE_SPEED");
        runtime_set_realtime_pacing(1);
    }
    void TearDown() override {
        runtime_set_realtime_pacing(0);
        runtime_set_clock(nullptr);
        unsetenv("CDI_PACE_SPEED");
    }
    // Host seconds that n pacing points of 151,049 cycles take.
    double paced_seconds(const char* speed, int n) {
        if (speed)
            setenv("CDI_PACE_SPEED", speed, 1);
        else
            unsetenv("CDI_PACE_SPEED");
        runtime_set_realtime_pacing(1);
        double start = clock.t;
        for (int i = 0; i < n; i++) EXPECT_EQ(runtime_pace_cycles(151049), 0);
        return clock.t - start;
    }
};

TEST_F(Pacing, SpeedFactorFromEnvironment) {
    const int n = 100;
    EXPECT_NEAR(paced_seconds(nullptr, n), n * kPoint, 2 * kYieldStep);
    EXPECT_NEAR(paced_seconds("4", n), n * kPoint / 4, 2 * kYieldStep);
    EXPECT_NEAR(paced_seconds("32", n), n * kPoint / 32, 2 * kYieldStep);
    EXPECT_NEAR(paced_seconds("1.5", n), n * kPoint / 1.5, 2 * kYieldStep);
    // Outside 1..32, not a number, or not finite: real time.
    for (const char* s : {"0.5", "40", "nan", "inf", "-inf", "abc", "", "-4"}) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(paced_seconds(s, n), n * kPoint, 2 * kYieldStep);
    }
}

TEST_F(Pacing, SleepsWithEarlyWakeThenYields) {
    runtime_pace_cycles(151048);
    EXPECT_EQ(clock.reads, 0);  // below the point: one add and compare
    runtime_pace_cycles(1);
    EXPECT_EQ(clock.sleeps, 1);
    EXPECT_NEAR(clock.first_sleep, 151049.0 / kCpuHz - 0.0005, 1e-12);
    EXPECT_GE(clock.yields, 4);
    EXPECT_LE(clock.yields, 6);
}

TEST_F(Pacing, ReanchorsAfterAStallButCatchesUpSmallLags) {
    runtime_pace_cycles(151049);
    // A lag of 0.15 s is caught up: the next point is already due.
    clock.t += 0.15;
    int sleeps = clock.sleeps, yields = clock.yields;
    double before = clock.t;
    runtime_pace_cycles(151049);
    EXPECT_EQ(clock.t, before);
    EXPECT_EQ(clock.sleeps, sleeps);
    EXPECT_EQ(clock.yields, yields);
    // A one-second stall is not: the deadline restarts from now.
    clock.t += 1.0;
    before = clock.t;
    runtime_pace_cycles(151049);
    EXPECT_NEAR(clock.t - before, kPoint, 2 * kYieldStep);
    EXPECT_EQ(clock.sleeps, sleeps + 1);
}

TEST_F(Pacing, OffReturnsAtOnce) {
    runtime_set_realtime_pacing(0);
    EXPECT_EQ(runtime_pace_cycles(10000000), 0);
    EXPECT_EQ(clock.reads, 0);
    EXPECT_EQ(runtime_pacing_quiet_quanta(64), 64u);
    EXPECT_EQ(runtime_pacing_quiet_quanta(100000), 100000u);
}

TEST_F(Pacing, QuietQuantaUpToTheNextPoint) {
    EXPECT_EQ(runtime_pacing_quiet_quanta(64), 64u);
    EXPECT_EQ(runtime_pacing_quiet_quanta(100000), 151048u / 25);
    runtime_pace_cycles(151000);
    EXPECT_EQ(runtime_pacing_quiet_quanta(64), 1u);
    runtime_pace_cycles(48);
    EXPECT_EQ(runtime_pacing_quiet_quanta(64), 0u);
    // Turning pacing on again drops what was pending.
    runtime_set_realtime_pacing(1);
    EXPECT_EQ(runtime_pacing_quiet_quanta(64), 64u);
}

}  // namespace

TEST_F(Pacing, LagCountsTheCyclesRunSinceThePoint) {
    EXPECT_EQ(runtime_pace_lag_seconds(), 0.0);  // no deadline yet
    runtime_pace_cycles(151049);                 // slept to the deadline: on time
    EXPECT_NEAR(runtime_pace_lag_seconds(), 0.0, 2 * kYieldStep);
    // Half a point of cycles run in no host time: ahead by that much.
    runtime_pace_cycles(151049 / 2);
    EXPECT_NEAR(runtime_pace_lag_seconds(), -kPoint / 2, 2 * kYieldStep);
    clock.t += 0.05;  // the host went on (a long drawing)
    EXPECT_NEAR(runtime_pace_lag_seconds(), 0.05 - kPoint / 2, 2 * kYieldStep);
    runtime_set_realtime_pacing(0);
    EXPECT_EQ(runtime_pace_lag_seconds(), 0.0);
}
