// Slave controller. Four byte channels, each with a command buffer and a
// reply queue: A carries pointer reports every 25 ms, C the ROM's
// housekeeping commands, D the disc drive's commands with replies that
// arrive a millisecond later. Time comes in nanoseconds from the board clock.
#include "player/devices/slave.h"

#include <cstdio>
#include <cstring>

#include "player/core/cpu.h"
#include "player/core/trampoline.h"
#include "player/devices/cdic.h"
#include "player/devices/input_state.h"
#include "player/devices/media.h"

namespace {

// Emulates a byte-wide controller on a lazy clock: ticks only lower g_slave_clock.due, and the
// time they took is folded into the report timer and delayed replies when a register is accessed
// or an event falls due. Command bytes written to a channel collect in its buffer until a handler
// recognises them and answers, either at once through deliver or later through schedule_reply.
// Both routes end in deliver, which fills the reply queue, sets the channel's flag and may raise
// an interrupt; slave_read drains the queue. Code that may change the next event's time must call
// arm afterwards.
constexpr int kChannels = 4;
constexpr int kChannelC = 2, kChannelD = 3;
constexpr uint32_t kBufferBytes = 8;
constexpr uint32_t kScheduleLimit = 1024;
constexpr uint8_t kStatusIdle = 0x11;  // bit 0 always, bit 4 while nothing is queued
constexpr uint8_t kChannelBit[kChannels] = {SLAVE_IRQ_A, SLAVE_IRQ_B, SLAVE_IRQ_C, SLAVE_IRQ_D};

// Time is kept in 1/65536 ns: a tick's fractional nanoseconds then add up
// with plain integer additions, and no carry chain through floating point
// slows the per-instruction path.
constexpr int kFixedShift = 16;
constexpr uint64_t kReportFixed = kSlaveReportNs << kFixedShift;
constexpr uint64_t kDiscReplyFixed = kSlaveDiscReplyNs << kFixedShift;
constexpr double kFixedPerNs = double(1u << kFixedShift);
// The clock's users outside this file count in the header's constants, so a mismatch would make
// due and report_time disagree about when an event comes.
static_assert(kFixedPerNs == kSlaveFixedPerNs && kReportFixed == kSlaveReportFixed);

// A channel's single slot for a reply in transit. `left` and `bytes` mean something only while
// `pending` is set, and `pending` must agree with the channel's bit in g_slave_clock.delayed_mask,
// which advance tests before it looks at any slot.
struct Delayed {
    uint8_t bytes[kBufferBytes];
    uint32_t length;
    uint64_t left;  // fixed-point ns
    bool pending;
};

// reply_read never passes reply_count, and the queue is empty when they are equal. A new reply
// replaces the whole queue, including bytes the guest has not read yet.
struct Channel {
    uint8_t command[kBufferBytes];
    uint32_t command_count;
    uint8_t reply[kBufferBytes];
    uint32_t reply_count, reply_read;
    Delayed delayed;
};

struct Ikat {
    uint8_t reg[16];
    Channel channel[kChannels];
    uint32_t step_counter;  // consecutive reports with a direction held
    // Input word of the last report delivered, kept so that a change of buttons alone still makes
    // a report.
    uint32_t last_report_word;
    int follow_up;          // disc reply stage: 0 none, 1 after a seek, 2 a further reply due
};

struct ScheduleEntry {
    uint64_t frame;
    uint32_t mask;
};

}  // namespace

static Ikat ikat;
SlaveClock g_slave_clock;

static void arm();

static void clear_state() {
    ikat = Ikat{};
    g_slave_clock = SlaveClock{};
    // Comes last because arm works out the deadline from the report time and delayed slots just
    // cleared.
    arm();
}
static ScheduleEntry input_schedule[kScheduleLimit];
static uint32_t schedule_count, schedule_position;

// Generation and initialised are set after clear_state, which overwrites the whole clock. Taking
// the current generation here keeps a disc that is already in from being announced as a change.
static void initialise() {
    clear_state();
    for (int c = 0; c < kChannels; ++c) ikat.reg[SLAVE_STATUS_A + c] = kStatusIdle;
    g_slave_clock.generation = g_cdi_media_generation.load();
    g_slave_clock.initialised = true;
}

