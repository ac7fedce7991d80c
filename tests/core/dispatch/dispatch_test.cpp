// Call, tail-call and dispatch protocol, driven through the hand-written guest
// in dispatch_guest.cpp.
#include "dispatch_fixture.h"
#include "player/core/trampoline.h"

using testing::ExitedWithCode;

namespace {

TEST_F(Dispatch, TableSearchFindsRowsWithFunctionsOnly) {
    struct Case {
        uint32_t addr;
        int known;
        bool entry;
    } cases[] = {
        {0x400000, 1, true},   // first row of both tables
        {0x400480, 1, true},   // last row with a function
        {0x400102, 1, false},  // instruction boundary: resume row only
        {0x400101, 0, false},  // between rows
        {0x3FFFFE, 0, false},  // below the first row
        {0x400600, 0, false},  // above the last row
        {0x400500, 0, false},  // rows with a null function count as absent
        {0x400520, 0, false},
        {0xFF400140, 1, false},  // searched as a 24-bit address
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game_dispatch_has_addr(c.addr), c.known) << std::hex << c.addr;
        EXPECT_EQ(dispatch_has_addr(c.addr), c.known) << std::hex << c.addr;
        EXPECT_EQ(recomp_native_find_entry(c.addr) != nullptr, c.entry) << std::hex << c.addr;
    }
    EXPECT_EQ(recomp_native_find_entry(0x400200), &func_400200);
    EXPECT_EQ(game_dispatch_table_size(), 15u);
    EXPECT_EQ(game_dispatch_table_addr(0), 0x400000u);
    EXPECT_EQ(game_dispatch_table_addr(14), 0x400500u);
    EXPECT_EQ(game_dispatch_table_addr(15), 0u);
}

TEST_F(Dispatch, PushReturnStoresA24BitAddress) {
    recomp_push_return(0xAB400102);
    EXPECT_EQ(g_cpu.A[7], kStack - 4);
    EXPECT_EQ(m68k_read32(kStack - 4), 0x400102u);
}

TEST_F(Dispatch, CallThroughRegisterReturnsAndPopsOnce) {
    g_cpu.A[0] = 0x400200;
    run_from(0x400100);
    expect_caller_finished(1);
}

TEST_F(Dispatch, CallOfKnownFunctionReturnsAndPopsOnce) {
    run_from(0x400140);
    EXPECT_TRUE(g_halted);
    EXPECT_EQ(g_cpu.D[1], 1u);
    EXPECT_EQ(g_cpu.A[7], kStack);
}

TEST_F(Dispatch, ReplacedReturnAddressRedirectsTheTopLevel) {
    g_cpu.A[0] = 0x400240;  // the callee overwrites its return address with $400300
    run_from(0x400100);
    EXPECT_FALSE(g_halted);
    EXPECT_EQ(g_redirect_pending, 1);
    EXPECT_EQ(g_redirect_addr, 0x400300u);
    EXPECT_EQ(g_cpu.D[1], 0xD1D1D1D1u) << "the instruction after the JSR ran";
    EXPECT_EQ(g_cpu.A[7], kStack);
}

TEST_F(Dispatch, ReplacedReturnAddressContinuesThereThroughTheTrampoline) {
    g_cpu.A[0] = 0x400240;
    EXPECT_EQ(cdi_run_trampoline(0x400100, kStack, 0, 1, nullptr), CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(g_cpu.D[1], 3u);  // set by the routine at $400300
    EXPECT_EQ(g_cpu.PC, 0x400306u);
    EXPECT_EQ(g_cpu.A[7], kStack);
}

// Caller JSRs B; B BSRs C; C drops B's return address and branches to an RTS,
// which therefore returns straight to the caller: two host levels at once.
TEST_F(Dispatch, ReturnPastADiscardedFrameEndsTwoHostLevels) {
    g_cpu.A[0] = 0x400400;
    run_from(0x400100);
    EXPECT_EQ(g_cpu.D[2], 0xD2D2D2D2u) << "B continued after its BSR";
    EXPECT_EQ(*g_rte_pending_ptr, 0);
    EXPECT_EQ(test_guest_split_counter(), 0);
    expect_caller_finished(0xD0D0D0D0);
}

TEST_F(Dispatch, SiteRestoresTheOuterHybridFlagAndSplitCounter) {
    // Values belonging to an outer call must survive a nested call site.
    g_call_was_hybrid = 1;
    test_guest_set_split_counter(1);
    g_cpu.A[0] = 0x400200;
    run_from(0x400100);
    EXPECT_EQ(g_call_was_hybrid, 1);
    EXPECT_EQ(test_guest_split_counter(), 1);
    expect_caller_finished(1);
}

TEST_F(Dispatch, TailCallOutsideAnyCallIsFatal) {
    EXPECT_EXIT(recomp_tail_call(0x12345678), ExitedWithCode(2),
                "recompiled tail call without dispatch frame at \\$345678\n");
}

TEST_F(Dispatch, RoutineBranchingToItselfForeverIsARunaway) {
    g_test_loop_limit = 0xFFFFFFFF;
    EXPECT_EXIT(run_from(0x400000), ExitedWithCode(2), "recompiled tail-dispatch runaway at \\$400000\n");
}

TEST_F(Dispatch, DrainRunsExactlyTheLimitWithoutARunaway) {
    g_test_loop_limit = 1000001;
    run_from(0x400000);
    EXPECT_EQ(g_test_loop_runs, 1000001u);
    EXPECT_EXIT(
        {
            g_test_loop_runs = 0;
            g_test_loop_limit = 1000002;
            run_from(0x400000);
            exit(0);
        },
        ExitedWithCode(2), "runaway at \\$400000");
}

TEST_F(Dispatch, MissLogPrintsEachOfTheFirst64AddressesOnce) {
    g_frame_count = 77;
    testing::internal::CaptureStderr();
    for (uint32_t i = 0; i < 65; ++i) genesis_log_dispatch_miss(0x300000 + 2 * i);
    genesis_log_dispatch_miss(0x300000);  // repeated
    genesis_log_dispatch_miss(0x300080);  // the 65th again: still not stored
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(count_lines(err, "[dispatch-miss]"), 64);
    EXPECT_NE(err.find("[dispatch-miss] no generated function at $00300000 (frame 77)\n"), std::string::npos);
    EXPECT_NE(err.find("at $0030007E (frame 77)"), std::string::npos);
    EXPECT_EQ(err.find("$00300080"), std::string::npos) << "the 65th distinct miss was printed";
    EXPECT_EQ(g_miss_count_any, 67u);
    EXPECT_EQ(g_miss_unique_count, 64);
    EXPECT_EQ(g_miss_last_addr, 0x300080u);
    EXPECT_EQ(g_miss_last_frame, 77u);
}

}  // namespace
