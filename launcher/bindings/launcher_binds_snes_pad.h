// The SNES gamepad configuration in the host's configuration file: each
// player's 12 pad controls under [GamepadMap] and the per-device profiles
// under [Controller.<GUID>]. The launcher_binds_ operations act only for the
// console "snes" and, except the hydrate, only for a player (1..8) whose seat
// has a GUID; they return 1 when the file holds the change. Launcher UI
// thread only.
#pragma once
#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_input.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SNES_PAD_PLAYERS 8
#define SNES_PAD_ENTRIES 12
#define SNES_PAD_NAME_SIZE 48

// The player's (0..7) control names in file order: up, down, left, right,
// select, start, A, B, X, Y, L, R; the defaults where the file has none.
void snes_gamepad_read_config_order(int player, char out[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE]);
int snes_gamepad_write_config_order(int player, const char entries[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE]);
// One key of the device's section; 1 when found and not empty.
int snes_profile_get(const char* guid, const char* key, char* out, int size);

int launcher_binds_snes_profile_exists(LauncherModel* model, int player);
int launcher_binds_save_snes_gamepad(LauncherModel* model, int player);
int launcher_binds_rename_snes_gamepad(LauncherModel* model, int player, const char* name);
int launcher_binds_delete_snes_gamepad(LauncherModel* model, int player);
int launcher_binds_apply_snes_pad_profile(LauncherModel* model, int player);
// Every frame: attaches the connected pads (at most 8 are looked at) to the
// gamepad seats and fills their display names.
void launcher_binds_hydrate_snes_pad_names(LauncherModel* model, const LauncherPhysicalSource* pads, int count);

#ifdef __cplusplus
}
#endif
