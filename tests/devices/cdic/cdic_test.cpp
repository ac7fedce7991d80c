// CD interface controller: lazy start-up, the register rules, sector delivery
// into the data buffers with the header trail, selection, end-of-file and
// trigger interrupts, real-time audio, audio buffers and the transport
// timer, DMA words, quiet quanta and the fatal read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "player/core/cpu.h"
#include "player/devices/cdic.h"
#include "player/devices/disc_image.h"
#include "player/devices/media.h"
#include "player/devices/slave.h"
#include "player/devices/xa_audio.h"
#include "tests/support/guest_reset.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

constexpr uint32_t kLevel = 3, kVector = 0x60;

uint16_t r16(uint32_t off) { return cdic_read(kCiapBase + off, 2); }
uint8_t r8(uint32_t off) { return uint8_t(cdic_read(kCiapBase + off, 1)); }
void w16(uint32_t off, uint16_t v) { cdic_write(kCiapBase + off, v, 2); }
void w8(uint32_t off, uint8_t v) { cdic_write(kCiapBase + off, v, 1); }
// Time is fed in steps of at most 1 ms: 2,500,000 ns becomes two steps of 1,000,000 and one of
// 500,000. The controller must give the same result however the time is cut up.
void ns(uint64_t n) {
    while (n > 1000000) {
        cdic_increment_time(1e6);
        n -= 1000000;
    }
    cdic_increment_time(double(n));
}
void sectors(uint32_t n) { ns(uint64_t(n) * kCdicSectorNs); }

// A snapshot that, unlike a register read, leaves the pending time unapplied;
// EventlessTicksOnlyAddPendingTime depends on that.
CdiStreamingJobState job() {
    CdiStreamingJobState s;
    cdi_streaming_job_state(&s);
    return s;
}