// Also drops the input script, which initialise leaves alone; a script configured after the reset
// therefore survives the first touch.
void slave_reset() {
    clear_state();
    schedule_count = schedule_position = 0;
}

// Replaces the channel's queue and signals it. A reply with bytes clears status bit 4, so $11
// becomes $01; an empty one leaves the channel idle. The flag is set even if the interrupt is
// disabled, so that enabling it later can still raise it.
static void deliver(int c, const uint8_t* bytes, uint32_t length) {
    Channel& ch = ikat.channel[c];
    if (length > kBufferBytes) length = kBufferBytes;
    memcpy(ch.reply, bytes, length);
    ch.reply_count = length;
    ch.reply_read = 0;
    uint8_t& status = ikat.reg[SLAVE_STATUS_A + c];
    status = length ? uint8_t(status & 0x01) : uint8_t(status | kStatusIdle);
    ikat.reg[SLAVE_FLAGS] |= kChannelBit[c];
    if (ikat.reg[SLAVE_ENABLE] & kChannelBit[c]) cdi_irq_raise(2);
}

// Starts the full delay again and overwrites a reply still waiting in the slot, so of two commands
// within the delay only the second is answered. `length` must not exceed kBufferBytes, as the copy
// is not clamped here. The caller's path must reach arm, or the old deadline stays in force.
static void schedule_reply(int c, const uint8_t* bytes, uint32_t length) {
    Delayed& d = ikat.channel[c].delayed;
    memcpy(d.bytes, bytes, length);
    d.length = length;
    d.left = kDiscReplyFixed;
    d.pending = true;
    g_slave_clock.delayed_mask |= 1u << c;
}

// The slot is released before anything else, because the follow-up below schedules into the same
// slot. That must also wait until deliver and the $C4 test have read d.bytes, which it overwrites.
static void deliver_delayed(int c) {
    Delayed& d = ikat.channel[c].delayed;
    d.pending = false;
    g_slave_clock.delayed_mask &= ~(1u << c);
    deliver(c, d.bytes, d.length);
    if (c != kChannelD) return;
    // The transport resumes when the $C4 reply arrives, not when the command is written.
    if (d.length && d.bytes[0] == 0xC4) cdic_transport_resume();
    // The after-seek status has just been delivered; the settled status follows it one full delay
    // later, and the stage returns to 0 so it is sent once.
    if (ikat.follow_up == 2) {
        ikat.follow_up = 0;
        static const uint8_t kSettled[4] = {0xB0, 0x00, 0x02, 0x0E};
        schedule_reply(kChannelD, kSettled, 4);
    }
}

// Sends the drive status unasked and without delay. The generation is stored so that the next
// touch does not report the same change again.
static void media_changed() {
    g_slave_clock.generation = cdi_media_generation();
    static const uint8_t kPresent[4] = {0xB0, 0xB0, 0x02, 0x15};
    static const uint8_t kAbsent[4] = {0xB0, 0x02, 0x10, 0x00};
    deliver(kChannelD, cdi_media_present() ? kPresent : kAbsent, 4);
}

// ---- channel C: housekeeping -------------------------------------------

static void channel_c_command() {
    Channel& ch = ikat.channel[kChannelC];
    uint8_t command = ch.command[0];
    // Emptied first: the reset request does not come back here.
    ch.command_count = 0;
    static const uint8_t kF0[] = {0xA5, 0xF0, 0x7F};
    static const uint8_t kF3[] = {0xA5, 0xF3, 0x4D, 0x00};
    static const uint8_t kF4[] = {0xA5, 0xF4, 0x00};
    static const uint8_t kF6[] = {0xA5, 0xF6, 0x01, 0xFF};
    static const uint8_t kF7[] = {0xA5, 0xF7, 0x00};
    static const uint8_t kF8[] = {0xA5, 0xF8, 0x00};
    switch (command) {
    case 0x88: cdi_request_main_cpu_boot_reset(); return;
    case 0xF0: return deliver(kChannelC, kF0, sizeof kF0);
    case 0xF3: return deliver(kChannelC, kF3, sizeof kF3);
    case 0xF4: return deliver(kChannelC, kF4, sizeof kF4);
    case 0xF6: return deliver(kChannelC, kF6, sizeof kF6);
    case 0xF7: return deliver(kChannelC, kF7, sizeof kF7);
    case 0xF8: return deliver(kChannelC, kF8, sizeof kF8);
    default: fprintf(stderr, "[ikat] unmodeled channel-C command $%02X dropped\n", command);
    }
}

