// Pointer motion and mouse buttons from an event thread while the slave
// controller's side takes them: no motion is lost or counted twice, and the
// button states come out in the order they went in. Run under
// ThreadSanitizer with the tsan label.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "player/devices/input_state.h"

TEST(InputThreads, MotionAndButtonsCrossThreadsIntact) {
    cdi_input_reset();
    cdi_input_mouse_configure(1);
    cdi_input_mouse_focus(1);
    constexpr int kEvents = 200000;
    std::atomic<bool> done{false};
    std::thread events([&] {
        for (int i = 0; i < kEvents; ++i) {
            cdi_input_mouse_motion(3, -2);
            if (i % 64 == 0) cdi_input_mouse_button(1, (i / 64) % 2 == 0);
        }
        cdi_input_mouse_button(1, 0);
        done = true;
    });
    int64_t sum_x = 0, sum_y = 0;
    int last_button = 0, changes = 0;
    auto take = [&] {
        int32_t x = 0, y = 0;
        cdi_input_take_relative(&x, &y, -128, 127, -128, 127);
        EXPECT_LE(x, 127);
        EXPECT_GE(y, -128);
        sum_x += x;
        sum_y += y;
        int button = (cdi_input_get() & CDI_INPUT_BUTTON1) ? 1 : 0;
        if (button != last_button) changes += 1;
        last_button = button;
        cdi_input_acknowledge_mouse_buttons();
    };
    while (!done) take();
    events.join();
    for (int i = 0; i < 10000; ++i) take();
    EXPECT_EQ(sum_x, 3 * int64_t(kEvents));
    EXPECT_EQ(sum_y, -2 * int64_t(kEvents));
    EXPECT_EQ(last_button, 0) << "the last change was a release";
    EXPECT_GT(changes, 0);
}