// Goes through byte reads, so the range must stay inside the readable registers, or the read is
// fatal.
std::vector<uint8_t> image_bytes(uint32_t off, uint32_t n) {
    std::vector<uint8_t> v(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = r8(off + i);
    return v;
}

// Sector numbers on the disc. Zero means not found, which SetUp rejects.
struct Places {
    uint32_t data = 0, data_sectors = 0, tone = 0;
};

Places places() {
    CdiDiscImage img;
    Places p;
    if (cdi_disc_open(CDIC_DISC_CUE, &img) != 1) return p;
    CdiDiscFile files[8];
    int n = cdi_list_files(&img, files, 8);
    for (int i = 0; i < n; ++i) {
        if (!strcmp(files[i].path, "DATA.BIN")) {
            p.data = files[i].first_sector;
            p.data_sectors = (files[i].size + 2047) / 2048;
        }
        if (!strcmp(files[i].path, "TONE.XA")) p.tone = files[i].first_sector;
    }
    cdi_disc_close(&img);
    return p;
}

// The vector a poll point takes for the pending interrupt (-1: none), with
// a guest whose handlers encode their vector number.
uint32_t handler_of(uint32_t vector) { return 0x00410000 + vector * 0x10; }
// The poll leaves by longjmp when it takes an interrupt, so control comes back through setjmp with
// a nonzero value; if recomp_take_irq simply returns, nothing was pending. The armed flag is set
// just around the call because the jump buffer is valid only while this function runs.
int take_vector() {
    // Supervisor mode with interrupt mask 0, so that level 3 is accepted.
    g_cpu.SR = 0x2000;
    g_cpu.A[7] = 0x8000;
    g_cpu.PC = 0x400100;
    g_recomp_irq_armed = 1;
    if (setjmp(g_recomp_irq_env) == 0) {
        recomp_take_irq();
        g_recomp_irq_armed = 0;
        return -1;
    }
    g_recomp_irq_armed = 0;
    // The exception frame holds SR at +0, PC at +2 and the vector offset at +6. The offset is four
    // times the vector: $0180 / 4 = $60, whose handler is at $410600.
    const uint8_t* word = cdi_ram_ptr(g_cpu.A[7] + 6, 2);
    int vector = (word[0] << 8 | word[1]) / 4;
    EXPECT_EQ(g_cpu.PC, handler_of(uint32_t(vector)));
    return vector;
}

// 2,340 bytes are a raw 2,352-byte sector without its 12 sync bytes: header, subheader and data. A
// failed read gives an empty vector, which cannot match a full buffer.
std::vector<uint8_t> body_of(uint32_t lba) {
    std::vector<uint8_t> b(2340);
    if (!cdi_media_read_sector_body(lba, b.data())) b.clear();
    return b;
}

class Cdic : public ::testing::Test {
protected:
    // The resets come before the mount, so each test starts with an unused controller and a disc
    // in place. The order of the two files is checked because tests subtract where.data from
    // where.tone, and an unsigned difference would wrap.
    void SetUp() override {
        test_reset_guest(handler_of);
        cdic_reset();
        slave_reset();
        cdi_media_init();
        mount(CDIC_DISC_CUE);
        where = places();
        ASSERT_GT(where.data, 0u);
        ASSERT_GT(where.tone, where.data);
    }
    void TearDown() override {
        cdi_media_init();
        runtime_reset_cpu_interrupt_state();
    }
    static void mount(const char* path) {
        CaptureStdout();
        CaptureStderr();
        ASSERT_EQ(cdi_media_mount(path), 1);
        GetCapturedStdout();
        GetCapturedStderr();
    }
    // Interrupts at level 3, vector $60, for the given status bits.
    static void interrupts(uint16_t enable) {
        // The vector sits above the three level bits: $60 << 3 | 3 = $0303.
        w16(CDIC_IRQ_CONFIG, uint16_t(kVector << 3 | kLevel));
        w16(CDIC_IRQ_ENABLE, enable);
    }
    // The position goes first, as the command starts the data path from wherever the drive is. The
    // 0 leaves the position unheld.
    static void start_at(uint32_t lba, uint16_t command = 0x0010) {
        cdic_set_drive_position(lba, 0);
        w16(CDIC_DATA_COMMAND, command);
    }
    static bool irq() { return g_irq_pending & (1u << kLevel); }
    Places where;
};

// The first two checks must come before any register access, since the first access starts the
// controller. Zero quiet quanta at that point means that no time may be skipped.
TEST_F(Cdic, FirstUseSetsTheIdentityFlagsAndPowerOnBits) {
    EXPECT_EQ(job().started, 0);
    EXPECT_EQ(cdi_streaming_quiet_quanta(64, 1655), 0u) << "before first use";
    EXPECT_EQ(r16(CDIC_ID), 0xCD02);
    w16(CDIC_ID, 0x1234);
    w8(CDIC_ID + 1, 0x56);
    EXPECT_EQ(r16(CDIC_ID), 0xCD02) << "writes ignored";
    EXPECT_EQ(r8(CDIC_TRANSPORT_FLAGS), 0x04) << "the flags word sits in host byte order";
    EXPECT_EQ(r8(CDIC_TRANSPORT_FLAGS + 1), 0x00);
    EXPECT_EQ(r8(CDIC_IRQ_STATUS), 0x00) << "the high byte does not clear";
    EXPECT_EQ(r16(CDIC_IRQ_STATUS), 0x0009) << "power-on: bits 0 and 3";
    w16(CDIC_DATA_COMMAND, 0x0010);
    EXPECT_EQ(r16(CDIC_IRQ_STATUS), 0x0000) << "a data start ends the power-on state";
    EXPECT_EQ(cdi_streaming_quiet_quanta(64, 1655), 64u);
}

TEST_F(Cdic, WritesStoreBytesAndOnlyWordWritesActOnRegisters) {
    w16(0x0100, 0xA1B2);
    w8(0x0103, 0xC3);
    EXPECT_EQ(image_bytes(0x0100, 4), (std::vector<uint8_t>{0xA1, 0xB2, 0x00, 0xC3}));
    // The low byte of the big-endian command word: the value is stored, but nothing acts on it.
    w8(CDIC_DATA_COMMAND + 1, 0x10);  // a byte write does not start the data path
    EXPECT_FALSE(job().data_running);
    w16(CDIC_DATA_COMMAND, 0x0010);
    EXPECT_TRUE(job().data_running);
    w16(0x3000, 0x7788);  // beyond the readable range: still stored
    w16(0x4000, 0x1111);  // outside the image: ignored
    // Buffer control: bits 0-1 toggle, bits 2-7 clear where the write has 1s,
    // bits 8-15 come from the write.
    w16(CDIC_BUFFER_CONTROL, 0x0003);
    EXPECT_EQ(r16(CDIC_BUFFER_CONTROL), 0x0003);
    w16(CDIC_BUFFER_CONTROL, 0x0301);
    // Traced: the low bits are 3 and the write has 1, so 3 ^ 1 = 2; the high byte $03 is taken as
    // written, giving $0302.
    EXPECT_EQ(r16(CDIC_BUFFER_CONTROL), 0x0302);
}

// EXPECT_DEATH runs each read in a child process, so the abort does not end the test run. The
// patterns fix the access size, the address and the offset.
TEST_F(Cdic, ReadBeyondTheRegistersIsFatal) {
    EXPECT_DEATH(cdic_read(0x302600, 2), "\\[ciap\\] read16 @ \\$00302600 \\(offset \\$2600\\) outside readable registers");
    EXPECT_DEATH(cdic_read(0x303FFF, 1), "\\[ciap\\] read8 @ \\$00303FFF \\(offset \\$3FFF\\)");
}

TEST_F(Cdic, EventlessTicksOnlyAddPendingTime) {
    r16(CDIC_ID);
    // About 46.3 ms go by with no data path, audio or timer running, so there is no event to
    // handle. The 2 ns of tolerance cover the rounding of the fractional tick.
    for (int i = 0; i < 100000; ++i) cdic_increment_time(7 * 66.20368224880667);
    CdiStreamingJobState s = job();
    EXPECT_NEAR(double(s.pending_ns), 100000 * 7 * 66.20368224880667, 2.0);
    EXPECT_EQ(s.events, 0u);
    EXPECT_EQ(cdi_streaming_quiet_quanta(64, 1655), 64u);
    r16(CDIC_IRQ_ENABLE);  // any access applies it
    EXPECT_EQ(job().pending_ns, 0u);
}

TEST_F(Cdic, SectorsFillBothBuffersAndTheTrail) {
    interrupts(CDIC_ST_DATA);
    start_at(where.data);
    // One nanosecond short of the period, then the last one: this pins the delivery to the exact
    // end of the sector.
    ns(kCdicSectorNs - 1);
    EXPECT_EQ(job().sectors_delivered, 0u);
    ns(1);
    EXPECT_EQ(job().sectors_delivered, 1u);
    EXPECT_TRUE(irq());
    // This one read returns both bits and clears them, so they have to be checked together. The
    // header bit is set although just the data interrupt is enabled.
    EXPECT_EQ(r16(CDIC_IRQ_STATUS) & (CDIC_ST_DATA | CDIC_ST_HEADER), CDIC_ST_DATA | CDIC_ST_HEADER);
    EXPECT_FALSE(irq()) << "reading the status withdraws the interrupt";
    EXPECT_EQ(image_bytes(CDIC_DATA_BUFFER0, 2340), body_of(where.data)) << "all of the body";
    sectors(1);
    EXPECT_EQ(image_bytes(CDIC_DATA_BUFFER1, 2340), body_of(where.data + 1));
    EXPECT_EQ(r16(CDIC_BUFFER_CONTROL) & 0x3C, 0x0C | 0x30) << "both full, both trail slots written";
    // Each slot: BCD minute, second, frame of LBA + 150, then the mode byte;
    // buffer 1 ends where slot 0 begins.
    auto msf = [](uint32_t lba) {
        // For LBA 16, x is 166: minute 0, second 2, frame 16, so the bytes are $00 $02 $16 and the
        // mode. A minute has 60 * 75 = 4,500 frames.
        uint32_t x = lba + 150;
        auto bcd = [](uint32_t v) { return uint8_t((v / 10) << 4 | v % 10); };
        return std::vector<uint8_t>{bcd(x / 4500), bcd(x / 75 % 60), bcd(x % 75), 2};
    };
    EXPECT_EQ(image_bytes(CDIC_TRAIL_SLOT0, 4), msf(where.data));
    EXPECT_EQ(image_bytes(CDIC_TRAIL_SLOT1, 4), msf(where.data + 1));

    // Both buffers full: sectors are dropped until the guest frees one.
    sectors(2);
    EXPECT_EQ(job().sectors_dropped, 2u);
    // Writing a 1 to bit 2 frees buffer 0 alone. The drive kept moving while sectors were dropped,
    // so after +0 and +1 delivered and +2 and +3 lost, the next one to arrive is +4.
    w16(CDIC_BUFFER_CONTROL, 0x0004);
    sectors(1);
    EXPECT_EQ(job().sectors_delivered, 3u);
    EXPECT_EQ(image_bytes(CDIC_DATA_BUFFER0, 2340), body_of(where.data + 4));
}

TEST_F(Cdic, LbaZeroIsTwoSecondsInTheTrail) {
    start_at(0);
    sectors(1);
    EXPECT_EQ(image_bytes(CDIC_TRAIL_SLOT0, 3), (std::vector<uint8_t>{0x00, 0x02, 0x00}));
    // $00C4 starts without the trail.
    w16(CDIC_DATA_COMMAND, 0x0100);
    // Cleared by hand, because the first half of the test left 00:02:00 here. The delivery count
    // below shows that the sector itself still arrived.
    w16(CDIC_TRAIL_SLOT0, 0);
    start_at(5, 0x00C4);
    sectors(1);
    EXPECT_EQ(image_bytes(CDIC_TRAIL_SLOT0, 3), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(job().sectors_delivered, 2u);
}

TEST_F(Cdic, SlaveSeekPositionsTheDrive) {
    // $E1 00:02:00 on the slave controller's channel D is LBA 0.
    for (uint8_t b : {0xE1, 0x00, 0x02, 0x00}) slave_write(kSlaveRegBase + 7, b, 1);
    EXPECT_EQ(job().lba, 0u);
    EXPECT_TRUE(job().position_valid);
    EXPECT_FALSE(job().position_held);
    // $E0 seeks and holds. The bytes are BCD: 00:04:10 is 4 * 75 + 10 = 310 frames, less the 150
    // of lead, so LBA 160.
    for (uint8_t b : {0xE0, 0x00, 0x04, 0x10}) slave_write(kSlaveRegBase + 7, b, 1);
    EXPECT_EQ(job().lba, 160u);
    EXPECT_TRUE(job().position_held);
    cdic_transport_resume();
    EXPECT_FALSE(job().data_running) << "a held position does not resume";
    cdic_set_drive_position(160, 0);
    cdic_transport_resume();
    EXPECT_TRUE(job().data_running);
    cdic_transport_pause();
    EXPECT_FALSE(job().data_running);
}

TEST_F(Cdic, SelectionSkipsOtherFilesAndChannels) {
    // Audio sectors are file 1, channel 0; their fillers channel 31; data file 0.
    w16(CDIC_DATA_COMMAND, 0x0008);
    // One bit per channel, so $0001 selects channel 0.
    w16(CDIC_CHANNEL_SELECT_LOW, 0x0001);
    w16(CDIC_FILE_SELECT, 0x0001);
    start_at(where.data);
    sectors(1);
    EXPECT_EQ(job().sectors_delivered, 1u) << "the first sector after a start is delivered";
    std::vector<uint8_t> b = image_bytes(CDIC_DATA_BUFFER0, 2340), first = body_of(where.data);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 12), std::vector<uint8_t>(first.begin(), first.begin() + 12));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 12, b.end()), std::vector<uint8_t>(2328, 0)) << "with zeroed data";
    w16(CDIC_BUFFER_CONTROL, 0x000C);
    uint32_t to_tone = where.tone - where.data;
    // The first sector is already in, so this covers where.data + 1 up to the tone's first sector:
    // to_tone - 1 are skipped and the last one is delivered, into buffer 1.
    sectors(to_tone);  // the rest of the data file and whatever lies between: skipped
    EXPECT_EQ(job().sectors_delivered, 2u);
    EXPECT_EQ(job().sectors_skipped, to_tone - 1);
    EXPECT_EQ(image_bytes(CDIC_DATA_BUFFER1, 2340), body_of(where.tone)) << "no audio channel enabled: whole";
    w16(CDIC_BUFFER_CONTROL, 0x000C);
    sectors(1);
    EXPECT_EQ(job().sectors_skipped, to_tone) << "a filler on channel 31";
}

