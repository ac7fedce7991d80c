// The Game Boy runner's keyboard bindings: eight actions with two key slots
// each, as "keyboard.<action>.<slot>" lines of its "runtime_prefs.ini". A key
// drives at most one action slot.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define RUI_GB_ACTIONS 8 // up, down, left, right, a, b, start, select
#define RUI_GB_SLOTS 2

// A null or empty path means no file: nothing is read or written, and the setters
// change what is in memory and return 1.
void rui_gb_binds_init(const char* path);
int rui_gb_binds_get_slot(const char* path, int action, int slot);
int rui_gb_binds_get(const char* path, int action);
// Codes 0..511; others are refused (0, nothing changed). The key is taken
// from every other slot that held it. 1 when the file holds the change; a
// file that exists but cannot be read is never rewritten, and when the write
// fails the previous bindings stay.
int rui_gb_binds_set_slot(const char* path, int action, int slot, int code);
int rui_gb_binds_set(const char* path, int action, int code);
int rui_gb_binds_default(int action, int slot);
int rui_gb_binds_reset(const char* path);

#ifdef __cplusplus
}
#endif
