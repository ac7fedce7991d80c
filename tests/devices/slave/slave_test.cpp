// Slave controller: registers and reply queues, channel C's housekeeping
// replies, channel D's disc commands and delayed replies, pointer reports,
// quiet quanta and the input script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/core/cpu.h"
#include "player/core/trampoline.h"
#include "player/devices/input_state.h"
#include "player/devices/media.h"
#include "player/devices/slave.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Channel numbers serve as offsets from the channel A register of each group (data, reply,
// status), and as indexes into the debug state's command_count.
constexpr int kA = 0, kC = 2, kD = 3;

// Registers lie two bytes apart and are accessed here through the odd byte. Register 14, for
// example, is at $31001D.
uint32_t reg_addr(uint32_t index) { return kSlaveRegBase + 2 * index + 1; }
uint8_t rd(uint32_t index) { return slave_read(reg_addr(index), 1); }
void wr(uint32_t index, uint8_t v) { slave_write(reg_addr(index), v, 1); }
// No time passes between the bytes, so a reply visible right after this call was made by the write
// itself and not by a timer.
void send(int channel, std::vector<uint8_t> bytes) {
    for (uint8_t b : bytes) wr(SLAVE_DATA_A + channel, b);
}
// $11 means idle and $01 means that a reply is waiting. Bit $10 is therefore the "queue empty"
// test used throughout.
uint8_t status(int channel) { return rd(SLAVE_STATUS_A + channel); }

// Pops the channel's reply queue until its status says it is empty.
std::vector<uint8_t> drain(int channel) {
    // The limit of 16 bytes ends the loop even if the empty bit is never set, so a broken queue
    // fails a comparison instead of hanging the test.
    std::vector<uint8_t> out;
    while (!(status(channel) & 0x10) && out.size() < 16) out.push_back(rd(SLAVE_REPLY_A + channel));
    return out;
}

// Converts milliseconds to the nanoseconds the controller counts in. ms(25) is 25,000,000 ns, one
// full report interval.
void ms(double n) { slave_advance_quiet(uint64_t(n * 1e6)); }

class Slave : public ::testing::Test {
protected:
    void SetUp() override {
        slave_reset();
        cdi_input_reset();
        cdi_media_init();
        // These globals outlive a test. The boot reset test, for one, ends with
        // g_main_reset_boot_vectors still set.
        g_irq_pending = 0;
        g_main_reset_pending = 0;
        g_main_reset_boot_vectors = 0;
    }
    // Runs even when a failed ASSERT ends a test early, so the media state is initialised again
    // whatever the test had mounted.
    void TearDown() override { cdi_media_init(); }
};

using Bytes = std::vector<uint8_t>;

TEST_F(Slave, FirstUseSetsIdleStatusAndOutOfRangeIsReported) {
    SlaveDebugState s;
    // The snapshot has to come before any register access, because the first status read below
    // already counts as first use.
    slave_debug_state(&s);
    EXPECT_FALSE(s.initialised);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(status(c), 0x11) << c;
    EXPECT_EQ(rd(SLAVE_FLAGS), 0);
    EXPECT_EQ(rd(SLAVE_REPLY_A), 0) << "nothing queued: the register keeps its value";

    CaptureStderr();
    EXPECT_EQ(slave_read(0x31001E, 2), 0);
    // This address is one byte below the base. Its offset of -1 has to round down to register -1,
    // since a division that truncates towards zero would make it register 0.
    slave_write(0x30FFFF, 0x5A, 1);
    EXPECT_EQ(GetCapturedStderr(),
              "[ikat] read16 @ $0031001E: register 15 out of range\n"
              "[ikat] write8 @ $0030FFFF = $5A: register -1 out of range\n");
    // Both byte lanes of a register and register 14 are inside the range.
    wr(SLAVE_DATA_A, 0x42);
    // A 16-bit read at the even address returns the register in its low byte.
    EXPECT_EQ(slave_read(kSlaveRegBase, 2), 0x42);
    EXPECT_EQ(slave_read(kSlaveRegBase + 0x1C, 1), 0);
}