// A copy of the disc whose data file's first sector is also a trigger.
std::string trigger_copy() {
    std::string path = testing::TempDir() + "cdic_trigger.bin";
    FILE* in = fopen(CDIC_DISC_BIN, "rb");
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, in)) > 0;) d.insert(d.end(), buf, buf + n);
    fclose(in);
    uint32_t lba = places().data;
    // In a raw 2,352-byte sector the subheader starts at byte 16. Byte 18 is the submode and byte
    // 22 its second copy; bit 4 is the trigger flag. Both copies are set so that they agree.
    d[size_t(lba) * 2352 + 18] |= 0x10;
    d[size_t(lba) * 2352 + 22] |= 0x10;
    FILE* out = fopen(path.c_str(), "wb");
    fwrite(d.data(), 1, d.size(), out);
    fclose(out);
    return path;
}

TEST_F(Cdic, EndOfFileAndTriggerRaiseTheirBits) {
    struct Case {
        uint32_t sector;  // of the data file (pattern.bin: 3 sectors)
        uint16_t bits;
    } cases[] = {{0, CDIC_ST_TRIGGER}, {1, 0}, {2, CDIC_ST_END_OF_FILE}};
    std::string copy = trigger_copy();
    // The copy differs in two flag bytes only, so the sector numbers in where still hold.
    mount(copy.c_str());
    for (const Case& c : cases) {
        interrupts(CDIC_ST_END_OF_FILE);  // the trigger is seen but not enabled
        // Each case starts clean: no pending interrupt, status cleared by the read, and both
        // buffers freed so that the sector is not dropped.
        g_irq_pending = 0;
        r16(CDIC_IRQ_STATUS);
        w16(CDIC_BUFFER_CONTROL, 0x000C);
        start_at(where.data + c.sector);
        sectors(1);
        EXPECT_EQ(irq(), c.bits == CDIC_ST_END_OF_FILE) << c.sector;
        if (irq()) {
            EXPECT_EQ(take_vector(), int(kVector)) << "the configured vector, level 3";
        }
        // The status is read after the vector is taken, because reading it withdraws the
        // interrupt. A trigger shows here even though it raised none.
        EXPECT_EQ(r16(CDIC_IRQ_STATUS) & (CDIC_ST_TRIGGER | CDIC_ST_END_OF_FILE), c.bits) << c.sector;
        w16(CDIC_DATA_COMMAND, 0x0040);
    }
    remove(copy.c_str());
}

