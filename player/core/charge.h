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
// do. Every run is charged before it. While one that reaches memory runs,
// an access out of line (a device, a bus error) first takes that charge back
// and makes those of the instructions before its own (g_cpu.PC), so the
// device sees the time it saw before; the generated code then goes on
// instruction by instruction.
struct RuntimeRun {
    uint32_t count;                // instructions
    uint32_t cycles;               // their cycles
    int64_t slave, cdic, nvram;    // their board steps, summed
    double line_bound;             // more than their line steps can add up to
    const uint8_t* each;           // each instruction's cycles, in order
    const uint32_t* addrs;         // each one's address (null: registers only)
    int32_t loop_reg;              // a DBF loop to its own start: its counter (else -1)
};
constexpr RuntimeRun runtime_run(uint32_t count, const uint8_t* each, const uint32_t* addrs, int32_t loop_reg = -1) {
    // The steps are below 2^15 ns and the line time below 2^17: rounding
    // moves each sum by far less than the margin.
    RuntimeRun r{count, 0, 0, 0, 0, 1e-6, each, addrs, loop_reg};
    for (uint32_t i = 0; i < count; ++i) {
        const Mcd212Step& s = kMcd212Steps[each[i]];
        r.cycles += each[i];
        r.slave += int64_t(s.slave_fixed);
        r.cdic += int64_t(s.cdic_fixed);
        r.nvram += s.nvram_units;
        r.line_bound += s.ns;
    }
    return r;
}
extern const RuntimeRun* g_runtime_run;  // the memory run charged in advance, or null
[[gnu::cold]] void runtime_settle_run();
inline void runtime_settle() {
    if (g_runtime_run) [[unlikely]]
        runtime_settle_run();
}

// The check and the commit in one call, each due loaded once. A run that
// reaches memory keeps the line time it began with: an access out of line
// takes the commit back (the integer dues exactly, the line time from that
// copy) and makes the charges one by one up to its own instruction.
extern double g_runtime_run_line;
// The run's first instruction polls here too: a pending request is offered
// as its poll would (taken or not, the run then goes one by one).
[[gnu::always_inline]] inline bool runtime_run_fits_inline(const RuntimeRun& r) {
    if (recomp_pending_irq_mask() != 0) [[unlikely]] {
        recomp_take_irq();
        return false;
    }
    if (g_cycle_accumulator != 0) return false;
    const int64_t periph = g_periph_timer_due - int64_t(r.cycles);
    const int64_t slave = g_slave_clock.due - r.slave;
    const int64_t cdic = g_cdic_due - r.cdic;
    const int64_t nvram = g_nvram_due - r.nvram;
    const int64_t pace = g_pace_due - int64_t(r.cycles);
    return (periph | slave | cdic | nvram | pace) >= 0 && g_mcd212_line_time + r.line_bound < mcd212_line_length() &&
           g_cdi_media_generation.load(std::memory_order_relaxed) == g_slave_clock.generation;
}
template <uint32_t N, bool Owed>
[[gnu::always_inline]] inline void runtime_run_commit_inline(const RuntimeRun& r) {
    const double line0 = g_mcd212_line_time;
    g_native_insn_count += N;
    g_audio_cycle_counter += r.cycles;
    g_periph_timer_due -= int64_t(r.cycles);
    g_slave_clock.due -= r.slave;
    g_cdic_due -= r.cdic;
    g_nvram_due -= r.nvram;
    g_total_cycles += r.cycles;
    double line = line0;
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((line += kMcd212Steps[r.each[I]].ns), ...);
    }(std::make_index_sequence<N>{});
    g_mcd212_line_time = line;
    g_pace_due -= int64_t(r.cycles);
    if constexpr (Owed) {
        g_runtime_run_line = line0;
        g_runtime_run = &r;
    }
}
template <uint32_t N, bool Owed>
[[gnu::noinline]] bool runtime_run_charged(const RuntimeRun& r) {
    if (!runtime_run_fits_inline(r)) return false;
    runtime_run_commit_inline<N, Owed>(r);
    return true;
}
// A run with a forward branch over one quiet instruction: its first
// instruction checks the longer way (the instruction run), the branch charges
// the way taken. Only quiet instructions come before the branch, so nothing
// reaches the board between the two.
[[gnu::noinline]] bool runtime_run_fits(const RuntimeRun& longer);
template <uint32_t N, bool Owed>
[[gnu::always_inline]] inline void runtime_run_commit(const RuntimeRun& r) {
    runtime_run_commit_inline<N, Owed>(r);
}
// A run closed by a call of a leaf (a routine whose first run, from its
// entry, is closed by its RTS) is charged for the leaf's run too: the call
// hands it on and the leaf's first instruction takes it in place of its own
// check; the leaf's RTS ends the owing. A job that takes the call instead
// refuses it: the leaf's charge is taken back.
extern uint32_t g_runtime_callee;  // the leaf charged in advance by its caller's run, or 0
void runtime_run_callee_refused();

