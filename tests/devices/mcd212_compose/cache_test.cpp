// The line cache and field publication: reused rows, what makes a row be
// composed again, the change count and hash.
#include "compose_fixture.h"

namespace {

uint64_t reused() {
    Mcd212VideoDebugState s{};
    mcd212_video_debug_state(&s);
    return s.lines_reused;
}

struct Publication {
    uint64_t hash, fields, changes;
};
// The hash and sequence come from one call and the change count from another, so nothing may be
// published between them, or the three would describe different fields.
Publication publication() {
    Publication p{};
    p.hash = mcd212_video_frame_hash(nullptr, nullptr, &p.fields);
    // With no change count known, the changed-field copy reports the current one.
    std::vector<uint32_t> field(kMcd212FieldPixels);
    mcd212_video_copy_changed_frame(field.data(), kMcd212FieldPixels, ~0ull, nullptr, nullptr, nullptr, &p.changes);
    return p;
}

// The field sequence counts publications, while the change count moves only when pixels differ:
// drawing the same eight rows twice must raise the first by one and leave the second alone.
TEST_F(Compose, UnchangedFieldKeepsHashAndChangeCount) {
    regs().clut[0] = 0xFF336699;
    compose(8);
    const Publication first = publication();
    const uint64_t reused_before = reused();
    compose(8);
    const Publication second = publication();
    EXPECT_EQ(reused() - reused_before, 8u) << "every row came from the line cache";
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.changes, first.changes);
    EXPECT_EQ(second.fields, first.fields + 1);

    std::vector<uint32_t> dst(kMcd212FieldPixels, 0xABCDABCD);
    EXPECT_EQ(mcd212_video_copy_changed_frame(dst.data(), kMcd212FieldPixels, second.changes, nullptr, nullptr,
                                              nullptr, nullptr),
              0u);
    for (uint32_t i = 0; i < 768 * 8; ++i) ASSERT_EQ(dst[i], 0xABCDABCDu) << "nothing copied";
    // Unchanged pixels still tell the field's size, sequence and change count.
    uint16_t w = 0, h = 0;
    uint64_t seq = 0, changes = 0;
    EXPECT_EQ(mcd212_video_copy_changed_frame(nullptr, 0, second.changes, &w, &h, &seq, &changes), 0u);
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 280);
    EXPECT_EQ(seq, second.fields);
    EXPECT_EQ(changes, second.changes);
    // A caller one change behind gets the whole field, 768 * 280 = 215040 pixels, not just the
    // rows that differ.
    EXPECT_EQ(mcd212_video_copy_changed_frame(dst.data(), kMcd212FieldPixels, second.changes - 1, nullptr, nullptr,
                                              nullptr, nullptr),
              768u * 280);
    EXPECT_EQ(dst[0], 0xFF336699u);
}

TEST_F(Compose, NothingPublishedYet) {
    std::vector<uint32_t> dst(kMcd212FieldPixels, 7);
    EXPECT_EQ(mcd212_video_copy_changed_frame(dst.data(), kMcd212FieldPixels, 0, nullptr, nullptr, nullptr, nullptr),
              0u);
    uint16_t w = 0, h = 0;
    uint64_t seq = 9;
    // Before the first publication the hash is computed over the (black) front buffer.
    const uint64_t hash = mcd212_video_frame_hash(&w, &h, &seq);
    uint64_t expect = 0x14650FB0739D0383ull;
    // The hash goes byte by byte, xor first, then multiply. The buffer is all zero bytes, alpha
    // included, so the xor has no effect and the result is the start value multiplied 768 * 280 *
    // 4 = 860160 times, modulo 2^64.
    for (uint32_t i = 0; i < 768u * 280 * 4; ++i) expect = (expect ^ 0) * 0x100000001B3ull;
    EXPECT_EQ(hash, expect);
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 280);
    EXPECT_EQ(seq, 0u);
}

