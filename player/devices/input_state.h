// Pointing-device input state: the script's and the front end's direction and
// button words, host mouse buttons queued so that no click shorter than a
// report is lost, and relative motion accumulated without overflow.
#pragma once
#include <cstdint>

using CdiInputMask = uint32_t;  // bit 0 left, 1 up, 2 right, 3 down, 4 button 1, 5 button 2

enum : uint32_t {
    CDI_INPUT_LEFT = 0x01,
    CDI_INPUT_UP = 0x02,
    CDI_INPUT_RIGHT = 0x04,
    CDI_INPUT_DOWN = 0x08,
    CDI_INPUT_BUTTON1 = 0x10,
    CDI_INPUT_BUTTON2 = 0x20,
    CDI_INPUT_DIRECTIONS = 0x0F,
    CDI_INPUT_BUTTONS = 0x30,
    CDI_INPUT_ALL = 0x3F,
};

void cdi_input_reset();
void cdi_input_set(uint32_t mask);
void cdi_input_set_frontend(uint32_t mask);
CdiInputMask cdi_input_get();
void cdi_input_pending_relative(int32_t* x, int32_t* y);

void cdi_input_mouse_motion(int32_t dx, int32_t dy);
void cdi_input_add_relative(int32_t dx, int32_t dy);
void cdi_input_clear_relative();
void cdi_input_mouse_button_mask(uint32_t bits, int down);
void cdi_input_mouse_button(int button, int down);
void cdi_input_mouse_configure(int enabled);
void cdi_input_mouse_focus(int focused);
int cdi_input_mouse_active();

// Takes clamp(pending, min, max) from each accumulator and returns what was
// taken; the rest stays pending.
void cdi_input_take_relative(int32_t* x, int32_t* y, int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y);
void cdi_input_acknowledge_mouse_buttons();
