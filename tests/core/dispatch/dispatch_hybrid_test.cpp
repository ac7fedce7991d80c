// Hand-over to the 68000 interpreter: calls, tail calls and computed jumps
// into small programs placed in RAM, where no generated code exists.
#include "dispatch_fixture.h"

using testing::ExitedWithCode;

namespace {

// MOVEQ #7,D0; RTS
void put_callee_returning_7(uint32_t at) { put16(at, {0x7007, 0x4E75}); }

TEST_F(Dispatch, CallIntoUncoveredCodeRunsItInTheInterpreterAndDoesNotPopAgain) {
    put_callee_returning_7(kRamCode);
    g_cpu.A[0] = kRamCode;
    testing::internal::CaptureStderr();
    run_from(0x400100);
    std::string err = testing::internal::GetCapturedStderr();
    expect_caller_finished(7);
    EXPECT_EQ(s_hybrid_entries, 1u);
    EXPECT_EQ(g_miss_last_addr, kRamCode);
    EXPECT_NE(err.find("no generated function at $00001000"), std::string::npos);
}

TEST_F(Dispatch, CalleeTailCallingIntoUncoveredCodePopsOnce) {
    put_callee_returning_7(kRamCode);
    run_from(0x400180);  // BSR $400280, which JMPs to $1000
    EXPECT_TRUE(g_halted);
    EXPECT_EQ(g_cpu.D[1], 7u);
    EXPECT_EQ(g_cpu.A[7], kStack);
}

TEST_F(Dispatch, ComputedJumpAfterATailCallIntoUncoveredCodePopsOnce) {
    // JSR $4002C0, which branches to $4002E0, which does JMP (A1) to $1000.
    put_callee_returning_7(kRamCode);
    g_cpu.A[0] = 0x4002C0;
    g_cpu.A[1] = kRamCode;
    run_from(0x400100);
    expect_caller_finished(7);
}

TEST_F(Dispatch, InterpreterReachingKnownCodeContinuesThereAndTheSitePops) {
    put16(kRamCode, {0x7005, 0x4EF9, 0x0040, 0x0200});  // MOVEQ #5,D0; JMP $400200
    g_cpu.A[0] = kRamCode;
    run_from(0x400100);
    expect_caller_finished(1);
}

TEST_F(Dispatch, InterpreterStoppingInsideACalleeLeavesItsReturnOnTheStack) {
    put16(kRamCode, {0x4E72, 0x2700});  // STOP #$2700
    g_cpu.A[0] = kRamCode;
    run_from(0x400100);
    EXPECT_TRUE(g_halted);
    EXPECT_EQ(g_cpu.D[1], 0xD1D1D1D1u);
    EXPECT_EQ(g_cpu.A[7], kStack - 4);
    EXPECT_EQ(m68k_read32(kStack - 4), 0x400102u);
}

TEST_F(Dispatch, HandOverEndingElsewhereThanTheSiteReturnRedirectsThere) {
    // $400340 pushes $1200 and jumps to an RTS in RAM: the interpreter stops
    // at $1200, not at the caller's return address.
    put16(kRamCode, {0x4E75});
    g_cpu.A[0] = 0x400340;
    g_cpu.A[1] = kRamCode;
    run_from(0x400100);
    EXPECT_EQ(g_redirect_pending, 1);
    EXPECT_EQ(g_redirect_addr, 0x1200u);
    EXPECT_EQ(g_cpu.D[1], 0xD1D1D1D1u);
    EXPECT_EQ(g_cpu.A[7], kStack - 4);
    EXPECT_EQ(m68k_read32(kStack - 4), 0x400102u);
}

TEST_F(Dispatch, TopLevelEntryOfUncoveredCodeInterpretsUntilKnownCode) {
    put16(kRamCode, {0x7004, 0x4EF9, 0x0040, 0x0300});  // MOVEQ #4,D0; JMP $400300
    run_from(kRamCode);
    EXPECT_TRUE(g_halted);
    EXPECT_EQ(g_cpu.D[0], 4u);
    EXPECT_EQ(g_cpu.D[1], 3u);
    EXPECT_EQ(g_miss_last_addr, kRamCode);
    EXPECT_EQ(s_hybrid_entries, 0u);
}

TEST_F(Dispatch, InterpreterHaltsAreFatal) {
    put16(kRamCode, {0x4AFC});  // ILLEGAL
    g_cpu.A[0] = kRamCode;
    EXPECT_EXIT(run_from(0x400100), ExitedWithCode(2),
                "\\[hybrid\\] interp halt\\(1\\) entering \\$001000: opcode \\$4AFC at \\$001000\n");
    EXPECT_EXIT(run_from(kRamCode), ExitedWithCode(2),
                "\\[top-resume\\] interp halt\\(1\\) at \\$001000: opcode \\$4AFC at \\$001000\n");
}

}  // namespace