TEST_F(Cdic, RealTimeAudioGoesToTheDecoder) {
    CdiAudioDebugState a;
    start_at(where.tone);
    sectors(1);
    cdi_audio_debug_state(&a);
    EXPECT_EQ(a.frames_emitted, 0u) << "channel 0 not enabled for audio";
    EXPECT_EQ(image_bytes(CDIC_DATA_BUFFER0, 2340), body_of(where.tone));

    w16(CDIC_DATA_COMMAND, 0x0100);
    w16(CDIC_AUDIO_CHANNELS, 0x0001);
    start_at(where.tone);
    sectors(1);
    cdi_audio_debug_state(&a);
    // One sector of four-bit mono sound: 18 groups of 8 units with 28 samples each, 4,032 in all.
    // The data buffer then keeps just the 12 header and subheader bytes.
    EXPECT_EQ(a.frames_emitted, 4032u);
    std::vector<uint8_t> b = image_bytes(CDIC_DATA_BUFFER0, 2340);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 12, b.end()), std::vector<uint8_t>(2328, 0));
}

TEST_F(Cdic, MediaReadFailureStopsTheDataPath) {
    // The sector count is the first LBA after the end of the disc.
    uint32_t past = cdi_media_sector_count();
    CaptureStderr();
    start_at(past);
    sectors(1);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("[ciap] media read failed at LBA " + std::to_string(past) + "; data path stopped\n"),
              std::string::npos)
        << err;
    EXPECT_FALSE(job().data_running);
    // Without a disc nothing is read at all.
    CaptureStdout();
    cdi_media_eject();
    GetCapturedStdout();
    start_at(3);
    sectors(2);
    // Unlike a failed read, a missing disc leaves the data path running; it just delivers nothing.
    EXPECT_TRUE(job().data_running);
    EXPECT_EQ(job().sectors_delivered, 0u);
}

