// PlayStation (and PS2) keyboard bindings: 5 players of 24 pad inputs, each
// with a primary and an alternate key, kept in the console's "keybinds.ini"
// (whose path every operation takes first; null or empty: "keybinds.ini" in
// the working directory), plus single-player profile files and the
// keyboard-profile adapters. Launcher main thread only.
//
// Key codes: 0 unbound, 1..511 an SDL scancode, 513..517 mouse buttons 1..5.
// Players 0..4, inputs 0..23; anything outside does nothing and gives 0.
// Changing operations return 1 when the key file holds the change; after a
// failed write the codes they changed are put back. A set code is kept as
// the key file holds it: one without a name, written "None", is kept as 0.
#pragma once

#include "launcher/bindings/rui_kbp.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RUI_PSX_PLAYERS 5
#define RUI_PSX_INPUTS 24

// The input keys in the file, also the profile adapters' input ids.
extern const char* const kPsxKbpIds[RUI_PSX_INPUTS];
extern const RuiKbpAdapter kPsxAdapter;
extern const RuiKbpAdapter kPs2Adapter;

// count rows of 24 codes (count 1..5) become the first players' defaults and
// are written key by key; anything else clears them. The next operation
// loads again.
void rui_psx_binds_host_defaults(const int32_t* rows, int count);
// Loads the file; 1 unless a write the load needed failed.
int rui_psx_binds_init(const char* path);
int rui_psx_binds_get(const char* path, int player, int input);
int rui_psx_binds_set(const char* path, int player, int input, int code);
// Slot 1 is the alternate, any other slot the primary.
int rui_psx_binds_get_slot(const char* path, int player, int input, int slot);
int rui_psx_binds_set_slot(const char* path, int player, int input, int slot, int code);
int rui_psx_binds_save(const char* path);
int rui_psx_binds_load_profile(const char* path, int player, const char* profile_path);
int rui_psx_binds_save_profile(const char* path, int player, const char* profile_path);
int rui_psx_binds_matches_profile(const char* path, int player, const char* profile_path);
int rui_psx_binds_default_key(int player, int input, int slot);
int rui_psx_binds_is_default(const char* path, int player);
int rui_psx_binds_reset(const char* path, int player);
// 1 when the file holds a format key and every counted player's primaries.
int rui_psx_binds_check_saved(const char* path);
// kPsxAdapter for "psx", kPs2Adapter for "ps2", else null.
const RuiKbpAdapter* rui_psx_kb_adapter(const char* console_id);

#ifdef __cplusplus
}
#endif
