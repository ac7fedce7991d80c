// SCC68070 on-chip peripherals: register image, UART bits, timers, DMA 1.
#include <gtest/gtest.h>

#include <cstring>

#include "player/core/cpu.h"
#include "player/core/memory.h"
#include "player/devices/periph.h"

namespace {

// The last argument of periph_read and periph_write is the access size in bytes. Reads through
// these helpers are not passive: one that covers the receive register empties it, so the order of
// reads in a test matters.
uint32_t rd8(uint32_t a) { return periph_read(a, 1); }
uint32_t rd16(uint32_t a) { return periph_read(a, 2); }
void wr8(uint32_t a, uint32_t v) { periph_write(a, v, 1); }
void wr16(uint32_t a, uint32_t v) { periph_write(a, v, 2); }

class Periph : public ::testing::Test {
protected:
    // Both pending words are globals that outlive a test, and later checks compare
    // s_irq_onchip_pending with an exact mask, so a bit left by an earlier test would fail them.
    void SetUp() override {
        s_irq_onchip_pending = 0;
        g_irq_pending = 0;
        periph_reset();
    }
};

TEST_F(Periph, ResetLeavesOnlyTheTransmitterReadyBit) {
    wr8(0x80003000, 0x5A);
    wr16(PERIPH_T0, 0x1234);
    // Leaves 50 cycles of an unfinished 96-cycle tick. Had the reset kept them, the 46 cycles
    // charged below would complete the tick and PERIPH_T0 would read 1.
    periph_increment_timer(50);
    periph_reset();
    EXPECT_EQ(rd8(PERIPH_USR), 0x04u);
    EXPECT_EQ(rd8(0x80003000), 0u);
    EXPECT_EQ(rd16(PERIPH_T0), 0u);
    periph_increment_timer(46);
    EXPECT_EQ(rd16(PERIPH_T0), 0u) << "the cycle remainder was cleared too";
}

TEST_F(Periph, ImageCoversTheWholeRangeAndNothingBeyond) {
    // The range ends at $80008080 inclusive (28,800 addresses).
    wr8(0x80008080, 0x12);
    EXPECT_EQ(rd8(0x80008080), 0x12u);
    EXPECT_EQ(rd16(0x80008080), 0x1200u) << "bytes past the image read 0";
    wr8(0x80008081, 0x34);
    EXPECT_EQ(rd8(0x80008081), 0u);
    // 28,800 addresses ending at $80008080 begin at $80001001, so this address is one below the
    // first.
    wr8(0x80001000, 0x34);
    EXPECT_EQ(rd8(0x80001000), 0u);
    EXPECT_EQ(rd16(0x80001000), 0u);
    // Multi-byte values are big-endian; size 0 reads nothing.
    periph_write(0x80005000, 0x11223344, 4);
    EXPECT_EQ(periph_read(0x80005000, 4), 0x11223344u);
    EXPECT_EQ(rd8(0x80005001), 0x22u);
    EXPECT_EQ(periph_read(0x80005000, 0), 0u);
    // A negative size is treated like 0 instead of being taken as a large unsigned length.
    EXPECT_EQ(periph_read(0x80005000, -1), 0u);
    // Writes to $80008000 are dropped.
    wr8(0x80008000, 0xFF);
    EXPECT_EQ(rd8(0x80008000), 0u);
}

// Bits 3 and 7 are not kept, which leaves two 3-bit fields: 0xFF comes back as 0x77, while 0x52
// already fits and is unchanged.
TEST_F(Periph, LirKeepsTheTwoLevelFields) {
    wr8(PERIPH_LIR, 0xFF);
    EXPECT_EQ(periph_lir(), 0x77);
    wr8(PERIPH_LIR, 0x52);
    EXPECT_EQ(periph_lir(), 0x52);
    EXPECT_EQ(rd8(PERIPH_LIR), 0x52u);
}

// The command is the high nibble of the byte written to PERIPH_UCR, so 0x40 is command 4. The
// steps build on each other: the receive-ready bit that command 4 leaves behind (0xF1 becomes
// 0x01) is the one command 2 then clears.
TEST_F(Periph, UartCommandsAndStatusBits) {
    wr8(PERIPH_UTHR, 0x41);
    EXPECT_EQ(rd8(PERIPH_USR), 0x0Cu) << "transmit sets bit 3";
    EXPECT_EQ(rd8(PERIPH_UTHR), 0x41u);
    wr8(PERIPH_USR, 0xF1);  // plain storage: lets the test set receive and error bits
    wr8(PERIPH_UCR, 0x40);  // command 4: clear error bits 4-7
    EXPECT_EQ(rd8(PERIPH_USR), 0x01u);
    EXPECT_EQ(rd8(PERIPH_UCR), 0x40u);
    wr8(PERIPH_URHR, 0x55);
    wr8(PERIPH_UCR, 0x20);  // command 2: clear receive-ready and the receive register
    EXPECT_EQ(rd8(PERIPH_USR), 0x00u);
    EXPECT_EQ(rd8(PERIPH_URHR), 0u);
    wr8(PERIPH_UTHR, 0x42);
    // Zeroes the status so that both bits of the 0x0C expected below must come from command 3
    // itself.
    wr8(PERIPH_USR, 0x00);
    wr8(PERIPH_UCR, 0x30);  // command 3: transmitter ready, holding register emptied
    EXPECT_EQ(rd8(PERIPH_USR), 0x0Cu);
    EXPECT_EQ(rd8(PERIPH_UTHR), 0u);
    wr8(PERIPH_UCR, 0x10);  // other commands are only stored
    EXPECT_EQ(rd8(PERIPH_USR), 0x0Cu);
}

TEST_F(Periph, ReadingTheReceiveRegisterConsumesIt) {
    wr8(PERIPH_URHR, 0x99);
    wr8(PERIPH_USR, 0x05);
    // The register is cleared before its value is returned, so even the first read gives 0 and not
    // 0x99. Only receive-ready (bit 0) goes with it: 0x05 becomes 0x04.
    EXPECT_EQ(rd8(PERIPH_URHR), 0u);
    EXPECT_EQ(rd8(PERIPH_USR), 0x04u);
    wr8(PERIPH_URHR, 0x99);
    wr8(PERIPH_USR, 0x05);
    EXPECT_EQ(rd16(0x8000201A), 0u) << "a word read through the register has the same effect";
    EXPECT_EQ(rd8(PERIPH_USR), 0x04u);
}

// ---- timers -------------------------------------------------------------

TEST_F(Periph, TimersTickOncePer96Cycles) {
    wr8(PERIPH_TCR, 0x11);  // PERIPH_T1 and PERIPH_T2 running
    periph_increment_timer(95);
    EXPECT_EQ(rd16(PERIPH_T0), 0u);
    EXPECT_EQ(rd16(PERIPH_T1), 0u);
    EXPECT_EQ(rd16(PERIPH_T2), 0u);
    periph_increment_timer(1);
    EXPECT_EQ(rd16(PERIPH_T0), 1u);
    EXPECT_EQ(rd16(PERIPH_T1), 1u);
    EXPECT_EQ(rd16(PERIPH_T2), 1u);
    // Starting on a tick boundary, this gives ten whole ticks and 95 cycles over, so the single
    // cycle charged next completes the twelfth.
    periph_increment_timer(96 * 10 + 95);
    EXPECT_EQ(rd16(PERIPH_T0), 11u);
    periph_increment_timer(1);
    EXPECT_EQ(rd16(PERIPH_T0), 12u);
    // PERIPH_T0 has no stop mode here: it goes on from 12 to 15 while the other two hold.
    wr8(PERIPH_TCR, 0x00);  // stopped timers keep their count
    periph_increment_timer(96 * 3);
    EXPECT_EQ(rd16(PERIPH_T0), 15u);
    EXPECT_EQ(rd16(PERIPH_T1), 12u);
    EXPECT_EQ(rd16(PERIPH_T2), 12u);
}

// The counters are brought up to date only at an overflow or a register
// access: the overflow's interrupt still comes on the very charge that
// reaches its tick, whether or not the guest reads the timers in between.
TEST_F(Periph, OverflowComesOnTheChargeThatReachesItsTick) {
    for (bool reads : {false, true}) {
        SCOPED_TRACE(reads ? "TSR read after every charge" : "no register access");
        s_irq_onchip_pending = 0;
        periph_reset();
        wr8(PERIPH_PICR1, 3);
        // Reload value and start value are the same, so each overflow is 16 ticks after the last.
        wr16(PERIPH_RR, 0xFFF0);
        wr16(PERIPH_T0, 0xFFF0);
        int first = 0;
        for (int n = 1; n <= 400 && first == 0; ++n) {
            periph_increment_timer(7);
            // The read forces the counters up to date on each pass; the interrupt must still
            // arrive on the same charge.
            if (reads) rd8(PERIPH_TSR);
            if (s_irq_onchip_pending) first = n;
        }
        // 16 ticks of 96 cycles are 1,536 cycles: the 220th charge of 7 (1,540).
        EXPECT_EQ(first, 220);
        EXPECT_EQ(rd16(PERIPH_T0), 0xFFF0u) << "reloaded by the 16th tick, 4 cycles into the next";
        // 4 cycles are already in the current tick, so the total is 1,535: 15 whole ticks and 95
        // cycles, one cycle short of the second overflow.
        periph_increment_timer(96 * 16 - 5);
        EXPECT_EQ(rd16(PERIPH_T0), 0xFFFFu);
        EXPECT_EQ(rd8(PERIPH_TSR), 0x80u);
    }
}

struct OverflowCase {
    const char* name;
    uint8_t picr1;
    // A mask with one bit per interrupt level, 1 << level, or 0 when level 0 disables the
    // interrupt.
    uint32_t expected_pending;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

// Periph already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TimerOverflow : public Periph, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(TimerOverflow, T0ReloadsFromRrAndRaisesAtPicr1Level) {
    wr8(PERIPH_PICR1, GetParam().picr1);
    // A reload value other than 0 tells a reload apart from a plain wrap to zero.
    wr16(PERIPH_RR, 0xFF00);
    wr16(PERIPH_T0, 0xFFFF);
    periph_increment_timer(96);
    EXPECT_EQ(rd16(PERIPH_T0), 0xFF00u);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x80u);
    EXPECT_EQ(s_irq_onchip_pending, GetParam().expected_pending);
    // The timer raises its interrupt in the on-chip word only.
    EXPECT_EQ(g_irq_pending, 0u);
    periph_increment_timer(96);
    EXPECT_EQ(rd16(PERIPH_T0), 0xFF01u) << "counts on from the reload value";
}