TEST_F(Compose, WhatMakesARowBeComposedAgain) {
    struct Case {
        const char* name;
        void (*change)();
        // True when the first compose after the change must already hit; these cases get the
        // second pass below.
        bool reused;
    } cases[] = {
        {"nothing", [] {}, true},
        {"a source byte of plane A", [] { g_ram0[kLineA + 700] = 1; }, false},
        {"a source byte of plane B", [] { g_ram1[kLineB - kRam1Base + 5] = 3; }, false},
        {"a CLUT entry", [] { mcd212_regs().clut[200] = 0xFF010203; }, false},
        {"a geometry change and back", [] {
             mcd212_video_begin_frame(360, 240, 0);
             mcd212_video_begin_frame(384, 280, 0);
         }, false},
        {"capture switched off and on", [] {
             mcd212_video_capture_raster(0);
             mcd212_video_capture_raster(1);
         }, false},
        {"capture switched off", [] { mcd212_video_capture_raster(0); }, true},
        {"plane B in RGB 5:5:5", [] { mcd212_regs().plane[1].method = kMethodRgb555; }, false},
        {"a blinking cursor over the row", [] {
             mcd212_video_control(0, 0xCE890000);
         }, false},
        {"a steady cursor over the row", [] { mcd212_video_control(0, 0xCE800000); }, false},
    };
    for (const Case& c : cases) {
        // Called by hand because the framework runs it once per test, and each case needs cleared
        // RAM and an empty cache.
        SetUp();
        compose(1);
        c.change();
        compose(1);  // a change to the registers misses once, then hits
        const uint64_t before = reused();
        compose(1);
        // Two cases must miss even when nothing changes between fields: plane B in RGB 5:5:5, the
        // one name that starts with 'p', and the blinking cursor. A new case named with a leading
        // 'p' would be held to the same rule.
        const bool never = c.name[0] == 'p' || strstr(c.name, "blinking");
        EXPECT_EQ(reused() - before, never ? 0u : 1u) << c.name;
        if (!c.reused) continue;
        SetUp();
        compose(1);
        const uint64_t first = reused();
        c.change();
        compose(1);
        EXPECT_EQ(reused() - first, 1u) << c.name;
    }
    // A row whose source ends exactly at its bank's end is still kept.
    SetUp();
    uint16_t a, b;
    for (int i = 0; i < 2; ++i) {
        // The source runs from $07FD00 to $07FFFF, so its end, $080000, is one past the last byte
        // and must not count as out of range. The first draw misses and the second hits, hence a
        // total of 1.
        mcd212_video_draw_line(0x080000 - 768, kLineB, 0, 768, 768, &a, &b);
        mcd212_video_end_frame();
    }
    EXPECT_EQ(reused(), 1u);
}

