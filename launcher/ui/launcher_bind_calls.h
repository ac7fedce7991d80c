// The binding bridge, pad-state and keyboard-profile calls the capture, the
// binding tables, the profile row and the controller page make, in one table so tests can record
// them (bind_calls_set(null) puts the real ones back).
#pragma once
#include <cstdint>

#include "launcher/model/launcher_model.h"

struct BindCalls {
    void (*set_button)(LauncherModel* model, int player, int button, int code);
    void (*set_button_slot)(LauncherModel* model, int player, int button, int slot, int code);
    void (*set_field)(LauncherModel* model, int player, int input, int slot, int kind, int value);
    void (*set_pad_button_slot)(LauncherModel* model, int player, int button, int slot, int kind, int code,
                                int direction);
    void (*set_assist_key)(LauncherModel* model, int index, int scancode);
    void (*set_hotkey)(LauncherModel* model, int index, int keycode, int modifiers);
    void (*set_camera)(LauncherModel* model, int action, int code);
    void (*refresh)(LauncherModel* model);
    void (*reset_player)(LauncherModel* model, int player);
    int (*save_psx_gamepad)(LauncherModel* model, int player);
    int (*kb_profiles_supported)(LauncherModel* model, int player);
    uint32_t (*button_mask)(int instance_id);
    int (*at_rest)(int instance_id);
    // The controller page's gamepad profile buttons (players 1..8).
    int (*save_snes_gamepad)(LauncherModel* model, int player);
    int (*rename_snes_gamepad)(LauncherModel* model, int player, const char* name);
    int (*delete_snes_gamepad)(LauncherModel* model, int player);
    int (*save_n64_gamepad)(LauncherModel* model, int player);
    int (*rename_n64_gamepad)(LauncherModel* model, int player, const char* name);
    int (*delete_n64_gamepad)(LauncherModel* model, int player);
    int (*rename_psx_gamepad)(LauncherModel* model, int player, const char* name);
    int (*delete_psx_gamepad)(LauncherModel* model, int player);
};

const BindCalls& bind_calls();
void bind_calls_set(const BindCalls* calls);
