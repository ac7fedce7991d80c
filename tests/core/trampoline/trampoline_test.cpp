// The top-level trampoline: target choice, idling while stopped, the
// no-progress guard, both landing points and the main CPU reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "player/core/cpu.h"
#include "player/core/dispatch.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/trampoline.h"
#include "trampoline_guest.h"

namespace {

// Differs from kBootSsp so that A7 shows which one is in use: a first start leaves the caller's A7
// alone, and a boot reset loads kBootSsp.
constexpr uint32_t kStack = 0x8000;
constexpr uint32_t kBootSsp = 0xA000;

int s_pump_calls;
// A plain function pointer, so the lambdas assigned to it can't capture; the call number is their
// only argument.
int (*s_pump_action)(int call);  // null: keep running

int test_pump() {
    // Counted before the action runs, so the first call is number 1, and a call that never returns
    // is still counted.
    s_pump_calls += 1;
    return s_pump_action ? s_pump_action(s_pump_calls) : 1;
}

// Guest log, CPU and reset flags are globals shared by all tests, so SetUp puts each back. Tests
// must write guest memory and registers after it, since it clears both.
class Trampoline : public testing::Test {
protected:
    void SetUp() override {
        memset(g_ram0, 0, sizeof g_ram0);
        runtime_reset_cpu_interrupt_state();
        g_cpu = M68kCpuState{};
        // Supervisor mode with interrupt mask 7: levels 1 to 6 stay masked, while level 7 still
        // gets through.
        g_cpu.SR = 0x2700;
        g_cpu.A[7] = kStack;
        g_test_log = TestGuestLog{};
        g_main_reset_pending = 0;
        g_main_reset_boot_vectors = 0;
        g_main_reset_count = 0;
        s_pump_calls = 0;
        s_pump_action = nullptr;
    }

    // The trampoline as main runs it, booting at pc; `pump` selects a pumped run.
    int run(uint32_t pc, bool pump, bool exit_on_stop) {
        // test_pump is passed even for an unpumped run; the flag alone decides whether it is used.
        return cdi_run_trampoline(pc, kBootSsp, pump ? 1 : 0, exit_on_stop ? 1 : 0, test_pump);
    }

