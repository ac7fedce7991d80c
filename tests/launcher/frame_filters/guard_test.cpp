/*
 * Checks the flash guard, which softens a sudden jump in a frame's mean colours by moving the
 * pixels, in place, only part of the way from the last output to the new frame. The first tests
 * feed small flat frames through the Guard handle and compare results, stats and fields with
 * numbers worked out by hand. The last one runs random frames through both the guard and RefGuard,
 * a plain model of the same rules, and expects equal pixels and state after each frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "launcher/runtime_ui/recomp_frame_filters.h"
#include "tests/launcher/frame_filters/frame_fixture.h"

namespace {

struct Guard {
    RecompFlashGuard* g = recomp_flash_guard_create();
    ~Guard() { recomp_flash_guard_destroy(g); }
    int apply(TestFrame& f) { return recomp_flash_guard_apply(g, f.data(), f.width, f.height, f.stride); }
    RecompFlashGuardStats stats() const {
        RecompFlashGuardStats s;
        recomp_flash_guard_get_stats(g, &s);
        return s;
    }
};

const uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

TEST(FlashGuard, CreateSetLimitAndStats) {
    Guard guard;
    ASSERT_NE(guard.g, nullptr);
    EXPECT_EQ(recomp_flash_guard_get_limit(guard.g), 12);
    RecompFlashGuardStats s = guard.stats();
    EXPECT_EQ(s.frames, 0u);
    EXPECT_EQ(s.damped_frames, 0u);
    EXPECT_EQ(s.flashes, 0u);
    EXPECT_EQ(s.max_swing, 0u);
    EXPECT_EQ(s.guard_active, 0u);

    for (auto [given, stored] : {std::pair{300, 255}, {-5, 0}, {255, 255}, {0, 0}, {40, 40}}) {
        recomp_flash_guard_set_limit(guard.g, given);
        EXPECT_EQ(recomp_flash_guard_get_limit(guard.g), stored) << given;
    }
    EXPECT_EQ(recomp_flash_guard_get_limit(nullptr), 0);
    recomp_flash_guard_set_limit(nullptr, 5);
    recomp_flash_guard_reset(nullptr);
    recomp_flash_guard_destroy(nullptr);
    recomp_flash_guard_get_stats(guard.g, nullptr);
    RecompFlashGuardStats junk;
    // Filled with a nonzero pattern so that zeros read back can only come from the call.
    memset(&junk, 0x5A, sizeof junk);
    recomp_flash_guard_get_stats(nullptr, &junk);
    EXPECT_EQ(junk.frames, 0u);
    EXPECT_EQ(junk.max_swing, 0u);
    EXPECT_EQ(junk.guard_active, 0u);
}

TEST(FlashGuard, OffOrBadArgumentsTouchNothing) {
    for (int32_t limit : {0, -3}) {
        Guard guard;
        recomp_flash_guard_set_limit(guard.g, limit);
        for (uint32_t v : {kBlack, kWhite, kBlack}) {
            TestFrame f(8, 4, 0, v);
            EXPECT_EQ(guard.apply(f), 0);
            EXPECT_EQ(f.pixels(), std::vector<uint32_t>(32, v));
        }
        EXPECT_EQ(guard.stats().frames, 0u) << limit;
        EXPECT_EQ(guard.g->previous_output, nullptr);
    }
    Guard guard;
    TestFrame primed(4, 2, 0, kBlack);
    guard.apply(primed);
    struct Case {
        const char* what;
        bool null_pixels;
        int32_t w, h;
        size_t stride;
    } cases[] = {
        {"null pixels", true, 4, 2, 16}, {"width 0", false, 0, 2, 16}, {"height -1", false, 4, -1, 16},
        {"stride 12", false, 4, 2, 12},
    };
    for (const Case& c : cases) {
        TestFrame f(4, 2, 0, kWhite);
        EXPECT_EQ(recomp_flash_guard_apply(guard.g, c.null_pixels ? nullptr : f.data(), c.w, c.h, c.stride), 0)
            << c.what;
        EXPECT_EQ(f.at(0, 0), kWhite) << c.what;
    }
    TestFrame f(4, 2, 0, kWhite);
    EXPECT_EQ(recomp_flash_guard_apply(nullptr, f.data(), 4, 2, 16), 0);
    EXPECT_EQ(guard.stats().frames, 1u);
    EXPECT_EQ(guard.stats().max_swing, 0u);
    EXPECT_EQ(guard.apply(f), 1); // still primed with the black frame
}

TEST(FlashGuard, FirstFrameOfASizeOrAfterResetIsOnlyRemembered) {
    Guard guard;
    TestFrame black(8, 4, 0, kBlack), white(8, 4, 0, kWhite);
    EXPECT_EQ(guard.apply(black), 0);
    recomp_flash_guard_reset(guard.g);
    EXPECT_EQ(guard.apply(white), 0);
    EXPECT_EQ(white.at(7, 3), kWhite);
    TestFrame other(9, 4, 0, kBlack);
    EXPECT_EQ(guard.apply(other), 0);
    EXPECT_EQ(other.at(8, 3), kBlack);
    // The counters run on across the reset and the size change.
    EXPECT_EQ(guard.stats().frames, 3u);
    EXPECT_EQ(guard.stats().damped_frames, 0u);
}

TEST(FlashGuard, OneJumpIsSoftenedOverTwoFrames) {
    Guard guard;
    TestFrame black(16, 8, 8, kBlack);
    guard.apply(black);
    uint32_t shown[3];
    int results[3];
    for (int i = 0; i < 3; ++i) {
        // The new frame's alpha is kept, the colours move toward it.
        TestFrame white(16, 8, 8, i < 2 ? 0x80FFFFFFu : kWhite);
        results[i] = guard.apply(white);
        shown[i] = white.at(15, 7);
        EXPECT_EQ(white.pixels(), std::vector<uint32_t>(128, shown[i]));
        EXPECT_TRUE(white.padding_intact());
    }
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);
    // Two damped frames in a row are the most allowed while no guard window is open, so the third
    // passes unchanged.
    EXPECT_EQ(results[2], 0);
    EXPECT_EQ(shown[0], 0x800B0B0Bu); // 255 * (12 * 256 / 255) >> 8
    // The second step starts from the 11 already shown: the change is 244, the share 12 * 256 /
    // 244 = 12, and 11 + (244 * 12 >> 8) = 22 = 0x16.
    EXPECT_EQ(shown[1], 0x80161616u);
    EXPECT_EQ(shown[2], kWhite);
    RecompFlashGuardStats s = guard.stats();
    EXPECT_EQ(s.damped_frames, 2u);
    EXPECT_EQ(s.flashes, 0u);
    EXPECT_EQ(s.max_swing, 255u);
    EXPECT_EQ(s.guard_active, 0u);
}

TEST(FlashGuard, AlternatingFramesOpenOneGuardWindow) {
    Guard guard;
    int32_t last_shown = 0;
    auto step = [&](uint32_t v) {
        TestFrame f(12, 6, 0, v);
        guard.apply(f);
        int32_t shown = (int32_t)(f.at(0, 0) & 0xFF);
        EXPECT_LE(std::abs(shown - last_shown), 13);
        last_shown = shown;
    };
    step(kBlack);
    step(kWhite);
    EXPECT_EQ(guard.stats().flashes, 0u);
    step(kBlack); // the second swing reverses the first
    EXPECT_EQ(guard.stats().flashes, 1u);
    EXPECT_EQ(guard.stats().guard_active, 1u);
    // Each frame here is another reversal, which winds the window back to 44 frames but counts no
    // new flash while it is open.
    for (int i = 0; i < 40; ++i) step(i % 2 ? kBlack : kWhite);
    EXPECT_EQ(guard.stats().flashes, 1u);
    EXPECT_EQ(guard.g->guard_frames, 44); // the last frame was a reversal
    for (int i = 0; i < 43; ++i) step(kBlack);
    EXPECT_EQ(guard.stats().guard_active, 1u);
    step(kBlack);
    EXPECT_EQ(guard.stats().guard_active, 0u);
    EXPECT_EQ(guard.stats().flashes, 1u);
    // A new reversal after the window counts as a new flash.
    step(kWhite);
    // The direction outlives the window, so it was still down from the black frames and the white
    // step was already the reversal that counted flash 2. This black step reverses again with the
    // window open and adds none.
    step(kBlack);
    EXPECT_EQ(guard.stats().flashes, 2u);
}

TEST(FlashGuard, ASwingWhoseChannelsCancelHasNoDirection) {
    Guard guard;
    TestFrame grey(8, 2, 0, 0xFF646464);
    guard.apply(grey);
    // green +30, blue -30: the total is 0.
    TestFrame even(8, 2, 0, 0xFF648246);
    guard.apply(even);
    // Both swings sum to 0 over the channels. Were a direction read from one channel, the way back
    // would count as a reversal and open the window.
    EXPECT_EQ(guard.g->direction, 0);
    EXPECT_EQ(guard.stats().max_swing, 30u);
    TestFrame back(8, 2, 0, 0xFF646464);
    guard.apply(back);
    EXPECT_EQ(guard.g->direction, 0);
    EXPECT_EQ(guard.stats().flashes, 0u);
    EXPECT_EQ(guard.stats().guard_active, 0u);
}

// The guard written out step by step, one pixel at a time.
struct RefGuard {
    std::vector<uint32_t> prev;
    // run counts damped frames in a row, dir is the sign of the last swing that reached the limit
    // (0 for none yet), and window is the number of guard frames left.
    int32_t w = 0, h = 0, primed = 0, limit = 12, run = 0, dir = 0, window = 0, max_swing = 0;
    // Means of the last frame as shown and as given; they drift apart while frames are damped.
    int32_t out_mean[3] = {}, in_mean[3] = {};
    uint64_t frames = 0, damped = 0, flashes = 0;

    // Means of the three colour bytes, alpha left out, over every fourth column of every second
    // row. Sampling starts at (0, 0), so n is at least 1 for any frame with pixels; a 5x3 frame
    // gives four samples.
    static void means(TestFrame& f, int32_t m[3]) {
        uint32_t sum[3] = {};
        uint32_t n = 0;
        for (int32_t y = 0; y < f.height; y += 2)
            for (int32_t x = 0; x < f.width; x += 4, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += (f.at(x, y) >> (8 * c)) & 0xFF;
        for (int c = 0; c < 3; ++c) m[c] = (int32_t)(sum[c] / n);
    }
    void tick() {
        if (window > 0) --window;
    }
    int apply(TestFrame& f) {
        if (limit <= 0) return 0;
        if (f.width != w || f.height != h) {
            w = f.width, h = f.height;
            primed = run = dir = window = 0;
        }
        // Comes after the off check, so a frame seen while off is neither counted nor remembered.
        ++frames;
        int32_t m[3];
        means(f, m);
        if (!primed) {
            tick();
            std::copy(m, m + 3, in_mean);
            std::copy(m, m + 3, out_mean);
            prev = f.pixels();
            primed = 1;
            run = 0;
            return 0;
        }
        int32_t swing = 0, total = 0, change = 0;
        // swing is measured against the last input and change against the last output. On a second
        // white frame after black, swing is 0 but change is still 244, which is why damping goes
        // on.
        for (int c = 0; c < 3; ++c) {
            swing = std::max(swing, std::abs(m[c] - in_mean[c]));
            total += m[c] - in_mean[c];
            change = std::max(change, std::abs(m[c] - out_mean[c]));
        }
        max_swing = std::max(max_swing, swing);
        if (total == 0) {
            tick();
        } else {
            int32_t s = total > 0 ? 1 : -1;
            // A swing below the limit leaves dir alone, so small drift between two large swings
            // doesn't hide a reversal. A swing equal to the limit counts as large.
            if (swing < limit) {
                tick();
            } else if (dir != 0 && dir != s) {
                if (window == 0) ++flashes;
                dir = s;
                window = 44;
            } else {
                dir = s;
                tick();
            }
        }
        std::copy(m, m + 3, in_mean);
        // An open window lifts the cap of two damped frames, so damping lasts until the picture
        // settles or the window runs out.
        if (change > limit && (run <= 1 || window > 0)) {
            int32_t k = std::clamp(limit * 256 / change, 1, 255);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    uint32_t now = f.at(x, y), old = prev[(size_t)y * w + x], r = now & 0xFF000000u;
                    for (int c = 0; c < 3; ++c) {
                        int32_t n = (now >> (8 * c)) & 0xFF, p = (old >> (8 * c)) & 0xFF;
                        // floor rounds falling colours down as well: from 100 to 0 with k = 30,
                        // -3000 / 256 becomes -12 and v is 88, where truncation would give 89.
                        int32_t v = p + (int32_t)std::floor((double)((n - p) * k) / 256.0);
                        r |= (uint32_t)v << (8 * c);
                    }
                    // Kept in prev too, so that the next damped step starts from what was shown.
                    f.at(x, y) = prev[(size_t)y * w + x] = r;
                }
            // Measured again from the pixels written, because rounding in each pixel can move the
            // mean off the value k would predict.
            means(f, out_mean);
            ++run;
            ++damped;
            return 1;
        }
        run = 0;
        prev = f.pixels();
        std::copy(m, m + 3, out_mean);
        return 0;
    }
};

// Frames of a few flat levels held for a while, with noise; now and then a
// new size, limit or a reset.
TEST(FlashGuard, MatchesAStepByStepReference) {
    for (uint32_t seed : {3u, 41u, 977u, 31337u}) {
        std::mt19937 rng(seed);
        Guard guard;
        RefGuard ref;
        int32_t w = 1 + (int32_t)(rng() % 37), h = 1 + (int32_t)(rng() % 9);
        size_t pad = 4 * (rng() % 5);
        const uint32_t levels[] = {0x00, 0x10, 0x40, 0x80, 0xC0, 0xFF};
        uint32_t base = 0;
        for (int frame = 0; frame < 400; ++frame) {
            uint32_t r = rng() % 100;
            if (r < 3) {
                w = 1 + (int32_t)(rng() % 37), h = 1 + (int32_t)(rng() % 9), pad = 4 * (rng() % 5);
            } else if (r < 5) {
                int32_t limit = (int32_t)(rng() % 70);
                recomp_flash_guard_set_limit(guard.g, limit);
                ref.limit = limit;
            } else if (r < 6) {
                recomp_flash_guard_reset(guard.g);
                // Mirrors the reset, which leaves limit and the counters as they are.
                ref.primed = ref.run = ref.dir = ref.window = 0;
            }
            TestFrame f(w, h, pad);
            // About three frames in four keep the base, giving runs of steady picture in which
            // damping ends and the window counts down.
            if (rng() % 4 == 0) {
                base = 0;
                for (int c = 0; c < 4; ++c) base |= levels[rng() % 6] << (8 * c);
            }
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) f.at(x, y) = base ^ (uint32_t)(rng() & 0x07070707);
            TestFrame copy = f;
            int want = ref.apply(copy);
            ASSERT_EQ(guard.apply(f), want) << "seed " << seed << " frame " << frame;
            ASSERT_EQ(f.pixels(), copy.pixels()) << "seed " << seed << " frame " << frame;
            ASSERT_TRUE(f.padding_intact());
            RecompFlashGuardStats s = guard.stats();
            ASSERT_EQ(s.frames, ref.frames);
            ASSERT_EQ(s.damped_frames, ref.damped);
            ASSERT_EQ(s.flashes, ref.flashes);
            ASSERT_EQ(s.max_swing, (uint32_t)ref.max_swing);
            ASSERT_EQ(s.guard_active, ref.window > 0 ? 1u : 0u);
            ASSERT_EQ(guard.g->direction, ref.dir);
        }
    }
}

}  // namespace