// An audio buffer of mono 37,800 Hz four-bit sound: 4,032 frames, which
// last 106,666,666.7 ns.
constexpr uint64_t kBufferNs = 106666667;

// A start followed by a stop clears the power-on bits ($0009), which would otherwise show up in
// the exact status values checked later.
void end_power_on() {
    w16(CDIC_DATA_COMMAND, 0x0010);
    w16(CDIC_DATA_COMMAND, 0x0040);
}

TEST_F(Cdic, AudioBufferPlaysForItsSamples) {
    end_power_on();
    interrupts(CDIC_ST_AUDIO | CDIC_ST_TIMER);
    w16(CDIC_AUDIO_CODING, 0x0000);
    w16(CDIC_BUFFER_CONTROL, 0x0001);  // buffer 0 full
    w16(CDIC_AUDIO_COMMAND, 0x0040);
    EXPECT_TRUE(job().playing);
    EXPECT_EQ(r8(CDIC_TRANSPORT_FLAGS + 1) & 0x40, 0x40) << "flags bit 14, host byte order";
    ns(kBufferNs / 2);
    // The position counts 1,152 steps per buffer, so half the time gives 576, and buffer 1 begins
    // at 1,152.
    EXPECT_NEAR(r16(CDIC_AUDIO_POSITION), 576, 1);
    w16(CDIC_AUDIO_COMMAND, 0x0020);  // stop after this buffer
    // The length is odd, so the rest is taken by subtraction: 53,333,333 + 53,333,333 ns is one
    // short of the 106,666,667 at which playing ends.
    ns(kBufferNs - kBufferNs / 2 - 1);
    EXPECT_TRUE(job().playing);
    ns(1);
    EXPECT_FALSE(job().playing);
    EXPECT_EQ(r16(CDIC_AUDIO_POSITION), 1152) << "buffer 1, nothing played";
    EXPECT_EQ(r16(CDIC_BUFFER_CONTROL) & 3, 0);
    EXPECT_TRUE(irq());
    EXPECT_EQ(r16(CDIC_IRQ_STATUS), CDIC_ST_AUDIO);
    // The transport timer runs from the moment the buffer ended, not from the start of playback.
    ns(kCdicTransportTimerNs - 1);
    EXPECT_EQ(r8(CDIC_TRANSPORT_FLAGS + 1) & 0x80, 0);
    ns(1);
    EXPECT_EQ(r8(CDIC_TRANSPORT_FLAGS + 1) & 0x80, 0x80) << "transport timer elapsed";
    EXPECT_EQ(r16(CDIC_IRQ_STATUS), CDIC_ST_TIMER);
    w16(CDIC_AUDIO_COMMAND, 0x0200);
    EXPECT_EQ(r8(CDIC_TRANSPORT_FLAGS + 1) & 0x80, 0);

    // Two full buffers play back to back; $0006 stops at once.
    w16(CDIC_BUFFER_CONTROL, 0x0003);
    // Both full bits were clear, so the toggling write above set them both. The play position was
    // left at buffer 1, which is why the command names buffer 0.
    w16(CDIC_AUDIO_COMMAND, 0x0140);  // from buffer 0
    ns(kBufferNs + 10);
    EXPECT_TRUE(job().playing);
    EXPECT_EQ(r16(CDIC_BUFFER_CONTROL) & 3, 2) << "buffer 0 done, buffer 1 playing";
    w16(CDIC_AUDIO_COMMAND, 0x0006);
    EXPECT_FALSE(job().playing);
    EXPECT_FALSE(job().playback_enabled);
    EXPECT_EQ(r8(CDIC_TRANSPORT_FLAGS + 1) & 0x40, 0);
    EXPECT_EQ(cdi_streaming_quiet_quanta(64, 1655), 64u) << "no event left";
}

