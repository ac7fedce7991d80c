// The accumulator and the deferred exception charge.
#include <gtest/gtest.h>

#include "player/core/charge.h"
#include "player/core/timing.h"

namespace {

TEST(CycleAccounting, ChargeAndDeferral) {
    g_cycle_accumulator = 0;
    g_audio_cycle_counter = 0;
    uint64_t board = g_total_cycles;
    uint64_t insns = g_native_insn_count;

    runtime_charge(7);  // the threshold is 0: handed over at once
    EXPECT_EQ(g_total_cycles, board + 7);
    EXPECT_EQ(g_cycle_accumulator, 0u);
    EXPECT_EQ(g_native_insn_count, insns + 1);

    g_cycle_accumulator = 10;
    runtime_defer_exception_cycles(65);  // the 10 go first, the 65 wait
    EXPECT_EQ(g_total_cycles, board + 17);
    EXPECT_EQ(g_cycle_accumulator, 65u);
    runtime_defer_exception_cycles(52);
    EXPECT_EQ(g_total_cycles, board + 82);
    EXPECT_EQ(g_cycle_accumulator, 52u);
    glue_check_vblank();
    EXPECT_EQ(g_total_cycles, board + 134);
    EXPECT_EQ(g_cycle_accumulator, 0u);
    EXPECT_EQ(g_audio_cycle_counter, 7u + 65 + 52);
}

}  // namespace
