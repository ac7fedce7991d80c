// The demo's picture: run the demo to its STOP, then decode each row of one
// more field with the addresses and registers the board uses for it, write
// both planes as PPM files and check every pixel against the picture the
// demo describes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "player/core/timing.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_decoder.h"
#include "player/devices/mcd212_programs.h"
#include "tests/demo/demo_picture.h"

namespace {

// run_to_line_end turns the time left in a line into cycles with this value. It has to agree with
// the time mcd212_tick adds per cycle, or the stop lands on the wrong side of the line end.
constexpr double kNsPerCycle = 66.20368224880667;

uint32_t expected_a(uint32_t, uint32_t x) { return kBars[x / 96]; }
// From row 140 the ramp puts each of its 384 values on two columns. Above it, a grey box covers
// rows 20-119 and columns 192-575, and the rest is black.
uint32_t expected_b(uint32_t row, uint32_t x) {
    if (row >= 140) return dyuv_ramp(x / 2);
    if (row >= 20 && row < 120 && x >= 192 && x < 576) return 0x404040;
    return 0x000000;
}

struct State {
    uint16_t slot[32];
    uint32_t line;
    uint16_t row;
};
State state() {
    State s{};
    mcd212_debug_state(s.slot, nullptr, nullptr, &s.line, &s.row);
    return s;
}

// Advances the board to just before the current line's end.
void run_to_line_end() {
    const double len = (state().slot[DCR1] & 0x4000) ? 63560.0 : 64000.0;
    const double left = len - mcd212_debug_line_time();
    // Rounded up, then reduced to the largest count that still ends before len, so that one more
    // cycle crosses it: with 100 ns left, 2 cycles (132.4 ns) are too many and 1 is used.
    uint32_t cycles = uint32_t(std::ceil(left / kNsPerCycle));
    while (cycles > 0 && mcd212_debug_line_time() + cycles * kNsPerCycle >= len) cycles -= 1;
    if (cycles) mcd212_tick(cycles);
}

std::string run_output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

TEST(DemoVideo, ControlProgramsSetUpThePicture) {
    ASSERT_EQ(demo_run_to_stop(), 0);
    runtime_set_realtime_pacing(0);
    EXPECT_EQ(state().slot[DCR1] & 0xFB00, 0xC300) << "display on, short lines, plane A programs";
    EXPECT_EQ(state().slot[DCR2] & 0x0B00, 0x0300) << "plane B programs";

    // To the start of the next field.
    const uint64_t field = g_frame_count;
    while (g_frame_count == field) mcd212_tick(64);

    // Stored pixels are masked to 24 bits, so one left at this fill value can never equal an
    // expected colour.
    std::vector<uint32_t> plane_a(kW * kH, 0xDEADBEEF), plane_b(kW * kH, 0xDEADBEEF);
    std::vector<bool> seen(kH, false);
    while (g_frame_count == field + 1) {
        run_to_line_end();
        const State s = state();
        // The state is read just before the line end, so the line about to start is s.line + 1,
        // while s.row already names the row it draws.
        if (s.line + 1 > mcd212_last_blanking_line() && s.row < kH) {
            // The line about to be drawn, with what the board will use for it.
            const uint32_t addr_a = uint32_t(s.slot[DCR1] & 0x3F) << 16 | s.slot[VSR1];
            // Bits 0-5 of the DCR become address bits 16-21, above the 16-bit VSR: DCR2 $0305 with
            // VSR2 $1234 gives $051234.
            const uint32_t addr_b = uint32_t(s.slot[DCR2] & 0x3F) << 16 | s.slot[VSR2];
            const uint32_t width_a = (s.slot[DCR1] & 0x0800) ? 768 : 384;
            const uint32_t width_b = (s.slot[DCR2] & 0x0800) ? 768 : 384;
            // Both planes are decoded before the tick below, while the registers still hold this
            // row's values. Each call takes its own plane's address first, then the other's.
            decode_plane(0, addr_a, addr_b, width_a);
            decode_plane(1, addr_b, addr_a, width_b);
            for (uint32_t x = 0; x < kW; ++x) {
                plane_a[s.row * kW + x] = mcd212_plane_line(0)[x] & 0xFFFFFF;
                plane_b[s.row * kW + x] = mcd212_plane_line(1)[x] & 0xFFFFFF;
            }
            seen[s.row] = true;
        }
        mcd212_tick(1);
        ASSERT_NE(state().line, s.line) << "the step did not cross the line end";
    }
    for (uint32_t r = 0; r < kH; ++r) ASSERT_TRUE(seen[r]) << "row " << r << " was never drawn";

    const std::string dir = demo_output_dir("video");
    ASSERT_FALSE(dir.empty()) << "CDI_BUILD_DIR";
    write_ppm(dir + "/demo_plane_a.ppm", plane_a);
    write_ppm(dir + "/demo_plane_b.ppm", plane_b);
    for (const char* name : {"demo_plane_a.ppm", "demo_plane_b.ppm"}) {
        // An outside tool reads the header back, so pamfile must be installed; 2>&1 puts its error
        // text into the failure message.
        const std::string info = run_output("pamfile '" + dir + "/" + name + "' 2>&1");
        EXPECT_NE(info.find("PPM raw, 768 by 280  maxval 255"), std::string::npos) << info;
    }

    int bad_a = 0, bad_b = 0;
    for (uint32_t r = 0; r < kH; ++r)
        for (uint32_t x = 0; x < kW; ++x) {
            // The count goes up on mismatches alone: all of them are counted, but just the first
            // five are printed.
            if (plane_a[r * kW + x] != expected_a(r, x) && bad_a++ < 5)
                ADD_FAILURE() << "plane A row " << r << " x " << x << std::hex << ": " << plane_a[r * kW + x];
            if (plane_b[r * kW + x] != expected_b(r, x) && bad_b++ < 5)
                ADD_FAILURE() << "plane B row " << r << " x " << x << std::hex << ": " << plane_b[r * kW + x];
        }
    EXPECT_EQ(bad_a, 0);
    EXPECT_EQ(bad_b, 0);
}

}  // namespace