INSTANTIATE_TEST_SUITE_P(Levels, TimerOverflow,
                         ::testing::Values(OverflowCase{"level0_raises_nothing", 0x00, 0},
                                           OverflowCase{"level5", 0x05, 1u << 5},
                                           OverflowCase{"level7_high_bits_ignored", 0xFF, 1u << 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the first tick PERIPH_T0 is 1 and the others are 0, so 0x12 holds just their two overflow
// bits and no equality bit. Both overflows share the PICR1 level.
TEST_F(Periph, T1AndT2OverflowToZeroAndFlagEqualityWithT0) {
    wr8(PERIPH_PICR1, 3);
    wr8(PERIPH_TCR, 0x11);
    wr16(PERIPH_T1, 0xFFFF);
    wr16(PERIPH_T2, 0xFFFF);
    periph_increment_timer(96);
    EXPECT_EQ(rd16(PERIPH_T1), 0u);
    EXPECT_EQ(rd16(PERIPH_T2), 0u);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x12u);
    EXPECT_EQ(s_irq_onchip_pending, 1u << 3);

    wr8(PERIPH_TSR, 0xFF);
    // Equality is judged after counting: the tick makes T0 and T1 0x0101 and T2 0x0201, so only
    // the T1 bit is set.
    wr16(PERIPH_T0, 0x0100);
    wr16(PERIPH_T1, 0x0100);
    wr16(PERIPH_T2, 0x0200);
    periph_increment_timer(96);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x40u) << "PERIPH_T1 equals PERIPH_T0 after the tick";
    wr8(PERIPH_TSR, 0xFF);
    // This is the value PERIPH_T0 holds now, so all three timers reach 0x0102 together on the next
    // tick.
    wr16(PERIPH_T2, 0x0101);
    periph_increment_timer(96);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x48u) << "both equal PERIPH_T0";
}

