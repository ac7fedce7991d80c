// The generic key bindings: eight players of sixteen pad buttons, kept in a
// small INI file ("keybinds.ini" unless the host names another). One table
// per process, used from the launcher's UI thread only.
//
// Key codes: 0 unbound, 1..511 an SDL scancode, 513..517 mouse buttons 1..5.
// Players run from 1 to 8; any other number addresses player 1.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RECOMPUI_KEYBINDS_PLAYERS 8
#define RECOMPUI_KEYBINDS_BUTTONS 16

typedef struct RecompuiKeybindsPlayer {
    int32_t keys[RECOMPUI_KEYBINDS_BUTTONS];
} RecompuiKeybindsPlayer;

// Sets the host's path (null or empty: "keybinds.ini" in the working folder)
// and loads it; a missing file is created from the table. A path of 4,096
// bytes or more is refused: nothing is loaded and saving does nothing.
void recompui_keybinds_init_path(const char* host_path);
// "keybinds.ini" beside the given file (in the working folder when the path
// has no folder part), then loads it.
void recompui_keybinds_init(const char* any_file_path);

// The live table, player 1 first.
const RecompuiKeybindsPlayer* recompui_keybinds_get(void);
int recompui_keybinds_button_count(void);
// The button's key in the file; "?" for an index outside 0..15.
const char* recompui_keybinds_button_name(int index);
int32_t recompui_keybinds_get_button(int player, int index);
// Memory only; the caller saves. The code is kept as a save writes it: one
// without a name (saved "None") is kept as 0.
void recompui_keybinds_set_button(int player, int index, int32_t code);
int32_t recompui_keybinds_default_button(int player, int index);
void recompui_keybinds_reset_player(int player);
// Rewrites the whole file in one atomic replace. 1 when the file was written;
// 0 after a refused path or a failed write (the table is left as it is).
int recompui_keybinds_save(void);
// The player's 12-bit pad word from a 512-entry keyboard state (SDL's
// keyboard state array); 0 for a null state.
int recompui_keybinds_read_player(const uint8_t* state, int player);

// The current path ("" after a refused one) and whether saving is allowed.
const char* recompui_keybinds_path(void);
int recompui_keybinds_path_valid(void);

#ifdef __cplusplus
}
#endif
