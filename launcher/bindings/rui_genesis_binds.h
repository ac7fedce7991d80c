// The Genesis runner's bindings in the [input.p1] .. [input.p6] sections of
// its "settings.ini": a key and a pad binding for each of 12 pad inputs. Only
// the binding lines of the player that changed are rewritten; every other
// line of the file, which holds the runner's other settings, stays.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define RUI_GENESIS_PLAYERS 6
#define RUI_GENESIS_INPUTS 12 // Up Down Left Right A B C Start X Y Z Mode

enum {
    RUI_GENESIS_PAD_NONE = 0,
    RUI_GENESIS_PAD_BUTTON = 1, // SDL game-controller button
    RUI_GENESIS_PAD_AXIS = 2,   // SDL game-controller axis, direction -1 or +1
};

// A null or empty path means no file: nothing is read or written and the
// setters change only what is in memory.
void rui_genesis_binds_init(const char* path);
int rui_genesis_binds_get_key(const char* path, int player, int input);
// Returns the direction; null outputs are skipped.
int rui_genesis_binds_get_pad(const char* path, int player, int input, int* kind, int* index, int* direction);
// The setters and the reset return 1 when the file holds the change. A file
// that exists but cannot be read is never rewritten; when the write fails
// the previous bindings stay.
int rui_genesis_binds_set_key(const char* path, int player, int input, int code);
int rui_genesis_binds_set_pad(const char* path, int player, int input, int kind, int index, int direction);
int rui_genesis_binds_default_key(int player, int input);
int rui_genesis_binds_reset(const char* path, int player);

#ifdef __cplusplus
}
#endif
