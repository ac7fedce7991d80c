// Composes single rows straight through the decoder's line draw: plane A
// and plane B lines in RAM, registers set directly, the row read back from
// the published field and from the CPU raster of its span jobs.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/core/memory.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_decoder.h"
#include "player/devices/mcd212_video.h"
#include "player/shell/raster.h"

inline constexpr uint32_t kLineA = 0x001000, kLineB = 0x201000;

// f * (c - 16) / 63 + 16 per component, truncated.
inline uint32_t weigh(uint32_t f, uint32_t rgb) {
    uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) out |= uint32_t(int(f) * (int((rgb >> s) & 255) - 16) / 63 + 16) << s;
    return out;
}

class Compose : public ::testing::Test {
protected:
    void SetUp() override {
        memset(g_ram0, 0, sizeof g_ram0);
        memset(g_ram1, 0, sizeof g_ram1);
        mcd212_video_reset();
        mcd212_video_capture_raster(1);
        Mcd212Regs& r = regs();
        for (Mcd212PlaneRegs& p : r.plane) {
            p.method = kMethodClut8;
            p.icf = 63;
            p.transparency = 8;  // never transparent
        }
        r.plane[1].method = kMethodClut7;
        r.plane[1].transparency = 0;  // plane B shows only where a test opens it
    }
    void TearDown() override { mcd212_video_capture_raster(0); }
    static Mcd212Regs& regs() { return mcd212_regs(); }
    // Plane A pixels x .. x+n-1 (768 wide) take CLUT index i.
    static void fill_a(uint32_t x, uint32_t n, uint8_t i) { memset(g_ram0 + kLineA + x, i, n); }
    static void fill_b(uint32_t x, uint32_t n, uint8_t i) { memset(g_ram1 + (kLineB - kRam1Base) + x, i, n); }

    // Draws row 0 (768-wide planes), publishes, returns the field's row 0 and
    // checks the span raster gives the same pixels.
    std::vector<uint32_t> compose(uint32_t rows = 1) {
        uint16_t adv_a, adv_b;
        for (uint32_t r = 0; r < rows; ++r) mcd212_video_draw_line(kLineA, kLineB, r, 768, 768, &adv_a, &adv_b);
        mcd212_video_end_frame();
        std::vector<uint32_t> field(kMcd212FieldPixels), raster(768 * 280, 0x12345678);
        mcd212_video_copy_frame(field.data(), kMcd212FieldPixels, nullptr, nullptr, nullptr);
        if (cdi_raster_capturing()) {
            RasterFrame* frame = cdi_raster_acquire();
            EXPECT_NE(frame, nullptr);
            if (frame) {
                EXPECT_EQ(cdi_raster_native(frame, raster.data(), uint32_t(raster.size())), 1);
                cdi_raster_release(frame);
            }
            for (uint32_t x = 0; x < 768 * rows; ++x) {
                EXPECT_EQ(raster[x], field[x]) << "span raster differs at " << x;
                if (raster[x] != field[x]) break;
            }
        }
        field.resize(768 * rows);
        return field;
    }
};