// ---- channel D: the disc drive -----------------------------------------

static uint32_t from_bcd(uint8_t b) { return uint32_t(b >> 4) * 10 + (b & 0x0F); }

// The first status request after a seek gets the after-seek reply and moves follow_up from 1 to 2,
// which makes deliver_delayed queue one more. At any other stage the reply depends on whether a
// disc is present.
static void disc_status_reply() {
    static const uint8_t kPresent[4] = {0xB0, 0x00, 0x02, 0x15};
    static const uint8_t kAbsent[4] = {0xB0, 0x02, 0x10, 0x00};
    static const uint8_t kAfterSeek[4] = {0xB0, 0x00, 0x02, 0x10};
    if (ikat.follow_up == 1) {
        schedule_reply(kChannelD, kAfterSeek, 4);
        ikat.follow_up = 2;
    } else {
        schedule_reply(kChannelD, cdi_media_present() ? kPresent : kAbsent, 4);
    }
}

// Runs after every byte written to channel D. $B1 is answered from its first byte; the other known
// commands return here with the buffer kept until four bytes are in.
static void channel_d_command() {
    Channel& ch = ikat.channel[kChannelD];
    uint8_t command = ch.command[0];
    switch (command) {
    case 0xB1: {
        ch.command_count = 0;
        static const uint8_t kB1[4] = {0xB1, 0x00, 0x02, 0x00};
        return deliver(kChannelD, kB1, 4);
    }
    case 0xA1: case 0xA6: case 0xB0: case 0xB2:
    case 0xC2: case 0xC3: case 0xC4: case 0xC5:
    case 0xE0: case 0xE1:
        if (ch.command_count < 4) return;
        break;
    default:
        // Left in the buffer it would fill it and shut out every later command.
        ch.command_count = 0;
        fprintf(stderr, "[ikat] unmodeled channel-D command $%02X dropped\n", command);
        return;
    }
    uint8_t b[4];
    memcpy(b, ch.command, 4);
    ch.command_count = 0;
    switch (command) {
    case 0xB0:
        cdic_transport_resume();
        disc_status_reply();
        break;
    case 0xA1: disc_status_reply(); break;
    case 0xA6: break;  // accepted, no reply
    case 0xB2: {
        static const uint8_t kB2[4] = {0xB2, 0x20, 0x00, 0x10};
        schedule_reply(kChannelD, kB2, 4);
        break;
    }
    case 0xC2: case 0xC3: case 0xC4: case 0xC5: {
        const uint8_t reply[4] = {command, 0, 0, 0};
        schedule_reply(kChannelD, reply, 4);
        // Cancels a seek's remaining status replies; otherwise delivering this reply at stage 2
        // would queue the settled status.
        if (command == 0xC5) ikat.follow_up = 0;
        break;
    }
    case 0xE0: case 0xE1: {
        // Minutes, seconds and frames in BCD, 75 frames a second, less the 150-frame lead-in. For
        // example 00 03 10 gives 3 * 75 + 10 = 235, so block 85; positions before 00 02 00 become
        // block 0.
        uint32_t sectors = (from_bcd(b[1]) * 60 + from_bcd(b[2])) * 75 + from_bcd(b[3]);
        uint32_t lba = sectors >= 150 ? sectors - 150 : 0;
        cdic_set_drive_position(lba, command == 0xE0 ? 1 : 0);
        // The seek itself gets no reply; the next $B0 or $A1 collects the after-seek status.
        ikat.follow_up = 1;
        break;
    }
    }
}

// ---- channel A: pointer reports ----------------------------------------