TEST_F(Slave, ReadingPastTheLastByteSetsIdleAndClearsTheFlag) {
    // Enabled before the command is sent, so the interrupt is raised as soon as the reply sets the
    // flag.
    wr(SLAVE_ENABLE, SLAVE_IRQ_C);
    send(kC, {0xF3});
    EXPECT_EQ(status(kC), 0x01);
    EXPECT_EQ(rd(SLAVE_FLAGS), SLAVE_IRQ_C);
    EXPECT_TRUE(g_irq_pending & (1u << 2));
    EXPECT_EQ(rd(SLAVE_REPLY_A + kC), 0xA5);
    EXPECT_EQ(rd(SLAVE_REPLY_A + kC), 0xF3);
    EXPECT_EQ(rd(SLAVE_REPLY_A + kC), 0x4D);
    // Three of the four bytes are read and the channel is still busy. Only the fourth read
    // restores $11 and clears the flag.
    EXPECT_EQ(status(kC), 0x01);
    EXPECT_EQ(rd(SLAVE_REPLY_A + kC), 0x00);
    EXPECT_EQ(status(kC), 0x11);
    EXPECT_EQ(rd(SLAVE_FLAGS), 0);
    EXPECT_EQ(rd(SLAVE_REPLY_A + kC), 0x00) << "past the end: the last byte again";

    // Channel A the same way, through a pointer report.
    wr(SLAVE_ENABLE, SLAVE_IRQ_A);
    cdi_input_set(CDI_INPUT_RIGHT);
    ms(25);
    EXPECT_EQ(rd(SLAVE_FLAGS), SLAVE_IRQ_A);
    EXPECT_EQ(drain(kA).size(), 4u);
    EXPECT_EQ(status(kA), 0x11);
    EXPECT_EQ(rd(SLAVE_FLAGS), 0);
}

TEST_F(Slave, EnableRaisesLevelTwoOnlyForFlaggedChannels) {
    send(kC, {0xF0});
    EXPECT_EQ(g_irq_pending, 0u) << "flag set, not enabled";
    wr(SLAVE_ENABLE, SLAVE_IRQ_A);
    EXPECT_EQ(g_irq_pending, 0u);
    // The flag set by the earlier reply was kept, so writing the enable register is enough to
    // raise the interrupt without a new reply.
    wr(SLAVE_ENABLE, SLAVE_IRQ_C);
    EXPECT_EQ(g_irq_pending, 1u << 2);
    EXPECT_EQ(rd(SLAVE_ENABLE), SLAVE_IRQ_C);
}

TEST_F(Slave, ChannelCReplies) {
    struct Case {
        uint8_t command;
        Bytes reply;
    } cases[] = {
        {0xF0, {0xA5, 0xF0, 0x7F}},       {0xF3, {0xA5, 0xF3, 0x4D, 0x00}}, {0xF4, {0xA5, 0xF4, 0x00}},
        {0xF6, {0xA5, 0xF6, 0x01, 0xFF}}, {0xF7, {0xA5, 0xF7, 0x00}},       {0xF8, {0xA5, 0xF8, 0x00}},
    };
    for (const Case& c : cases) {
        // Every reply opens with $A5 and the command byte. Draining it before the next row keeps
        // the replies apart.
        send(kC, {c.command});
        EXPECT_EQ(drain(kC), c.reply) << int(c.command);
    }
    CaptureStderr();
    send(kC, {0x12});
    EXPECT_EQ(GetCapturedStderr(), "[ikat] unmodeled channel-C command $12 dropped\n");
    EXPECT_EQ(status(kC), 0x11) << "no reply";
    send(kC, {0xF4});
    EXPECT_EQ(drain(kC), (Bytes{0xA5, 0xF4, 0x00})) << "the dropped byte left nothing behind";
}

// The reset request does not return in the player; its buffer is empty
// first, so the next channel-C byte is a command of its own.
TEST_F(Slave, BootResetEmptiesTheBufferFirst) {
    send(kC, {0x88});
    EXPECT_EQ(g_main_reset_pending, 1);
    EXPECT_EQ(g_main_reset_boot_vectors, 1);
    // Cleared by hand so that the next check can tell a fresh request from the old one. It would
    // become 1 again if $88 were still in the buffer.
    g_main_reset_pending = 0;
    send(kC, {0xF7});
    EXPECT_EQ(g_main_reset_pending, 0);
    EXPECT_EQ(drain(kC), (Bytes{0xA5, 0xF7, 0x00}));
}

