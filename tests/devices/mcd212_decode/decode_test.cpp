// Plane decoding: lines in guest RAM become pixels, and the bytes each line
// consumed. Expected colours are worked out by hand from the conversion
// rules (DYUV values checked with a separate python model).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/core/memory.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_decoder.h"
#include "player/devices/mcd212_video.h"

namespace {

// Decodes lines from guest RAM and compares the pixels, and the number of bytes read, with values
// written out in the tests. A table drives one parameterised test, where the expected line is a
// list of runs; separate tests cover the DYUV conversion, pixel hold, rows left for direct
// composition, address advances and fatal input. Registers, RAM and line buffers are global, so
// the tests reset the video state before they set registers. C gives the 256 palette indices 256
// different colours, so a wrong index shows up as a wrong pixel.
uint32_t C(uint32_t i) { return 0xFF000000u | i << 16 | (255 - i) << 8 | (i ^ 0x5A); }

struct Run {
    uint32_t count, pixel;
};
using Runs = std::vector<Run>;

// Takes a by value, so the caller's list is left as it was; runs keep their left-to-right order.
Runs operator+(Runs a, const Runs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Runs repeat(const Runs& unit, uint32_t times) {
    Runs r;
    for (uint32_t i = 0; i < times; ++i) r = r + unit;
    return r;
}

// Pads with 0 up to the full buffer, so a short list also asserts that the rest of the line is
// cleared. For clut8_720 the runs cover 2 + 718 = 720 pixels and the pixels after them must be 0;
// an empty list, as in method_off, expects a wholly cleared line.
std::vector<uint32_t> expand(const Runs& runs) {
    std::vector<uint32_t> px;
    for (const Run& r : runs) px.insert(px.end(), r.count, r.pixel);
    px.resize(kMcd212LinePixels, 0);
    return px;
}

// Gives size bytes in total, not size after the head: bytes_of({1, 2}, 768, 3) is 1, 2 and then
// 766 bytes of 3.
std::vector<uint8_t> bytes_of(std::initializer_list<uint8_t> head, size_t size, uint8_t fill = 0) {
    std::vector<uint8_t> b(head);
    b.resize(size, fill);
    return b;
}

std::vector<uint8_t> ramp(size_t size, uint32_t mod) {
    std::vector<uint8_t> b(size);
    for (size_t i = 0; i < size; ++i) b[i] = uint8_t(i % mod);
    return b;
}

constexpr uint32_t kAddrA = 0x001000;  // plane A's line
constexpr uint32_t kAddrB = 0x201000;  // plane B's line (bank 1)

struct Line {
    // Also becomes the generated test name, so it must be unique and hold letters, digits and
    // underscores only.
    const char* name;
    uint32_t plane;
    Mcd212PlaneRegs regs;
    // Matters to kMethodClut7Bank. Bit 7 of the byte is dropped in either case and the flag
    // supplies it instead: byte $81 gives index 129 with the flag set and 1 with it clear.
    uint8_t bank_select;
    uint32_t frame_width;  // field width x 2
    // This is the width handed to decode_plane. At half the frame width CLUT8 pixels are doubled,
    // so 360 bytes fill a 720-pixel line, while CLUT4 gets two single pixels from a byte and fills
    // the same line undoubled.
    uint32_t width;        // plane width n
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> other;  // the other plane's bytes (RGB 5:5:5)
    uint32_t consumed;
    Runs expected;
};

// GoogleTest finds this overload through the argument's type and prints the case name instead of a
// dump of the struct's bytes.
void PrintTo(const Line& l, std::ostream* os) { *os << l.name; }

Mcd212PlaneRegs plane(uint8_t method, uint8_t file_type = kFileBitmap, uint8_t depth = 0, uint8_t mosaic = 1,
                      uint32_t dyuv = 0) {
    Mcd212PlaneRegs p{};
    p.method = method;
    p.file_type = file_type;
    p.depth = depth;
    p.mosaic = mosaic;
    // A zero count is fatal once hold is enabled, as DecodeDeathTest shows. With 1 a test can
    // switch hold_enable on without setting a count.
    p.hold_count = 1;
    p.dyuv_start = dyuv;
    return p;
}

class Decode : public ::testing::TestWithParam<Line> {
protected:
    void SetUp() override {
        memset(g_ram0, 0, sizeof g_ram0);
        memset(g_ram1, 0, sizeof g_ram1);
        mcd212_video_reset();
        // The colours go in after the reset, so that the reset cannot undo them.
        for (uint32_t i = 0; i < 256; ++i) mcd212_regs().clut[i] = C(i);
    }
};

TEST_P(Decode, PixelsAndBytesConsumed) {
    const Line& l = GetParam();
    // The call takes the field width, half of the frame width: 384 for a 768-pixel line, 360 for
    // 720.
    mcd212_video_begin_frame(l.frame_width / 2, 280, 0);
    Mcd212Regs& r = mcd212_regs();
    r.plane[l.plane] = l.regs;
    r.bank_select = l.bank_select;
    const uint32_t own = l.plane ? kAddrB : kAddrA, other = l.plane ? kAddrA : kAddrB;
    if (!l.bytes.empty()) memcpy(cdi_ram_ptr(own, 1), l.bytes.data(), l.bytes.size());
    if (!l.other.empty()) memcpy(cdi_ram_ptr(other, 1), l.other.data(), l.other.size());
    // Stale pixels must not survive into the line.
    for (uint32_t x = 0; x < kMcd212LinePixels; ++x) mcd212_plane_line(l.plane)[x] = 0x12345678;

    EXPECT_EQ(decode_plane(l.plane, own, other, l.width), l.consumed);
    const std::vector<uint32_t> want = expand(l.expected);
    const uint32_t* got = mcd212_plane_line(l.plane);
    for (uint32_t x = 0; x < kMcd212LinePixels; ++x)
        ASSERT_EQ(got[x], want[x]) << "pixel " << x << " of " << l.name;
}

// DYUV values: start Y/U/V $80 with (b0, b1) = ($40, $C0) gives U +16, V -16
// at the second pixel and half of that at the first.
constexpr uint32_t kDyuvFirst = 0xFF76838D, kDyuvSecond = 0xFF6B869B;

// Some cases traced. Overlong run: $81 $FF is 255 pixels of index 129, doubled to 510; the next
// run of 510 is cut to the 258 left, and the third is never read, so 4 bytes are consumed. 3-bit
// pairs: $F1 $02 holds indices 7 and 1, plus 128 for plane B, and repeats the pair twice
// undoubled. RGB 5:5:5: high $03 with low $E0 is $03E0, full green, and bit 15 becomes alpha $80.
// Mosaic 2 at width 384: a byte covers 2 x 2 = 4 pixels, so 768 / 4 = 192 bytes.
INSTANTIATE_TEST_SUITE_P(
    Lines, Decode,
    ::testing::Values(
        Line{"clut8_384", 0, plane(kMethodClut8), 0, 768, 384, bytes_of({1, 2, 255}, 384), {}, 384,
             {{2, C(1)}, {2, C(2)}, {2, C(255)}, {762, C(0)}}},
        Line{"clut8_768", 0, plane(kMethodClut8), 0, 768, 768, bytes_of({1, 2}, 768, 3), {}, 768,
             {{1, C(1)}, {1, C(2)}, {766, C(3)}}},
        Line{"clut8_720", 0, plane(kMethodClut8), 0, 720, 360, bytes_of({4}, 360, 5), {}, 360,
             {{2, C(4)}, {718, C(5)}}},
        Line{"clut7_masks_bit7", 0, plane(kMethodClut7), 0, 768, 384, bytes_of({0x81}, 384, 0xFF), {}, 384,
             {{2, C(1)}, {766, C(127)}}},
        Line{"clut7_bank_select", 0, plane(kMethodClut7Bank), 1, 768, 384, bytes_of({0x81}, 384), {}, 384,
             {{2, C(129)}, {766, C(128)}}},
        Line{"clut7_bank_select_flag_clear", 0, plane(kMethodClut7Bank), 0, 768, 384, bytes_of({0x81}, 384), {},
             384, {{2, C(1)}, {766, C(0)}}},
        Line{"clut7_plane_b_upper_half", 1, plane(kMethodClut7), 0, 768, 384, bytes_of({0x05}, 384), {}, 384,
             {{2, C(133)}, {766, C(128)}}},
        Line{"clut4_384_gives_w_pixels", 0, plane(kMethodClut4), 0, 768, 384, bytes_of({0x12, 0xF0}, 384, 0x33),
             {}, 384, {{1, C(1)}, {1, C(2)}, {1, C(15)}, {1, C(0)}, {764, C(3)}}},
        Line{"clut4_768", 0, plane(kMethodClut4), 0, 768, 768, bytes_of({0x12}, 384, 0x44), {}, 384,
             {{1, C(1)}, {1, C(2)}, {766, C(4)}}},
        Line{"clut4_720_plane_b", 1, plane(kMethodClut4), 0, 720, 360, bytes_of({0x21}, 360), {}, 360,
             {{1, C(130)}, {1, C(129)}, {718, C(128)}}},
        Line{"rgb555_high_byte_from_plane_a", 1, plane(kMethodRgb555), 0, 768, 384, bytes_of({0xFF, 0xE0}, 384),
             bytes_of({0xFF, 0x03}, 384, 0x7C), 384,
             {{2, 0x80F8F8F8}, {2, 0x0000F800}, {764, 0x00F80000}}},
        Line{"rgb555_768_stops_at_the_buffer_end", 1, plane(kMethodRgb555), 0, 768, 768, bytes_of({}, 768, 0x1F),
             bytes_of({}, 768, 0x00), 768, {{768, 0x000000F8}}},
        Line{"dyuv_zero_nibbles_repeat_the_start", 0, plane(kMethodDyuv, kFileBitmap, 0, 1, 0x808080), 0, 768,
             384, bytes_of({}, 384), {}, 384, {{768, 0xFF808080}}},
        Line{"dyuv_chroma_steps", 0, plane(kMethodDyuv, kFileBitmap, 0, 1, 0x808080), 0, 768, 384,
             bytes_of({0x40, 0xC0}, 384), {}, 384, {{2, kDyuvFirst}, {766, kDyuvSecond}}},
        Line{"dyuv_clamped", 1, plane(kMethodDyuv, kFileBitmap, 0, 1, 0xF0FF00), 0, 768, 384, bytes_of({}, 384),
             {}, 384, {{768, 0xFF41FFFF}}},
        Line{"dyuv_768_single_pixels", 0, plane(kMethodDyuv, kFileBitmap, 0, 1, 0x808080), 0, 768, 768,
             bytes_of({0x40, 0xC0}, 768), {}, 768, {{1, kDyuvFirst}, {767, kDyuvSecond}}},
        Line{"run_length_count_0_fills_the_line", 1, plane(kMethodClut7, kFileRunLength), 0, 768, 384,
             bytes_of({0x81, 0x00, 0x82, 0x00}, 8), {}, 2, {{768, C(129)}}},
        Line{"run_length_overlong_run_stops_at_the_end", 1, plane(kMethodClut7, kFileRunLength), 0, 768, 384,
             bytes_of({0x81, 0xFF, 0x82, 0xFF, 0x83, 0x00}, 8), {}, 4, {{510, C(129)}, {258, C(130)}}},
        Line{"run_length_single_pixels_and_runs", 0, plane(kMethodClut7, kFileRunLength), 0, 768, 384,
             bytes_of({0x01, 0x02, 0x83, 0x03, 0x84, 0x00}, 8), {}, 6,
             {{2, C(1)}, {2, C(2)}, {6, C(3)}, {758, C(4)}}},
        Line{"run_length_depth2_not_doubled", 1, plane(kMethodClut7, kFileRunLength, 2), 0, 768, 384,
             bytes_of({0x81, 0x0A, 0x80, 0x00}, 8), {}, 4, {{10, C(129)}, {758, C(128)}}},
        Line{"run_length_768_wide", 0, plane(kMethodClut8, kFileRunLength), 0, 768, 768,
             bytes_of({0x85, 0x64, 0x86, 0x00}, 8), {}, 4, {{100, C(5)}, {668, C(6)}}},
        Line{"run_length_3bit_pairs", 0, plane(kMethodClut7, kFileRunLength, 1), 0, 768, 384,
             bytes_of({0x12, 0xB4, 0x00}, 8), {}, 3,
             Runs{{1, C(1)}, {1, C(2)}} + repeat({{1, C(3)}, {1, C(4)}}, 383)},
        Line{"run_length_3bit_pair_count", 1, plane(kMethodClut7, kFileRunLength, 1), 0, 720, 360,
             bytes_of({0xF1, 0x02, 0xA3, 0x00}, 8), {}, 4,
             repeat({{1, C(135)}, {1, C(129)}}, 2) + repeat({{1, C(130)}, {1, C(131)}}, 358)},
        Line{"mosaic_factor_2", 0, plane(kMethodClut8, kFileMosaic, 0, 2), 0, 768, 384, ramp(384, 7), {}, 192,
             repeat({{4, C(0)}, {4, C(1)}, {4, C(2)}, {4, C(3)}, {4, C(4)}, {4, C(5)}, {4, C(6)}}, 27) +
                 Runs{{4, C(0)}, {4, C(1)}, {4, C(2)}}},
        Line{"mosaic_factor_4_double_width", 0, plane(kMethodClut8, kFileMosaic, 0, 4), 0, 768, 768,
             bytes_of({1, 2}, 768, 3), {}, 192, {{4, C(1)}, {4, C(2)}, {760, C(3)}}},
        Line{"method_off", 0, plane(kMethodOff), 0, 768, 384, bytes_of({1}, 384), {}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The decoder converts through precomputed lanes; every Y, U, V byte triple
// must give what the products and clamps give when worked out directly.
TEST(DecodeDyuv, ConversionMatchesTheFormulaForEveryInput) {
    auto clamp = [](int c) { return uint32_t(c < 0 ? 0 : c > 255 ? 255 : c); };
    // A right shift would round down instead: V 120 gives -8 * 351 = -2808, which is -10 here but
    // -11 with >> 8.
    auto t = [](int x) { return x / 256; };  // truncates towards zero
    uint32_t wrong = 0;
    for (int y = 0; y < 256; ++y)
        for (int u = 0; u < 256; ++u)
            for (int v = 0; v < 256; ++v) {
                // For Y 240, U 255, V 0: blue is 240 + 220, clamped to 255; red is 240 - 175 = 65;
                // green is 240 - 42 + 89 = 287, clamped to 255. That is the 0xFF41FFFF of the
                // dyuv_clamped case.
                const uint32_t b = clamp(y + t((u - 128) * 444)), r = clamp(y + t((v - 128) * 351));
                const uint32_t g = clamp(y - t((u - 128) * 86) - t((v - 128) * 179));
                const uint32_t expected = 0xFF000000u | r << 16 | g << 8 | b;
                const uint32_t got = mcd212_dyuv_rgb(uint8_t(y), uint8_t(u), uint8_t(v));
                // wrong++ runs on a mismatch only. The first five are printed, while the count
                // goes on over all 16,777,216 inputs.
                if (got != expected && wrong++ < 5)
                    ADD_FAILURE() << "Y " << y << " U " << u << " V " << v << ": " << std::hex << got
                                  << " != " << expected;
            }
    EXPECT_EQ(wrong, 0u);
}

TEST(DecodeHold, GroupsTakeTheirFirstPixel) {
    memset(g_ram0, 0, sizeof g_ram0);
    mcd212_video_reset();
    for (uint32_t i = 0; i < 256; ++i) mcd212_regs().clut[i] = C(i);
    std::vector<uint8_t> b = ramp(768, 256);
    memcpy(g_ram0 + kAddrA, b.data(), b.size());
    // 7 and 255 do not divide 768, so these counts also test a short last group.
    for (uint32_t count : {2u, 3u, 7u, 255u}) {
        Mcd212PlaneRegs& p = mcd212_regs().plane[0];
        p = plane(kMethodClut8);
        p.hold_enable = 1;
        p.hold_count = uint8_t(count);
        Mcd212PlaneSource src = scanout_source(0, kAddrA, kAddrB, 768);
        EXPECT_EQ(src.bytes, 768);
        // x - x % count is the first pixel of the group: with count 3, pixel 5 shows pixel 3. The
        // mask follows the ramp, which starts again after 256 bytes.
        for (uint32_t x = 0; x < 768; ++x)
            ASSERT_EQ(mcd212_plane_line(0)[x], C((x - x % count) & 255)) << count << " at " << x;
    }
}

// A row is left for direct composition when it is run-length coded CLUT, is not 3-bit pairs, and
// fills the frame exactly at scale 1 or 2. Thus 360 at 720 qualifies (360 x 2), but 384 at 720
// does not, since 768 is not 720. Bitmap and DYUV rows are decoded whatever their width.
TEST(DecodeDirect, RunLengthClutRowsAtFrameWidthAreComposedFromTheirStream) {
    struct Case {
        const char* name;
        Mcd212PlaneRegs regs;
        uint32_t frame_width, width;
        uint8_t direct;
    } cases[] = {
        {"clut7 384 at 768", plane(kMethodClut7, kFileRunLength), 768, 384, 1},
        {"clut8 768 at 768", plane(kMethodClut8, kFileRunLength), 768, 768, 1},
        {"clut4 360 at 720", plane(kMethodClut4, kFileRunLength, 2), 720, 360, 1},
        {"3-bit pairs", plane(kMethodClut7, kFileRunLength, 1), 768, 384, 0},
        {"bitmap", plane(kMethodClut7), 768, 384, 0},
        {"dyuv run-length", plane(kMethodDyuv, kFileRunLength), 768, 384, 0},
        {"384 at 720", plane(kMethodClut7, kFileRunLength), 720, 384, 0},
    };
    for (const Case& c : cases) {
        memset(g_ram1, 0, sizeof g_ram1);
        // The memset leaves the next byte 0, and that is the count which makes the run last to the
        // line end.
        g_ram1[0x1000] = 0x81;  // colour 129 to the line end
        mcd212_video_reset();
        mcd212_video_begin_frame(c.frame_width / 2, 280, 0);
        mcd212_regs().plane[1] = c.regs;
        Mcd212PlaneSource src = scanout_source(1, kAddrB, kAddrA, c.width);
        EXPECT_EQ(src.direct, c.direct) << c.name;
        EXPECT_EQ(src.address, kAddrB) << c.name;
        EXPECT_EQ(src.width, c.width) << c.name;
        EXPECT_EQ(src.scale, c.width <= 384 ? 2 : 1) << c.name;
        if (c.direct) {
            EXPECT_EQ(src.bytes, 0) << c.name << ": read later, from the stream";
        }
    }
    // Pixel hold (even with count 1) decodes the row instead.
    mcd212_video_reset();
    mcd212_regs().plane[1] = plane(kMethodClut7, kFileRunLength);
    mcd212_regs().plane[1].hold_enable = 1;
    // The stream from the last loop pass is still in bank 1. Decoding it reads $81 and its zero
    // count, hence the 2 bytes expected below.
    Mcd212PlaneSource src = scanout_source(1, kAddrB, kAddrA, 384);
    EXPECT_EQ(src.direct, 0);
    EXPECT_EQ(src.bytes, 2);
}

TEST(DecodeDraw, RgbPlaneBAdvancesPlaneAByItsOwnCount) {
    mcd212_video_reset();
    Mcd212Regs& r = mcd212_regs();
    r.plane[0] = plane(kMethodClut8);
    r.plane[1] = plane(kMethodRgb555);
    uint16_t adv_a = 0, adv_b = 0;
    // Plane A is 768 wide and plane B 384. While B is RGB 5:5:5 both planes' bytes feed one
    // picture, so both advance by 384; once B is run-length CLUT, A goes back to its own 768.
    mcd212_video_draw_line(kAddrA, kAddrB, 0, 768, 384, &adv_a, &adv_b);
    EXPECT_EQ(adv_b, 384);
    EXPECT_EQ(adv_a, 384) << "plane B's count, not plane A's 768";
    r.plane[1] = plane(kMethodClut7, kFileRunLength);
    g_ram1[kAddrB - kRam1Base] = 0x80;  // colour 128 to the line end
    g_ram1[kAddrB - kRam1Base + 1] = 0x00;
    mcd212_video_draw_line(kAddrA, kAddrB, 0, 768, 384, &adv_a, &adv_b);
    EXPECT_EQ(adv_a, 768);
    EXPECT_EQ(adv_b, 2) << "the run-length bytes read, count bytes included";
}

TEST(DecodeDeathTest, BadSourcesAndReservedValues) {
    EXPECT_DEATH(
        {
            mcd212_video_reset();
            mcd212_regs().plane[0] = plane(kMethodClut8);
            decode_plane(0, 0x080000, 0, 384);
        },
        "\\[mcd212-video\\] display fetch outside DRAM \\(\\$00080000\\)");
    // The line starts inside bank 1 but needs 384 bytes where 256 are left. The message names the
    // first address past the bank, not the start of the line.
    EXPECT_DEATH(
        {
            mcd212_video_reset();
            mcd212_regs().plane[0] = plane(kMethodDyuv);
            decode_plane(0, 0x27FF00, 0, 384);
        },
        "display fetch outside DRAM \\(\\$00280000\\)");
    // A run-length line has no length known beforehand, so the end of RAM is met while reading:
    // 256 single-pixel bytes, doubled, give 512 of the 768 pixels, and the next byte would come
    // from $080000.
    EXPECT_DEATH(
        {
            memset(g_ram0 + 0x7FFF00, 0, 0);
            mcd212_video_reset();
            mcd212_regs().plane[0] = plane(kMethodClut7, kFileRunLength);
            for (uint32_t a = 0x07FF00; a < 0x080000; ++a) g_ram0[a] = 0x01;  // single pixels
            decode_plane(0, 0x07FF00, 0, 384);
        },
        "display fetch outside DRAM \\(\\$00080000\\)");
    EXPECT_DEATH(
        {
            mcd212_video_reset();
            Mcd212PlaneRegs& p = mcd212_regs().plane[1];
            p = plane(kMethodClut7);
            p.hold_enable = 1;
            p.hold_count = 0;
            scanout_source(1, kAddrB, kAddrA, 384);
        },
        "\\[mcd212-video\\] reserved zero pixel-hold count \\(\\$00000000\\)");
}

}  // namespace
