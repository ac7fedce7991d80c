// Pointing-device input state: merging the sources, the mouse button queue,
// saturating motion and clamped takes.
#include <gtest/gtest.h>

#include <climits>

#include "player/devices/input_state.h"

namespace {

// The input functions take no handle, so their state is shared by the whole process. Each test
// relies on SetUp to drop the masks, queue and motion left by the one before.
class InputState : public ::testing::Test {
protected:
    void SetUp() override { cdi_input_reset(); }
    // Configuring and focusing are separate conditions, and a press counts only once both hold.
    static void activate() {
        cdi_input_mouse_configure(1);
        cdi_input_mouse_focus(1);
    }
    static int32_t pending_x() {
        int32_t x = 0, y = 0;
        cdi_input_pending_relative(&x, &y);
        return x;
    }
};

TEST_F(InputState, ScriptFrontendAndButtonsMerge) {
    cdi_input_set(0x41);  // masked to $01
    cdi_input_set_frontend(0x08);
    EXPECT_EQ(cdi_input_get(), 0x09u);
    activate();
    // The three sources are ORed: $01 from the script, $08 from the frontend and $10 for mouse
    // button 1 make $19.
    cdi_input_mouse_button(1, 1);
    EXPECT_EQ(cdi_input_get(), 0x19u) << "the queued press";
    cdi_input_acknowledge_mouse_buttons();
    EXPECT_EQ(cdi_input_get(), 0x19u) << "queue empty: the physical buttons";
    cdi_input_mouse_button(3, 1);  // not a button
    cdi_input_mouse_button_mask(0, 1);
    EXPECT_EQ(cdi_input_get(), 0x19u);
}

TEST_F(InputState, PressNeedsAnActiveMouseReleaseDoesNot) {
    cdi_input_mouse_button(1, 1);
    EXPECT_EQ(cdi_input_get(), 0u) << "disabled and unfocused";
    cdi_input_mouse_configure(1);
    cdi_input_mouse_button(1, 1);
    EXPECT_EQ(cdi_input_get(), 0u) << "enabled but unfocused";
    EXPECT_FALSE(cdi_input_mouse_active());
    cdi_input_mouse_focus(1);
    EXPECT_TRUE(cdi_input_mouse_active());
    // The two refused presses of button 1 were dropped, not deferred. Had they been kept, this
    // would read $10 or $30 instead of $20.
    cdi_input_mouse_button(2, 1);
    EXPECT_EQ(cdi_input_get(), 0x20u);
    cdi_input_mouse_motion(5, 0);
    cdi_input_mouse_configure(0);  // drops buttons, queue and motion
    EXPECT_EQ(cdi_input_get(), 0u);
    EXPECT_EQ(pending_x(), 0);
    cdi_input_mouse_motion(5, 0);
    EXPECT_EQ(pending_x(), 0) << "motion is ignored while inactive";
    cdi_input_add_relative(5, 0);
    EXPECT_EQ(pending_x(), 5) << "the raw add has no activity check";
}

// A press and release between two reports: both states wait in the queue
// and come out one per acknowledgement.
TEST_F(InputState, ShortClickIsQueuedInOrder) {
    activate();
    cdi_input_mouse_button(1, 1);
    cdi_input_mouse_button(1, 0);
    EXPECT_EQ(cdi_input_get(), 0x10u);
    cdi_input_acknowledge_mouse_buttons();
    EXPECT_EQ(cdi_input_get(), 0x00u);
    // This acknowledgement takes the queued release. With the queue empty, the next read falls
    // back on the physical buttons, which are also up.
    cdi_input_acknowledge_mouse_buttons();
    EXPECT_EQ(cdi_input_get(), 0x00u);
    cdi_input_mouse_button(1, 1);
    cdi_input_mouse_button(1, 1);  // no change: nothing queued
    // One acknowledgement must empty the queue here. If the repeated press had been queued too,
    // its $10 would stand ahead of the release and the last check would read $10.
    cdi_input_acknowledge_mouse_buttons();
    cdi_input_mouse_button(1, 0);
    EXPECT_EQ(cdi_input_get(), 0x00u);
}

// While motion is pending, the reported buttons hide the queue and acknowledging does nothing.
// Taking the 3 units brings the motion to zero, and the queued release then becomes visible.
TEST_F(InputState, PendingMotionKeepsTheReportedButtons) {
    activate();
    cdi_input_mouse_button(1, 1);
    cdi_input_acknowledge_mouse_buttons();  // reported: button 1
    cdi_input_mouse_button(1, 0);
    cdi_input_mouse_motion(3, 0);
    EXPECT_EQ(cdi_input_get(), 0x10u) << "the motion goes out with the old buttons";
    cdi_input_acknowledge_mouse_buttons();
    EXPECT_EQ(cdi_input_get(), 0x10u) << "no acknowledgement while motion is pending";
    int32_t x, y;
    cdi_input_take_relative(&x, &y, -128, 127, -128, 127);
    EXPECT_EQ(cdi_input_get(), 0x00u);
}

TEST_F(InputState, LosingFocusReleasesAHeldButton) {
    activate();
    cdi_input_mouse_button(2, 1);
    cdi_input_acknowledge_mouse_buttons();
    cdi_input_mouse_motion(0, 4);
    cdi_input_mouse_focus(0);
    EXPECT_EQ(cdi_input_get(), 0u);
    // Starting from 1 proves that the call writes the zeros, rather than leaving the variables
    // alone.
    int32_t x = 1, y = 1;
    cdi_input_pending_relative(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    cdi_input_mouse_focus(1);
    EXPECT_EQ(cdi_input_get(), 0u) << "regaining focus presses nothing";
}

TEST_F(InputState, FullQueueDropsTheChangeNotThePhysicalState) {
    activate();
    // Each pass queues two real changes, so 128 passes fill the 256 entries exactly. Even entries
    // are presses and odd ones releases.
    for (int i = 0; i < 128; ++i) {
        cdi_input_mouse_button(1, 1);
        cdi_input_mouse_button(1, 0);
    }
    cdi_input_mouse_button(2, 1);  // the 257th change finds the queue full
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(cdi_input_get(), (i % 2 == 0) ? 0x10u : 0x00u) << i;
        cdi_input_acknowledge_mouse_buttons();
    }
    // With the queue used up, the read shows the physical state. The dropped press of button 2 was
    // still recorded there, so it is late but not lost.
    EXPECT_EQ(cdi_input_get(), 0x20u) << "the physical button is still held";
}

TEST_F(InputState, MotionSaturatesInsteadOfWrapping) {
    struct Case {
        int32_t first, second, want;
    } cases[] = {
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MAX - 1, INT32_MAX, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN + 5, INT32_MIN, INT32_MIN},
        {INT32_MAX, INT32_MIN, -1},
    };
    // Both axes get the same values, so each must saturate by itself. The last row crosses zero
    // without reaching a limit: 2147483647 - 2147483648 is exactly -1. Clearing first matters
    // because motion accumulates from row to row.
    for (const Case& c : cases) {
        cdi_input_clear_relative();
        cdi_input_add_relative(c.first, c.first);
        cdi_input_add_relative(c.second, c.second);
        int32_t x = 0, y = 0;
        cdi_input_pending_relative(&x, &y);
        EXPECT_EQ(x, c.want) << c.first << " + " << c.second;
        EXPECT_EQ(y, c.want) << c.first << " + " << c.second;
    }
}

