// The capture's field hook with a fake audio source: the 630/631 framing
// with the fraction carried, silence padding, the range, the PPM and WAV
// files, and the failure steps (each ends the process with exit code 2).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "player/devices/mcd212.h"
#include "player/shell/capture.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The fake decoder hands out frames whose left sample counts up from 1 and
// whose right sample is its negation, `per_field` frames a field.
uint32_t g_next = 1;
// Counts the frames the decoder may still hand out: `fields` adds to it before each field and
// `fake_read` takes away what it delivers, so a surplus carries over to later fields.
uint32_t g_available;
// Returns fewer than `max` frames when the supply runs short. `g_next` runs on across calls, so a
// sample's value tells which frame it was, wherever the reads were split.
uint32_t fake_read(int16_t* dst, uint32_t max) {
    uint32_t n = max < g_available ? max : g_available;
    for (uint32_t i = 0; i < n; ++i, ++g_next) {
        dst[2 * i] = int16_t(g_next);
        dst[2 * i + 1] = int16_t(-int32_t(g_next));
    }
    g_available -= n;
    return n;
}

// The name holds the process id, so parallel runs stay apart. Tests in one process share the
// directory: a repeated mkdir fails and is ignored, which is why the tests use different file
// names.
std::string scratch() {
    std::string d = testing::TempDir() + "capture_test_" + std::to_string(getpid());
    mkdir(d.c_str(), 0777);
    return d;
}

// A file that cannot be opened gives an empty vector, the same as an empty file; the tests use
// this to check that a frame was not written.
std::vector<uint8_t> slurp(const std::string& path) {
    std::vector<uint8_t> d;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return d;
    uint8_t buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) d.insert(d.end(), buf, buf + n);
    fclose(f);
    return d;
}

// The top byte is widened before its shift, since a value of 0x80 or more would otherwise move
// into the sign bit of an int. The bytes 98 7D 26 00 give 0x267D98 = 2522520.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// `args` is a copy, so its strings can be handed out as writable `char*`, but they end with this
// call. The index goes in by address so that the parser can step over an option's value.
void parse(std::vector<std::string> args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("player"));
    for (std::string& a : args) argv.push_back(a.data());
    for (int i = 1; i < int(argv.size()); ++i) cdi_capture_parse_arg(int(argv.size()), argv.data(), &i);
}

class Capture : public ::testing::Test {
protected:
    // The capture and the decoder's counters are global, so each test starts them afresh: the
    // first frame handed out is 1 and none is waiting. The reset comes before the audio source is
    // set, here and in `FailuresExitWithTwo`.
    void SetUp() override {
        cdi_capture_reset();
        cdi_capture_set_audio_source(fake_read);
        g_next = 1;
        g_available = 0;
        dir = scratch();
    }
    void TearDown() override { cdi_capture_reset(); }
    // Runs fields first..last through the hook, `audio` frames arriving before each.
    void fields(uint64_t first, uint64_t last, uint32_t audio) {
        // One pixel has 0xFF in its top byte and the others have 0, so a writer that let alpha
        // through would show up in the PPM bytes.
        static uint32_t px[4 * 2] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF123456,
                                     0x00000000, 0x00FFFFFF, 0x00808080, 0x00010203};
        for (uint64_t f = first; f <= last; ++f) {
            // The audio is made available before the hook runs, so a field can already use the
            // frames that arrive with it.
            g_available += audio;
            cdi_capture_field_hook(f, px, 4, 2);
        }
    }
    std::string dir;
};

// The number's prefix picks its base: "0x20" is 32 and "010" is octal 8, while text without digits
// gives 0. The space that ends each `want` stops "from=12" from matching a longer number.
TEST_F(Capture, ParsesValuesAndLeavesAMissingOneAlone) {
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {{"0x20", "from=32 "}, {"010", "from=8 "}, {"12", "from=12 "}, {"abc", "from=0 "}};
    for (const Case& c : cases) {
        cdi_capture_reset();
        parse({"--capture-from", c.text});
        EXPECT_TRUE(cdi_capture_requested());
        CaptureStdout();
        cdi_capture_begin();
        std::string out = GetCapturedStdout();
        EXPECT_NE(out.find(c.want), std::string::npos) << out;
        EXPECT_NE(out.find("out=(none)"), std::string::npos) << out;
        // Without --capture-to the last field is 2^64 - 1, so the range has no end in practice.
        EXPECT_NE(out.find("to=18446744073709551615 wav=(none)"), std::string::npos) << out;
        EXPECT_EQ(g_mcd212_field_hook, cdi_capture_field_hook);
    }
    cdi_capture_reset();
    char a0[] = "player", a1[] = "--capture-to";
    char* argv[] = {a0, a1};
    int i = 1;
    EXPECT_EQ(cdi_capture_parse_arg(2, argv, &i), 0) << "a value must follow";
    EXPECT_EQ(i, 1);
    EXPECT_FALSE(cdi_capture_requested());
    EXPECT_EQ(cdi_capture_begin(), 0);
}

