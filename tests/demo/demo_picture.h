// The picture the demo draws, as the demo tests check it: the field's size,
// plane A's colour bars and plane B's DYUV ramp; the demo run to its STOP,
// and the PPM files the tests leave in the build tree.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "player/core/startup.h"

constexpr uint32_t kW = 768, kH = 280;
const uint32_t kBars[8] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000, 0xC000C0, 0xC00000, 0x0000C0, 0x101010};

inline uint32_t clamp255(int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Plane B's DYUV rows: Y rises by one per pixel from $10 (the first pixel
// already $11) for 192 pixels, then falls back; U = $A0 and V = $60 give
// R = Y - 43, G = Y + 12, B = Y + 55 (clamped).
inline uint32_t dyuv_ramp(uint32_t k) {
    const int y = k < 192 ? 17 + int(k) : 399 - int(k);
    return clamp255(y - 43) << 16 | clamp255(y + 12) << 8 | clamp255(y + 55);
}

// The player on the demo ROM and disc, headless, until the demo's STOP.
inline int demo_run_to_stop() {
    unsetenv("CDI_PLAYER_CONFIG_PATH");
    const char* argv[] = {"orvane-pellin", DEMO_ROM, "--disc", DEMO_CUE, "--headless", "--exit-on-stop", nullptr};
    return cdi_player_main(6, const_cast<char**>(argv));
}

// The build tree's test-output/NAME folder, made if missing; empty when the
// build folder is not known.
inline std::string demo_output_dir(const char* name) {
    const char* build = getenv("CDI_BUILD_DIR");
    if (!build) return "";
    const std::string dir = std::string(build) + "/test-output/" + name;
    mkdir((std::string(build) + "/test-output").c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    return dir;
}

inline void write_ppm(const std::string& path, const std::vector<uint32_t>& px) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fprintf(f, "P6\n%u %u\n255\n", kW, kH);
    for (uint32_t p : px) {
        const uint8_t rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        fwrite(rgb, 1, 3, f);
    }
    fclose(f);
}
