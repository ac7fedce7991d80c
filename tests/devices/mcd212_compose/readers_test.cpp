// Readers of the published field on another thread, while the board
// publishes: never a torn field (also run under ThreadSanitizer).
#include <atomic>
#include <thread>

#include "compose_fixture.h"

namespace {

TEST_F(Compose, ReadersNeverSeeATornField) {
    Mcd212Regs& r = regs();
    r.plane[0].method = kMethodOff;
    r.plane[1].method = kMethodOff;
    r.plane[0].transparency = 0;
    r.plane[1].transparency = 0;
    std::atomic<bool> done{false};
    std::atomic<int> copies{0}, torn{0};
    std::thread reader([&] {
        std::vector<uint32_t> px(kMcd212FieldPixels);
        while (!done.load()) {
            const uint32_t n = mcd212_video_copy_frame(px.data(), kMcd212FieldPixels, nullptr, nullptr, nullptr);
            for (uint32_t i = 1; i < n; ++i)
                if (px[i] != px[0]) {
                    torn.fetch_add(1);
                    break;
                }
            copies.fetch_add(1);
        }
    });
    // Small fields (128 x 40) so that many publications race the reader.
    mcd212_video_begin_frame(64, 40, 0);
    for (int field = 0; field < 400 || copies.load() < 50; ++field) {
        r.backdrop = (field & 1) ? 15 : 0;
        uint16_t a, b;
        for (uint32_t row = 0; row < 40; ++row) mcd212_video_draw_line(kLineA, kLineB, row, 128, 128, &a, &b);
        mcd212_video_end_frame();
    }
    done.store(true);
    reader.join();
    EXPECT_GT(copies.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