static void pointer_report() {
    uint32_t word = cdi_input_get();
    cdi_input_acknowledge_mouse_buttons();
    int32_t dx = 0, dy = 0, mx = 0, my = 0;
    if (word & CDI_INPUT_DIRECTIONS) {
        // The step grows by 2 every second report while a direction is held: 2, 2, 4, 4, 6, 6, 8,
        // 8, then stays at 8 because the counter stops at 7. Releasing all directions restarts it.
        int32_t step = int32_t((ikat.step_counter + 2) & ~1u);
        if (step > 8) step = 8;
        if (ikat.step_counter < 7) ikat.step_counter += 1;
        // With both of a pair held, left and up win.
        if (word & CDI_INPUT_LEFT)
            dx = -step;
        else if (word & CDI_INPUT_RIGHT)
            dx = step;
        if (word & CDI_INPUT_UP)
            dy = -step;
        else if (word & CDI_INPUT_DOWN)
            dy = step;
        // The limits leave room for the step so the sum stays in -128 to 127. With dx = 8 the
        // mouse may add -136 to 119.
        cdi_input_take_relative(&mx, &my, -128 - dx, 127 - dx, -128 - dy, 127 - dy);
        dx += mx;
        dy += my;
    } else {
        ikat.step_counter = 0;
        cdi_input_take_relative(&mx, &my, -128, 127, -128, 127);
        dx = mx;
        dy = my;
        // Nothing moved and no button changed, so no report is sent and the previous reply stays
        // in the queue.
        if (dx == 0 && dy == 0 && (word & CDI_INPUT_BUTTONS) == (ikat.last_report_word & CDI_INPUT_BUTTONS)) return;
    }
    ikat.last_report_word = word;
    uint8_t report[4];
    // Each delta is an 8-bit two's complement value split in two: its top two bits go in the first
    // byte, its low six in a byte of their own. Moving left by 2 with no button held gives dx =
    // $FE and the bytes $43 $3E $00 $00.
    report[0] = uint8_t(0x40 | ((word & CDI_INPUT_BUTTON1) ? 0x20 : 0) | ((word & CDI_INPUT_BUTTON2) ? 0x10 : 0) |
                        ((uint32_t(dy) >> 6 & 3) << 2) | (uint32_t(dx) >> 6 & 3));
    report[1] = uint8_t(dx & 0x3F);
    report[2] = uint8_t(dy & 0x3F);
    report[3] = 0;
    deliver(0, report, 4);
}

// ---- time ---------------------------------------------------------------

[[gnu::noinline]] static void count_down_replies(uint64_t t) {
    for (int c = 0; c < kChannels; ++c) {
        Delayed& d = ikat.channel[c].delayed;
        if (!d.pending) continue;
        if (t >= d.left)
            deliver_delayed(c);  // may schedule the next one, which starts afresh
        else
            d.left -= t;
    }
}

// Loops because one long advance can span several periods; the remainder carries over, so reports
// keep their average rate.
[[gnu::noinline]] static void report_due() {
    while (g_slave_clock.report_time >= kReportFixed) {
        g_slave_clock.report_time -= kReportFixed;
        pointer_report();
    }
}

// The time to the next event: the report or the first delayed reply.
static void arm() {
    uint64_t room = kReportFixed - g_slave_clock.report_time;
    for (int c = 0; c < kChannels; ++c) {
        const Delayed& d = ikat.channel[c].delayed;
        if (d.pending && d.left < room) room = d.left;
    }
    // One less than the room, so that due turns negative exactly when the ticks taken reach the
    // event: with 100 units of room due is 99, and the 100th unit makes it -1.
    g_slave_clock.due = room > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(room) - 1;
    g_slave_clock.armed = g_slave_clock.due;
}

// What the ticks took since the clock was last armed.
static uint64_t take() {
    // Setting armed to due marks this time as counted. due itself stays put, as it still measures
    // the distance to the same event.
    const int64_t taken = g_slave_clock.armed - g_slave_clock.due;
    g_slave_clock.armed = g_slave_clock.due;
    return uint64_t(taken);
}

// Before an access: the ticks since the last event reached no event, so they
// only count towards the report and the delayed replies.
static void take_ticks() {
    const uint64_t t = take();
    if (t == 0) return;
    g_slave_clock.report_time += t;
    for (int c = 0; c < kChannels; ++c) {
        Delayed& d = ikat.channel[c].delayed;
        // Cannot wrap below zero: with no event reached, t is less than the room arm found, which
        // is at most any pending `left`.
        if (d.pending) d.left -= t;
    }
}

