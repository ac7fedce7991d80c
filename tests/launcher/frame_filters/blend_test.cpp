/*
 * Checks the frame blend, which averages each frame byte by byte with the remembered one and
 * writes the result back into the caller's pixels. Through the Blend handle, apply blends and then
 * remembers the frame as it was given, while hold blends but leaves the remembered frame alone. A
 * call returns 1 when it blended and 0 when it had no frame to blend with or refused its
 * arguments. The remembered frame lives in the handle, so the order of calls within a test decides
 * the results.
 */
#include <gtest/gtest.h>

#include "launcher/runtime_ui/recomp_frame_filters.h"
#include "tests/launcher/frame_filters/frame_fixture.h"

namespace {

struct Blend {
    RecompFrameBlend* b = recomp_frame_blend_create();
    ~Blend() { recomp_frame_blend_destroy(b); }
    int apply(TestFrame& f) { return recomp_frame_blend_apply(b, f.data(), f.width, f.height, f.stride); }
    int hold(TestFrame& f) { return recomp_frame_blend_apply_holding(b, f.data(), f.width, f.height, f.stride); }
};

// Averages the four bytes separately, rounding down: 0xFF and 0x00 give 0x7F. Each sum is halved
// before it is shifted back, so a sum above 255 can't spill into the next byte.
uint32_t mean_bytes(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) out |= ((((a >> s) & 0xFF) + ((b >> s) & 0xFF)) / 2) << s;
    return out;
}

TEST(FrameBlend, FirstFrameIsRememberedTheSecondBlended) {
    Blend blend;
    ASSERT_NE(blend.b, nullptr);
    TestFrame first(7, 3, 0, 0xFF000000), second(7, 3, 0, 0xFF0000FF);
    EXPECT_EQ(blend.apply(first), 0);
    EXPECT_EQ(first.pixels(), std::vector<uint32_t>(21, 0xFF000000));
    EXPECT_EQ(blend.apply(second), 1);
    EXPECT_EQ(second.pixels(), std::vector<uint32_t>(21, 0xFF00007F));
    // The unblended second frame is what the third meets.
    TestFrame third(7, 3, 0, 0xFF000001);
    EXPECT_EQ(blend.apply(third), 1);
    // 0x80 is (0x01 + 0xFF) / 2. Had the blended 0x7F been remembered, the result would be (0x01 +
    // 0x7F) / 2 = 0x40.
    EXPECT_EQ(third.at(6, 2), 0xFF000080u);
}

TEST(FrameBlend, ASizeChangeOrResetForgetsTheFrame) {
    Blend blend;
    TestFrame big(6, 4, 0, 0xFFFFFFFF), small(3, 2, 0, 0x10101010), next(3, 2, 0, 0x30303030);
    blend.apply(big);
    // The handle holds a 6x4 frame here, so the first 3x2 one passes through and takes its place;
    // next then gives (0x10 + 0x30) / 2 = 0x20.
    EXPECT_EQ(blend.apply(small), 0);
    EXPECT_EQ(small.at(0, 0), 0x10101010u);
    EXPECT_EQ(blend.apply(next), 1);
    EXPECT_EQ(next.at(2, 1), 0x20202020u);

    // Without the reset, after would blend with the remembered 0x30 and come out as 0x40.
    recomp_frame_blend_reset(blend.b);
    TestFrame after(3, 2, 0, 0x50505050), again(3, 2, 0, 0x70707070);
    EXPECT_EQ(blend.apply(after), 0);
    EXPECT_EQ(after.at(1, 1), 0x50505050u);
    EXPECT_EQ(blend.apply(again), 1);
    EXPECT_EQ(again.at(1, 1), 0x60606060u);
}

TEST(FrameBlend, HoldingCallsBlendAgainstOneFrameAndKeepIt) {
    Blend blend;
    TestFrame held(5, 2, 0, 0x00000000);
    EXPECT_EQ(blend.apply(held), 0);
    // A hold that stored its frame would show in the second round: (0x40 + 0x02) / 2 = 0x21
    // instead of 0x20.
    for (uint32_t v : {0x02020202u, 0x40404040u, 0xFEFEFEFEu}) {
        TestFrame f(5, 2, 0, v);
        EXPECT_EQ(blend.hold(f), 1);
        EXPECT_EQ(f.pixels(), std::vector<uint32_t>(10, mean_bytes(v, 0))) << std::hex << v;
    }
    TestFrame plain(5, 2, 0, 0x80808080);
    // The remembered frame is still the zero one; the last held 0xFE would have given 0xBF here.
    EXPECT_EQ(blend.apply(plain), 1);
    EXPECT_EQ(plain.at(4, 1), 0x40404040u);
}

