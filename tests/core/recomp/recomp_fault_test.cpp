// Faults and device accesses in the middle of generated straight-line code,
// on the player's memory map: the generated run leaves what the interpreter
// leaves (registers, so the bus error frame its handler loaded, memory,
// cycles, instruction counts).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "player/core/interp.h"
#include "player/core/trampoline.h"
#include "tests/core/recomp/recomp_harness.h"

namespace {

struct FaultCase {
    const char* program;
    bool bus_error;  // its handler ran
};

class RecompFault : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override { recomp_test_use_memory_map(true); }
    void TearDown() override { recomp_test_use_memory_map(false); }
};

TEST_P(RecompFault, GeneratedMatchesInterpreter) {
    const FaultCase& c = GetParam();
    const uint32_t entry = recomp_test_symbol(c.program);
    RecompRun ref = recomp_test_run_interpreted(entry, 11);
    ASSERT_EQ(ref.result, INTERP_DONE);
    RecompRun gen = recomp_test_run_generated(entry, 11);
    ASSERT_EQ(gen.result, CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(ref.cpu.D[7] == 0xB0B0u, c.bus_error);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(gen.cpu.D[i], ref.cpu.D[i]) << "D" << i;
        EXPECT_EQ(gen.cpu.A[i], ref.cpu.A[i]) << "A" << i;
    }
    EXPECT_EQ(gen.cpu.SR, ref.cpu.SR);
    EXPECT_EQ(gen.cpu.PC, ref.cpu.PC);
    EXPECT_TRUE(gen.ram0 == ref.ram0);
    EXPECT_EQ(gen.cycles, ref.cycles);
    // The interpreter counts the instruction a bus error cut short; the
    // generated count holds the instructions that completed.
    EXPECT_EQ(gen.native + (c.bus_error ? 1 : 0), ref.interpreted);
    EXPECT_EQ(gen.interpreted, 0u);
    const std::string program = c.program;
    auto word = [&](uint32_t a) { return uint32_t(ref.ram0[a] << 8 | ref.ram0[a + 1]); };
    // The timer moved between the reads, so each read saw its own time.
    if (program == "map_timer_reads") {
        EXPECT_NE(ref.cpu.D[0] & 0xFFFF, ref.cpu.D[2] & 0xFFFF);
        EXPECT_NE(ref.cpu.D[2] & 0xFFFF, ref.cpu.D[3] & 0xFFFF);
    }
    if (program == "map_timer_call") { EXPECT_NE(ref.cpu.D[0] & 0xFFFF, ref.cpu.D[2] & 0xFFFF); }
    if (program == "map_loop_timer_table") { EXPECT_NE(word(0x1E0C), word(0x1E10)); }
    if (program == "map_loop_run_timer") { EXPECT_NE(word(0x1C00), word(0x1C02)); }
    if (program == "map_branch_timer") { EXPECT_NE(ref.cpu.D[2] & 0xFFFF, ref.cpu.D[3] & 0xFFFF); }
    if (program == "map_masked_timer") {
        // Timer 0 overflowed at once and its request stayed pending.
        EXPECT_NE(ref.cpu.D[4] & 0x80, 0u);
        EXPECT_NE(recomp_pending_irq_mask() & (1u << 4), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Map, RecompFault,
                         ::testing::Values(FaultCase{"map_bus_error_read", true},
                                           FaultCase{"map_bus_error_write", true},
                                           FaultCase{"map_bus_error_late", true},
                                           FaultCase{"map_timer_reads", false},
                                           FaultCase{"map_bus_error_call", true},
                                           FaultCase{"map_timer_call", false},
                                           FaultCase{"map_masked_timer", false},
                                           FaultCase{"map_loop_bus_error", true},
                                           FaultCase{"map_loop_timer_table", false},
                                           FaultCase{"map_branch_timer", false},
                                           FaultCase{"map_branch_bus_error", true},
                                           FaultCase{"map_branch_taken_bus_error", true},
                                           FaultCase{"map_leaf_bus_error", true},
                                           FaultCase{"map_run_codes_bus_error", true},
                                           FaultCase{"map_loop_run_bus_error", true},
                                           FaultCase{"map_loop_run_timer", false}),
                         [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.program); });

}  // namespace