TEST_F(Compose, RunLengthRowsComposedFromTheirStream) {
    // Plane B: row 0 is one run (2 bytes), row 1 three runs (6 bytes).
    Mcd212Regs& r = regs();
    r.plane[1].file_type = kFileRunLength;
    r.plane[1].transparency = 1;  // colour 128 keyed out: plane A shows
    r.b_in_front = 1;
    r.mixing = 0;
    r.clut[0] = 0xFF102030;
    r.clut[128] = 0xFF000000;
    r.clut[129] = 0xFF405060;
    r.clut[130] = 0xFF708090;
    // Each pair is a colour with the top bit set, then a run length in plane pixels; length 0 runs
    // to the end of the row.
    const uint8_t stream[] = {0x80, 0x00, 0x81, 0x10, 0x82, 0x20, 0x80, 0x00};
    memcpy(g_ram1 + (kLineB - kRam1Base), stream, sizeof stream);
    auto draw = [&](std::vector<uint32_t>* rows, uint16_t* adv) {
        uint32_t addr = kLineB;
        for (uint32_t row = 0; row < 2; ++row) {
            uint16_t adv_a, adv_b;
            mcd212_video_draw_line(kLineA, addr, row, 768, 384, &adv_a, &adv_b);
            adv[row] = adv_b;
            // Row 1 starts where row 0's stream ended, at kLineB + 2, so a wrong advance for row 0
            // also spoils the pixels of row 1.
            addr += adv_b;
        }
        mcd212_video_end_frame();
        rows->assign(768 * 2, 0);
        mcd212_video_copy_frame(nullptr, 0, nullptr, nullptr, nullptr);
        std::vector<uint32_t> field(kMcd212FieldPixels);
        mcd212_video_copy_frame(field.data(), kMcd212FieldPixels, nullptr, nullptr, nullptr);
        std::copy(field.begin(), field.begin() + 768 * 2, rows->begin());
    };
    // Copies the spans out before the release, since they belong to the frame and may not be read
    // afterwards. With no captured frame the list is empty.
    auto spans_of = [](uint32_t row) {
        std::vector<RasterSpan> s;
        RasterFrame* f = cdi_raster_acquire();
        if (!f) return s;
        s.assign(f->lines[row]->spans, f->lines[row]->spans + f->lines[row]->count);
        cdi_raster_release(f);
        return s;
    };
    std::vector<uint32_t> direct, again, held;
    uint16_t adv_direct[2], adv_again[2], adv_held[2];
    draw(&direct, adv_direct);
    const std::vector<RasterSpan> spans_direct = spans_of(1);
    EXPECT_EQ(adv_direct[0], 2);
    EXPECT_EQ(adv_direct[1], 6) << "the advance is the bytes read from the stream";
    Mcd212VideoDebugState st{};
    mcd212_video_debug_state(&st);
    EXPECT_EQ(st.lines_direct, 2u);
    for (uint32_t x = 0; x < 768; ++x) ASSERT_EQ(direct[x], 0xFF102030u) << x;
    for (uint32_t x = 0; x < 768; ++x) {
        // Plane B is 384 wide, so each of its pixels covers two field pixels: 16 of colour 129
        // fill 0 to 31, 32 of colour 130 fill 32 to 95, and the keyed rest shows plane A.
        const uint32_t want = x < 32 ? 0xFF405060 : x < 96 ? 0xFF708090 : 0xFF102030;
        ASSERT_EQ(direct[768 + x], want) << x;
    }

    draw(&again, adv_again);
    EXPECT_EQ(again, direct);
    EXPECT_EQ(adv_again[1], 6) << "a reused row keeps its advance";

    g_ram1[kLineB - kRam1Base + 3] = 0x08;  // row 1's first run: 16 -> 8 pixels
    draw(&again, adv_again);
    for (uint32_t x = 0; x < 768; ++x) {
        const uint32_t want = x < 16 ? 0xFF405060 : x < 80 ? 0xFF708090 : 0xFF102030;
        ASSERT_EQ(again[768 + x], want) << x;
    }
    g_ram1[kLineB - kRam1Base + 3] = 0x10;

    // Pixel hold with count 1 decodes the rows instead: the same result.
    mcd212_video_capture_raster(0);
    // Switching the capture off and on drops the kept rows, so the held draw can't be answered
    // from the cache.
    mcd212_video_capture_raster(1);
    r.plane[1].hold_enable = 1;
    draw(&held, adv_held);
    EXPECT_EQ(held, direct);
    EXPECT_EQ(adv_held[0], adv_direct[0]);
    EXPECT_EQ(adv_held[1], adv_direct[1]);
    const std::vector<RasterSpan> spans_held = spans_of(1);
    ASSERT_EQ(spans_held.size(), spans_direct.size());
    EXPECT_EQ(memcmp(spans_held.data(), spans_direct.data(), spans_held.size() * sizeof(RasterSpan)), 0);
}

TEST(ComposeDeathTest, SmallDestinationsAndBadGeometry) {
    mcd212_video_reset();
    std::vector<uint32_t> small(100);
    EXPECT_DEATH(mcd212_video_copy_frame(small.data(), 100, nullptr, nullptr, nullptr),
                 "\\[mcd212-video\\] framebuffer destination too small \\(\\$00000064\\)");
    // One over the widest geometry. The message packs the doubled width above the height: 385 * 2
    // = 770 = $0302, and 280 = $0118.
    EXPECT_DEATH(mcd212_video_begin_frame(385, 280, 0), "invalid display geometry \\(\\$03020118\\)");
    // With the last argument 1 the height is doubled as well: 281 * 2 = 562 = $0232.
    EXPECT_DEATH(mcd212_video_begin_frame(384, 281, 1), "invalid display geometry \\(\\$03000232\\)");
}

}  // namespace