TEST(FrameBlend, HoldingNeverPrimes) {
    Blend blend;
    TestFrame f(4, 4, 0, 0x12345678);
    EXPECT_EQ(blend.hold(f), 0);
    EXPECT_EQ(f.pixels(), std::vector<uint32_t>(16, 0x12345678));
    EXPECT_EQ(blend.hold(f), 0); // size now set up, still nothing remembered
    // Two holds have seen this size, yet apply still finds no frame to blend with; this call is
    // what primes the handle.
    EXPECT_EQ(blend.apply(f), 0);
    EXPECT_EQ(f.at(3, 3), 0x12345678u);
    TestFrame g(4, 4, 0, 0x32547698);
    EXPECT_EQ(blend.hold(g), 1);
    EXPECT_EQ(g.at(0, 0), 0x22446688u);
}

TEST(FrameBlend, RowsAreStrideApartAndThePaddingIsLeftAlone) {
    Blend blend;
    TestFrame a(5, 3, 12), b(5, 3, 12);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) a.at(x, y) = 0x01010101u * (uint32_t)(y * 5 + x), b.at(x, y) = 0xFF000000u + (uint32_t)x;
    // Taken before the call, since apply overwrites b in place.
    std::vector<uint32_t> b_given = b.pixels();
    EXPECT_EQ(blend.apply(a), 0);
    EXPECT_EQ(blend.apply(b), 1);
    EXPECT_TRUE(a.padding_intact());
    EXPECT_TRUE(b.padding_intact());
    // Pixel (4, 2) of a is number 2 * 5 + 4 = 14, or 0x0E in each byte.
    EXPECT_EQ(b.at(4, 2), mean_bytes(0xFF000004u, 0x0E0E0E0Eu));
    // The remembered frame is packed: width pixels a row, no padding.
    EXPECT_EQ(std::vector<uint32_t>(blend.b->previous, blend.b->previous + 15), b_given);
    EXPECT_EQ(blend.b->width, 5);
    EXPECT_EQ(blend.b->height, 3);
}

TEST(FrameBlend, BadArgumentsChangeNothing) {
    Blend blend;
    TestFrame primed(4, 2, 0, 0x20202020);
    blend.apply(primed);
    // The real frame is 4x2 with a stride of 16, so each case spoils one argument; 15 is one byte
    // short of a four-pixel row.
    struct Case {
        const char* what;
        bool null_pixels;
        int32_t w, h;
        size_t stride;
    } cases[] = {
        {"null pixels", true, 4, 2, 16}, {"width 0", false, 0, 2, 16}, {"width -1", false, -1, 2, 16},
        {"height 0", false, 4, 0, 16},   {"height -2", false, 4, -2, 16}, {"stride 15", false, 4, 2, 15},
    };
    for (const Case& c : cases) {
        TestFrame f(4, 2, 0, 0x60606060);
        uint32_t* px = c.null_pixels ? nullptr : f.data();
        EXPECT_EQ(recomp_frame_blend_apply(blend.b, px, c.w, c.h, c.stride), 0) << c.what;
        EXPECT_EQ(recomp_frame_blend_apply_holding(blend.b, px, c.w, c.h, c.stride), 0) << c.what;
        EXPECT_EQ(f.at(0, 0), 0x60606060u) << c.what;
        EXPECT_EQ(blend.b->width, 4) << c.what;
        EXPECT_EQ(blend.b->valid, 1) << c.what;
    }
    TestFrame f(4, 2, 0, 0x60606060);
    EXPECT_EQ(recomp_frame_blend_apply(nullptr, f.data(), 4, 2, 16), 0);
    EXPECT_EQ(recomp_frame_blend_apply_holding(nullptr, f.data(), 4, 2, 16), 0);
    recomp_frame_blend_reset(nullptr);
    recomp_frame_blend_destroy(nullptr);
    EXPECT_EQ(blend.apply(f), 1); // still primed with the first frame
    // (0x20 + 0x60) / 2, which also shows that the two null-handle calls left f as it was.
    EXPECT_EQ(f.at(3, 1), 0x40404040u);
}

// Random frames of many widths and paddings against a byte-wise reference.
TEST(FrameBlend, MatchesAPerByteReference) {
    for (uint32_t seed : {1u, 77u, 2024u}) {
        std::mt19937 rng(seed);
        for (int32_t w = 1; w <= 37; ++w) {
            int32_t h = 1 + (int32_t)(rng() % 4);
            size_t pad = 4 * (rng() % 5);
            Blend blend;
            TestFrame prev(w, h, pad);
            prev.randomise(rng);
            std::vector<uint32_t> remembered = prev.pixels();
            ASSERT_EQ(blend.apply(prev), 0);
            for (int step = 0; step < 4; ++step) {
                // Step 2 holds, so step 3 is expected to blend with the frame given in step 1.
                bool holding = step == 2;
                TestFrame f(w, h, pad);
                f.randomise(rng);
                std::vector<uint32_t> given = f.pixels(), want(given.size());
                for (size_t i = 0; i < given.size(); ++i) want[i] = mean_bytes(given[i], remembered[i]);
                ASSERT_EQ(holding ? blend.hold(f) : blend.apply(f), 1);
                ASSERT_EQ(f.pixels(), want) << "seed " << seed << " width " << w << " step " << step;
                ASSERT_TRUE(f.padding_intact()) << "seed " << seed << " width " << w;
                if (!holding) remembered = given;
            }
        }
    }
}

}  // namespace
