// Raster job tables: span merging and limits, line identities, overlays,
// publication, frame lifetimes, the colour rule and allocation failures.
#include <gtest/gtest.h>

#include <vector>

#include "player/shell/raster.h"

namespace {

// Gives a test a capture that has just been switched on, and undoes the failure hook and the
// capture afterwards. Both are global state, so a test that left them set would change the next
// one's results.
class Raster : public ::testing::Test {
protected:
    void SetUp() override {
        // Off comes first so that the second call is a real switch from off to on, whatever the
        // state was before.
        cdi_raster_capture(0);
        cdi_raster_capture(1);
    }
    void TearDown() override {
        cdi_raster_fail_allocations_for_test(0);
        cdi_raster_capture(0);
    }
    // Publishes a frame whose rows were all described by spans.
    static RasterFrame* publish(uint32_t w, uint32_t h, uint64_t seq = 1) {
        // Rows that were given spans keep them; a row without spans is read from these zeros and
        // becomes one run. The caller owns the acquired frame and must release it.
        std::vector<uint32_t> px(w * h, 0);
        cdi_raster_publish(px.data(), w, h, seq);
        return cdi_raster_acquire();
    }
    static const RasterLine* line(uint32_t row) {
        RasterFrame* f = cdi_raster_acquire();
        const RasterLine* l = f ? f->lines[row] : nullptr;
        cdi_raster_release(f);
        return l;
    }
};

// A span packs its ends in one word, the start in the low 16 bits and the exclusive end in the
// high 16: 10 to 20 is 0x0014000A.
uint32_t x0(const RasterSpan& s) { return s.x & 0xFFFF; }
uint32_t x1(const RasterSpan& s) { return s.x >> 16; }

TEST_F(Raster, SpansMergeAndStopAt768) {
    cdi_raster_begin(0, 768, 1);
    for (uint32_t x = 0; x < 768; ++x) cdi_raster_span(x, x + 1, 0xFF000000 | x, 0, 0);
    cdi_raster_finish();
    cdi_raster_begin(0, 768, 1);  // the same row again, from pixels this time
    std::vector<uint32_t> px(768);
    for (uint32_t x = 0; x < 768; ++x) px[x] = 0xFF000000 | x;
    RasterFrame* f = publish(768, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lines[0]->count, 768u) << "768 distinct pixels, 768 spans";
    cdi_raster_release(f);

    // From pixels: 769 runs on a row of 769 pixels is out of range (width
    // above 768); on 768 pixels alternating runs merge to what fits.
    cdi_raster_reset();
    cdi_raster_begin(0, 768, 1);
    // The last two calls wrap round to x 0 and 1. Their ranges are valid and their colours new, so
    // it is the full table that turns them away.
    for (uint32_t i = 0; i < 770; ++i) cdi_raster_span(i % 768, i % 768 + 1, 0xFF000000 | i, 0, 0);
    cdi_raster_finish();
    f = publish(768, 1);
    ASSERT_EQ(f->lines[0]->count, 768u) << "the 769th span is dropped";
    // 767 is 0x2FF: the last slot still holds the 768th span, not one of the two that came later.
    EXPECT_EQ(f->lines[0]->spans[767].colour_a, 0xFF0002FFu);
    cdi_raster_release(f);

    // Contiguous equal spans merge; bad ranges are ignored.
    cdi_raster_reset();
    cdi_raster_begin(0, 100, 1);
    // Colours and mode match and 10 meets 10, so the first two calls end as one span, 0 to 20. The
    // third matches too but starts at 30, which leaves a gap and makes a second span.
    cdi_raster_span(0, 10, 5, 6, 7);
    cdi_raster_span(10, 20, 5, 6, 7);
    cdi_raster_span(30, 40, 5, 6, 7);  // not contiguous
    cdi_raster_span(40, 40, 1, 1, 1);  // empty
    cdi_raster_span(50, 101, 1, 1, 1); // past the width
    cdi_raster_span(60, 50, 1, 1, 1);  // reversed
    cdi_raster_finish();
    f = publish(100, 1);
    ASSERT_EQ(f->lines[0]->count, 2u);
    EXPECT_EQ(x0(f->lines[0]->spans[0]), 0u);
    EXPECT_EQ(x1(f->lines[0]->spans[0]), 20u);
    EXPECT_EQ(x0(f->lines[0]->spans[1]), 30u);
    cdi_raster_release(f);
}

TEST_F(Raster, IdentityStaysWhileSpansStayTheSame) {
    auto row = [](uint32_t colour) {
        cdi_raster_begin(0, 64, 1);
        cdi_raster_span(0, 64, colour, 0, 0);
        cdi_raster_finish();
        RasterFrame* f = publish(64, 1);
        const uint64_t id = f->lines[0]->identity;
        cdi_raster_release(f);
        return id;
    };
    const uint64_t a = row(0xFF112233);
    EXPECT_EQ(row(0xFF112233), a);
    EXPECT_EQ(row(0xFF112234), a + 1) << "a changed colour takes the next identity";
    // A row begun and finished with no spans keeps its line.
    cdi_raster_begin(0, 64, 1);
    cdi_raster_finish();
    RasterFrame* f = publish(64, 1);
    EXPECT_EQ(f->lines[0]->identity, a + 1);
    cdi_raster_release(f);
}

TEST_F(Raster, NewSizeResetsAndCountsAnEpoch) {
    RasterFrame* f = publish(64, 2);
    const uint64_t epoch = cdi_raster_epoch();
    EXPECT_EQ(f->epoch, epoch);
    cdi_raster_release(f);
    f = publish(32, 2);
    EXPECT_EQ(cdi_raster_epoch(), epoch + 1);
    EXPECT_EQ(f->epoch, epoch + 1);
    EXPECT_EQ(f->width, 32);
    cdi_raster_release(f);
    // Only the height differs, 2 to 3, and no publish follows: beginning the row is enough to
    // start the epoch.
    cdi_raster_begin(0, 32, 3);  // a new height at the start of a row
    EXPECT_EQ(cdi_raster_epoch(), epoch + 2);
}

TEST_F(Raster, Overlays) {
    struct Case {
        const char* name;
        uint32_t overlay_x0, overlay_x1;
        std::vector<uint32_t> bounds;  // x0 of each span, then the last x1
        std::vector<uint32_t> colours;
    } cases[] = {
        {"inside one span", 10, 20, {0, 10, 20, 50, 100}, {1, 9, 1, 2}},
        {"across two spans", 40, 60, {0, 40, 60, 100}, {1, 9, 2}},
        {"over everything", 0, 200, {0, 100}, {9}},
        {"from the left edge", 0, 5, {0, 5, 50, 100}, {9, 1, 2}},
        {"clipped at the width", 95, 120, {0, 50, 95, 100}, {1, 2, 9}},
        {"at the width: ignored", 100, 110, {0, 50, 100}, {1, 2}},
    };
    for (const Case& c : cases) {
        cdi_raster_reset();
        cdi_raster_begin(0, 100, 1);
        cdi_raster_span(0, 50, 1, 0, 5);
        cdi_raster_span(50, 100, 2, 0, 5);
        // Drawn over two spans of mode 5 that meet at 50. An overlay of 10 to 20 splits the first
        // into 0 to 10 and 20 to 50, giving four spans; one of 40 to 60 trims the first to end at
        // 40 and the second to start at 60, giving three.
        cdi_raster_overlay(c.overlay_x0, c.overlay_x1, 9);
        cdi_raster_finish();
        RasterFrame* f = publish(100, 1);
        const RasterLine* l = f->lines[0];
        ASSERT_EQ(l->count, c.colours.size()) << c.name;
        for (uint32_t i = 0; i < l->count; ++i) {
            EXPECT_EQ(x0(l->spans[i]), c.bounds[i]) << c.name << " span " << i;
            EXPECT_EQ(x1(l->spans[i]), c.bounds[i + 1]) << c.name << " span " << i;
            EXPECT_EQ(l->spans[i].colour_a, c.colours[i]) << c.name << " span " << i;
            // The overlay span has mode 0, while the pieces left of the cut spans keep mode 5.
            EXPECT_EQ(l->spans[i].mode, c.colours[i] == 9 ? 0u : 5u) << c.name << " span " << i;
        }
        cdi_raster_release(f);
    }
}

TEST_F(Raster, HeldFrameOutlivesLaterPublishes) {
    cdi_raster_begin(0, 16, 1);
    cdi_raster_span(0, 16, 0xFF00FF00, 0, 0);
    cdi_raster_finish();
    RasterFrame* held = publish(16, 1);
    cdi_raster_begin(0, 16, 1);
    cdi_raster_span(0, 16, 0xFFFF0000, 0, 0);
    cdi_raster_finish();
    cdi_raster_release(publish(16, 1, 2));
    cdi_raster_release(publish(16, 1, 3));
    cdi_raster_reset();
    // Still readable (ASan would report a use after free).
    uint32_t px[16] = {};
    ASSERT_EQ(cdi_raster_native(held, px, 16), 1);
    EXPECT_EQ(px[15], 0xFF00FF00u);
    EXPECT_EQ(held->sequence, 1u);
    cdi_raster_release(held);
}

TEST_F(Raster, PublishFillsMissingRowsFromPixels) {
    cdi_raster_begin(1, 8, 3);
    cdi_raster_span(0, 8, 0xFF123456, 0, 0);
    cdi_raster_finish();
    // Row 0 has runs of 1, 2 and 3, so 3 spans. Row 1 was described above, so its nines must not
    // show. Row 2 has no equal neighbours, so 8 spans.
    const uint32_t px[24] = {1, 1, 2, 2, 2, 3, 3, 3, 9, 9, 9, 9, 9, 9, 9, 9, 4, 5, 6, 7, 8, 9, 10, 11};
    cdi_raster_publish(px, 8, 3, 7);
    RasterFrame* f = cdi_raster_acquire();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lines[0]->count, 3u);
    EXPECT_EQ(f->lines[1]->count, 1u);
    EXPECT_EQ(f->lines[1]->spans[0].colour_a, 0xFF123456u) << "the described row keeps its spans";
    EXPECT_EQ(f->lines[2]->count, 8u);
    uint32_t out[24];
    ASSERT_EQ(cdi_raster_native(f, out, 24), 1);
    EXPECT_EQ(out[2], 2u);
    EXPECT_EQ(out[23], 11u);
    EXPECT_EQ(cdi_raster_native(f, out, 23), 0) << "capacity below the frame";
    EXPECT_EQ(cdi_raster_native(nullptr, out, 24), 0);
    EXPECT_EQ(cdi_raster_native(f, nullptr, 24), 0);
    cdi_raster_release(f);
    cdi_raster_release(nullptr);
}

