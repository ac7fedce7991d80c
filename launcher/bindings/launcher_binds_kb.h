// Keyboard profiles of the running console, for the controller page: players
// from 1, names of up to 32 bytes. Hosts with binding arrays (the CD-i host
// among them) and consoles without keys in a launcher-edited file have none:
// the queries give 0 or "" and the edits 6. Launcher UI thread only.
#pragma once
#include "launcher/model/launcher_model.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int launcher_binds_kb_profiles_supported(LauncherModel* model, int player);
// The console's profile folder; "" without profiles. Valid until the next call.
const char* launcher_binds_kb_profiles_dir(LauncherModel* model);
// "Default" and the saved names, one per 33-byte cell, at most capacity.
int launcher_binds_kb_profile_list(LauncherModel* model, char (*out)[33], int capacity);
// The profile holding the player's current keys, or "".
void launcher_binds_kb_profile_in_use(LauncherModel* model, int player, char* out, int size);
// FNV-1a (32 bits) over the player's current key codes; 0 without profiles.
uint32_t launcher_binds_kb_keys_stamp(LauncherModel* model, int player);
// The library's results (0 done, 1 bad name, 2 "Default", 3 exists,
// 4 not found, 5 unreadable, 6 failed).
int launcher_binds_kb_profile_save_as(LauncherModel* model, int player, const char* name, int overwrite);
int launcher_binds_kb_profile_load(LauncherModel* model, int player, const char* name);
int launcher_binds_kb_profile_rename(LauncherModel* model, const char* old_name, const char* new_name);
int launcher_binds_kb_profile_delete(LauncherModel* model, const char* name);
// 1 when the file was read and the keys stored.
int launcher_binds_load_keyboard_file(LauncherModel* model, int player, const char* path);

#ifdef __cplusplus
}
#endif