// t in fixed-point ns.
static inline void advance(uint64_t t) {
    g_slave_clock.report_time += t;
    if (g_slave_clock.report_time >= kReportFixed) [[unlikely]]
        report_due();
    if (g_slave_clock.delayed_mask) [[unlikely]]
        count_down_replies(t);
}

// Every tick and access starts here.
static inline void touch() {
    if (!g_slave_clock.initialised) [[unlikely]]
        initialise();
    if (g_cdi_media_generation.load(std::memory_order_relaxed) != g_slave_clock.generation) [[unlikely]]
        media_changed();
}

void slave_touch() { touch(); }

// A tick reached the report or a delayed reply.
void slave_time_due() {
    // Uses take and advance rather than take_ticks, since the time taken now reaches an event and
    // has to trigger it.
    advance(take());
    arm();
}

void slave_advance_quiet(uint64_t ns) {
    // Earlier ticks are folded in first, so that advance measures ns from the present time.
    take_ticks();
    touch();
    advance(ns << kFixedShift);
    arm();
}

// Whole quanta that fit before the nearest event, at most n. With 25 ms to the report and 1 ms
// quanta that is 25, or 1 if a reply is due in 1.5 ms. It returns 0 while initialisation or a
// media change is outstanding, so neither is skipped over.
uint32_t slave_quiet_quanta(uint32_t n, uint64_t quantum_ns) {
    if (!g_slave_clock.initialised || cdi_media_generation() != g_slave_clock.generation) return 0;
    take_ticks();
    if (quantum_ns == 0) return n;
    // A batch may end on an event, never pass it.
    uint64_t q = quantum_ns << kFixedShift;
    uint64_t k = (kReportFixed - g_slave_clock.report_time) / q;
    for (int c = 0; c < kChannels; ++c) {
        const Delayed& d = ikat.channel[c].delayed;
        if (d.pending && d.left / q < k) k = d.left / q;
    }
    return k < n ? uint32_t(k) : n;
}

// ---- registers ----------------------------------------------------------

static int register_index(uint32_t address) { return int(int32_t(address - kSlaveRegBase) >> 1); }

uint8_t slave_read(uint32_t address, uint32_t size) {
    if (address < kSlaveRegBase || address > kSlaveRegEnd) {
        fprintf(stderr, "[ikat] read%d @ $%08X: register %d out of range\n", int(size * 8), address,
                register_index(address));
        return 0;
    }
    take_ticks();
    touch();
    int r = register_index(address);
    if (r >= int(SLAVE_REPLY_A) && r < int(SLAVE_REPLY_A) + kChannels) {
        int c = r - int(SLAVE_REPLY_A);
        Channel& ch = ikat.channel[c];
        // Each read takes one byte and latches it in the register, so reading a drained queue
        // repeats the last byte. Taking the final byte makes the channel idle and clears its flag.
        if (ch.reply_read < ch.reply_count) {
            ikat.reg[r] = ch.reply[ch.reply_read++];
            uint8_t& status = ikat.reg[SLAVE_STATUS_A + c];
            if (ch.reply_read == ch.reply_count) {
                status |= kStatusIdle;
                ikat.reg[SLAVE_FLAGS] &= uint8_t(~kChannelBit[c]);
            } else {
                status &= 0x01;
            }
        }
    }
    return ikat.reg[r];
}

static void write_register(uint32_t address, uint8_t value) {
    touch();
    int r = register_index(address);
    if (r == int(SLAVE_ENABLE)) {
        ikat.reg[r] = value;
        // A reply delivered while its interrupt was disabled raises it now.
        if (ikat.reg[SLAVE_ENABLE] & ikat.reg[SLAVE_FLAGS]) cdi_irq_raise(2);
        return;
    }
    // Only the first four registers take commands; writes to the rest, apart from the enable
    // register, are ignored.
    if (r >= kChannels) return;
    ikat.reg[r] = value;
    Channel& ch = ikat.channel[r];
    if (ch.command_count >= kBufferBytes) return;  // a ninth byte is dropped
    ch.command[ch.command_count++] = value;
    if (r == kChannelC) channel_c_command();
    if (r == kChannelD) channel_d_command();
}

