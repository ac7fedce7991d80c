// Gamepad profiles of the PlayStation ("psx", "ps2") and N64 consoles: a
// device's mapping, name, whether the user chose the name, and deadzone, kept
// per GUID in the console's gamepad file; and the PlayStation seats kept on
// the connected pads. Players run 1..8; the operations act only for their own
// consoles and return 1 when the file holds the change. Launcher UI thread.
#pragma once
#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_input.h"

#ifdef __cplusplus
extern "C" {
#endif

int launcher_binds_save_psx_gamepad(LauncherModel* model, int player);
int launcher_binds_rename_psx_gamepad(LauncherModel* model, int player, const char* name);
// Also moves every seat on that device to the keyboard.
int launcher_binds_delete_psx_gamepad(LauncherModel* model, int player);
// Seat index 0..7 (clamped): the stored name and deadzone of its device.
void launcher_binds_apply_psx_pad_profile(LauncherModel* model, int index);
int launcher_binds_save_psx_keyboard(LauncherModel* model, int player);
// The devices of the PlayStation gamepad file.
int launcher_binds_psx_known_count(void);
int launcher_binds_psx_known_at(int n, char* guid, int guid_size, char* name, int name_size);
int launcher_binds_psx_name_is_custom(const char* guid);
// Every frame after the pad poll ("psx" only): seats without a GUID take a
// pad (or a known device), and each seat's instance and name follow its pad.
void launcher_binds_sync_psx_pad_sources(LauncherModel* model, const LauncherPhysicalSource* pads, int count);
// Once before a launch ("psx" only): every gamepad seat gets a device and its
// profile is written with the connected name.
void launcher_binds_prepare_psx_launch(LauncherModel* model, const LauncherPhysicalSource* pads, int count);

int launcher_binds_save_n64_gamepad(LauncherModel* model, int player);
int launcher_binds_rename_n64_gamepad(LauncherModel* model, int player, const char* name);
int launcher_binds_delete_n64_gamepad(LauncherModel* model, int player);

#ifdef __cplusplus
}
#endif