TEST_F(Slave, CommandBuffersHoldEightBytes) {
    // Channel 1 collects these bytes without acting on them. The buffer stops at eight, and the
    // last four writes reach only the register.
    for (int i = 0; i < 12; ++i) wr(SLAVE_DATA_A + 1, uint8_t(i));
    SlaveDebugState s;
    slave_debug_state(&s);
    EXPECT_EQ(s.command_count[1], 8);
    EXPECT_EQ(rd(SLAVE_DATA_A + 1), 11) << "the register still takes the last byte";
}

TEST_F(Slave, SeekThenStatusGivesTwoDelayedReplies) {
    send(kD, {0xE1, 0x00, 0x02, 0x00});  // 00:02:00 is LBA 0
    EXPECT_EQ(status(kD), 0x11) << "a seek has no reply of its own";
    send(kD, {0xB0, 0, 0, 0});
    // The reply is due exactly 1,000,000 ns after the request, so the test stops one nanosecond
    // short and then takes the last step. The second reply is timed the same way, counted from the
    // first.
    slave_advance_quiet(999999);
    EXPECT_EQ(status(kD), 0x11);
    slave_advance_quiet(1);
    EXPECT_EQ(drain(kD), (Bytes{0xB0, 0x00, 0x02, 0x10}));
    slave_advance_quiet(999999);
    EXPECT_EQ(status(kD), 0x11);
    slave_advance_quiet(1);
    EXPECT_EQ(drain(kD), (Bytes{0xB0, 0x00, 0x02, 0x0E}));
    ms(5);
    EXPECT_EQ(status(kD), 0x11) << "the stages are over";

    // $C5 cancels the follow-up: a status request gets the plain answer.
    send(kD, {0xE0, 0x00, 0x02, 0x10});
    send(kD, {0xC5, 0, 0, 0});
    ms(1);
    EXPECT_EQ(drain(kD), (Bytes{0xC5, 0, 0, 0}));
    // A follow-up that survived $C5 would answer here with a staged reply, and again a millisecond
    // later. The 5 ms wait below would show that second one.
    send(kD, {0xB0, 0, 0, 0});
    ms(1);
    EXPECT_EQ(drain(kD), (Bytes{0xB0, 0x02, 0x10, 0x00})) << "no disc mounted";
    ms(5);
    EXPECT_EQ(status(kD), 0x11);
}

TEST_F(Slave, DiscCommandReplies) {
    struct Case {
        Bytes command;
        Bytes reply;  // empty: none
        uint64_t after_ns;
    } cases[] = {
        {{0xB1}, {0xB1, 0x00, 0x02, 0x00}, 0},  // immediate, one byte is enough
        {{0xB2, 1, 2, 3}, {0xB2, 0x20, 0x00, 0x10}, kSlaveDiscReplyNs},
        {{0xC2, 9, 9, 9}, {0xC2, 0, 0, 0}, kSlaveDiscReplyNs},
        {{0xC3, 9, 9, 9}, {0xC3, 0, 0, 0}, kSlaveDiscReplyNs},
        {{0xC4, 9, 9, 9}, {0xC4, 0, 0, 0}, kSlaveDiscReplyNs},
        {{0xA1, 0, 0, 0}, {0xB0, 0x02, 0x10, 0x00}, kSlaveDiscReplyNs},
        {{0xA6, 0, 0, 0}, {}, kSlaveDiscReplyNs},
    };
    for (const Case& c : cases) {
        // Everything but the last byte goes first. For the one-byte $B1 this sends nothing, and
        // the wait below is skipped.
        send(kD, Bytes(c.command.begin(), c.command.end() - 1));
        if (c.command.size() > 1) {
            // Two milliseconds is longer than the reply delay, so a command started too early
            // would show up here.
            ms(2);
            EXPECT_EQ(status(kD), 0x11) << "three bytes are not a command";
        }
        send(kD, Bytes(c.command.end() - 1, c.command.end()));
        slave_advance_quiet(c.after_ns);
        EXPECT_EQ(drain(kD), c.reply) << int(c.command[0]);
        SlaveDebugState s;
        slave_debug_state(&s);
        // Checked for $A6 too, which sends no reply. A byte left over would become the first byte
        // of the next command.
        EXPECT_EQ(s.command_count[kD], 0) << int(c.command[0]);
    }
}