TEST_F(Cdic, StereoHalfRateBufferLastsAsLong) {
    w16(CDIC_AUDIO_CODING, 0x1800);  // stereo, 18,900 Hz: 2,016 frames each twice
    w16(CDIC_BUFFER_CONTROL, 0x0001);
    w16(CDIC_AUDIO_COMMAND, 0x0040);
    // 2,016 frames at 18,900 Hz last as long as 4,032 at 37,800 Hz, so the same length applies.
    ns(kBufferNs - 1);
    EXPECT_TRUE(job().playing);
    ns(1);
    EXPECT_FALSE(job().playing);
}

TEST_F(Cdic, QuietQuantaNeverCrossTheNextEvent) {
    start_at(where.data);
    uint32_t k = cdi_streaming_quiet_quanta(100000, 1655);
    // The count is rounded down to whole quanta of 1,655 ns. The part left over is shorter than
    // one quantum, so the next answer is 0 and a single further quantum delivers the sector.
    EXPECT_EQ(k, uint32_t(kCdicSectorNs / 1655));
    cdic_increment_time(double(k) * 1655);
    EXPECT_EQ(job().sectors_delivered, 0u);
    EXPECT_EQ(cdi_streaming_quiet_quanta(64, 1655), 0u);
    cdic_increment_time(1655);
    EXPECT_EQ(job().sectors_delivered, 1u);
    EXPECT_EQ(cdi_streaming_quiet_quanta(10, 1655), 10u);
}

