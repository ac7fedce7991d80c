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

// The charges of a run of instructions that reach only registers, made at
// once: true when none of them reaches a board event (a device, a line end,
// a pacing point) and no interrupt is pending, so that taking them one by
// one would have changed nothing but the counts the sums give. The line time
// adds each instruction's step in turn, as the single charges do. False
// (nothing changed) sends the caller to the single charges.
template <uint32_t... C>
[[gnu::noinline]] bool runtime_charge_run() {
    static_assert(((C < kMcd212TableSteps) && ...));
    constexpr uint32_t cycles = (C + ...);
    constexpr int64_t slave = (int64_t(kMcd212Steps[C].slave_fixed) + ...);
    constexpr int64_t cdic = (int64_t(kMcd212Steps[C].cdic_fixed) + ...);
    constexpr int64_t nvram = (kMcd212Steps[C].nvram_units + ...);
    if (g_cycle_accumulator != 0 || recomp_pending_irq_mask() != 0) return false;
    const int64_t periph_due = g_periph_timer_due - int64_t(cycles);
    const int64_t slave_due = g_slave_clock.due - slave;
    const int64_t cdic_due = g_cdic_due - cdic;
    const int64_t nvram_due = g_nvram_due - nvram;
    const int64_t pace_due = g_pace_due - int64_t(cycles);
    double line = g_mcd212_line_time;
    ((line += kMcd212Steps[C].ns), ...);
    if ((periph_due | slave_due | cdic_due | nvram_due | pace_due) < 0 || line >= mcd212_line_length() ||
        g_cdi_media_generation.load(std::memory_order_relaxed) != g_slave_clock.generation)
        return false;
    g_native_insn_count += sizeof...(C);
    g_audio_cycle_counter += cycles;
    g_periph_timer_due = periph_due;
    g_slave_clock.due = slave_due;
    g_cdic_due = cdic_due;
    g_nvram_due = nvram_due;
    g_total_cycles += cycles;
    g_mcd212_line_time = line;
    g_pace_due = pace_due;
    return true;
}
