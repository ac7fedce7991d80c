// Heap use of the filters: one allocation for the first frame of a larger
// size, none after; a growth that fails keeps the old state.
#include <gtest/gtest.h>

#include "launcher/runtime_ui/recomp_frame_filters.h"
#include "tests/launcher/frame_filters/frame_fixture.h"
#include "tests/support/alloc_count.h"

namespace {

// GTEST_SKIP returns from the function it stands in, so this has to be expanded in the test body
// itself, ahead of the counted work.
#define NEED_COUNTER() \
    if (!alloc_count_available()) GTEST_SKIP() << "sanitizer tree: the allocator is the sanitizer's"

// Frames built before counting starts.
struct Frames {
    // a and b share one size, 512 pixels; small has 64 and big 1152, so only big outgrows a buffer
    // made for a.
    TestFrame a{64, 8, 8, 0xFF000000}, b{64, 8, 8, 0xFFFFFFFF}, small{16, 4, 0, 0xFF808080},
        big{96, 12, 0, 0xFF404040};
};

TEST(FrameFilterMemory, BlendAllocatesOnlyForALargerSize) {
    NEED_COUNTER();
    Frames f;
    RecompFrameBlend* blend = recomp_frame_blend_create();
    auto apply = [&](TestFrame& t) { return recomp_frame_blend_apply(blend, t.data(), t.width, t.height, t.stride); };
    auto hold = [&](TestFrame& t) {
        return recomp_frame_blend_apply_holding(blend, t.data(), t.width, t.height, t.stride);
    };
    alloc_count_reset();
    apply(f.a);
    EXPECT_EQ(alloc_count(), 1u);
    alloc_count_reset();
    // Every third call holds b; the rest apply a or b at the same size.
    for (int i = 0; i < 20; ++i) i % 3 ? apply(i % 2 ? f.a : f.b) : hold(f.b);
    apply(f.small); // smaller: the buffer is big enough
    apply(f.small);
    // The reset drops the frame but not the buffer: f.a needs all 512 pixels again and still
    // allocates nothing.
    recomp_frame_blend_reset(blend);
    apply(f.a);
    EXPECT_EQ(alloc_count(), 0u);
    apply(f.big);
    // The count was 0 just before, so this one allocation is big's.
    EXPECT_EQ(alloc_count(), 1u);
    recomp_frame_blend_destroy(blend);
}

TEST(FrameFilterMemory, GuardAllocatesOnlyForALargerSize) {
    NEED_COUNTER();
    Frames f;
    RecompFlashGuard* guard = recomp_flash_guard_create();
    auto apply = [&](TestFrame& t) { return recomp_flash_guard_apply(guard, t.data(), t.width, t.height, t.stride); };
    TestFrame work = f.a; // each input copied in, as the guard writes damped frames back
    alloc_count_reset();
    apply(f.a);
    EXPECT_EQ(alloc_count(), 1u);
    alloc_count_reset();
    int damped = 0;
    for (int i = 0; i < 20; ++i) {
        const TestFrame& given = i % 2 ? f.b : f.a;
        // Both have the same size and padding, so the words fit one to one; copying into the
        // existing buffer also keeps the test itself from allocating.
        memcpy(work.data(), given.words.data(), given.words.size() * 4);
        damped += apply(work);
    }
    apply(f.small);
    recomp_flash_guard_reset(guard);
    apply(f.a);
    EXPECT_EQ(alloc_count(), 0u);
    // Each of the ten white frames is damped to 11, and the black one after it passes, being 11
    // away with a limit of 12.
    EXPECT_GE(damped, 10);
    alloc_count_reset();
    apply(f.big);
    EXPECT_EQ(alloc_count(), 1u);
    recomp_flash_guard_destroy(guard);
}

TEST(FrameFilterMemory, AFailedGrowthKeepsTheOldState) {
    NEED_COUNTER();
    Frames f;
    RecompFrameBlend* blend = recomp_frame_blend_create();
    RecompFlashGuard* guard = recomp_flash_guard_create();
    recomp_frame_blend_apply(blend, f.a.data(), f.a.width, f.a.height, f.a.stride);
    recomp_flash_guard_apply(guard, f.a.data(), f.a.width, f.a.height, f.a.stride);
    uint32_t* blend_buffer = blend->previous;
    uint32_t* guard_buffer = guard->previous_output;
    // Copied before a failure is armed, since the copy allocates too.
    std::vector<uint32_t> big_given = f.big.words;

    // Set again before each call, so that each of the three growths meets its own failure.
    alloc_fail_at(1);
    EXPECT_EQ(recomp_frame_blend_apply(blend, f.big.data(), f.big.width, f.big.height, f.big.stride), 0);
    alloc_fail_at(1);
    EXPECT_EQ(recomp_frame_blend_apply_holding(blend, f.big.data(), f.big.width, f.big.height, f.big.stride), 0);
    alloc_fail_at(1);
    EXPECT_EQ(recomp_flash_guard_apply(guard, f.big.data(), f.big.width, f.big.height, f.big.stride), 0);
    alloc_fail_at(0);
    EXPECT_EQ(f.big.words, big_given);
    EXPECT_EQ(blend->previous, blend_buffer);
    // capacity counts pixels, not bytes.
    EXPECT_EQ(blend->capacity, (size_t)64 * 8);
    EXPECT_EQ(blend->width, 64);
    EXPECT_EQ(blend->valid, 1);
    EXPECT_EQ(guard->previous_output, guard_buffer);
    EXPECT_EQ(guard->width, 64);
    EXPECT_EQ(guard->primed, 1);
    RecompFlashGuardStats s;
    recomp_flash_guard_get_stats(guard, &s);
    // The call that failed is not counted as a frame.
    EXPECT_EQ(s.frames, 1u);
    // Both go on from the frame they had.
    EXPECT_EQ(recomp_frame_blend_apply(blend, f.b.data(), f.b.width, f.b.height, f.b.stride), 1);
    EXPECT_EQ(f.b.at(0, 0), 0xFF7F7F7Fu);
    // f.b was blended in place, so a fresh white frame is needed.
    TestFrame white(64, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(recomp_flash_guard_apply(guard, white.data(), white.width, white.height, white.stride), 1);
    EXPECT_EQ(white.at(0, 0), 0xFF0B0B0Bu);

    alloc_fail_at(1);
    EXPECT_EQ(recomp_frame_blend_create(), nullptr);
    alloc_fail_at(1);
    EXPECT_EQ(recomp_flash_guard_create(), nullptr);
    alloc_fail_at(0);
    recomp_frame_blend_destroy(blend);
    recomp_flash_guard_destroy(guard);
}

}  // namespace
