// The demo's published picture: with span capture on, the demo runs to its
// STOP; the last published field and the CPU raster of its span jobs are
// written as PPM files and both must match the picture pixel for pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/core/memory.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_video.h"
#include "player/shell/raster.h"
#include "tests/demo/demo_picture.h"

namespace {

// The pointer's cursor: a white 32 x 16 block where the demo last put it.
uint32_t g_cursor_x, g_cursor_y;

uint32_t expected(uint32_t row, uint32_t x) {
    if (x - g_cursor_x < 32 && row - g_cursor_y < 16) return 0xFFFFFF;
    if (row >= 140) return dyuv_ramp(x / 2);
    const uint32_t bar = kBars[x / 96];
    if (row >= 20 && row < 120 && x >= 192 && x < 576) return bar + 0x303030;  // A + B - 16, B = $40
    return bar;
}

int mismatches(const char* what, const std::vector<uint32_t>& px) {
    int bad = 0;
    for (uint32_t r = 0; r < kH; ++r)
        for (uint32_t x = 0; x < kW; ++x)
            if ((px[r * kW + x] & 0xFFFFFF) != expected(r, x) && bad++ < 5)
                ADD_FAILURE() << what << " row " << r << " x " << x << std::hex << ": " << px[r * kW + x]
                              << " want " << expected(r, x);
    return bad;
}

TEST(DemoComposition, PublishedFieldAndSpanRasterShowThePicture) {
    mcd212_video_capture_raster(1);
    ASSERT_EQ(demo_run_to_stop(), 0);
    ASSERT_TRUE(cdi_raster_capturing());
    g_cursor_x = uint32_t(g_ram0[0x110C] << 8 | g_ram0[0x110D]);  // demo_input.s
    g_cursor_y = uint32_t(g_ram0[0x110E] << 8 | g_ram0[0x110F]);

    std::vector<uint32_t> field(kMcd212FieldPixels), raster(kW * kH, 0);
    uint16_t w = 0, h = 0;
    uint64_t seq = 0;
    ASSERT_EQ(mcd212_video_copy_frame(field.data(), kMcd212FieldPixels, &w, &h, &seq), kW * kH);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    field.resize(kW * kH);
    RasterFrame* frame = cdi_raster_acquire();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->sequence, seq);
    ASSERT_EQ(cdi_raster_native(frame, raster.data(), kW * kH), 1);
    cdi_raster_release(frame);

    const std::string dir = demo_output_dir("composition");
    ASSERT_FALSE(dir.empty()) << "CDI_BUILD_DIR";
    write_ppm(dir + "/demo_field.ppm", field);
    write_ppm(dir + "/demo_raster.ppm", raster);
    EXPECT_EQ(mismatches("field", field), 0);
    EXPECT_EQ(mismatches("raster", raster), 0);
    for (uint32_t i = 0; i < kW * kH; ++i) ASSERT_EQ(field[i] >> 24, 0xFFu) << "alpha at " << i;
    mcd212_video_capture_raster(0);
}

}  // namespace