    // The 68000 takes its initial stack pointer from address 0 and its initial PC from address 4.
    static void set_mapped_vectors(uint32_t ssp, uint32_t pc) {
        m68k_write32(0, ssp);
        m68k_write32(4, pc);
    }
};

TEST_F(Trampoline, ExitOnStopEndsAtTheFirstPassFindingTheCpuStopped) {
    EXPECT_EQ(run(kStopper, true, true), CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(s_pump_calls, 2);  // the dispatch pass and the pass that found STOP
    EXPECT_EQ(g_test_log.entries[1], 1u);
    // STOP is four bytes long, opcode and immediate, so the PC rests at $400100 + 4.
    EXPECT_EQ(g_cpu.PC, 0x400104u);
    EXPECT_EQ(g_recomp_bus_armed, 0);
    EXPECT_EQ(g_recomp_irq_armed, 0);
}

TEST_F(Trampoline, QuitFromThePumpEndsTheLoop) {
    // Calls 1 to 4 continue and the fifth returns 0, although the CPU has long stopped: without
    // exit_on_stop the loop idles on.
    s_pump_action = [](int call) { return call < 5 ? 1 : 0; };
    EXPECT_EQ(run(kStopper, true, false), CDI_TRAMPOLINE_QUIT);
    EXPECT_EQ(s_pump_calls, 5);
    EXPECT_TRUE(g_halted);
    EXPECT_EQ(g_recomp_irq_armed, 0);
}

TEST_F(Trampoline, QuitWhileIdlingLeavesThePendingInterruptUndelivered) {
    s_pump_action = [](int call) {
        if (call < 3) return 1;
        // The request is raised in the same call that asks to quit, so the loop must act on the 0
        // before it polls for interrupts.
        cdi_irq_raise(7);
        return 0;
    };
    EXPECT_EQ(run(kStopper, true, false), CDI_TRAMPOLINE_QUIT);
    // Bit 7 stands for level 7; it stays set because nothing acknowledged the request.
    EXPECT_EQ(g_irq_pending & 0x80u, 0x80u);
    EXPECT_TRUE(g_halted);
    EXPECT_EQ(g_cpu.A[7], kStack) << "an exception frame was built";
}

TEST_F(Trampoline, DispatchesThatExecuteNothingEndTheRunAfter100000) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(kIdler, false, false), CDI_TRAMPOLINE_NO_PROGRESS);
    std::string err = testing::internal::GetCapturedStderr();
    // The guard trips on the first dispatch beyond 100,000, so the idler has run 100,001 times.
    EXPECT_EQ(g_test_log.entries[2], 100001u);
    EXPECT_NE(err.find("[cdi] top-level trampoline made no progress over 100001 dispatches (last target "
                       "$400140) \xE2\x80\x94 aborting.\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("trampoline no-progress"), std::string::npos);
}

TEST_F(Trampoline, OneInstructionRestartsTheNoProgressCount) {
    // The routine charges an instruction on runs 100,000, 200,000 and 300,000. Each restarts the
    // count just before the limit, so the run lasts until pump call 300,001 returns 0.
    s_pump_action = [](int call) { return call <= 300000 ? 1 : 0; };
    EXPECT_EQ(run(kSlowIdler, true, false), CDI_TRAMPOLINE_QUIT);
    EXPECT_EQ(g_test_log.entries[3], 300000u);
}

TEST_F(Trampoline, IdlePassesDoNotCountAsDispatches) {
    // A masked request keeps the board from skipping quanta, so each idle
    // pass is one pump call.
    s_pump_action = [](int call) { return call <= 150000 ? 1 : 0; };
    EXPECT_EQ(run(kMaskedStopper, true, false), CDI_TRAMPOLINE_QUIT);
    // One dispatch reached STOP; the other passes, far more than the guard's 100,000, were idle
    // and didn't trip it.
    EXPECT_EQ(g_test_log.entries[4], 1u);
    EXPECT_TRUE(g_halted);
}

TEST_F(Trampoline, InterruptLandsInItsHandlerAndRteResumesTheInterruptedCode) {
    // Autovectors start at vector 24, so level 7 is vector 24 + 7 = 31, at address $7C.
    m68k_write32(31 * 4, kIrqHandler);  // level 7 autovector
    EXPECT_EQ(run(kInterrupted, false, true), CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(g_test_log.entries[5], 1u);
    EXPECT_EQ(g_test_log.entries[9], 1u);
    // The poll at $400202 comes before this counter is raised, so the interrupted pass adds
    // nothing and only the resumed one counts.
    EXPECT_EQ(g_test_log.entries[6], 1u);  // resumed at $400202 after the RTE
    EXPECT_TRUE(g_test_log.handler_saw_fresh_frames) << "abandoned tail frames survived the landing";
    EXPECT_EQ(g_cpu.PC, 0x400206u);
    // The RTE popped the whole exception frame.
    EXPECT_EQ(g_cpu.A[7], kStack);
}

TEST_F(Trampoline, BusLandingRearmsAndContinuesAtTheHandler) {
    EXPECT_EQ(run(kBusFaulter, false, true), CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(g_test_log.entries[7], 1u);
    EXPECT_EQ(g_test_log.entries[10], 1u);
    // The faulting routine clears the flag before it jumps out, so a 1 seen in the handler means
    // that the trampoline armed the landing again. The 0 at the end shows that it disarms on exit.
    EXPECT_EQ(g_test_log.handler_saw_bus_armed, 1);
    EXPECT_TRUE(g_test_log.handler_saw_fresh_frames);
    EXPECT_EQ(g_recomp_bus_armed, 0);
}

TEST_F(Trampoline, ResetRestartsFromTheMappedVectorsKeepingDataAndAddressRegisters) {
    set_mapped_vectors(0x9000, kStopper);
    g_test_log.reset_request = cdi_request_main_cpu_reset;
    // Distinct values per register, so that a lost or swapped one shows; A7 is left out because
    // the reset reloads it. USP gets a nonzero value to make the later check for 0 meaningful.
    for (int i = 0; i < 8; ++i) g_cpu.D[i] = 0x100 + i;
    for (int i = 0; i < 7; ++i) g_cpu.A[i] = 0x200 + i;
    g_cpu.USP = 0x7777;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(kResetter, false, true), CDI_TRAMPOLINE_STOPPED);
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_NE(err.find("[cdi] main CPU RESET landed; mapped vectors SSP=$00009000 PC=$00400100, restarting at "
                       "$00400100\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(g_main_reset_count, 1u);
    EXPECT_EQ(g_main_reset_pending, 0);
    // The resetter didn't run again: the restart took the PC from address 4, not the boot PC.
    EXPECT_EQ(g_test_log.entries[0], 1u);
    EXPECT_EQ(g_test_log.entries[1], 1u);
    EXPECT_EQ(g_cpu.A[7], 0x9000u);
    EXPECT_EQ(g_cpu.SSP, 0x9000u);
    EXPECT_EQ(g_cpu.USP, 0u);
    EXPECT_EQ(g_cpu.SR, 0x2700);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g_cpu.D[i], 0x100u + i);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g_cpu.A[i], 0x200u + i);
}

TEST_F(Trampoline, BootResetUsesTheBiosVectorsWhateverTheGuestWroteAtZero) {
    // Decoy vectors: the log line still reports them, but the restart must use the boot PC and
    // kBootSsp.
    set_mapped_vectors(0x1111, kStopper);
    g_test_log.reset_request = cdi_request_main_cpu_boot_reset;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(kResetter, false, true), CDI_TRAMPOLINE_STOPPED);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("mapped vectors SSP=$00001111 PC=$00400100, restarting at $00400000\n"), std::string::npos)
        << err;
    // The routine asks for a reset only on its first run, so the second falls through to its STOP
    // and ends the test.
    EXPECT_EQ(g_test_log.entries[0], 2u);  // restarted at the boot PC
    EXPECT_EQ(g_test_log.entries[1], 0u);
    EXPECT_EQ(g_cpu.A[7], kBootSsp);
    EXPECT_EQ(g_main_reset_boot_vectors, 0);
}

TEST_F(Trampoline, ResetWhileStoppedRestartsTheCpu) {
    set_mapped_vectors(0x9000, kStopper);
    g_cpu.D[3] = 0x33;
    s_pump_action = [](int call) {
        // The rest of this call is skipped, but it was already counted, so the next pass is call 4
        // and doesn't ask again. Call 6 then ends the run.
        if (call == 3) cdi_request_main_cpu_reset();  // unwinds: the CPU is stopped by now
        return call < 6 ? 1 : 0;
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(kStopper, true, false), CDI_TRAMPOLINE_QUIT);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_main_reset_count, 1u);
    // Once from the boot PC and once from the mapped vector, which names the same routine.
    EXPECT_EQ(g_test_log.entries[1], 2u);
    EXPECT_EQ(g_cpu.A[7], 0x9000u);
    EXPECT_EQ(g_cpu.D[3], 0x33u);
}

