// XA ADPCM decoder: frame counts per coding, the sound parameters (shifts
// above 12, filters 0-3 and above), eight-bit sound, channel histories, the
// ring with its drop count and the hash, and the wide hash against the
// byte-at-a-time one. ffmpeg's decoder checks the common
// cases byte for byte in tests/tools/xadec; these are the cases it cannot.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "player/devices/xa_audio.h"
#include "player/devices/xa_hash.h"

namespace {

using Frames = std::vector<int16_t>;  // interleaved left, right

Frames drain() {
    Frames out;
    int16_t buf[1024 * 2];
    for (uint32_t n; (n = cdi_audio_read_frames(buf, 1024)) > 0;) out.insert(out.end(), buf, buf + 2 * n);
    return out;
}

// 18 groups, every unit with the same parameter byte and every sample byte b.
std::vector<uint8_t> groups(uint8_t param, uint8_t b) {
    std::vector<uint8_t> d(kXaGroupBytes, b);
    for (int g = 0; g < 18; ++g)
        for (int i = 0; i < 16; ++i) d[g * 128 + i] = param;
    return d;
}

uint64_t fnv(const Frames& f) {
    uint64_t h = kXaHashStart;
    for (int16_t s : f) {
        uint16_t v = uint16_t(s);
        h = (h ^ (v & 0xFF)) * 0x100000001B3ull;
        h = (h ^ (v >> 8)) * 0x100000001B3ull;
    }
    return h;
}

class XaAudio : public ::testing::Test {
protected:
    void SetUp() override { cdi_audio_reset(); }
};

TEST_F(XaAudio, FramesPerCoding) {
    struct Case {
        uint8_t coding;
        uint32_t frames;
    } cases[] = {
        {0x00, 4032},  // mono 37,800 Hz four-bit
        {0x01, 2016},  // stereo
        {0x04, 8064},  // mono 18,900 Hz: every frame twice
        {0x05, 4032},  // stereo 18,900 Hz
        {0x10, 2016},  // eight-bit mono: 4 units
        {0x11, 1008},  // eight-bit stereo
        {0x14, 4032},  // eight-bit mono 18,900 Hz
        {0x02, 4032},  // coding fields 2 and 3 are the defaults
        {0x03, 4032},
        {0x0A, 4032},
        {0x3F, 4032},
        {0xC1, 2016},  // bits 6-7 are not looked at
    };
    for (const Case& c : cases) {
        cdi_audio_reset();
        std::vector<uint8_t> d = groups(0x1C, 0x37);
        EXPECT_EQ(cdi_audio_decode_groups(d.data(), c.coding), c.frames) << int(c.coding);
        EXPECT_EQ(drain().size(), 2u * c.frames) << int(c.coding);
    }
}

// Every coding byte and every parameter byte decodes to defined samples
// inside the 2,304 bytes (the sanitizer build checks the "defined").
TEST_F(XaAudio, AnyCodingAndParametersDecode) {
    std::mt19937 rng(7);
    std::vector<uint8_t> d(kXaGroupBytes);
    for (int coding = 0; coding < 256; ++coding) {
        for (uint8_t& b : d) b = uint8_t(rng());
        EXPECT_GT(cdi_audio_decode_groups(d.data(), uint8_t(coding)), 0u);
        drain();
    }
    EXPECT_EQ(cdi_audio_decode_groups(nullptr, 0), 0u);
}

TEST_F(XaAudio, ShiftsAbove12ActAs12) {
    for (uint8_t shift : {13, 14, 15}) {
        for (uint8_t filter : {0, 2}) {
            cdi_audio_reset();
            std::vector<uint8_t> a = groups(uint8_t(filter << 4 | 12), 0x9C);
            cdi_audio_decode_groups(a.data(), 0x01);
            Frames want = drain();
            cdi_audio_reset();
            std::vector<uint8_t> b = groups(uint8_t(filter << 4 | shift), 0x9C);
            cdi_audio_decode_groups(b.data(), 0x01);
            EXPECT_EQ(drain(), want) << "shift " << int(shift) << " filter " << int(filter);
        }
    }
}

// Nibble 1 at shift 0 is 4,096. Filter 1 predicts 60/64 of the last sample;
// filters above 3 predict nothing.
TEST_F(XaAudio, FiltersByHand) {
    std::vector<uint8_t> d = groups(0x10, 0x11);
    cdi_audio_decode_groups(d.data(), 0x00);
    Frames f = drain();
    int32_t s1 = 0;
    for (int j = 0; j < 28; ++j) {
        int32_t s = 4096 + ((60 * s1 + 32) >> 6);
        s = s > 32767 ? 32767 : s;
        s1 = s;
        ASSERT_EQ(f[2 * j], s) << j;
        ASSERT_EQ(f[2 * j + 1], s) << "mono: right = left";
    }
    for (uint8_t filter = 4; filter < 16; ++filter) {
        cdi_audio_reset();
        d = groups(uint8_t(filter << 4 | 2), 0xFF);  // nibble -1 at shift 2: -1,024
        cdi_audio_decode_groups(d.data(), 0x00);
        Frames g = drain();
        for (int16_t v : g) ASSERT_EQ(v, -1024) << "filter " << int(filter);
    }
}

TEST_F(XaAudio, FilterThreeClampsAndTwoChannelsKeepTheirHistory) {
    // Filter 3 with 7 << 12 every sample overshoots: clamped to 32,767.
    std::vector<uint8_t> d = groups(0x30, 0x77);
    cdi_audio_decode_groups(d.data(), 0x00);
    Frames f = drain();
    EXPECT_EQ(f[0], 28672);
    EXPECT_EQ(f.back(), 32767);
    for (int16_t v : f) EXPECT_GE(v, 0);

    // Stereo: left units unfiltered at shift 0 (4,096), right units filter 1.
    cdi_audio_reset();
    d = groups(0x00, 0x11);
    for (int g = 0; g < 18; ++g)
        for (int u = 1; u < 8; u += 2) {
            int p = (u & 3) + ((u & 4) ? 8 : 0);
            d[g * 128 + 4 + p] = 0x10;
        }
    cdi_audio_decode_groups(d.data(), 0x01);
    f = drain();
    EXPECT_EQ(f[0], 4096);
    EXPECT_EQ(f[1], 4096);
    EXPECT_EQ(f[2], 4096) << "left stays unfiltered";
    EXPECT_EQ(f[3], 4096 + ((60 * 4096 + 32) >> 6)) << "right follows its own history";
}

TEST_F(XaAudio, EightBitSamples) {
    std::vector<uint8_t> d(kXaGroupBytes, 0);
    for (int g = 0; g < 18; ++g)
        for (int j = 0; j < 28; ++j) {
            d[g * 128 + 16 + 0 + 4 * j] = 0x80;  // unit 0: -128
            d[g * 128 + 16 + 1 + 4 * j] = 0x7F;  // unit 1: 127
            d[g * 128 + 16 + 2 + 4 * j] = 0x01;
            d[g * 128 + 16 + 3 + 4 * j] = 0xFF;
        }
    for (int g = 0; g < 18; ++g) d[g * 128 + 4 + 2] = d[g * 128 + 4 + 3] = 0x04;  // units 2, 3: shift 4
    EXPECT_EQ(cdi_audio_decode_groups(d.data(), 0x11), 1008u);
    Frames f = drain();
    EXPECT_EQ(f[0], -32768);
    EXPECT_EQ(f[1], 32512);
    EXPECT_EQ(f[56], 16) << "unit 2: 1 << 8 >> 4";
    EXPECT_EQ(f[57], -16);
}

TEST_F(XaAudio, SectorsNeedModeTwoAndTheAudioBit) {
    std::vector<uint8_t> body(2340, 0);
    body[3] = 2;
    body[6] = body[10] = 0x64;  // real-time, Form 2, audio
    body[7] = body[11] = 0x04;  // mono 18,900 Hz
    EXPECT_EQ(cdi_audio_decode_sector(body.data()), 1);
    EXPECT_EQ(drain().size(), 2u * 8064);
    body[6] = 0x08;
    EXPECT_EQ(cdi_audio_decode_sector(body.data()), 0);
    body[6] = 0x64;
    body[3] = 1;
    EXPECT_EQ(cdi_audio_decode_sector(body.data()), 0);
    EXPECT_EQ(cdi_audio_decode_sector(nullptr), 0);
    EXPECT_TRUE(drain().empty());
}

TEST_F(XaAudio, RingDropsWhenFullButHashesEverything) {
    CdiAudioDebugState s;
    cdi_audio_debug_state(&s);
    EXPECT_EQ(s.hash, 0xcbf29ce484222325ull) << "nothing decoded";
    std::mt19937 rng(3);
    std::vector<uint8_t> d(kXaGroupBytes);
    Frames all;
    // 17 sectors of 8,064 frames: 137,088 frames, 6,016 more than the ring holds.
    for (int i = 0; i < 17; ++i) {
        for (uint8_t& b : d) b = uint8_t(rng());
        cdi_audio_decode_groups(d.data(), 0x04);
    }
    cdi_audio_debug_state(&s);
    EXPECT_EQ(s.frames_emitted, 137088u);
    EXPECT_EQ(s.frames_dropped, 137088u - kXaRingFrames);
    EXPECT_EQ(s.decodes, 17u);
    Frames kept = drain();
    EXPECT_EQ(kept.size(), 2u * kXaRingFrames);

    // The same input again, drained after every sector: nothing dropped, and
    // the hash covers every frame in both runs.
    uint64_t first_hash = s.hash;
    cdi_audio_reset();
    rng.seed(3);
    for (int i = 0; i < 17; ++i) {
        for (uint8_t& b : d) b = uint8_t(rng());
        cdi_audio_decode_groups(d.data(), 0x04);
        Frames part = drain();
        all.insert(all.end(), part.begin(), part.end());
    }
    cdi_audio_debug_state(&s);
    EXPECT_EQ(s.frames_dropped, 0u);
    EXPECT_EQ(s.hash, first_hash);
    EXPECT_EQ(s.hash, fnv(all));
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.begin())) << "the ring kept the oldest frames";
}