// An unknown first byte is dropped, so the disc commands after it still act.
TEST_F(Slave, UnknownDiscCommandIsDropped) {
    CaptureStderr();
    send(kD, {0x12});
    EXPECT_EQ(GetCapturedStderr(), "[ikat] unmodeled channel-D command $12 dropped\n");
    send(kD, {0xB1});
    EXPECT_EQ(drain(kD), (Bytes{0xB1, 0x00, 0x02, 0x00}));
    // Nine unknown bytes are one more than the buffer holds. If they were kept, the buffer would
    // be full and the $B1 below could not be recognised.
    for (int i = 0; i < 9; ++i) {
        CaptureStderr();
        send(kD, {0x55});
        GetCapturedStderr();
    }
    send(kD, {0xB1});
    EXPECT_EQ(drain(kD), (Bytes{0xB1, 0x00, 0x02, 0x00}));
}

TEST_F(Slave, MediaChangeIsReportedAtOnce) {
    // The generation has to be noted before the mount. Otherwise the mounted disc would become the
    // starting point and no change would be seen.
    ms(1);  // first use notes the generation: nothing to report
    EXPECT_EQ(status(kD), 0x11);
    testing::internal::CaptureStdout();
    ASSERT_EQ(cdi_media_mount(SLAVE_DISC_CUE), 1);
    testing::internal::GetCapturedStdout();
    // Zero quanta sends the caller back to a normal tick, and it is slave_increment_time that
    // makes the change reply.
    EXPECT_EQ(slave_quiet_quanta(64, 1655), 0u) << "a change is due";
    slave_increment_time(400.0);
    EXPECT_EQ(drain(kD), (Bytes{0xB0, 0xB0, 0x02, 0x15}));
    send(kD, {0xB0, 0, 0, 0});
    ms(1);
    // The answer to a request has $00 as its second byte, where the unrequested change reply has
    // $B0.
    EXPECT_EQ(drain(kD), (Bytes{0xB0, 0x00, 0x02, 0x15})) << "disc present";
    testing::internal::CaptureStdout();
    cdi_media_eject();
    testing::internal::GetCapturedStdout();
    slave_increment_time(400.0);
    EXPECT_EQ(drain(kD), (Bytes{0xB0, 0x02, 0x10, 0x00}));
}

// Reports of a held direction, as (dx, dy) per report.
std::vector<std::pair<int, int>> reports(int count) {
    // Each pass covers exactly one report interval, so the caller should start on a report
    // boundary. The pair (99, 99) marks an interval without a report.
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) {
        ms(25);
        if (status(kA) & 0x10) {
            out.push_back({99, 99});  // no report
            continue;
        }
        Bytes r = drain(kA);
        // The first byte carries the top two bits of dx in bits 0-1 and those of dy in bits 2-3.
        // The next two bytes hold the low six bits. For dx = -2 ($FE) that is 3 and $3E, which
        // rejoin as $FE and convert back to -2.
        int dx = int8_t(uint8_t((r[0] & 3) << 6 | (r[1] & 0x3F)));
        int dy = int8_t(uint8_t(((r[0] >> 2) & 3) << 6 | (r[2] & 0x3F)));
        out.push_back({dx, dy});
    }
    return out;
}

TEST_F(Slave, HeldDirectionRampsUp) {
    cdi_input_set(CDI_INPUT_RIGHT);
    using V = std::vector<std::pair<int, int>>;
    // The step grows by 2 after every second report and stays at 8.
    EXPECT_EQ(reports(9), (V{{2, 0}, {2, 0}, {4, 0}, {4, 0}, {6, 0}, {6, 0}, {8, 0}, {8, 0}, {8, 0}}));
    cdi_input_set(0);
    EXPECT_EQ(reports(1), (V{{99, 99}})) << "nothing changed: no report";
    cdi_input_set(CDI_INPUT_LEFT | CDI_INPUT_DOWN);
    EXPECT_EQ(reports(3), (V{{-2, 2}, {-2, 2}, {-4, 4}})) << "the ramp restarts";
    // Changing direction without letting go keeps the ramp running: this is the fourth report
    // since the restart, so the step is still 4.
    cdi_input_set(CDI_INPUT_ALL & CDI_INPUT_DIRECTIONS);
    EXPECT_EQ(reports(1), (V{{-4, -4}})) << "left and up win over right and down";
}

