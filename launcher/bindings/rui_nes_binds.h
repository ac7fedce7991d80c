// The NES runner's "keybinds.ini": the pad keys of four players, the Zapper
// options and the camera keys. The file is created whole once; after that
// single keys are changed in place, so the user's own lines survive.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define RUI_NES_PLAYERS 4
#define RUI_NES_INPUTS 8  // up, down, left, right, a, b, start, select
#define RUI_NES_CAMERA_KEYS 12

// A null or empty path means no file: nothing is read or written and the
// setters change only what is in memory.
void rui_nes_binds_init(const char* path);
int rui_nes_binds_get(const char* path, int player, int input);
// The setters and resets return 1 when the file holds the change. When a
// write fails the previous values stay, in memory and in the file. A key
// code is kept as the file holds it: one without a name, written "None",
// is kept as 0.
int rui_nes_binds_set(const char* path, int player, int input, int code);
int rui_nes_binds_default(int player, int input);
int rui_nes_binds_reset(const char* path, int player);
void rui_nes_zapper_get(const char* path, int* mouse, int* crosshair);
int rui_nes_zapper_set(const char* path, int mouse, int crosshair);
int rui_nes_camera_bind_get(const char* path, int index);
int rui_nes_camera_bind_set(const char* path, int index, int code);
int rui_nes_camera_bind_reset(const char* path);

#ifdef __cplusplus
}
#endif