TEST_F(XaAudio, ReadsReturnOnlyWhatIsBuffered) {
    std::vector<uint8_t> d = groups(0x00, 0x12);
    cdi_audio_decode_groups(d.data(), 0x01);  // 2,016 frames
    int16_t buf[3000 * 2];
    EXPECT_EQ(cdi_audio_read_frames(buf, 0), 0u);
    EXPECT_EQ(cdi_audio_read_frames(nullptr, 10), 0u);
    EXPECT_EQ(cdi_audio_read_frames(buf, 16), 16u);
    EXPECT_EQ(cdi_audio_read_frames(buf, 3000), 2000u);
    EXPECT_EQ(cdi_audio_read_frames(buf, 3000), 0u);
}

// The wide hash (256 bytes at a time where the machine has it) gives the
// byte-at-a-time value for every length around its block and group sizes,
// any start value and the byte patterns that stress its carries.
TEST(XaHash, WideFoldEqualsBytewise) {
    std::mt19937_64 rng(11);
    std::vector<uint8_t> random(8 * 1024 + 7);
    for (uint8_t& b : random) b = uint8_t(rng());
    std::vector<uint8_t> ones(random.size(), 0xFF), zeros(random.size(), 0x00), doubled(random.size());
    for (size_t i = 0; i < doubled.size(); ++i) doubled[i] = random[(i / 8) * 2 + (i & 1)];  // mono, frames twice
    struct Pattern {
        const char* name;
        const std::vector<uint8_t>* bytes;
    } patterns[] = {{"random", &random}, {"ones", &ones}, {"zeros", &zeros}, {"doubled", &doubled}};
    const size_t lengths[] = {0, 1, 255, 256, 257, 511, 512, 768, 1023, 1024, 1025, 1280, 2048 + 3, 4096, 5 * 1024 + 256, 8 * 1024 + 7};
    const uint64_t starts[] = {kXaHashStart, 0, ~0ull, 0x00000000000000FFull, rng(), rng()};
    for (const Pattern& p : patterns)
        for (size_t n : lengths)
            for (uint64_t h : starts)
                ASSERT_EQ(cdi_audio_hash_fold(h, p.bytes->data(), n), cdi_audio_hash_fold_bytewise(h, p.bytes->data(), n))
                    << p.name << ", " << n << " bytes, start " << std::hex << h
                    << (cdi_audio_hash_is_wide() ? " (wide)" : " (bytewise on this machine)");
    // Unaligned starts inside a buffer.
    for (size_t off = 1; off < 40; off += 7)
        EXPECT_EQ(cdi_audio_hash_fold(kXaHashStart, random.data() + off, 4096),
                  cdi_audio_hash_fold_bytewise(kXaHashStart, random.data() + off, 4096))
            << "offset " << off;
}

}  // namespace