TEST_F(Raster, ColourRule) {
    struct Case {
        // The mode word holds the rule in bits 0 and 1, the weight of a from bit 2 and the weight
        // of b from bit 8, with 63 as full weight.
        uint32_t a, b, mode, want;
    } cases[] = {
        {0x80112233, 0, 0, 0x80112233},                          // mode 0 keeps alpha
        {0x00FFFFFF, 0, 0 << 2 | 1, 0xFF101010},                 // weight 0
        {0x00FF1000, 0, 63 << 2 | 1, 0xFFFF1000},                // weight 63
        {0x00FF1000, 0, 31 << 2 | 3, 0xFF851009},                // mode 3 as 1: (c-16)*31/63+16, truncated
        {0xFFFFFFFF, 0xFFFFFF, 63 << 2 | 63 << 8 | 2, 0xFFFFFFFF}, // clamps at 255
        {0x00000000, 0x000000, 63 << 2 | 63 << 8 | 2, 0xFF000000}, // and at 0
        {0x00404040, 0x203040, 63 << 2 | 31 << 8 | 2, 0xFF474F57},
    };
    // Rule 2 adds both weighted colours to 16. In the last case red is 48*63/63 + 16*31/63 + 16 =
    // 48 + 7 + 16 = 71, or 0x47, with each quotient truncated.
    for (const Case& c : cases) EXPECT_EQ(cdi_raster_color(RasterSpan{0, c.a, c.b, c.mode}), c.want) << std::hex << c.a;
}

