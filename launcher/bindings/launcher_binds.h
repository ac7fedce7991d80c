// The binding bridge: the one way from the launcher model and the binding
// pages to the running console's key and pad bindings. It remembers the
// host's two binding paths, routes every edit to the console's back end (or,
// for the Wii and GameCube hosts with binding arrays, to the settings
// record) and keeps the model's binding label tables filled. Also the
// launcher hotkeys and the PlayStation shortcut keys of the "KeyMap" section.
// Launcher UI thread only.
//
// Players run 1..8 and buttons from 0; anything outside a back end's range is
// ignored. A change that its file cannot take leaves the binding and its label
// as they were and prints "[binds] could not write ...".
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

// Remembers the paths (kept as given, not copied), sets up the console's back
// end, fills the label tables and loads the hotkeys.
void launcher_binds_load(LauncherModel* model, const char* config_path, const char* keybinds_path);
void launcher_binds_refresh(LauncherModel* model);
void launcher_binds_set_button(LauncherModel* model, int player, int button, int code);
void launcher_binds_set_button_slot(LauncherModel* model, int player, int button, int slot, int code);
// One N64 binding: kind 1 (a key) goes to the keyboard device, any other kind
// to the gamepad device when the player's source is a gamepad.
void launcher_binds_set_field(LauncherModel* model, int player, int input, int slot, int kind, int value);
// kind 0 clear, 1 an SDL game-controller button, 2 an axis with direction -1/+1.
void launcher_binds_set_pad_button(LauncherModel* model, int player, int button, int kind, int code, int direction);
void launcher_binds_set_pad_button_slot(LauncherModel* model, int player, int button, int slot, int kind, int code,
                                        int direction);
void launcher_binds_reset_player(LauncherModel* model, int player);
// The NES camera keys (actions 0..11).
void launcher_binds_set_camera(LauncherModel* model, int action, int code);
void launcher_binds_reset_camera(LauncherModel* model);
void launcher_binds_refresh_camera(LauncherModel* model);
// The Zapper's mouse aiming and crosshair in the NES key file, for hosts that
// keep no binding arrays of their own.
void launcher_binds_set_zapper(int mouse, int crosshair);

// Hotkeys 0..20: an SDL keycode (0 unbinds) and the key event's modifier mask.
void launcher_binds_set_hotkey(LauncherModel* model, int index, int keycode, int modifiers);
// PlayStation shortcut keys 0..3 (below assist_count): an SDL scancode.
void launcher_binds_set_assist_key(LauncherModel* model, int index, int scancode);

// The label of a key code: "(unbound)", "Mouse1".."Mouse5" or SDL's scancode
// name, at most 31 characters.
void launcher_binds_key_label(int code, char out[32]);
// The remembered paths: the configuration file ("config.ini" when the host
// gave none) and the key file of the console's back end.
const char* launcher_binds_config_file(void);
const char* launcher_binds_key_file(const LauncherModel* model);

// Part of the hotkey load; launcher_binds_load calls it last.
void launcher_binds_load_hotkeys(LauncherModel* model);

// For the binding services: the host's key file as given (may be null), the
// label reload of one player 1..8 or of all, the PlayStation and N64 gamepad
// files (one buffer each, rebuilt on every call).
const char* launcher_binds_keybinds_path(void);
void launcher_binds_reload_player(LauncherModel* model, int player);
const char* launcher_binds_psx_pad_file(void);
// The generic key file's button of each launcher button of the console.
void launcher_binds_generic_map(const LauncherModel* model, const int** map, int* count);
const char* launcher_binds_n64_pad_file(void);

// A device or file name into a 64-byte field: at most 63 bytes, cut on a
// UTF-8 character boundary ("" for null).
void launcher_binds_copy_name(char out[64], const char* name);

// The SNES gamepad configuration (player index 0..7, positions 0..11).
void snes_gamepad_set_button(LauncherModel* model, int player, int position, int kind, int code, int direction);
// 1 when the configuration file holds the defaults.
int snes_gamepad_reset_player(int player);
// The 12 pad labels of player index 0..7 from the SNES gamepad configuration.
void snes_gamepad_reload_labels(LauncherModel* model, int player);
// The gamepad profiles: display names of the PlayStation pads at load.
void launcher_binds_hydrate_psx_pad_names(LauncherModel* model);

#ifdef __cplusplus
}
#endif
