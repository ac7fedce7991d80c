// Pointing-device input state. Three sources meet here: the input script, the
// front end's keys or pad, and the host mouse. Motion and the physical mouse
// buttons change by compare-and-swap, so an event thread and the slave
// controller may run apart; the button queue has one writer (mouse events)
// and one reader (the slave controller's reports).
#include "player/devices/input_state.h"

#include <atomic>

namespace {

// Queue positions run freely and wrap at 2^32. 256 divides 2^32, so position % kQueueSize stays
// continuous across the wrap, and write - read is the fill count, which lets all 256 slots be
// used.
constexpr uint32_t kQueueSize = 256;

struct InputState {
    std::atomic<uint32_t> base_input;
    std::atomic<uint32_t> frontend_input;
    std::atomic<int32_t> relative_x, relative_y;
    std::atomic<uint32_t> mouse_physical_buttons;
    // Button state of the entry last acknowledged; it stays in force while motion is still waiting
    // ahead of newer queued entries.
    std::atomic<uint32_t> mouse_report_buttons;
    uint8_t mouse_button_queue[kQueueSize];
    std::atomic<uint32_t> queue_write, queue_read;
    std::atomic<int> mouse_enabled, mouse_focused;
};

}  // namespace

static InputState input;

static int32_t saturate(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

// The sum is formed in 64 bits before clamping: 2147483640 pending plus 100 stays at 2147483647
// instead of wrapping negative. A failed exchange reloads old, so the sum is redone on the fresh
// value.
static void add_saturating(std::atomic<int32_t>& acc, int32_t delta) {
    int32_t old = acc.load();
    while (!acc.compare_exchange_weak(old, saturate(int64_t(old) + delta))) {
    }
}

// Takes clamp(pending, lo, hi) and returns it.
static int32_t take_clamped(std::atomic<int32_t>& acc, int32_t lo, int32_t hi) {
    // With limits -128..127, 300 pending gives 127, then 127, then 46 over three calls. The range
    // should include 0: with lo above 0 an idle accumulator would hand out lo and go negative.
    int32_t old = acc.load();
    int32_t taken;
    do {
        taken = old < lo ? lo : old > hi ? hi : old;
    } while (!acc.compare_exchange_weak(old, saturate(int64_t(old) - taken)));
    return taken;
}

static bool queue_empty() { return input.queue_read.load() == input.queue_write.load(); }
static bool motion_pending() { return input.relative_x.load() != 0 || input.relative_y.load() != 0; }

static void drop_mouse_state() {
    input.mouse_physical_buttons.store(0);
    input.mouse_report_buttons.store(0);
    // Moving read up to write empties the queue without touching its bytes; a slot is rewritten
    // before write passes it again.
    input.queue_read.store(input.queue_write.load());
    input.relative_x.store(0);
    input.relative_y.store(0);
}

void cdi_input_reset() {
    input.base_input.store(0);
    input.frontend_input.store(0);
    input.mouse_enabled.store(0);
    input.mouse_focused.store(0);
    input.queue_write.store(0);
    input.queue_read.store(0);
    for (uint8_t& s : input.mouse_button_queue) s = 0;
    drop_mouse_state();
}

void cdi_input_set(uint32_t mask) { input.base_input.store(mask & CDI_INPUT_ALL); }
void cdi_input_set_frontend(uint32_t mask) { input.frontend_input.store(mask & CDI_INPUT_ALL); }

// Looks without consuming, so repeated calls agree until something is acknowledged or changes. A
// click pressed and released between two reports queues 0x10 then 0x00: this returns 0x10 although
// the physical mask is already 0, and 0x00 only after an acknowledgement.
CdiInputMask cdi_input_get() {
    uint32_t buttons;
    uint32_t read = input.queue_read.load();
    if (read == input.queue_write.load())
        buttons = input.mouse_physical_buttons.load();
    else if (motion_pending())
        buttons = input.mouse_report_buttons.load();  // the motion goes out with the buttons it was made with
    else
        buttons = input.mouse_button_queue[read % kQueueSize];
    // The sources are ORed, so a button reads as released only when the script, front end and
    // mouse have all let go of it.
    return (input.base_input.load() | input.frontend_input.load() | buttons) & CDI_INPUT_ALL;
}

void cdi_input_pending_relative(int32_t* x, int32_t* y) {
    if (x) *x = input.relative_x.load();
    if (y) *y = input.relative_y.load();
}

int cdi_input_mouse_active() { return input.mouse_enabled.load() && input.mouse_focused.load(); }

void cdi_input_mouse_motion(int32_t dx, int32_t dy) {
    if (cdi_input_mouse_active()) cdi_input_add_relative(dx, dy);
}

// Unlike cdi_input_mouse_motion, this ignores the enabled and focused flags. The axes are separate
// atomics, so a concurrent reader may see x updated before y.
void cdi_input_add_relative(int32_t dx, int32_t dy) {
    add_saturating(input.relative_x, dx);
    add_saturating(input.relative_y, dy);
}

void cdi_input_clear_relative() {
    input.relative_x.store(0);
    input.relative_y.store(0);
}

void cdi_input_mouse_button_mask(uint32_t bits, int down) {
    bits &= CDI_INPUT_ALL;
    if (bits == 0) return;
    if (down && !cdi_input_mouse_active()) return;  // releases always count
    uint32_t old = input.mouse_physical_buttons.load();
    uint32_t now;
    do {
        now = down ? (old | bits) : (old & ~bits);
    } while (!input.mouse_physical_buttons.compare_exchange_weak(old, now));
    // Repeated presses of a held button, or releases of one already up, use no queue slot.
    if (now == old) return;
    uint32_t write = input.queue_write.load();
    if (write - input.queue_read.load() >= kQueueSize) return;  // full: the change is not queued
    // The byte goes in before the position moves; a reader that sees the new position must find
    // the slot filled.
    input.mouse_button_queue[write % kQueueSize] = uint8_t(now);
    input.queue_write.store(write + 1);
}

void cdi_input_mouse_button(int button, int down) {
    if (button == 1)
        cdi_input_mouse_button_mask(CDI_INPUT_BUTTON1, down);
    else if (button == 2)
        cdi_input_mouse_button_mask(CDI_INPUT_BUTTON2, down);
}

void cdi_input_mouse_configure(int enabled) {
    input.mouse_enabled.store(enabled ? 1 : 0);
    if (!enabled) drop_mouse_state();
}

void cdi_input_mouse_focus(int focused) {
    input.mouse_focused.store(focused ? 1 : 0);
    // A button held when focus goes would otherwise stay pressed if its release is never delivered
    // here.
    if (!focused) drop_mouse_state();
}

void cdi_input_take_relative(int32_t* x, int32_t* y, int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y) {
    int32_t tx = take_clamped(input.relative_x, min_x, max_x);
    int32_t ty = take_clamped(input.relative_y, min_y, max_y);
    if (x) *x = tx;
    if (y) *y = ty;
}

// Retires at most one entry per call, and none while either axis has motion left, so a large
// movement spread over several reports holds the next button change back until it is drained.
void cdi_input_acknowledge_mouse_buttons() {
    if (queue_empty() || motion_pending()) return;
    uint32_t read = input.queue_read.load();
    input.mouse_report_buttons.store(input.mouse_button_queue[read % kQueueSize]);
    input.queue_read.store(read + 1);
}