TEST_F(Trampoline, ResetRequestedBeforeTheLoopWaitsForTheNextInterruptLanding) {
    set_mapped_vectors(0x9000, kStopper);
    m68k_write32(31 * 4, kIrqHandler);
    // Nothing is running that could be unwound, so the request returns 0 and only leaves the
    // pending flag set.
    EXPECT_EQ(cdi_request_main_cpu_reset(), 0);
    EXPECT_EQ(g_main_reset_pending, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(kInterrupted, false, true), CDI_TRAMPOLINE_STOPPED);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_main_reset_count, 1u);
    // The level 7 interrupt raised at $400200 reaches the landing, where the pending reset takes
    // precedence over the handler.
    EXPECT_EQ(g_test_log.entries[9], 0u) << "the interrupt handler ran instead of the reset";
    EXPECT_EQ(g_test_log.entries[1], 1u);
    EXPECT_EQ(g_irq_pending, 0u);
}

TEST_F(Trampoline, ReturnRunByTheInterpreterAtTheTopLevelIsNotPoppedAgain) {
    // kToUncovered jumps to RAM code whose RTS takes the return address on
    // top of the stack (kStopper); the one below it must stay there.
    m68k_write16(0x1000, 0x7007);  // MOVEQ #7,D0
    m68k_write16(0x1002, 0x4E75);  // RTS
    m68k_write32(kStack, kStopper);
    m68k_write32(kStack + 4, kIdler);  // where a second pop would go
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(kToUncovered, false, true), CDI_TRAMPOLINE_STOPPED);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_test_log.entries[1], 1u);
    // A second pop would have taken kIdler from kStack + 4 and dispatched it.
    EXPECT_EQ(g_test_log.entries[2], 0u);
    EXPECT_EQ(g_cpu.D[0], 7u);
    // Exactly one long word was popped; D0 = 7 above shows that the interpreter ran the RAM code.
    EXPECT_EQ(g_cpu.A[7], kStack + 4);
}

}  // namespace
