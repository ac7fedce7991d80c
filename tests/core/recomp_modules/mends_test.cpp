// A fixed jump from generated ROM code into a module copy bound after
// start-up is a tail call: the bound copy's generated code takes it, with no
// interpreter entry and no dispatch miss, and the guest ends as interpreted.
#include <gtest/gtest.h>

#include "probe_run.h"

namespace {

TEST(FixedJumpIntoModule, RunsTheBoundCopyNatively) {
    const std::vector<uint8_t> image = read_file(PROBE_MODULE);
    ASSERT_GE(image.size(), 0x34u);
    ASSERT_EQ(uint32_t(image[0x30]) << 24 | image[0x31] << 16 | image[0x32] << 8 | image[0x33], 0x48u)
        << "jump_module's target is the module's entry point";

    auto cycles = [] { return g_total_cycles + g_cycle_accumulator; };
    const uint64_t hybrid = s_hybrid_entries;
    uint64_t start = cycles();
    const uint32_t misses = g_miss_count_any;
    ProbeRun r = run_program("test_jmp_module");
    ASSERT_EQ(r.end, CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(s_hybrid_entries - hybrid, 0u);
    EXPECT_EQ(g_miss_count_any - misses, 0u);
    EXPECT_EQ(r.interpreted, 0u);
    EXPECT_EQ(r.stats.active_bindings, 1u);
    EXPECT_NE(r.report.find("dispatch_misses=0 hybrid_entries=0 "), std::string::npos) << r.report;
    EXPECT_EQ(ram_long(0x1000), 130u);

    const M68kCpuState gen = g_cpu;
    const uint64_t gen_cycles = cycles() - start;
    std::vector<uint8_t> ram0(g_ram0, g_ram0 + sizeof g_ram0), ram1(g_ram1, g_ram1 + sizeof g_ram1);
    start = cycles();
    ASSERT_EQ(interpret_program("test_jmp_module"), INTERP_DONE);
    EXPECT_EQ(memcmp(gen.D, g_cpu.D, sizeof gen.D), 0);
    EXPECT_EQ(memcmp(gen.A, g_cpu.A, sizeof gen.A), 0);
    EXPECT_EQ(gen.SR, g_cpu.SR);
    EXPECT_EQ(gen.PC, g_cpu.PC);
    EXPECT_EQ(gen_cycles, cycles() - start);
    EXPECT_EQ(memcmp(ram0.data(), g_ram0, ram0.size()), 0);
    EXPECT_EQ(memcmp(ram1.data(), g_ram1, ram1.size()), 0);
}

}  // namespace
