// The demo's published picture: with span capture on, the demo runs to its
// STOP; the last published field and the CPU raster of its span jobs are
// written as PPM files and both must match the picture pixel for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "player/core/memory.h"
#include "player/core/startup.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_video.h"
#include "player/shell/raster.h"

namespace {

constexpr uint32_t kW = 768, kH = 280;
const uint32_t kBars[8] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000, 0xC000C0, 0xC00000, 0x0000C0, 0x101010};

uint32_t clamp255(int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// DYUV source pixel k of the lower half (see the plane decoding test).
uint32_t dyuv_ramp(uint32_t k) {
    const int y = k < 192 ? 17 + int(k) : 399 - int(k);
    return clamp255(y - 43) << 16 | clamp255(y + 12) << 8 | clamp255(y + 55);
}

// The pointer's cursor: a white 32 x 16 block where the demo last put it.
uint32_t g_cursor_x, g_cursor_y;

uint32_t expected(uint32_t row, uint32_t x) {
    if (x - g_cursor_x < 32 && row - g_cursor_y < 16) return 0xFFFFFF;
    if (row >= 140) return dyuv_ramp(x / 2);
    const uint32_t bar = kBars[x / 96];
    if (row >= 20 && row < 120 && x >= 192 && x < 576) return bar + 0x303030;  // A + B - 16, B = $40
    return bar;
}

void write_ppm(const std::string& path, const std::vector<uint32_t>& px) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fprintf(f, "P6\n%u %u\n255\n", kW, kH);
    for (uint32_t p : px) {
        const uint8_t rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        fwrite(rgb, 1, 3, f);
    }
    fclose(f);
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
    unsetenv("CDI_PLAYER_CONFIG_PATH");
    mcd212_video_capture_raster(1);
    const char* argv[] = {"orvane-pellin", DEMO_ROM, "--disc", DEMO_CUE, "--headless", "--exit-on-stop", nullptr};
    ASSERT_EQ(cdi_player_main(6, const_cast<char**>(argv)), 0);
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

    const char* build = getenv("CDI_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::string dir = std::string(build) + "/test-output/composition";
    mkdir((std::string(build) + "/test-output").c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    write_ppm(dir + "/demo_field.ppm", field);
    write_ppm(dir + "/demo_raster.ppm", raster);
    EXPECT_EQ(mismatches("field", field), 0);
    EXPECT_EQ(mismatches("raster", raster), 0);
    for (uint32_t i = 0; i < kW * kH; ++i) ASSERT_EQ(field[i] >> 24, 0xFFu) << "alpha at " << i;
    mcd212_video_capture_raster(0);
}

}  // namespace
