// Status-register writes with the stack swap, STOP, and the two resets.
#include "tests/core/cpu/guest_fixture.h"

#include "player/core/dispatch.h"

namespace {

using CpuState = GuestFixture;

// Each row loads SR, A7 and both saved pointers, writes the new SR and checks all four. A[7] holds
// the active stack pointer, so a change of S has to store it for the mode being left before
// loading the other one. In the first row 0x1000 moves from A7 to USP and 0x2000 comes in from
// SSP.
TEST_F(CpuState, SrWritesSwapStacksOnlyWhenSChanges) {
    // The saved pointer of the current mode starts out stale (0x1111 or 0x3333), so a save without
    // a mode change is caught: the third row still expects 0x3333 in SSP.
    struct Case {
        uint16_t from, to;
        uint32_t a7, usp, ssp;           // before
        uint32_t want_a7, want_usp, want_ssp;
    } cases[] = {
        {0x0000, 0x2000, 0x1000, 0x1111, 0x2000, 0x2000, 0x1000, 0x2000},  // enter supervisor
        {0x2700, 0x0004, 0x2000, 0x1000, 0x3333, 0x1000, 0x1000, 0x2000},  // leave it
        {0x2700, 0x2000, 0x2000, 0x1000, 0x3333, 0x2000, 0x1000, 0x3333},  // mask change only
        {0x0000, 0x001F, 0x1000, 0x1111, 0x2000, 0x1000, 0x1111, 0x2000},  // flags only, user
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.from << " -> " << c.to);
        g_cpu.SR = c.from;
        g_cpu.A[7] = c.a7;
        g_cpu.USP = c.usp;
        g_cpu.SSP = c.ssp;
        m68k_set_sr(c.to);
        EXPECT_EQ(g_cpu.SR, c.to);
        EXPECT_EQ(g_cpu.A[7], c.want_a7);
        EXPECT_EQ(g_cpu.USP, c.want_usp);
        EXPECT_EQ(g_cpu.SSP, c.want_ssp);
    }
}

TEST_F(CpuState, StopWritesSrAndHalts) {
    user_mode(0x0000);
    // 0x2300 has S set, so stopping from user mode also swaps stacks.
    genesis_stop_until_interrupt(0x2300);
    EXPECT_EQ(g_halted, 1);
    EXPECT_EQ(g_cpu.SR, 0x2300);
    EXPECT_EQ(g_cpu.A[7], kSsp);
    EXPECT_EQ(g_cpu.USP, kUserSp);
}

TEST_F(CpuState, InterruptResetClearsRequestsAndResumeState) {
    // Requests enter through three different raise calls, and the state below gets nonzero values,
    // so anything the reset skips fails its check.
    cdi_irq_raise(3);
    cdi_irq_raise_vector(5, 0x40);
    cdi_irq_raise_onchip_level(6);
    g_halted = 1;
    g_rte_resume = 1;
    g_redirect_pending = 1;
    g_redirect_addr = 0x1234;
    *g_rte_pending_ptr = 1;
    s_in_hybrid = 2;
    g_cycle_accumulator = 99;
    g_audio_cycle_counter = 77;
    runtime_reset_cpu_interrupt_state();
    EXPECT_EQ(recomp_pending_irq_mask(), 0u);
    EXPECT_EQ(recomp_pending_irq_level(), 0);
    EXPECT_EQ(g_halted, 0);
    EXPECT_EQ(g_rte_resume, 0);
    EXPECT_EQ(g_redirect_pending, 0);
    EXPECT_EQ(g_redirect_addr, 0u);
    EXPECT_EQ(*g_rte_pending_ptr, 0);
    EXPECT_EQ(s_in_hybrid, 0);
    EXPECT_EQ(g_cycle_accumulator, 0u);
    EXPECT_EQ(g_audio_cycle_counter, 0u);
}

TEST_F(CpuState, RuntimeInitZeroesRegistersAndChargesTheReset) {
    g_cpu.D[0] = 1;
    g_cpu.A[7] = 2;
    g_cpu.SR = 0x2700;
    g_cpu.PC = 3;
    g_native_insn_count = 5;
    runtime_init();
    for (int n = 0; n < 8; n++) {
        EXPECT_EQ(g_cpu.D[n], 0u);
        EXPECT_EQ(g_cpu.A[n], 0u);
    }
    EXPECT_EQ(g_cpu.SR, 0);
    EXPECT_EQ(g_cpu.PC, 0u);
    EXPECT_EQ(g_cpu.USP, 0u);
    EXPECT_EQ(g_cpu.SSP, 0u);
    // Unlike the interrupt reset, which leaves zero here, initialisation leaves exactly 43.
    EXPECT_EQ(g_cycle_accumulator, 43u);
    EXPECT_EQ(g_native_insn_count, 5u);  // execution counters survive
}

}  // namespace