TEST_F(Slave, ReportCarriesMotionWithinASignedByte) {
    cdi_input_add_relative(300, -1);
    using V = std::vector<std::pair<int, int>>;
    // The 300 units are split as 127 + 127 + 46, and the single y unit leaves with the first
    // report.
    EXPECT_EQ(reports(3), (V{{127, -1}, {127, 0}, {46, 0}}));
    cdi_input_add_relative(-200, 0);
    cdi_input_set(CDI_INPUT_LEFT);
    // The step uses part of the byte's range. The first report is -2 - 126 = -128, which leaves
    // -74, and the second is -2 - 74 = -76.
    EXPECT_EQ(reports(2), (V{{-128, 0}, {-76, 0}})) << "step 2 plus at most 126 of the motion";
    int32_t x = 1, y = 1;
    cdi_input_pending_relative(&x, &y);
    EXPECT_EQ(x, 0);
}

TEST_F(Slave, ReportBytesHoldButtonsAndHighBits) {
    cdi_input_set(CDI_INPUT_BUTTON1 | CDI_INPUT_BUTTON2);
    ms(25);
    // In the first byte $40 is present in every report, button 1 adds $20 and button 2 adds $10,
    // giving $70.
    EXPECT_EQ(drain(kA), (Bytes{0x70, 0x00, 0x00, 0x00})) << "a button change makes a report";
    ms(25);
    EXPECT_EQ(status(kA), 0x11) << "unchanged buttons: none";
    cdi_input_set(CDI_INPUT_BUTTON2);
    cdi_input_add_relative(-70, 65);  // dx $BA, dy $41
    ms(25);
    // $BA splits into top bits 2 and low bits $3A, and $41 into 1 and $01. With button 2 the first
    // byte is $50 + $04 + $02 = $56.
    EXPECT_EQ(drain(kA), (Bytes{0x50 | 0x04 | 0x02, 0x3A, 0x01, 0x00}));
}

// A press and release between two reports reach the guest in order.
TEST_F(Slave, ShortClickReachesTheGuest) {
    cdi_input_mouse_configure(1);
    cdi_input_mouse_focus(1);
    // Puts the click in the middle of an interval. The 15 ms after it complete the 25 ms, so both
    // changes are waiting when the report is made.
    ms(10);
    cdi_input_mouse_button(1, 1);
    cdi_input_mouse_button(1, 0);
    ms(15);
    EXPECT_EQ(drain(kA)[0], 0x60);
    ms(25);
    // The queued release is enough to cause a second report, although the physical button was
    // already up when the first was made.
    EXPECT_EQ(drain(kA)[0], 0x40);
    ms(25);
    EXPECT_EQ(status(kA), 0x11);
}

TEST_F(Slave, QuietQuantaStopAtTheNextEvent) {
    EXPECT_EQ(slave_quiet_quanta(64, 1655), 0u) << "before first use";
    slave_advance_quiet(kSlaveReportNs - 10 * 1655);
    // The result is the time left divided by the quantum, rounded down and limited by the first
    // argument: 16,550 / 1,655 = 10.
    EXPECT_EQ(slave_quiet_quanta(64, 1655), 10u) << "the report ends the tenth quantum";
    slave_advance_quiet(9 * 1655 + 1);
    // Only 1,654 ns remain, less than one quantum, so none can pass quietly.
    EXPECT_EQ(slave_quiet_quanta(64, 1655), 0u);
    slave_advance_quiet(1654);  // the report boundary
    EXPECT_EQ(slave_quiet_quanta(64, 1655), 64u);
    EXPECT_EQ(slave_quiet_quanta(5, 1655), 5u);
    send(kD, {0xC2, 0, 0, 0});
    // The disc reply is now due before the next report, so the nearer event sets the count.
    EXPECT_EQ(slave_quiet_quanta(1000, 1655), kSlaveDiscReplyNs / 1655);
    slave_advance_quiet(kSlaveDiscReplyNs - 3000);
    // With 3,000 ns left, one quantum of 1,655 fits and a second would run past the reply.
    EXPECT_EQ(slave_quiet_quanta(64, 1655), 1u);
}