// Every field carries 630 or 631 frames; after 1,000 fields 630,630 frames.
TEST_F(Capture, FramingCarriesTheFraction) {
    parse({"--capture-wav", dir + "/a.wav"});
    CaptureStdout();
    cdi_capture_begin();
    // 700 frames a field is more than the 631 a field can take, so no silence is mixed in. The
    // total of 630630 means 370 fields of 630 frames and 630 fields of 631.
    fields(0, 999, 700);
    // The sizes at bytes 4 and 40 are provisional until the capture is finished, so this has to
    // come before the file is read.
    cdi_capture_finish();
    std::string out = GetCapturedStdout();
    EXPECT_NE(out.find("cdi capture: done fields_written=0 audio_frames=630630"), std::string::npos) << out;
    std::vector<uint8_t> wav = slurp(dir + "/a.wav");
    ASSERT_EQ(wav.size(), 44u + 630630u * 4);
    EXPECT_EQ(le32(&wav[40]), 630630u * 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data.
    EXPECT_EQ(le32(&wav[4]), 630630u * 4 + 36);
    EXPECT_EQ(memcmp(&wav[0], "RIFF", 4), 0);
    EXPECT_EQ(memcmp(&wav[8], "WAVEfmt ", 8), 0);
    EXPECT_EQ(le32(&wav[24]), 37800u);
    // Bytes per second: 37800 frames of two 16-bit samples, 37800 * 4.
    EXPECT_EQ(le32(&wav[28]), 151200u);
}

// Short audio is padded with silence; the frames come out in order, and
// audio before the range is dropped from the front of the queue.
TEST_F(Capture, RangeDropsBeforeAndPadsWithin) {
    // The range runs to field 5 but the test stops at 3, because the hook ends the process at the
    // last field.
    parse({"--capture-wav", dir + "/b.wav", "--capture-from", "2", "--capture-to", "5"});
    CaptureStdout();
    cdi_capture_begin();
    fields(0, 1, 700);  // 630 + 631 dropped, 139 queued
    fields(2, 3, 0);    // 139 written, then silence
    GetCapturedStdout();
    std::vector<uint8_t> wav = slurp(dir + "/b.wav");
    ASSERT_EQ(wav.size(), 44u + (630u + 631u) * 4) << "fields 2 and 3 written, header still provisional";
    EXPECT_EQ(le32(&wav[40]), 0u);
    // A frame is 4 bytes, left sample first, low byte first. The cast back to 16 bits restores the
    // sign of the right channel.
    auto sample = [&](size_t frame, int ch) { return int16_t(wav[44 + 4 * frame + 2 * ch] | wav[45 + 4 * frame + 2 * ch] << 8); };
    EXPECT_EQ(sample(0, 0), 1262) << "frames 1..1261 were dropped";
    EXPECT_EQ(sample(0, 1), -1262);
    // 1262 + 138 = 1400, the last of the 2 * 700 frames handed out; the next frame is the first of
    // the padding.
    EXPECT_EQ(sample(138, 0), 1400);
    EXPECT_EQ(sample(139, 0), 0) << "silence";
    EXPECT_EQ(sample(1260, 1), 0);
}

TEST_F(Capture, WritesFieldsAsPpmAndEndsAtTheLastField) {
    // The test does not make this directory itself, so the capture has to create it before the
    // first frame.
    std::string out = dir + "/frames";
    parse({"--capture-out", out, "--capture-from", "3", "--capture-to", "4"});
    CaptureStdout();
    cdi_capture_begin();
    GetCapturedStdout();
    fields(0, 3, 0);
    std::vector<uint8_t> ppm = slurp(out + "/frame_000003.ppm");
    std::string header = "P6\n4 2\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + 24);
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + long(header.size())), header);
    const uint8_t want[24] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0x12, 0x34, 0x56,
                              0, 0, 0, 255, 255, 255, 128, 128, 128, 1, 2, 3};
    EXPECT_EQ(memcmp(ppm.data() + header.size(), want, 24), 0) << "alpha dropped, red green blue";
    EXPECT_TRUE(slurp(out + "/frame_000002.ppm").empty()) << "before the range";
    // The last field ends the process, so it runs in the child of a death test and the parent
    // lives on.
    EXPECT_EXIT(fields(4, 4, 0), testing::ExitedWithCode(0), "");
}