// A take returns the pending value clamped to lo..hi and keeps the difference: 300 gives 127 and
// leaves 173. The range -136..119 is a signed byte's range moved down by 8, so a taken value plus
// 8 still fits the byte. The y axis has its own limits, and -200 gives -128 and leaves -72 in
// every row.
TEST_F(InputState, TakeClampsAndLeavesTheRest) {
    struct Case {
        int32_t pending, lo, hi, taken, left;
    } cases[] = {
        {300, -128, 127, 127, 173},
        {-300, -128, 127, -128, -172},
        {50, -128, 127, 50, 0},
        {50, -136, 119, 50, 0},
        {200, -136, 119, 119, 81},
        {INT32_MIN, -128, 127, -128, INT32_MIN + 128},
        {0, -128, 127, 0, 0},
    };
    for (const Case& c : cases) {
        cdi_input_clear_relative();
        cdi_input_add_relative(c.pending, -200);
        int32_t x = 0, y = 0;
        cdi_input_take_relative(&x, &y, c.lo, c.hi, -128, 127);
        int32_t px = 0, py = 0;
        cdi_input_pending_relative(&px, &py);
        EXPECT_EQ(x, c.taken) << c.pending;
        EXPECT_EQ(px, c.left) << c.pending;
        EXPECT_EQ(y, -128);
        EXPECT_EQ(py, -72);
    }
}

}  // namespace