TEST_F(Raster, FailedAllocationResetsAndSwitchesCaptureOff) {
    for (uint32_t fail_at : {0u, 1u}) {  // the line record, then the frame record
        // The pass before left capture off, so the fixture's start is run again by hand.
        SetUp();
        // Settles the size at 8 by 1 first, so the epoch step checked below comes from the failure
        // and not from a new size.
        RasterFrame* before = publish(8, 1);
        cdi_raster_release(before);
        const uint64_t epoch = cdi_raster_epoch();
        cdi_raster_begin(0, 8, 1);
        // This colour differs from the zero row just published, so finish cannot keep the old line
        // and has to allocate one.
        cdi_raster_span(0, 8, 0xFF0000FF, 0, 0);
        if (fail_at == 0) {
            cdi_raster_fail_allocations_for_test(1);
            cdi_raster_finish();
        } else {
            cdi_raster_finish();
            cdi_raster_fail_allocations_for_test(1);
            std::vector<uint32_t> px(8);
            cdi_raster_publish(px.data(), 8, 1, 2);
        }
        EXPECT_EQ(cdi_raster_capturing(), 0) << fail_at;
        EXPECT_EQ(cdi_raster_epoch(), epoch + 1) << fail_at;
        EXPECT_EQ(cdi_raster_acquire(), nullptr) << fail_at;
    }
}

TEST_F(Raster, CaptureSwitch) {
    // The result says whether the call changed the switch: 1 for a change, 0 for none.
    EXPECT_EQ(cdi_raster_capture(1), 0) << "already on";
    EXPECT_EQ(cdi_raster_capture(0), 1);
    EXPECT_EQ(cdi_raster_capture(0), 0);
    cdi_raster_begin(0, 8, 1);
    cdi_raster_span(0, 8, 1, 0, 0);
    cdi_raster_finish();
    std::vector<uint32_t> px(8);
    cdi_raster_publish(px.data(), 8, 1, 1);
    EXPECT_EQ(cdi_raster_acquire(), nullptr) << "nothing is kept while capture is off";
}

}  // namespace