TEST_F(Periph, Mode3ClearsTheTimerFlagsOnEveryCount) {
    wr8(PERIPH_TCR, 0x33);
    wr16(PERIPH_T1, 0xFFFF);
    wr16(PERIPH_T2, 0xFFFF);
    // Keeps PERIPH_T0 well away from the wrapped timers, so no equality bit mixes with the
    // overflow flags.
    wr16(PERIPH_T0, 0x1000);
    periph_increment_timer(96);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x12u);
    periph_increment_timer(96);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x00u);

    wr8(PERIPH_TCR, 0x11);  // other modes leave the flags alone
    wr16(PERIPH_T1, 0xFFFF);
    wr16(PERIPH_T2, 0xFFFF);
    // The first tick sets the flags and the second would clear them in mode 3; here they must
    // survive it.
    periph_increment_timer(96 * 2);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x12u);
}

TEST_F(Periph, TsrWriteClearsOnlyTheBitsWrittenAsOne) {
    wr8(PERIPH_TCR, 0x11);
    wr16(PERIPH_RR, 0x8000);  // keeps PERIPH_T0 away from PERIPH_T1 and PERIPH_T2 after the overflows
    wr16(PERIPH_T0, 0xFFFF);
    wr16(PERIPH_T1, 0xFFFF);
    wr16(PERIPH_T2, 0xFFFF);
    periph_increment_timer(96);
    ASSERT_EQ(rd8(PERIPH_TSR), 0x92u);
    wr8(PERIPH_TSR, 0x80);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x12u);
    wr8(PERIPH_TSR, 0x00);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x12u);
    wr8(PERIPH_TSR, 0x12);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x00u);
}

