// The disc builder's own promises: XA audio that decodes back to its source,
// real-time interleave, byte-identical output, and refusals of bad input.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "disc_util.h"
#include "player/devices/disc_image.h"

namespace {

class Mkdisc : public TempDirTest {
protected:
    // The arguments reach the shell unquoted, so a path in them must hold no spaces or shell
    // characters. A status of -1 comes from run_cmd when the pipe cannot be opened or the process
    // does not exit normally.
    CmdResult mkdisc(const std::string& args) { return run_cmd(std::string(MKDISC) + " " + args); }
};

// XA ADPCM decoding written from the format (four-bit units of 28 samples).
struct XaDecoder {
    // The last two decoded samples of each channel, newest first. They carry over between groups
    // and sectors, so one decoder must be fed a stream's groups in order; mono uses row 0 alone.
    int hist[2][2] = {};
    // Decodes one 128-byte group: 16 parameter bytes, then 28 rows of four bytes holding one
    // nibble for each of the eight units. Stereo yields 4 * 28 = 112 samples a side; mono yields 8
    // * 28 = 224 in left and leaves right untouched.
    void group(const uint8_t* g, bool stereo, std::vector<int>* left, std::vector<int>* right) {
        static const int k0[4] = {0, 60, 115, 98}, k1[4] = {0, 0, -52, -55};
        int out[8][28];
        for (int u = 0; u < 8; ++u) {
            // Units 0-3 take their parameters from bytes 4-7 and units 4-7 from bytes 12-15; unit
            // 5, for example, reads byte 4 + 1 + 8 = 13.
            uint8_t param = g[4 + (u & 3) + ((u & 4) ? 8 : 0)];
            int shift = param & 15, filter = (param >> 4) & 3;
            if (shift > 12) shift = 12;
            // In stereo the even units are left and the odd ones right, so unit 2 predicts from
            // the samples unit 0 ended with.
            int* h = hist[stereo ? (u & 1) : 0];
            for (int j = 0; j < 28; ++j) {
                uint8_t b = g[16 + u / 2 + 4 * j];
                int d = (u & 1) ? b >> 4 : b & 15;
                if (d >= 8) d -= 16;
                // The prediction is in 64ths, with 32 added to round it. A nibble of 15 means -1,
                // which at shift 4 contributes -4096 >> 4 = -256.
                int s = ((d * 4096) >> shift) + ((k0[filter] * h[0] + k1[filter] * h[1] + 32) >> 6);
                s = s < -32768 ? -32768 : s > 32767 ? 32767 : s;
                h[1] = h[0];
                h[0] = s;
                out[u][j] = s;
            }
        }
        // A unit is 28 consecutive samples of one channel, so units are appended whole: pairs 0/1,
        // 2/3 and so on in stereo.
        for (int u = 0; u < 8; u += stereo ? 2 : 1)
            for (int j = 0; j < 28; ++j) {
                left->push_back(out[u][j]);
                if (stereo) right->push_back(out[u + 1][j]);
            }
    }
};

// Signal to error ratio over the length of want; got must be at least that long and its surplus is
// ignored. The 1e-9 keeps an exact match finite. 30 dB means the error energy is a thousandth of
// the signal's.
double snr_db(const std::vector<int>& got, const std::vector<double>& want) {
    double sig = 0, err = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        sig += want[i] * want[i];
        err += (got[i] - want[i]) * (got[i] - want[i]);
    }
    return 10 * std::log10(sig / (err + 1e-9));
}