TEST_F(Cdic, InterruptsNeedALevelAndAnEnable) {
    w16(CDIC_DATA_COMMAND, 0x0010);
    start_at(where.data);
    sectors(1);
    EXPECT_FALSE(irq()) << "no level configured";
    w16(CDIC_IRQ_CONFIG, uint16_t(kVector << 3 | kLevel));
    EXPECT_FALSE(irq());
    // The header bit has been set since the sector came in; enabling it is enough, with no new
    // event needed.
    w16(CDIC_IRQ_ENABLE, CDIC_ST_HEADER);  // already set: raised at once
    EXPECT_TRUE(irq());
    // Full reset: status and buffers cleared, power-on again.
    w16(CDIC_RESET, 0x0001);
    EXPECT_FALSE(job().data_running);
    EXPECT_EQ(r16(CDIC_BUFFER_CONTROL), 0);
    EXPECT_EQ(r16(CDIC_IRQ_STATUS), 0x0009);
}

TEST_F(Cdic, DmaWordsWrapInsideThirteenBits) {
    // $3FFE is the last word of the image, reached by word address $1FFF. The next address wraps
    // to 0, so the second pull reads offset 0.
    w16(0x3FFE, 0xBEEF);
    w16(0x0000, 0x1234);
    w16(CDIC_DMA_CONTROL, 0x3FFF);  // no request bit: nothing starts
    EXPECT_EQ(cdic_dma_pull_word(), 0xBEEF);
    EXPECT_EQ(r16(CDIC_DMA_CONTROL), 0x2000) << "bits 13-15 kept, the address wrapped";
    EXPECT_EQ(cdic_dma_pull_word(), 0x1234);
    cdic_dma_push_word(0x5566);  // word 1: offset 2
    EXPECT_EQ(r16(0x0002), 0x5566);
    EXPECT_EQ(r16(CDIC_DMA_CONTROL), 0x2002);
    cdic_write(kCiapBase + CDIC_DMA_CONTROL, 0x6003, 2);  // request: channel 1 is not armed
    cdic_dma_complete();
    // Completion clears the request bit ($4000) and leaves bit 13 and word address 3 as they were.
    EXPECT_EQ(r16(CDIC_DMA_CONTROL), 0x2003);
}

}  // namespace

namespace {

// DMA words pulled and pushed while the data path runs apply the pending time
// like any other access, and the next sector still comes on its period.
TEST_F(Cdic, DmaWordsKeepTheSectorPeriod) {
    start_at(where.data);
    // The loop takes whole milliseconds while they end before the period does, and the step after
    // it brings the total to one nanosecond short. If a DMA access lost time or restarted the
    // period, the sector would miss its edge.
    for (uint64_t t = 0; t + 1000000 < kCdicSectorNs; t += 1000000) {
        ns(1000000);
        cdic_dma_pull_word();
        cdic_dma_push_word(0);
        cdic_dma_complete();
    }
    ns(kCdicSectorNs % 1000000 - 1);
    EXPECT_EQ(job().sectors_delivered, 0u);
    ns(1);
    EXPECT_EQ(job().sectors_delivered, 1u);
}

}  // namespace