void slave_write(uint32_t address, uint8_t value, uint32_t size) {
    if (address < kSlaveRegBase || address > kSlaveRegEnd) {
        fprintf(stderr, "[ikat] write%d @ $%08X = $%X: register %d out of range\n", int(size * 8), address,
                unsigned(value), register_index(address));
        return;
    }
    take_ticks();
    write_register(address, value);
    arm();  // a command may have scheduled a delayed reply
}

// Brings the counters up to date but does not touch the device, so looking at it neither
// initialises it nor announces a media change.
void slave_debug_state(SlaveDebugState* out) {
    if (!out) return;
    take_ticks();
    *out = SlaveDebugState{};
    out->initialised = g_slave_clock.initialised;
    memcpy(out->registers, ikat.reg, sizeof out->registers);
    for (int c = 0; c < kChannels; ++c) {
        const Channel& ch = ikat.channel[c];
        out->command_count[c] = uint8_t(ch.command_count);
        out->reply_count[c] = uint8_t(ch.reply_count);
        out->reply_read[c] = uint8_t(ch.reply_read);
        memcpy(out->reply[c], ch.reply, sizeof ch.reply);
        out->delayed_pending[c] = ch.delayed.pending;
        out->delayed_ns_left[c] = ch.delayed.left >> kFixedShift;
        memcpy(out->delayed[c], ch.delayed.bytes, sizeof ch.delayed.bytes);
    }
    out->report_ns = g_slave_clock.report_time >> kFixedShift;
    out->step_counter = ikat.step_counter;
    out->last_report_word = ikat.last_report_word;
    out->follow_up_stage = ikat.follow_up;
    out->schedule_count = schedule_count;
    out->schedule_position = schedule_position;
}

// ---- input script -------------------------------------------------------

static int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // At or above every base in use, so any other character, the terminating zero included, ends
    // the number.
    return 99;
}

// An unsigned number in decimal, 0x hexadecimal or 0 octal; no sign, no
// space, no overflow.
static bool parse_number(const char** p, uint64_t* out) {
    const char* s = *p;
    if (*s < '0' || *s > '9') return false;
    uint32_t base = 10;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s += 2;
        // A bare 0x is refused rather than read as zero.
        if (digit_value(*s) >= 16) return false;
    } else if (s[0] == '0') {
        base = 8;
    }
    uint64_t v = 0;
    for (uint32_t d; (d = uint32_t(digit_value(*s))) < base; ++s) {
        // Tested before multiplying, so v * base + d cannot exceed UINT64_MAX. A failure leaves *p
        // and *out unchanged.
        if (v > (UINT64_MAX - d) / base) return false;
        v = v * base + d;
    }
    *p = s;
    *out = v;
    return true;
}

// Parses frame:mask pairs separated by commas, such as 10:1,20:0, with strictly rising frames.
// Returns 1 only if the whole text is valid; null, empty or malformed text, a trailing comma
// included, leaves no script.
int cdi_input_schedule_configure(const char* text) {
    schedule_count = schedule_position = 0;
    if (!text) return 0;
    uint32_t count = 0;
    const char* p = text;
    for (;;) {
        uint64_t frame, mask;
        if (!parse_number(&p, &frame) || *p++ != ':' || !parse_number(&p, &mask)) return 0;
        if (mask > CDI_INPUT_ALL) return 0;
        if (count > 0 && frame <= input_schedule[count - 1].frame) return 0;
        if (count == kScheduleLimit) return 0;
        input_schedule[count++] = ScheduleEntry{frame, uint32_t(mask)};
        if (*p == '\0') break;
        if (*p++ != ',') return 0;
    }
    // The count is published only now, so entries written before an error are never played.
    schedule_count = count;
    return 1;
}

void cdi_input_schedule_advance(uint64_t field) {
    // Applies every entry whose frame has been reached, in order, so after a jump over several the
    // last mask stands. The position only moves forward; a smaller field later replays nothing.
    while (schedule_position < schedule_count && field >= input_schedule[schedule_position].frame) {
        cdi_input_set(input_schedule[schedule_position].mask);
        schedule_position += 1;
    }
}
