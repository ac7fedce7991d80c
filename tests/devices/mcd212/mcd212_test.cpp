// Board clock: line and field timing, the idle batches and the register window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "player/core/cpu.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_programs.h"
#include "player/devices/mcd212_video.h"
#include "player/devices/periph.h"
#include "player/devices/cdic.h"
#include "player/devices/slave.h"

namespace {

// One cycle of a clock of about 15.1 MHz; a 64,000 ns line therefore lasts about 966.7 cycles.
constexpr double kNsPerCycle = 66.20368224880667;

// Copy of the clock's visible state. The slots are indexed by byte offset from $4FFFE0, so $4FFFF2
// is slot 18 and the odd address after it has a slot of its own.
struct Snapshot {
    uint16_t slot[32];
    uint8_t display, irq;
    uint32_t line;
    uint16_t row;
};

Snapshot snap() {
    Snapshot s{};
    mcd212_debug_state(s.slot, &s.display, &s.irq, &s.line, &s.row);
    return s;
}

// Cycles that carry the line time from (near) zero just past `lines` line ends.
uint32_t cycles_for_lines(uint32_t lines, double line_ns) {
    // The cast drops a fraction of a cycle, so adding 2 always passes the line end by at most two
    // cycles. One 64,000 ns line gives 966 + 2 = 968 cycles, about 64,085 ns.
    return uint32_t(lines * line_ns / kNsPerCycle) + 2;
}

void reg16(uint32_t slot, uint16_t value) { mcd212_write(kMcd212RegBase + slot, value, 2); }

struct Field {
    uint64_t number;
    uint16_t width, height;
};
// The field hook takes no context argument, so its records go into a global that SetUp empties.
std::vector<Field> g_fields;
// Keeps the number and size but not the pixel pointer. A null pointer fails the assertion and
// returns before the field is recorded.
void record_field(uint64_t number, const uint32_t* pixels, uint16_t width, uint16_t height) {
    ASSERT_NE(pixels, nullptr);
    g_fields.push_back({number, width, height});
}

class Board : public ::testing::Test {
protected:
    // The CPU flags, counters and hook are globals shared by the whole test program, so each test
    // has to start by clearing what an earlier one may have set.
    void SetUp() override {
        g_halted = 0;
        g_irq_pending = 0;
        s_irq_onchip_pending = 0;
        g_frame_count = 0;
        g_total_cycles = 0;
        g_mcd212_field_hook = nullptr;
        g_fields.clear();
        runtime_set_realtime_pacing(0);
        periph_reset();
        mcd212_reset();
        // The slave controller and the CD interface in use, so they allow idle batches.
        slave_reset();
        slave_advance_quiet(0);
        cdic_reset();
        cdic_increment_time(0);
    }
    // Without this the hook would stay installed for whatever runs next in the process.
    void TearDown() override { g_mcd212_field_hook = nullptr; }
};

// Each row: registers, lines advanced in one tick, and what the timing state
// must be afterwards.
struct TimingCase {
    const char* name;
    uint16_t dcr1, csr1w;
    uint64_t frames_before;
    uint32_t lines;
    uint32_t line_counter;
    // The row the next drawn line will use, not the one just drawn: after the first active line it
    // is 1, or 2 or 3 when interlaced.
    uint16_t field_line;
    uint64_t frames_after;
    // In these cases 0x80 is set past the blanking lines and clear within them. 0x20 is clear
    // until the first active line after reset; with interlace it is set in odd fields and clear in
    // even ones.
    uint8_t display_status;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class BoardTiming : public Board, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(BoardTiming, OneTickProcessesEveryLineItSpans) {
    const TimingCase& c = GetParam();
    // Set before the tick because the parity of the field count decides which interlaced rows are
    // drawn.
    g_frame_count = c.frames_before;
    reg16(DCR1, c.dcr1);
    reg16(CSR1W, c.csr1w);
    double line_ns = (c.dcr1 & 0x4000) ? 63560.0 : 64000.0;
    mcd212_tick(cycles_for_lines(c.lines, line_ns));
    Snapshot s = snap();
    EXPECT_EQ(s.line, c.line_counter);
    EXPECT_EQ(s.row, c.field_line);
    EXPECT_EQ(g_frame_count, c.frames_after);
    EXPECT_EQ(s.display, c.display_status);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BoardTiming,
    ::testing::Values(
        // 50 Hz, 32 blanking lines, 312 lines per field.
        TimingCase{"pal_last_blanking", 0x0000, 0, 0, 32, 32, 0, 0, 0x00},
        TimingCase{"pal_first_active", 0x0000, 0, 0, 33, 33, 1, 0, 0xA0},
        TimingCase{"pal_last_line_before_end", 0x0000, 0, 0, 311, 311, 279, 0, 0xA0},
        TimingCase{"pal_field_end", 0x0000, 0, 0, 312, 0, 0, 1, 0x20},
        TimingCase{"pal_into_next_field", 0x0000, 0, 0, 312 + 40, 40, 8, 1, 0xA0},
        TimingCase{"pal_three_fields", 0x0000, 0, 0, 3 * 312 + 1, 1, 0, 3, 0x20},
        // Standard line timing: 72 blanking lines.
        TimingCase{"standard_last_blanking", 0x0000, 0x0002, 0, 72, 72, 0, 0, 0x00},
        TimingCase{"standard_first_active", 0x0000, 0x0002, 0, 73, 73, 1, 0, 0xA0},
        // 60 Hz: 22 blanking lines, 262 lines, so 240 rows.
        TimingCase{"ntsc_last_blanking", 0x2000, 0, 0, 22, 22, 0, 0, 0x00},
        TimingCase{"ntsc_first_active", 0x2000, 0, 0, 23, 23, 1, 0, 0xA0},
        TimingCase{"ntsc_last_line_before_end", 0x2000, 0, 0, 261, 261, 239, 0, 0xA0},
        TimingCase{"ntsc_field_end", 0x2000, 0, 0, 262, 0, 0, 1, 0x20},
        TimingCase{"ntsc_short_lines", 0x6000, 0, 0, 2 * 262 + 30, 30, 8, 2, 0xA0},
        // Short lines at 50 Hz: 63,560 ns each.
        TimingCase{"short_lines", 0x4000, 0, 0, 300, 300, 268, 0, 0xA0},
        // Interlace: odd field counts draw rows 0, 2, 4 ..., even ones 1, 3, 5 ...
        TimingCase{"interlace_odd_first", 0x1000, 0, 1, 33, 33, 2, 1, 0xA0},
        TimingCase{"interlace_odd_second", 0x1000, 0, 1, 34, 34, 4, 1, 0xA0},
        TimingCase{"interlace_even_first", 0x1000, 0, 0, 33, 33, 3, 0, 0x80},
        TimingCase{"interlace_even_second", 0x1000, 0, 0, 34, 34, 5, 0, 0x80},
        TimingCase{"interlace_even_then_odd", 0x1000, 0, 0, 312 + 34, 34, 4, 1, 0xA0},
        TimingCase{"interlace_displayed", 0x9000, 0, 2, 35, 35, 7, 2, 0x80}),
    [](const auto& info) { return std::string(info.param.name); });

// Time left over after a line end is carried into the next line, not dropped; otherwise the last
// 150 cycles here could not finish a second line.
TEST_F(Board, ShortTicksOnlyAccumulateUntilALineEnds) {
    mcd212_tick(900);  // 59,583 ns
    EXPECT_EQ(snap().line, 0u);
    mcd212_tick(900);  // 119,166 ns: one line, 55,166 left
    EXPECT_EQ(snap().line, 1u);
    mcd212_tick(100);  // 61,786 ns
    EXPECT_EQ(snap().line, 1u);
    mcd212_tick(50);  // 65,096 ns
    EXPECT_EQ(snap().line, 2u);
    EXPECT_EQ(g_total_cycles, 1950u);
}

TEST_F(Board, LineLengthFollowsDcr1BeforeEveryLine) {
    // 963 cycles (63,753 ns) are short of a 64,000 ns line but past a 63,560 ns one.
    mcd212_tick(963);
    EXPECT_EQ(snap().line, 0u);
    reg16(DCR1, 0x4000);
    // A tick of no cycles still compares the accumulated time with the current line length, so the
    // register write alone is enough to end the line.
    mcd212_tick(0);
    EXPECT_EQ(snap().line, 1u);
}

TEST_F(Board, DisplayOffStillCountsLinesFieldsAndRunsTheFieldWork) {
    g_mcd212_field_hook = record_field;
    reg16(DCR1, 0x04C5);  // display off; bits a drawn line would clear
    uint64_t seq_before = 0;
    mcd212_framebuffer_info(nullptr, nullptr, &seq_before);
    // Each tick overshoots its field by at most two cycles, so three of them stay far below one
    // extra line.
    for (int i = 0; i < 3; ++i) mcd212_tick(cycles_for_lines(312, 64000.0));
    EXPECT_EQ(g_frame_count, 3u);
    Snapshot s = snap();
    EXPECT_EQ(s.slot[DCR1], 0x04C5) << "no line was drawn";
    uint64_t seq_after = 0;
    uint16_t width = 0, height = 0;
    mcd212_framebuffer_info(&width, &height, &seq_after);
    EXPECT_EQ(seq_after - seq_before, 3u) << "every field end publishes the decoder's field";
    // The hook sees each published field that has pixels, numbered from 0.
    if (uint32_t(width) * height != 0) {
        ASSERT_EQ(g_fields.size(), 3u);
        for (uint64_t i = 0; i < 3; ++i) {
            EXPECT_EQ(g_fields[i].number, i);
            EXPECT_EQ(g_fields[i].width, width);
            EXPECT_EQ(g_fields[i].height, height);
        }
    } else {
        EXPECT_TRUE(g_fields.empty()) << "an empty copy is not handed to the hook";
    }
}

TEST_F(Board, DrawnLineRewritesThePlaneAddressRegisters) {
    // DCR1 keeps bits 15-11 and 9-8, DCR2 only 11, 9 and 8; both keep the
    // line-data address bits 0-5.
    reg16(DCR1, 0x8CC5);
    reg16(DCR2, 0xFCFF);
    // After reset the clock runs at 50 Hz with 32 blanking lines, so this tick ends just before
    // the first drawn line and the next tick draws it.
    mcd212_tick(cycles_for_lines(32, 64000.0));
    EXPECT_EQ(snap().slot[DCR1], 0x8CC5) << "blanking lines draw nothing";
    mcd212_tick(cycles_for_lines(1, 64000.0));
    Snapshot s = snap();
    // 0x8CC5 loses bit 10 and bits 7-6, leaving 0x8800 above the address bits. The mask leaves the
    // low six bits out of the comparison.
    EXPECT_EQ(s.slot[DCR1] & 0xFFC0, 0x8800);
    EXPECT_EQ(s.slot[DCR2] & 0xFFC0, 0x0800);
}

TEST_F(Board, ResetClearsTimingRegistersAndIdleCounters) {
    reg16(DCR1, 0x8000);
    mcd212_set_interrupt_status(0x04);
    g_halted = 1;
    // Running a batch first makes the job counters nonzero, so the zeros checked after the reset
    // mean something.
    ASSERT_GT(cdi_board_idle_quanta(64, nullptr, nullptr), 0u);
    mcd212_tick(cycles_for_lines(40, 64000.0));
    mcd212_reset();
    Snapshot s = snap();
    for (uint16_t v : s.slot) EXPECT_EQ(v, 0);
    EXPECT_EQ(s.display, 0);
    EXPECT_EQ(s.irq, 0);
    EXPECT_EQ(s.line, 0u);
    EXPECT_EQ(s.row, 0u);
    // Starting from ones shows that the zeros are really written by the call.
    uint64_t jobs[4] = {1, 1, 1, 1};
    cdi_board_job_state(&jobs[0], &jobs[1], &jobs[2], &jobs[3]);
    for (uint64_t v : jobs) EXPECT_EQ(v, 0u);
}

// ---- idle batches -------------------------------------------------------

struct Jobs {
    // Batches run, quanta run inside them, calls or remainders handled without a batch, and
    // batches ended early by a wake-up or an interrupt.
    uint64_t batches, quanta, declined, early;
};
Jobs jobs() {
    Jobs j{};
    cdi_board_job_state(&j.batches, &j.quanta, &j.declined, &j.early);
    return j;
}

TEST_F(Board, IdleIsDeclinedUnlessHaltedWithNothingPending) {
    struct Case {
        int halted;
        uint32_t external, onchip;
    } cases[] = {{0, 0, 0}, {1, 1u << 4, 0}, {1, 0, 1u << 2}, {0, 1u << 6, 0}};
    // The counter has to rise by one for each refused call, while no cycles pass and no batch is
    // counted.
    uint64_t declined = 0;
    for (const Case& c : cases) {
        g_halted = c.halted;
        g_irq_pending = c.external;
        s_irq_onchip_pending = c.onchip;
        EXPECT_EQ(cdi_board_idle_quanta(64, nullptr, nullptr), 0u);
        EXPECT_EQ(jobs().declined, ++declined);
    }
    EXPECT_EQ(g_total_cycles, 0u);
    EXPECT_EQ(jobs().batches, 0u);
}

TEST_F(Board, IdleBatchStopsShortOfTheLineEnd) {
    g_halted = 1;
    // 38 quanta (62,893 ns) fit into a fresh 64,000 ns line; a 39th would not.
    EXPECT_EQ(cdi_board_idle_quanta(64, nullptr, nullptr), 38u);
    EXPECT_EQ(g_total_cycles, 38u * 25);
    EXPECT_EQ(snap().line, 0u);
    // With no cycles added, this would process a line end the batch had already reached, so an
    // unchanged line number shows it stopped short.
    mcd212_tick(0);
    EXPECT_EQ(snap().line, 0u) << "the batch reached the line end";
    // About 1,106 ns of the line remain, less than the 1,655 ns of a 25-cycle quantum.
    EXPECT_EQ(cdi_board_idle_quanta(64, nullptr, nullptr), 0u) << "no quantum fits any more";
    Jobs j = jobs();
    EXPECT_EQ(j.batches, 1u);
    EXPECT_EQ(j.quanta, 38u);
    EXPECT_EQ(j.declined, 1u);
}

// Follows the caller's pattern: take a batch when one is offered, otherwise tick one ordinary
// quantum of 25 cycles, which is what carries the clock over line ends. Two fields are run with
// each line length.
TEST_F(Board, IdleLoopLikeTheTrampolineNeverCrossesALineInABatch) {
    g_halted = 1;
    for (uint16_t dcr1 : {uint16_t(0x8000), uint16_t(0xC000)}) {
        reg16(DCR1, dcr1);
        uint64_t start = g_frame_count;
        while (g_frame_count < start + 2) {
            Snapshot before = snap();
            uint32_t n = cdi_board_idle_quanta(64, nullptr, nullptr);
            if (n == 0) {
                mcd212_tick(25);
                continue;
            }
            ASSERT_LE(n, 64u);
            mcd212_tick(0);  // would process a line the batch reached
            Snapshot after = snap();
            ASSERT_EQ(after.line, before.line);
        }
    }
    // Guards against passing merely because every batch was declined.
    EXPECT_GT(jobs().quanta, 0u);
}

TEST_F(Board, IdleHonoursEveryBound) {
    g_halted = 1;
    EXPECT_EQ(cdi_board_idle_quanta(10, nullptr, nullptr), 10u) << "caller's limit";
    // A reset between the checks restarts the line, so the time used by one batch does not shorten
    // the next.
    mcd212_reset();
    EXPECT_EQ(cdi_board_idle_quanta(1000, nullptr, nullptr), 38u) << "64 at most, then the line";
    mcd212_reset();
    EXPECT_EQ(cdi_board_idle_quanta(1, nullptr, nullptr), 0u) << "a single quantum is declined";

    // Timer T0 two ticks from overflow: (2 * 96 - 1) / 25 = 7 quanta.
    mcd212_reset();
    periph_reset();
    // The timer advances once every 96 cycles, and the batch must end at least one cycle before
    // the overflow at 192. Seven quanta take 175 cycles; an eighth would make 200.
    periph_write(0x80002024, 0xFFFE, 2);
    EXPECT_EQ(cdi_board_idle_quanta(64, nullptr, nullptr), 7u);
    EXPECT_EQ(periph_read(0x80002020, 1) & 0x80, 0u) << "the timer did not overflow";

    // Only one quantum left before the line end: declined.
    mcd212_reset();
    periph_reset();
    // 936 cycles leave about 2,033 ns: room for one quantum of 1,655 ns but not for two.
    mcd212_tick(uint32_t((64000.0 - 2000.0) / kNsPerCycle));
    EXPECT_EQ(cdi_board_idle_quanta(64, nullptr, nullptr), 0u);
}

int g_pump_calls;
// The number of the call that asks to quit. Calls count from 1, so -1 never matches.
int g_pump_quit_at;
// Returns 0 to request a quit and nonzero to go on.
int pump_counting() {
    g_pump_calls += 1;
    return g_pump_calls != g_pump_quit_at;
}
// Leaves the CPU halted but makes an interrupt pending, which ends the batch from inside.
int pump_raises_irq() {
    g_pump_calls += 1;
    g_irq_pending |= 1u << 3;
    return 1;
}
// Clears the halt with no interrupt pending, the other way a batch ends early.
int pump_wakes_cpu() {
    g_pump_calls += 1;
    g_halted = 0;
    return 1;
}

TEST_F(Board, IdlePumpRunsFromTheSecondQuantumAndCanQuit) {
    g_halted = 1;
    g_pump_calls = 0;
    g_pump_quit_at = -1;
    int quit = 0;
    EXPECT_EQ(cdi_board_idle_quanta(20, pump_counting, &quit), 20u);
    // The pump runs before each quantum except the first, so 20 quanta make 19 calls.
    EXPECT_EQ(g_pump_calls, 19);
    EXPECT_EQ(quit, 0);

    g_pump_calls = 0;
    g_pump_quit_at = 3;
    // Calls one and two precede quanta two and three. The third call quits before a fourth
    // quantum, so three are reported and the total becomes 20 + 3 = 23.
    EXPECT_EQ(cdi_board_idle_quanta(20, pump_counting, &quit), 3u) << "ends with the quanta before the quit";
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(jobs().quanta, 23u);
}

TEST_F(Board, IdleEarlyStopTakesOneExtraTickWhileStillHalted) {
    g_halted = 1;
    g_pump_calls = 0;
    int quit = 0;
    EXPECT_EQ(cdi_board_idle_quanta(20, pump_raises_irq, &quit), 2u) << "one quantum plus the extra tick";
    EXPECT_EQ(g_total_cycles, 50u);
    Jobs j = jobs();
    EXPECT_EQ(j.early, 1u);
    // The extra tick counts as a declined quantum, not as part of the batch: the call returns 2
    // while the quanta counter rises by 1.
    EXPECT_EQ(j.declined, 1u);
    EXPECT_EQ(j.quanta, 1u);

    // A request still pending would have the next call declined before its first quantum.
    g_irq_pending = 0;
    g_pump_calls = 0;
    EXPECT_EQ(cdi_board_idle_quanta(20, pump_wakes_cpu, &quit), 1u) << "no extra tick once the CPU runs";
    EXPECT_EQ(g_total_cycles, 75u);
    j = jobs();
    EXPECT_EQ(j.early, 2u);
    EXPECT_EQ(j.declined, 1u);
}

// ---- register window ------------------------------------------------------

TEST_F(Board, RegisterWritesLandInTheirAddressSlot) {
    // The rows run in order and build on each other: the byte write of 0x56 to $4FFFF2 replaces
    // the high half of the 0x1234 stored by the first row, giving 0x5634. Values wider than the
    // access are cut, so 0x1FF as a byte stores 0xFF.
    struct Case {
        uint32_t address, value, size;
        uint32_t slot;
        uint16_t expected;
    } cases[] = {
        {0x4FFFF2, 0x1234, 2, 18, 0x1234},
        {0x4FFFF3, 0xAB, 1, 19, 0x00AB},  // not the low byte of DCR1
        {0x4FFFF2, 0x56, 1, 18, 0x5634},
        {0x4FFFE0, 0xFFFF8001, 2, 0, 0x8001},
        {0x4FFFFF, 0x1FF, 1, 31, 0x00FF},
    };
    for (const Case& c : cases) {
        mcd212_write(c.address, c.value, c.size);
        EXPECT_EQ(snap().slot[c.slot], c.expected) << std::hex << c.address;
    }
    EXPECT_EQ(snap().slot[18], 0x5634) << "the byte at $4FFFF3 left DCR1 alone";
}

TEST_F(Board, StatusReadsAndTheClearOnReadInterruptStatus) {
    mcd212_tick(cycles_for_lines(33, 64000.0));
    EXPECT_EQ(mcd212_read(0x4FFFF0, 1), 0xA0);
    // The second read returns the same value, so reading the display status does not clear it,
    // unlike the interrupt status below.
    EXPECT_EQ(mcd212_read(0x4FFFF1, 2), 0xA0);
    mcd212_set_interrupt_status(0x06);
    EXPECT_EQ(mcd212_read(0x4FFFE1, 1), 0x06);
    // Both addresses reach one interrupt status, so the read at $4FFFE1 has already cleared what
    // this one sees.
    EXPECT_EQ(mcd212_read(0x4FFFE0, 2), 0x00);
}

// Each statement runs in a child process, so the abort does not end the test program. The two
// writes lie just below and just above the window $4FFFE0-$4FFFFF.
TEST(BoardDeathTest, UnmappedReadsAndOutsideWritesAbort) {
    EXPECT_DEATH(mcd212_read(0x4FFFF2, 1), "\\[mcd212\\] read8 @ \\$004FFFF2: write-only or unmapped register");
    EXPECT_DEATH(mcd212_read(0x4FFFE2, 2), "\\[mcd212\\] read16 @ \\$004FFFE2: write-only or unmapped register");
    EXPECT_DEATH(mcd212_write(0x4FFFDF, 0x1234, 2), "\\[mcd212\\] write16 @ \\$004FFFDF = \\$1234 outside registers");
    EXPECT_DEATH(mcd212_write(0x500000, 0xAB, 1), "\\[mcd212\\] write8 @ \\$00500000 = \\$AB outside registers");
}

TEST_F(Board, DiagnosticReadersForwardTheDecoderField) {
    mcd212_tick(cycles_for_lines(312, 64000.0));
    // The two sets start with different values, so they can only agree if both calls fill them in.
    uint16_t w1 = 1, h1 = 1, w2 = 2, h2 = 2;
    uint64_t s1 = 0, s2 = 0, s3 = 0;
    mcd212_framebuffer_info(&w1, &h1, &s1);
    uint64_t hash = mcd212_framebuffer_hash(&w2, &h2, &s2);
    uint16_t w3 = 0, h3 = 0;
    EXPECT_EQ(hash, mcd212_video_frame_hash(&w3, &h3, &s3));
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(s1, s3);
    // The buffer is sized for the largest field up front, while the return value counts the pixels
    // of the current one.
    std::vector<uint32_t> pixels(kMcd212FieldPixels);
    EXPECT_EQ(mcd212_render_frame(pixels.data()), uint32_t(w1) * h1);
}

}  // namespace