// Ticks in fractional nanoseconds: 7-cycle ticks add up to a report at the
// same time as whole nanoseconds would.
TEST_F(Slave, FractionalTicksAddUp) {
    cdi_input_set(CDI_INPUT_DOWN);
    // About 463.43 ns. Dropping the fraction would lose some 23,000 ns over the 54,000 ticks of a
    // report interval, far outside the tolerance of one tick checked below.
    const double tick = 7 * 66.20368224880667;
    double t = 0;
    int reports_seen = 0;
    while (t < 50e6 + tick) {
        slave_increment_time(tick);
        t += tick;
        if (!(status(kA) & 0x10)) {
            // Without the drain the status would stay busy, and every following tick would be
            // counted as another report.
            drain(kA);
            reports_seen += 1;
            EXPECT_NEAR(t, 25e6 * reports_seen, tick + 1) << reports_seen;
        }
    }
    EXPECT_EQ(reports_seen, 2);
}

// Numbers follow C prefixes: 010:077 is field 8 with mask 63, 0100 is 64 and too large, and 08 is
// not valid octal. Fields must strictly increase, masks end at 63, and a field must fit in 64
// bits. Signs, spaces and empty entries are refused.
TEST(InputScript, AcceptsAndRefuses) {
    struct Case {
        const char* text;
        int ok;
    } cases[] = {
        {"0:16,30:0", 1}, {"0x10:0x3F", 1}, {"010:077", 1}, {"0X1:0", 1}, {"5:63", 1},
        {"5:1,5:2", 0},   {"5:1,4:2", 0},   {"5:64", 0},    {"5:0100", 0}, {"-1:1", 0},
        {"5:1,", 0},      {"5", 0},         {"5:", 0},      {"abc", 0},    {"", 0},
        {":1", 0},        {"5:1,,6:1", 0},  {"08:1", 0},    {"0x:1", 0},   {"+5:1", 0},
        {" 5:1", 0},      {"5:1 ", 0},      {"18446744073709551616:1", 0},
        {"18446744073709551615:1", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(cdi_input_schedule_configure(c.text), c.ok) << c.text;
    EXPECT_EQ(cdi_input_schedule_configure(nullptr), 0);

    std::string text;
    // Fields 0 to 1023 rise and i % 64 keeps each mask in range, so the number of entries is the
    // only thing being tested.
    for (int i = 0; i < 1024; ++i) text += (i ? "," : "") + std::to_string(i) + ":" + std::to_string(i % 64);
    EXPECT_EQ(cdi_input_schedule_configure(text.c_str()), 1);
    EXPECT_EQ(cdi_input_schedule_configure((text + ",1024:0").c_str()), 0) << "1,025 entries";
    SlaveDebugState s;
    slave_debug_state(&s);
    // The accepted script had just filled the schedule, so a count of zero shows that the refusal
    // removed those entries too.
    EXPECT_EQ(s.schedule_count, 0u) << "a refused script leaves the schedule empty";
}

TEST(InputScript, AppliesEachEntryWhenItsFieldEnds) {
    // This test does not use the fixture, so it has to clear the controller and the input state
    // itself.
    slave_reset();
    cdi_input_reset();
    ASSERT_EQ(cdi_input_schedule_configure("0:16,30:0,31:1,40:2"), 1);
    cdi_input_schedule_advance(1);
    EXPECT_EQ(cdi_input_get(), 16u) << "frame 0 applies at the first field end";
    cdi_input_schedule_advance(29);
    EXPECT_EQ(cdi_input_get(), 16u);
    cdi_input_schedule_advance(30);
    EXPECT_EQ(cdi_input_get(), 0u);
    // Entries 31:1 and 40:2 are both due. Each mask replaces the one before, so the result is 2
    // and not 1 | 2 = 3.
    cdi_input_schedule_advance(45);
    EXPECT_EQ(cdi_input_get(), 2u) << "a late call applies every entry due, in order";
    slave_reset();
}

}  // namespace
