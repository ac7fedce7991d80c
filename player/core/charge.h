// The charge after every translated instruction and job step: counted, then
// handed to the board clock at once. The hand-over threshold is 0, so the
// board sees each instruction's own cycles, and the common case is the
// board clock's inline path with the instruction's constant cycles folded
// in. Only a charge that follows a deferred exception charge (a non-zero
// accumulator) goes out of line, with the two together.
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "player/core/timing.h"
#include "player/devices/mcd212.h"

[[gnu::always_inline]] inline void runtime_hand_to_board(uint32_t cycles) {
    g_audio_cycle_counter += cycles;
    if (g_cycle_accumulator != 0) [[unlikely]] {
        runtime_charge_deferred(cycles);
        return;
    }
    // The accumulator holds the charge while the board runs, as it did when
    // the hand-over went through glue_check_vblank.
    g_cycle_accumulator = cycles;
    mcd212_tick(cycles);
    g_cycle_accumulator = 0;
}

[[gnu::noinline]] void runtime_charge_variable(uint32_t cycles);

// Charge one translated instruction and hand the cycles to the board clock.
[[gnu::always_inline]] inline void runtime_charge(uint32_t cycles) { runtime_charge_variable(cycles); }