// ---- quiet quanta -----------------------------------------------------------

struct Timers {
    uint16_t t0, t1, t2;
    uint8_t tsr;
    bool operator==(const Timers&) const = default;
};
// Going through the registers makes the device bring its counters up to date before they are
// compared.
Timers timers() { return {uint16_t(rd16(PERIPH_T0)), uint16_t(rd16(PERIPH_T1)), uint16_t(rd16(PERIPH_T2)), uint8_t(rd8(PERIPH_TSR))}; }

struct QuietCase {
    const char* name;
    uint16_t t0, t1, t2;
    uint8_t tcr, tsr;
    // Cycles already spent in the current tick; must stay below 96, or setup would also advance
    // the counters.
    uint32_t remainder;
    // A quantum is 25 cycles. With n ticks left to the nearest overflow, the answer is (96 * n - 1
    // - remainder) / 25 rounded down, capped at 64. The 1 keeps the span short of the overflowing
    // cycle.
    uint32_t expected_quanta;  // of 64 offered
};

void setup(const QuietCase& c) {
    periph_reset();
    wr8(PERIPH_TCR, c.tcr);
    wr16(PERIPH_T0, c.t0);
    wr16(PERIPH_T1, c.t1);
    wr16(PERIPH_T2, c.t2);
    periph_increment_timer(c.remainder);  // below 96: sets the remainder only
    wr8(PERIPH_TSR, 0xFF);
    // PERIPH_TSR bits can be set only by the timers; make the flags to clear.
    if (c.tsr) {
        // c.tsr acts only as a switch: wrapping both timers in mode 3 produces 0x12. The charge is
        // exactly one tick, so the remainder set above survives, but the counters and mode have
        // changed and must be written again.
        wr8(PERIPH_TCR, 0x33);
        wr16(PERIPH_T1, 0xFFFF);
        wr16(PERIPH_T2, 0xFFFF);
        periph_increment_timer(96);
        wr8(PERIPH_TCR, c.tcr);
        wr16(PERIPH_T0, c.t0);
        wr16(PERIPH_T1, c.t1);
        wr16(PERIPH_T2, c.t2);
    }
}

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class Quiet : public Periph, public ::testing::WithParamInterface<QuietCase> {};

