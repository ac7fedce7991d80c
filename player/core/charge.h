// The charge after every translated instruction and job step: counted, then
// handed to the board clock at once. The hand-over threshold is 0, so the
// board sees each instruction's own cycles. A charge of constant cycles (what
// the generator writes) calls a hand-over made for that count, whose table
// steps and additions fold into constants; other charges share one with the
// table lookups. Only a charge that follows a deferred exception charge (a
// non-zero accumulator) goes further out of line, with the two together.
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "player/core/cpu.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"

[[gnu::always_inline]] inline void runtime_hand_to_board(uint32_t cycles) {
    g_audio_cycle_counter += cycles;
    if (g_cycle_accumulator != 0) [[unlikely]] {
        runtime_charge_deferred(cycles);
        return;
    }
    if (mcd212_tick_quiet(cycles)) [[likely]]
        return;
    // The accumulator holds the charge while the board runs, as it did when
    // the hand-over went through glue_check_vblank.
    g_cycle_accumulator = cycles;
    mcd212_tick(cycles);
    g_cycle_accumulator = 0;
}

[[gnu::noinline]] void runtime_hand_to_board_variable(uint32_t cycles);

// One out-of-line count and hand-over for each constant charge below the
// bound: the cycles fold into its steps, and a call site is a single call.
// Count is the counter of what was charged (instructions or job steps).
inline constexpr uint32_t kRuntimeConstChargeLimit = 256;
template <uint64_t* Count, uint32_t C>
[[gnu::noinline]] void runtime_charge_const() {
    *Count += 1;
    runtime_hand_to_board(C);
}
template <uint64_t* Count, size_t... I>
constexpr auto runtime_const_charge_table(std::index_sequence<I...>) {
    return std::array<void (*)(), sizeof...(I)>{&runtime_charge_const<Count, uint32_t(I)>...};
}
template <uint64_t* Count>
inline constexpr auto kRuntimeConstCharges =
    runtime_const_charge_table<Count>(std::make_index_sequence<kRuntimeConstChargeLimit>{});

template <uint64_t* Count>
[[gnu::always_inline]] inline void runtime_count_and_charge(uint32_t cycles) {
    if (__builtin_constant_p(cycles) && cycles < kRuntimeConstChargeLimit) {
        kRuntimeConstCharges<Count>[cycles]();
        return;
    }
    *Count += 1;
    runtime_hand_to_board_variable(cycles);
}

// Charge one translated instruction and hand the cycles to the board clock.
[[gnu::always_inline]] inline void runtime_charge(uint32_t cycles) {
    runtime_count_and_charge<&g_native_insn_count>(cycles);
}

// A run: instructions in a straight line that cannot change the interrupt
// mask or raise an exception, at constant costs. When none of the run's
// charges reaches a board event (a device, a line end, a pacing point) and
// no interrupt is pending, taking them one by one changes nothing but the
// counts their sums give, and polls find nothing: the run is charged once.
// The line time adds each instruction's step in turn, as the single charges
// do. A run that only reaches registers is charged before it; one that
// reaches memory after it, and the charges stay owed meanwhile: an access
// out of line (a device, a bus error) first makes those of the instructions
// before its own (g_cpu.PC) and ends the run's owing, so the device sees the
// time it saw before; the generated code then goes on instruction by
// instruction.
struct RuntimeRun {
    uint32_t count;
    const uint32_t* addrs;
    const uint8_t* cycles;
};
extern const RuntimeRun* g_runtime_run;  // the run whose charges are owed, or null
[[gnu::cold]] void runtime_settle_run();
inline void runtime_settle() {
    if (g_runtime_run) [[unlikely]]
        runtime_settle_run();
}

template <uint32_t... C>
struct RuntimeRunCharge {
    static_assert(((C < kMcd212TableSteps) && ...));
    static constexpr uint32_t cycles = (C + ...);
    static constexpr int64_t slave = (int64_t(kMcd212Steps[C].slave_fixed) + ...);
    static constexpr int64_t cdic = (int64_t(kMcd212Steps[C].cdic_fixed) + ...);
    static constexpr int64_t nvram = (kMcd212Steps[C].nvram_units + ...);
    [[gnu::always_inline]] static double line() {
        double line = g_mcd212_line_time;
        ((line += kMcd212Steps[C].ns), ...);
        return line;
    }
    [[gnu::always_inline]] static bool quiet() {
        if (g_cycle_accumulator != 0 || recomp_pending_irq_mask() != 0) return false;
        return ((g_periph_timer_due - int64_t(cycles)) | (g_slave_clock.due - slave) | (g_cdic_due - cdic) |
                (g_nvram_due - nvram) | (g_pace_due - int64_t(cycles))) >= 0 &&
               line() < mcd212_line_length() &&
               g_cdi_media_generation.load(std::memory_order_relaxed) == g_slave_clock.generation;
    }
    [[gnu::always_inline]] static void commit() {
        g_native_insn_count += sizeof...(C);
        g_audio_cycle_counter += cycles;
        g_periph_timer_due -= int64_t(cycles);
        g_slave_clock.due -= slave;
        g_cdic_due -= cdic;
        g_nvram_due -= nvram;
        g_total_cycles += cycles;
        g_mcd212_line_time = line();
        g_pace_due -= int64_t(cycles);
    }
};

// A run that only reaches registers: true when charged.
template <uint32_t... C>
[[gnu::noinline]] bool runtime_charge_run() {
    if (!RuntimeRunCharge<C...>::quiet()) return false;
    RuntimeRunCharge<C...>::commit();
    return true;
}

// A run that reaches memory: true when its charges are owed until
// runtime_end_run (or an access out of line).
template <uint32_t... C>
[[gnu::noinline]] bool runtime_begin_run(const RuntimeRun* run) {
    if (!RuntimeRunCharge<C...>::quiet()) return false;
    g_runtime_run = run;
    return true;
}
template <uint32_t... C>
[[gnu::noinline]] void runtime_end_run() {
    g_runtime_run = nullptr;
    RuntimeRunCharge<C...>::commit();
}
