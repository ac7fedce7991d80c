// State the launcher's views share with the frame loop: the run's theme,
// the shared textures, the polled gamepads, the mod binding capture and the
// flags the shell and the pages set for each other. Main thread only.
#pragma once
#include <string>

#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_texture.h"
#include "launcher/model/launcher_theme.h"

// The theme of the current run (the loading screen sets its own); it keeps
// its last value after a run.
extern const LauncherTheme* g_th;

extern LauncherTexture g_boxart;
extern LauncherTexture g_source_boxart;
extern std::string g_source_boxart_path;
extern LauncherTexture g_fixed_controller;
extern LauncherTexture g_pad;
extern LauncherTexture g_pad_analog;
extern LauncherTexture g_pad_digital;
extern LauncherTexture g_brand;
extern LauncherTexture g_wordmark;
extern LauncherTexture g_cart[5];
extern LauncherTexture g_verdict_ok;
extern LauncherTexture g_verdict_warn;
extern LauncherTexture g_verdict_bad;
extern LauncherTexture g_verdict_none;
extern LauncherTexture g_memcard;

extern const char* const kCartFiles[5];
// The text, Japanese, symbol and emoji fonts, as asset names.
extern const char* const kFontNames[4];
// Game-controller buttons D-pad up, down, left, right: the first four steps
// of the PlayStation Map All sequence.
extern const int kExpect[4];

extern LauncherPhysicalSource g_pads[LAUNCHER_INPUT_SLOTS];
extern int g_pad_count;

// A key, mouse-button or wheel capture of a mod binding option: the option
// widget arms it (id non-zero) and reads `result`; the event routing writes
// "key:N", "mouse:N", "wheel:up" or "wheel:down".
struct UiModBindingCapture {
    int id = 0;    // widget id; 0 = no capture
    int frame = 0; // frame number the widget was last drawn
    int slot = 0;
    bool wheel = false; // accepts the wheel
    std::string result;
};
extern UiModBindingCapture s_mod_binding_capture;
void ui_mod_binding_capture_reset();

// The controller page's Auto Map run: the next input, -1 when idle; the pad
// navigation stays off while it runs (launcher_bind_tables.cpp).
extern int s_automap_i;
// The lobby page's settings copy and its dismissed game-copy prompt; the
// frame and the footer clear them when the view leaves the lobby
// (launcher_frame.cpp).
extern bool g_lobby_settings_synced;
extern bool s_lobby_rom_dismissed;

// Calls the host's frame hook when one is set (a null model outside the
// launcher run).
void ui_host_frame(LauncherModel* model, LauncherPlatform* platform, int phase);