TEST_F(Mkdisc, StereoWavBecomesRealTimeXaThatDecodesBack) {
    // The WAV comes from python's wave module: left 440 Hz, right 1000 Hz, 0.5 s.
    std::string wav = at("s.wav");
    std::string py =
        "import wave, math, struct\n"
        "w = wave.open('" + wav + "', 'wb')\n"
        "w.setnchannels(2); w.setsampwidth(2); w.setframerate(37800)\n"
        "w.writeframes(b''.join(struct.pack('<hh', round(9000*math.sin(2*math.pi*440*i/37800)),"
        " round(9000*math.sin(2*math.pi*1000*i/37800))) for i in range(18900)))\n"
        "w.close()\n";
    spit(at("mk.py"), py);
    CmdResult w = run_cmd(std::string(PYTHON3) + " " + at("mk.py"));
    ASSERT_EQ(w.status, 0) << w.out;
    CmdResult r = mkdisc("-o " + at("a.cue") + " --audio-channel 3 --audio " + wav + "=MUSIC/S.XA");
    ASSERT_EQ(r.status, 0) << r.out;

    CdiDiscImage img;
    ASSERT_EQ(cdi_disc_open(at("a.cue").c_str(), &img), 1);
    CdiDiscFile f[2];
    ASSERT_EQ(cdi_list_files(&img, f, 2), 1);
    // 18,900 frames at 2,016 per sector: 10 sound sectors, one in every four.
    uint32_t sectors = f[0].size / 2048;
    // 18,900 / 2,016 rounds up to 10 sound sectors, at 0, 4, ... 36. No filler follows the last
    // one, hence 37 sectors and not 40.
    EXPECT_EQ(sectors, 9u * 4 + 1);
    XaDecoder dec;
    std::vector<int> left, right;
    uint8_t body[CDI_SECTOR_BODY];
    for (uint32_t s = 0; s < sectors; ++s) {
        ASSERT_EQ(cdi_read_sector_body(&img, f[0].first_sector + s, body), 1);
        // The body starts with the four-byte sector header. The subheader (file, channel, submode,
        // coding) follows and is stored twice, which puts the data at byte 12.
        const uint8_t* sub = body + 4;
        if (s % 4) {  // empty filler sectors keep the pace
            EXPECT_EQ(sub[1], 31);
            EXPECT_EQ(sub[2], 0x20);
            continue;
        }
        EXPECT_EQ(sub[0], 1);
        EXPECT_EQ(sub[1], 3);
        // 0x64 combines the real-time, Form 2 and audio bits. The last sector adds end of file
        // (0x80) and end of record (0x01), giving 0xE5.
        EXPECT_EQ(sub[2], s + 1 == sectors ? 0xE5 : 0x64);
        EXPECT_EQ(sub[3], 0x01);  // stereo, 37,800 Hz, four-bit
        for (int g = 0; g < 18; ++g) dec.group(body + 12 + 128 * g, true, &left, &right);
        // The 18 groups fill 18 * 128 = 2,304 of the 2,324 data bytes.
        for (int i = 2304; i < 2324; ++i) EXPECT_EQ(body[12 + i], 0);
    }
    cdi_disc_close(&img);
    // Ten sectors give 20,160 samples a side. This must hold before snr_db reads the first 18,900.
    ASSERT_GE(left.size(), 18900u);
    std::vector<double> l(18900), rr(18900);
    for (int i = 0; i < 18900; ++i) {
        l[i] = std::round(9000 * std::sin(2 * M_PI * 440 * i / 37800.0));
        rr[i] = std::round(9000 * std::sin(2 * M_PI * 1000 * i / 37800.0));
    }
    EXPECT_GT(snr_db(left, l), 30.0);
    EXPECT_GT(snr_db(right, rr), 30.0);
    // Prediction from earlier samples lets the tone die away gradually, so a small residue is
    // accepted instead of exact zeros.
    for (size_t i = 18900; i < left.size(); ++i) EXPECT_LT(std::abs(left[i]), 64) << "padding is silence";
}

