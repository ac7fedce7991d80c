// The demo title runs through start-up and the trampoline in-process and
// leaves its results in guest RAM.
#include <gtest/gtest.h>
#include <cstdlib>
#include "player/core/memory.h"
#include "player/core/startup.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"

static uint32_t ram_long(uint32_t a) {
    return uint32_t(g_ram0[a]) << 24 | g_ram0[a + 1] << 16 | g_ram0[a + 2] << 8 | g_ram0[a + 3];
}

TEST(DemoBoot, RunsToItsStopWithEveryCheckPassed) {
    unsetenv("CDI_PLAYER_CONFIG_PATH");
    const char* argv[] = {"orvane-pellin", DEMO_ROM, "--disc", DEMO_CUE, "--headless", "--exit-on-stop", nullptr};
    ASSERT_EQ(cdi_player_main(6, const_cast<char**>(argv)), 0);
    EXPECT_EQ(ram_long(0x1000), 5050u);        // sum 1..100 through nested calls
    EXPECT_EQ(ram_long(0x1004), 2u);           // two TRAP #0 entries, each left by RTE
    EXPECT_EQ(ram_long(0x1008), 1u);           // one visit to user mode
    EXPECT_EQ(ram_long(0x100C), 0xC0DE0007u);  // the demo's own verdict
    EXPECT_GT(g_native_insn_count, 1000u);

    // The timer was set to overflow every 3,142 ticks of CPU clock / 96
    // (about one PAL field): the interrupts taken match the cycles run, the
    // demo waited for 25 of them and then counted 5 field ends itself.
    double expected_ticks = double(g_total_cycles) / 96.0 / 3142.0;
    EXPECT_NEAR(double(ram_long(0x1010)), expected_ticks, 1.0);
    EXPECT_GE(ram_long(0x1010), 25u);
    EXPECT_EQ(ram_long(0x1014), 5u);
    EXPECT_NEAR(double(g_frame_count), expected_ticks, 2.0);
}
