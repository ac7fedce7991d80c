// The N64 runner's bindings in its "input.cfg": for the keyboard and the
// controller, two slots of {kind, index} for each of the 18 N64 inputs.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUI_N64_NONE = 0,
    RUI_N64_KEY = 1,          // SDL scancode
    RUI_N64_BUTTON = 2,       // SDL game-controller button
    RUI_N64_AXIS_POS = 3,     // SDL game-controller axis, pushed positive
    RUI_N64_AXIS_NEG = 4,
    RUI_N64_JOY_BUTTON = 5,   // raw joystick button
    RUI_N64_JOY_AXIS_POS = 6, // raw joystick axis
    RUI_N64_JOY_AXIS_NEG = 7,
};

#define RUI_N64_DEVICES 2 // 0 keyboard, 1 controller
#define RUI_N64_INPUTS 18
#define RUI_N64_SLOTS 2

// A null or empty path means "input.cfg" in the working directory.
void rui_n64_binds_init(const char* path);
void rui_n64_binds_get(const char* path, int device, int input, int slot, int* kind, int* index);
// 1 when the file holds the change. When the write fails the binding keeps
// its previous value; out-of-range arguments change nothing and give 0.
int rui_n64_binds_set(const char* path, int device, int input, int slot, int kind, int index);
void rui_n64_binds_default(int device, int input, int slot, int* kind, int* index);
// All 36 bindings of one device back to their defaults; 1 when written.
int rui_n64_binds_reset_device(const char* path, int device);
// The short label the controller page shows for a binding.
void rui_n64_binds_label(int kind, int index, char* buffer, size_t size);

#ifdef __cplusplus
}
#endif
