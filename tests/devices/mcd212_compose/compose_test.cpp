// Composition of one row: transparency codes, matte, contribution factors,
// mixing, plane order, backdrop and cursor, each against hand-worked colours
// and the CPU raster of the same row's spans.
#include "compose_fixture.h"

namespace {

constexpr uint32_t kKey = 0x102030, kKeyed = 0x102034, kOther = 0x142030, kColourB = 0x405060;

// The 16 transparency codes on plane A over four stretches of the row:
//   [0,256) keyed colour, no matte flag; [256,384) keyed, flag 0;
//   [384,512) other colour, flag 0; [512,768) other colour, flags 0 and 1.
// The condition per code & 7 in each stretch, worked out by hand; codes 8-15
// invert it. A transparent plane A shows plane B.
TEST_F(Compose, TheSixteenTransparencyCodes) {
    const bool cond[8][4] = {
        {1, 1, 1, 1},  // 0 always
        {1, 1, 0, 0},  // 1 colour key (with mask bit 2)
        {1, 1, 1, 1},  // 2 bit 31: CLUT pixels carry alpha $FF
        {0, 1, 1, 1},  // 3 matte flag 0
        {0, 0, 0, 1},  // 4 matte flag 1
        {1, 1, 1, 1},  // 5 flag 0 or key
        {1, 1, 0, 1},  // 6 flag 1 or key
        {0, 0, 0, 0},  // 7 never
    };
    const uint32_t bounds[5] = {0, 256, 384, 512, 768};
    for (uint32_t k = 0; k < 16; ++k) {
        SetUp();
        Mcd212Regs& r = regs();
        r.clut[1] = 0xFF000000 | kKeyed;
        r.clut[2] = 0xFF000000 | kOther;
        r.clut[128] = 0xFF000000 | kColourB;
        r.plane[0].transparent_colour = kKey;
        r.plane[0].mask_colour = 0x000004;
        r.plane[0].transparency = uint8_t(k);
        r.plane[1].transparency = 8;
        r.mixing = 0;
        r.two_mattes = 1;
        r.matte[0] = 9u << 20 | 256;  // stream 0: set flag 0 at x 256
        r.matte[4] = 9u << 20 | 512;  // stream 1: set flag 1 at x 512
        fill_a(0, 384, 1);
        fill_a(384, 384, 2);
        const std::vector<uint32_t> row = compose();
        for (int s = 0; s < 4; ++s) {
            const bool transparent = cond[k & 7][s] == !(k & 8);
            const uint32_t want = 0xFF000000 | (transparent ? kColourB : (bounds[s] < 384 ? kKeyed : kOther));
            for (uint32_t x = bounds[s]; x < bounds[s + 1]; ++x)
                ASSERT_EQ(row[x], want) << "code " << k << " x " << x;
        }
    }
}

TEST_F(Compose, PlaneBitThirtyOneOfRgbPixels) {
    // Plane B in RGB 5:5:5: bit 15 of the pixel word marks it transparent
    // under code 2; plane A (behind, opaque) shows there.
    Mcd212Regs& r = regs();
    r.plane[1].method = kMethodRgb555;
    r.plane[1].transparency = 2;
    r.b_in_front = 1;
    r.mixing = 0;
    // Plane A's bytes are its own CLUT indices and the RGB words' high bytes.
    r.clut[0x80] = r.clut[0x7C] = 0xFF112233;
    for (uint32_t x = 0; x < 768; ++x) g_ram0[kLineA + x] = x < 192 ? 0x80 : 0x7C;  // bit 15 / red
    const std::vector<uint32_t> row = compose();
    EXPECT_EQ(row[0], 0xFF112233) << "bit 15 set: transparent";
    EXPECT_EQ(row[383], 0xFF112233);
    EXPECT_EQ(row[384], 0xFFF80000) << "red, opaque";
    EXPECT_EQ(row[767], 0xFFF80000);
}

TEST_F(Compose, MatteStreamsAndContributionFactors) {
    struct Case {
        const char* name;
        uint8_t two_regions;
        uint32_t matte[8];
        uint32_t bounds[4];  // ICF A changes at bounds[1], bounds[2]
        uint32_t icf[3];
        bool b_shown_from_last;  // plane A transparent (code 4: flag 1) in the last stretch
    } cases[] = {
        // One stream, chosen by command 0 bit 16 (stream 1, flag 1); op 0
        // ends it, so the flag clear after it never applies.
        {"one stream", 0,
         {4u << 20 | 1u << 16 | 31u << 10 | 100, 13u << 20 | 10u << 10 | 200, 0u << 20 | 300,
          14u << 20 | 5u << 10 | 400},
         {0, 100, 200, 768}, {63, 31, 10}, true},
        // Bit 16 clear: stream 0, so the flag set is flag 0 and plane A stays.
        {"stream 0", 0, {4u << 20 | 31u << 10 | 100, 13u << 20 | 10u << 10 | 200}, {0, 100, 200, 768},
         {63, 31, 10}, false},
        // Two regions: commands 4-7 are stream 1's; a smaller X after a
        // larger one waits its turn.
        {"two regions", 1, {12u << 20 | 20u << 10 | 50, 0, 0, 0, 4u << 20 | 40u << 10 | 600, 4u << 20 | 5u << 10 | 10},
         {0, 50, 600, 768}, {63, 20, 5}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Mcd212Regs& r = regs();
        r.clut[5] = 0xFFC08040;
        r.clut[128] = 0xFF000000 | kColourB;
        r.plane[0].transparency = 4;
        r.plane[1].transparency = 8;
        r.mixing = 0;
        r.two_mattes = c.two_regions;
        memcpy(r.matte, c.matte, sizeof r.matte);
        fill_a(0, 768, 5);
        const std::vector<uint32_t> row = compose();
        for (int s = 0; s < 3; ++s) {
            const bool b = s == 2 && c.b_shown_from_last;
            const uint32_t want = 0xFF000000 | (b ? weigh(63, kColourB) : weigh(c.icf[s], 0xC08040));
            for (uint32_t x = c.bounds[s]; x < c.bounds[s + 1]; ++x) ASSERT_EQ(row[x], want) << c.name << " x " << x;
        }
    }
}

TEST_F(Compose, MixingPlaneOrderAndBackdrop) {
    struct Case {
        const char* name;
        uint8_t mixing, b_front, ta, tb, backdrop;
        uint32_t a, b, icf_a, icf_b;
        uint32_t want;
    } cases[] = {
        {"mix clamps high", 1, 0, 8, 8, 0, 0xC0C0C0, 0x808080, 63, 63, 0xFFFFFFFF},
        {"mix clamps low", 1, 0, 8, 8, 0, 0x000000, 0x050505, 63, 63, 0xFF000000},
        {"mix A + B - 16", 1, 1, 8, 8, 0, 0x102030, 0x404040, 63, 63, 0xFF405060},
        {"mix weighted", 1, 0, 8, 8, 0, 0xFF0010, 0x10FF10, 31, 63, 0xFF85F810},
        {"mixing off, A in front", 0, 0, 8, 8, 0, 0x102030, 0x405060, 63, 63, 0xFF102030},
        {"mixing off, B in front", 0, 1, 8, 8, 0, 0x102030, 0x405060, 63, 63, 0xFF405060},
        {"front transparent", 0, 1, 8, 0, 0, 0x102030, 0x405060, 63, 63, 0xFF102030},
        {"mix with one transparent", 1, 0, 0, 8, 0, 0x102030, 0x405060, 63, 40, 0xFF2E3842},
        {"backdrop 0 opaque black", 1, 0, 0, 0, 0, 0x102030, 0x405060, 63, 63, 0xFF000000},
        {"backdrop 15", 1, 0, 0, 0, 15, 0x102030, 0x405060, 63, 63, 0xFFFFFFFF},
        {"backdrop 5 half", 0, 0, 0, 0, 5, 0x102030, 0x405060, 63, 63, 0xFF7F007F},
        {"backdrop 10", 0, 1, 0, 0, 10, 0x102030, 0x405060, 63, 63, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        SetUp();
        Mcd212Regs& r = regs();
        r.mixing = c.mixing;
        r.b_in_front = c.b_front;
        r.plane[0].transparency = c.ta;
        r.plane[1].transparency = c.tb;
        r.plane[0].icf = uint8_t(c.icf_a);
        r.plane[1].icf = uint8_t(c.icf_b);
        r.backdrop = c.backdrop;
        r.clut[0] = 0xFF000000 | c.a;
        r.clut[128] = 0xFF000000 | c.b;
        const std::vector<uint32_t> row = compose();
        EXPECT_EQ(row[0], c.want) << c.name << std::hex << " got " << row[0];
        EXPECT_EQ(row[767], c.want) << c.name;
    }
}

struct CursorCase {
    const char* name;
    uint32_t ce;  // the $CE word
    uint16_t x;
    uint32_t first, last;  // drawn pixels [first, last]
};

TEST_F(Compose, CursorWidthsAndEdge) {
    const CursorCase cases[] = {
        {"full width", 0xCE80000C, 100, 100, 131},   // 16 bits x 2 pixels, colour 12: red full
        {"half width", 0xCE80800C, 100, 100, 115},
        {"past the right edge", 0xCE80000C, 750, 750, 767},
    };
    for (const CursorCase& c : cases) {
        SetUp();
        Mcd212Regs& r = regs();
        r.clut[0] = 0xFF204060;
        mcd212_video_control(0, 0xCD000000 | c.x);
        mcd212_video_control(0, c.ce);
        mcd212_video_control(0, 0xCF00FFFF);  // row 0: all 16 bits
        const std::vector<uint32_t> row = compose();
        for (uint32_t x = 0; x < 768; ++x) {
            const bool on = x >= c.first && x <= c.last;
            ASSERT_EQ(row[x], on ? 0xFFFF0000 : 0xFF204060) << c.name << " x " << x;
        }
    }
    // A pattern with gaps: bit 15 and bit 0 only.
    SetUp();
    regs().clut[0] = 0xFF204060;
    mcd212_video_control(0, 0xCD000010);
    mcd212_video_control(0, 0xCE800009);  // blue full
    mcd212_video_control(0, 0xCF008001);
    const std::vector<uint32_t> row = compose();
    EXPECT_EQ(row[16], 0xFF0000FF);
    EXPECT_EQ(row[17], 0xFF0000FF);
    EXPECT_EQ(row[18], 0xFF204060);
    EXPECT_EQ(row[46], 0xFF0000FF);
    EXPECT_EQ(row[47], 0xFF0000FF);
    EXPECT_EQ(row[48], 0xFF204060);
}

TEST_F(Compose, CursorBlinksTwelveFieldsOnAndTwelveOff) {
    for (bool complement : {false, true}) {
        SetUp();
        regs().clut[0] = 0xFF204060;
        mcd212_video_control(0, 0xCD000000 | 40);
        // Enable, colour 14 (yellow), on 1, off 1, complement when off.
        mcd212_video_control(0, 0xCE890000u | (complement ? 1u << 22 : 0) | 14);
        mcd212_video_control(0, 0xCF00C000);
        for (int field = 0; field < 48; ++field) {
            const std::vector<uint32_t> row = compose();
            const bool shown = (field % 24) < 12;
            const uint32_t want = shown ? 0xFFFFFF00 : complement ? 0xFF0000FF : 0xFF204060;
            ASSERT_EQ(row[40], want) << "field " << field << (complement ? " complement" : "");
            ASSERT_EQ(row[43], want) << "field " << field;
            ASSERT_EQ(row[44], 0xFF204060) << "field " << field;
        }
    }
}

}  // namespace