// A range that ends before it begins ends at its last field with nothing written.
TEST_F(Capture, BackwardRangeWritesNothing) {
    parse({"--capture-wav", dir + "/c.wav", "--capture-out", dir, "--capture-from", "5", "--capture-to", "2"});
    CaptureStdout();
    cdi_capture_begin();
    GetCapturedStdout();
    // Both fields lie before the first and the last field of the range, so the hook must return
    // without writing or ending the run.
    fields(0, 1, 700);
    EXPECT_EXIT(fields(2, 2, 700), testing::ExitedWithCode(0), "");
    std::vector<uint8_t> wav = slurp(dir + "/c.wav");
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(le32(&wav[40]), 0u) << "a valid empty WAV";
    EXPECT_TRUE(slurp(dir + "/frame_000002.ppm").empty());
}

TEST_F(Capture, FailuresExitWithTwo) {
    std::string file = dir + "/plain";
    FILE* f = fopen(file.c_str(), "wb");
    fclose(f);
    std::string long_path(1024, 'x');
    struct Case {
        std::vector<std::string> args;
        std::string message;
        // Tells whether the exit comes in `cdi_capture_begin` or only when the first field is
        // written. A plain file given as the directory is noticed at the first frame; /dev/full
        // takes the open but fails when the header is flushed.
        bool at_begin;
    } cases[] = {
        {{"--capture-wav", dir + "/missing/a.wav"}, "cdi capture: cannot write " + dir + "/missing/a.wav", true},
        {{"--capture-wav", "/dev/full"}, "cdi capture: WAV header flush failed", true},
        {{"--capture-out", file}, "cdi capture: cannot write " + file + "/frame_000000.ppm", false},
        // The path printed whole (before, without its last byte).
        {{"--capture-out", long_path}, "cdi capture: cannot write " + long_path + "\n", true},
        {{"--capture-wav", long_path}, "cdi capture: cannot write " + long_path + "\n", true},
    };
    for (const Case& c : cases) {
        cdi_capture_reset();
        cdi_capture_set_audio_source(fake_read);
        parse(c.args);
        if (c.at_begin) {
            // The message is a regular expression looked for in the child's stderr. The parent
            // never runs this begin, so only the parsed options are left for the next reset.
            EXPECT_EXIT(cdi_capture_begin(), testing::ExitedWithCode(2), c.message) << c.message;
        } else {
            CaptureStdout();
            cdi_capture_begin();
            GetCapturedStdout();
            EXPECT_EXIT(fields(0, 0, 0), testing::ExitedWithCode(2), c.message);
        }
    }
    struct stat st;
    EXPECT_NE(stat(long_path.c_str(), &st), 0) << "nothing made for a refused path";
}

TEST_F(Capture, WavSizeLimit) {
    // The limit (0x3FFFFFF6 frames) is checked before a field's frames are written.
    parse({"--capture-wav", dir + "/d.wav"});
    CaptureStdout();
    cdi_capture_begin();
    GetCapturedStdout();
    // Moving the counter avoids writing gigabytes. At the limit the data is 0x3FFFFFF6 * 4 =
    // 0xFFFFFFD8 bytes and the RIFF size, 36 more, is 0xFFFFFFFC; one more frame would overflow
    // its 32 bits.
    cdi_capture_set_wav_frames(kCaptureWavFrameLimit - 630);
    fields(0, 0, 0);  // 630 frames: exactly at the limit
    // Field 1 wants 631 frames with no room left, so it is refused as a whole.
    EXPECT_EXIT(fields(1, 1, 0), testing::ExitedWithCode(2), "cdi capture: WAV size limit failed");
    EXPECT_EQ(slurp(dir + "/d.wav").size(), 44u + 630 * 4) << "nothing of the refused field";
}

}  // namespace
