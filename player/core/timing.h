// Cycle accounting and real-time pacing.
#pragma once
#include <cstdint>
#include <limits>

inline constexpr uint32_t kCpuHz = 15104900;

extern uint32_t g_cycle_accumulator;
// Never assigned: the board sees every instruction.
inline constexpr uint32_t g_vblank_threshold = 0;
extern uint32_t g_audio_cycle_counter;
extern uint64_t g_native_insn_count;
extern uint64_t g_hle_operation_count;
extern uint64_t g_total_cycles;
extern uint64_t g_frame_count;

void glue_check_vblank();
[[gnu::cold]] void runtime_charge_deferred(uint32_t cycles);
void runtime_defer_exception_cycles(uint32_t n);
void runtime_set_realtime_pacing(int on);

// Pacing between its points is a subtraction and a sign test, inline where
// the board clock charges every instruction; the point itself (a hundredth of
// a guest second: the host deadline and the sleep) is out of line.
// g_pace_due is the cycles still to go before the next point, minus one
// (INT64_MAX while pacing is off), so the cycles pending are
// kRuntimePacePoint - g_pace_due.
inline constexpr uint64_t kRuntimePacePoint = 151048;  // cycles
extern int g_realtime_pacing;
extern int64_t g_pace_due;
[[gnu::cold]] int runtime_pace_point();
[[gnu::always_inline]] inline int runtime_pace_cycles(uint32_t cycles) {
    g_pace_due -= cycles;
    if (g_pace_due >= 0) [[likely]]
        return 0;
    return runtime_pace_point();
}
uint32_t runtime_pacing_quiet_quanta(uint32_t limit);
// How far the guest is behind the host clock, in seconds (negative: ahead);
// 0 while pacing is off or before its first point. The presentation reads it
// to leave out a field rather than hold the guest back.
double runtime_pace_lag_seconds();

// Host clock used by pacing; tests install their own.
struct RuntimeClock {
    double (*now_seconds)(void* user);
    void (*sleep_seconds)(void* user, double seconds);  // may return early
    void (*yield)(void* user);
    void* user;
};
void runtime_set_clock(const RuntimeClock* clock);  // null restores the host clock