// Runs the same start state twice, once through the bulk advance and once through the ordinary
// timer charge, and compares counters and flags.
TEST_P(Quiet, AdvanceMatchesTickingAndNeverReachesAnOverflow) {
    const QuietCase& c = GetParam();
    setup(c);
    uint32_t q = periph_quiet_quanta(64);
    EXPECT_EQ(q, c.expected_quanta);
    EXPECT_EQ(periph_quiet_quanta(q / 2), q / 2) << "bounded by the offer";
    // periph_advance_quiet takes cycles, not quanta.
    periph_advance_quiet(25 * q);
    Timers bulk = timers();
    EXPECT_EQ(s_irq_onchip_pending, 0u);
    // 0x92 is the three overflow bits; those set up beforehand are masked out because they may
    // legitimately remain.
    EXPECT_EQ(bulk.tsr & 0x92 & ~c.tsr, 0) << "no overflow inside the quiet span";

    setup(c);
    periph_increment_timer(25 * q);
    EXPECT_EQ(timers(), bulk) << "bulk advance equals tick by tick";

    // The next tick of at least one timer is the overflow the bound stopped at
    // (when the bound, not the offer, limited the span).
    if (q < 64) {
        // setup leaves the level at 0, where an overflow raises nothing, so a level is needed
        // before crossing. For t0_last_tick, 75 cycles plus 25 pass the 96th.
        wr8(PERIPH_PICR1, 2);
        periph_increment_timer(25);
        periph_increment_timer(96);
        EXPECT_NE(s_irq_onchip_pending, 0u);
    }
}