TEST_F(Mkdisc, MonoHalfRateToneUsesOneSectorInSixteen) {
    CmdResult r = mkdisc("-o " + at("t.bin") + " --audio tone:300:1000:1:18900=T.XA");
    ASSERT_EQ(r.status, 0) << r.out;
    CdiDiscImage img;
    ASSERT_EQ(cdi_disc_open(at("t.bin").c_str(), &img), 1);
    CdiDiscFile f[1];
    ASSERT_EQ(cdi_list_files(&img, f, 1), 1);
    // 18,900 samples at 4,032 a sector: 5 sound sectors.
    EXPECT_EQ(f[0].size / 2048, 4u * 16 + 1);
    uint8_t body[CDI_SECTOR_BODY];
    // Sector 16 is the second sound sector, so its first sample is number 4,032 of the tone.
    ASSERT_EQ(cdi_read_sector_body(&img, f[0].first_sector + 16, body), 1);
    EXPECT_EQ(body[7], 0x04);  // mono, 18,900 Hz
    XaDecoder dec;
    std::vector<int> mono, unused;
    for (int g = 0; g < 18; ++g) dec.group(body + 12 + 128 * g, false, &mono, &unused);
    std::vector<double> want(mono.size());
    // The dec starts with fresh history, so compare from the second group on.
    for (size_t i = 0; i < want.size(); ++i) want[i] = std::round(12000 * std::sin(2 * M_PI * 300 * double(4032 + i) / 18900));
    // One mono group is 224 samples. The builder encoded it with history from the previous sound
    // sector, which this decoder has not seen.
    std::vector<int> tail(mono.begin() + 224, mono.end());
    std::vector<double> tail_want(want.begin() + 224, want.end());
    EXPECT_GT(snr_db(tail, tail_want), 30.0);
    cdi_disc_close(&img);
}

TEST_F(Mkdisc, SameInputsGiveTheSameBytesAndTheCueNamesTheBin) {
    spit(at("f.txt"), std::string("same"));
    std::string args = " --file " + at("f.txt") + "=F.TXT --audio tone:440:200=A.XA --volume V";
    ASSERT_EQ(mkdisc("-o " + at("one.cue") + args).status, 0);
    ASSERT_EQ(mkdisc("-o " + at("two.cue") + args).status, 0);
    EXPECT_EQ(slurp(at("one.bin")), slurp(at("two.bin")));
    auto cue = slurp(at("one.cue"));
    EXPECT_EQ(std::string(cue.begin(), cue.end()), "FILE \"one.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    // Only the printed count is compared, because grep exits with status 1 when it counts no
    // match.
    EXPECT_EQ(run_cmd("ls " + dir + " | grep -c part").out, "0\n") << "no temporary file left";
}

TEST_F(Mkdisc, BadInputIsRefusedWithAMessageAndNoImage) {
    spit(at("f.txt"), std::string("x"));
    spit(at("notmod.bin"), std::vector<uint8_t>(100, 0x11));
    spit(at("odd.iso"), std::vector<uint8_t>(2048 * 20 + 5, 0));
    spit(at("plain.iso"), std::vector<uint8_t>(2048 * 20, 0));
    // The RIFF and WAVE tags are present, but no format or data chunk follows them.
    spit(at("bad.wav"), std::string("RIFF....WAVEjunk"));
    const std::string f = at("f.txt");
    struct {
        std::string args, message;
    } cases[] = {
        {"", "no output given"},
        {"-o " + at("x.iso"), "must end in .cue or .bin"},
        {"-o " + at("x.cue") + " --file " + f + "=A --file " + f + "=A", "given twice"},
        {"-o " + at("x.cue") + " --file " + f + "=A --file " + f + "=A/B", "runs through the file"},
        {"-o " + at("x.cue") + " --file " + f + "=A//B", "invalid name"},
        {"-o " + at("x.cue") + " --file " + at("absent") + "=A", "cannot open"},
        {"-o " + at("x.cue") + " --module " + at("notmod.bin") + "=M", "sync $4AFC"},
        {"-o " + at("x.cue") + " --audio " + at("bad.wav") + "=S.XA", "WAV"},
        {"-o " + at("x.cue") + " --audio tone:0:100=S.XA", "bad tone"},
        {"-o " + at("x.cue") + " --audio tone:440:100", "disc path"},
        {"-o " + at("x.cue") + " --audio-channel 16", "0 to 15"},
        {"-o " + at("x.cue") + " --iso " + at("odd.iso"), "whole number"},
        {"-o " + at("x.cue") + " --iso " + at("plain.iso"), "not an ISO 9660"},
        {"-o " + at("x.cue") + " --iso " + at("plain.iso") + " --file " + f, "cannot be combined"},
        {"-o " + at("x.cue") + " --bogus", "unknown argument"},
    };
    for (auto& c : cases) {
        CmdResult r = mkdisc(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
        // slurp returns an empty vector for an absent file. The rows share one output name, so an
        // image left by one row would also fail the rows after it.
        EXPECT_TRUE(slurp(at("x.bin")).empty()) << c.args;
    }
}

}  // namespace
