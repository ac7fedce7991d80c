// Differential test: every program of the test ROM (hand-written corpus and
// seeded random instruction blocks) runs once as generated code and once in
// the interpreter; both must leave the same registers, memory and cycles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/core/interp.h"
#include "player/core/trampoline.h"
#include "tests/core/recomp/recomp_harness.h"

namespace {

std::vector<std::string> program_names() {
    std::vector<std::string> names;
    for (auto& [name, addr] : recomp_test_symbols()) {
        (void)addr;
        if (name.rfind("test_", 0) == 0) names.push_back(name);
    }
    return names;
}

uint32_t seed_of(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

// Programs that reach code without a generated function on purpose.
bool uses_interpreter(const std::string& name) {
    for (const char* n : {"test_calls_ram", "test_jumps_computed", "test_jumps_ram", "test_jumps_untranslated",
                          "test_discard_jump"})
        if (name == n) return true;
    return false;
}

void expect_same_memory(const std::vector<uint8_t>& gen, const std::vector<uint8_t>& ref, const char* bank) {
    for (size_t i = 0; i < ref.size(); ++i) {
        if (gen[i] != ref[i]) {
            ADD_FAILURE() << bank << " differs first at offset 0x" << std::hex << i << ": generated 0x"
                          << int(gen[i]) << ", interpreted 0x" << int(ref[i]);
            return;
        }
    }
}

class RecompDiff : public ::testing::TestWithParam<std::string> {};

TEST_P(RecompDiff, GeneratedMatchesInterpreter) {
    const std::string& name = GetParam();
    uint32_t entry = recomp_test_symbol(name);
    uint32_t seed = seed_of(name);

    RecompRun ref = recomp_test_run_interpreted(entry, seed);
    ASSERT_EQ(ref.result, INTERP_DONE) << "interpreter halted at $" << std::hex << g_m68ki_bad_pc;
    ASSERT_TRUE(ref.halted);
    RecompRun gen = recomp_test_run_generated(entry, seed);
    ASSERT_EQ(gen.result, CDI_TRAMPOLINE_STOPPED);

    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(gen.cpu.D[i], ref.cpu.D[i]) << "D" << i;
        EXPECT_EQ(gen.cpu.A[i], ref.cpu.A[i]) << "A" << i;
    }
    EXPECT_EQ(gen.cpu.SR, ref.cpu.SR);
    EXPECT_EQ(gen.cpu.PC, ref.cpu.PC);
    EXPECT_EQ(gen.cpu.USP, ref.cpu.USP);
    EXPECT_EQ(gen.cpu.SSP, ref.cpu.SSP);
    EXPECT_NE(ref.cpu.D[7], 0xDEADu) << "an unexpected exception stopped the program";
    expect_same_memory(gen.ram0, ref.ram0, "RAM bank 0");
    expect_same_memory(gen.ram1, ref.ram1, "RAM bank 1");
    EXPECT_EQ(gen.flat_hash, ref.flat_hash) << "memory outside RAM differs";
    EXPECT_EQ(gen.cycles, ref.cycles);
    // The same instructions ran, and (but for the hand-overs the program
    // asks for) all of them as generated code.
    EXPECT_EQ(gen.native + gen.interpreted, ref.interpreted);
    EXPECT_GT(gen.native, 0u);
    if (!uses_interpreter(name)) {
        EXPECT_EQ(gen.interpreted, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, RecompDiff, ::testing::ValuesIn(program_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