// A run that is a DBF loop back to its own first instruction, whose other
// instructions keep the counter: the iterations up to the loop's end or the
// first board event are charged at once, each iteration's line steps added
// in turn as its own check would. While one that reaches memory runs, an
// access out of line takes the whole charge back and makes the charges of
// the iterations before its own (the counter tells how many) and of the
// instructions before it, as for a run. Returns the iterations charged (0:
// none, the loop goes one by one). A loop taken back at its first iteration
// is charged one iteration at a time until one iteration passes untouched.
extern uint32_t g_runtime_loop_iters;           // iterations of the owed loop charged in advance
extern uint16_t g_runtime_loop_start;           // its counter's low word then
extern const RuntimeRun* g_runtime_loop_single;  // the loop last taken back at its first iteration
template <uint32_t N, bool Owed>
[[gnu::noinline]] uint32_t runtime_loop_charged(const RuntimeRun& r) {
    if (recomp_pending_irq_mask() != 0) [[unlikely]] {
        recomp_take_irq();
        return 0;
    }
    if (g_cycle_accumulator != 0 ||
        g_cdi_media_generation.load(std::memory_order_relaxed) != g_slave_clock.generation)
        return 0;
    const double line0 = g_mcd212_line_time, length = mcd212_line_length();
    if (!(line0 + r.line_bound < length)) return 0;
    const uint16_t counter = uint16_t(g_cpu.D[r.loop_reg]);
    int64_t k = int64_t(counter) + 1;
    if (Owed && g_runtime_loop_single == &r) {
        g_runtime_loop_single = nullptr;
        k = 1;
    }
    // Each iteration's bound exceeds its line steps by the margin.
    const double fit = (length - line0) / r.line_bound;
    if (fit < double(k)) k = int64_t(fit);
    while (k > 1 && !(line0 + double(k) * r.line_bound < length)) --k;
    if (k < 1) k = 1;
    const int64_t cycles = r.cycles;
    auto bound = [&k](int64_t due, int64_t per) {
        if (per > 0 && due - k * per < 0) k = due < 0 ? 0 : due / per;
    };
    bound(g_periph_timer_due, cycles);
    bound(g_slave_clock.due, r.slave);
    bound(g_cdic_due, r.cdic);
    bound(g_nvram_due, r.nvram);
    bound(g_pace_due, cycles);
    if (k < 1) return 0;
    g_native_insn_count += uint64_t(N) * uint64_t(k);
    g_audio_cycle_counter += uint32_t(cycles * k);
    g_periph_timer_due -= cycles * k;
    g_slave_clock.due -= r.slave * k;
    g_cdic_due -= r.cdic * k;
    g_nvram_due -= r.nvram * k;
    g_total_cycles += uint64_t(cycles * k);
    double line = line0;
    for (int64_t i = 0; i < k; ++i)
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((line += kMcd212Steps[r.each[I]].ns), ...);
        }(std::make_index_sequence<N>{});
    g_mcd212_line_time = line;
    g_pace_due -= cycles * k;
    if constexpr (Owed) {
        g_runtime_run_line = line0;
        g_runtime_loop_iters = uint32_t(k);
        g_runtime_loop_start = counter;
        g_runtime_run = &r;
    }
    return uint32_t(k);
}

// A run that only reaches registers: true when charged. Both begin after the
// first instruction's PC store, in place of its poll.
template <uint32_t N>
[[gnu::always_inline]] inline bool runtime_charge_run(const RuntimeRun& r) {
    return runtime_run_charged<N, false>(r);
}
// A run that reaches memory: true when charged, to be taken back by an
// access out of line until runtime_end_run.
template <uint32_t N>
[[gnu::always_inline]] inline bool runtime_begin_run(const RuntimeRun& r) {
    return runtime_run_charged<N, true>(r);
}
// Nothing reached the board since the run began.
template <uint32_t N>
[[gnu::always_inline]] inline void runtime_end_run(const RuntimeRun&) {
    g_runtime_run = nullptr;
}