// The offer is at most 1,600 cycles, about 17 ticks, so counters starting between 0x1000 and
// 0x3000 never limit it. Those cases exercise equality and flag clearing instead, and a stopped
// timer at 0xFFFF must not shorten the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quiet,
    ::testing::Values(
        QuietCase{"t0_last_tick", 0xFFFF, 0, 0, 0x00, 0, 0, 3},           // (96 - 1) / 25
        QuietCase{"t0_last_tick_late", 0xFFFF, 0, 0, 0x00, 0, 80, 0},     // (96 - 81) / 25
        QuietCase{"t0_two_ticks", 0xFFFE, 0, 0, 0x00, 0, 0, 7},           // (192 - 1) / 25
        QuietCase{"t0_far", 0x1000, 0, 0, 0x00, 0, 40, 64},
        QuietCase{"t1_closest", 0x1000, 0xFFFD, 0, 0x10, 0, 10, 11},      // (288 - 11) / 25
        QuietCase{"t1_stopped_ignored", 0x1000, 0xFFFF, 0, 0x00, 0, 0, 64},
        QuietCase{"t2_closest", 0x1000, 0, 0xFFFE, 0x01, 0, 0, 7},
        QuietCase{"t1_equal_t0", 0x2000, 0x2000, 0, 0x20, 0, 0, 64},
        QuietCase{"t2_equal_t0_mode3", 0x3000, 0, 0x3000, 0x03, 0x12, 50, 64},
        QuietCase{"mode3_clears_flags", 0x3000, 0x10, 0x20, 0x33, 0x12, 0, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// The quiet bound is not a precondition of periph_advance_quiet: a longer span still reloads,
// flags and interrupts as ticking would.
TEST_F(Periph, AdvancePastTheQuietBoundStillDeliversTheOverflow) {
    wr8(PERIPH_PICR1, 4);
    wr16(PERIPH_RR, 0xFFF0);
    wr16(PERIPH_T0, 0xFFFE);
    periph_advance_quiet(96 * 4);  // FFFF, overflow to FFF0, FFF1, FFF2
    EXPECT_EQ(rd16(PERIPH_T0), 0xFFF2u);
    EXPECT_EQ(rd8(PERIPH_TSR), 0x80u);
    EXPECT_EQ(s_irq_onchip_pending, 1u << 4);
}

// ---- DMA channel 1 ------------------------------------------------------------

class Dma : public Periph {
protected:
    void SetUp() override {
        Periph::SetUp();
        // A known fill around the buffer shows any byte written outside it.
        memset(g_ram0 + 0x1000, 0xAA, 0x20);
    }
    // mar is a byte address and mtc a count of words. Writing 0x80 to CCR starts the channel, so
    // it comes last, but no data moves until periph_ciap_dma_request. The 0x5A in CER is a marker
    // that completion must clear.
    void arm(uint32_t mar, uint16_t mtc) {
        periph_write(PERIPH_DMA1_MAR, mar, 4);
        wr16(PERIPH_DMA1_MTC, mtc);
        wr8(PERIPH_DMA1_CER, 0x5A);
        wr8(PERIPH_DMA1_CCR, 0x80);
    }
};

// A count of 0 must not wrap into 65,536 words: the channel completes at once, with address and
// memory untouched.
TEST_F(Dma, ZeroCountStillCompletes) {
    arm(0x1000, 0);
    periph_ciap_dma_request(0x6000);
    EXPECT_EQ(rd8(PERIPH_DMA1_CSR), 0x80u);
    EXPECT_EQ(rd8(PERIPH_DMA1_CCR), 0x00u);
    EXPECT_EQ(rd8(PERIPH_DMA1_CER), 0x00u);
    EXPECT_EQ(periph_read(PERIPH_DMA1_MAR, 4), 0x1000u);
    EXPECT_EQ(g_ram0[0x1000], 0xAA);
}

TEST_F(Dma, TransfersMoveTheAddressAndEmptyTheCount) {
    struct Case {
        // Bit 14 is the request and bit 13 selects writing to memory; 0x7FFF shows that the lower
        // bits do not change the outcome.
        uint32_t control;
        bool writes_memory;
    } cases[] = {{0x6000, true}, {0x4000, false}, {0x7FFF, true}};
    for (const Case& c : cases) {
        memset(g_ram0 + 0x1000, 0xAA, 0x20);
        // Three words from 0x1002 end at 0x1008, which leaves filled bytes on both sides to check.
        arm(0x1002, 3);
        periph_ciap_dma_request(c.control);
        EXPECT_EQ(periph_read(PERIPH_DMA1_MAR, 4), 0x1008u);
        EXPECT_EQ(rd16(PERIPH_DMA1_MTC), 0u);
        EXPECT_EQ(rd8(PERIPH_DMA1_CSR), 0x80u) << "complete, no longer running";
        EXPECT_EQ(rd8(PERIPH_DMA1_CCR), 0x00u);
        EXPECT_EQ(g_ram0[0x1001], 0xAA) << "nothing before the buffer";
        EXPECT_EQ(g_ram0[0x1008], 0xAA) << "nothing past the three words";
        if (!c.writes_memory) {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(g_ram0[0x1002 + i], 0xAA) << "device-bound DMA reads only";
        }
        // arm does not touch the status, so it is cleared here before the next case.
        wr8(PERIPH_DMA1_CSR, 0x80);
        EXPECT_EQ(rd8(PERIPH_DMA1_CSR), 0x00u) << "status is write-one-to-clear";
    }
}

TEST_F(Dma, RequestNeedsBothTheRequestBitAndAStartedChannel) {
    arm(0x1000, 2);
    periph_ciap_dma_request(0x2000);  // no request bit
    EXPECT_EQ(rd16(PERIPH_DMA1_MTC), 2u);
    // The marker is still there, so the refused request did not run the completion step either.
    EXPECT_EQ(rd8(PERIPH_DMA1_CER), 0x5Au);
    wr8(PERIPH_DMA1_CCR, 0x00);
    periph_ciap_dma_request(0x6000);  // channel not started
    EXPECT_EQ(rd16(PERIPH_DMA1_MTC), 2u);
    EXPECT_EQ(rd8(PERIPH_DMA1_CSR), 0x00u);
    // Channel 2's status only clears.
    wr8(PERIPH_DMA2_CSR, 0xFF);
    EXPECT_EQ(rd8(PERIPH_DMA2_CSR), 0x00u);
}

}  // namespace
