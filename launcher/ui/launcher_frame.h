// The launcher window's frame: header, accent line, the current view's body,
// the footer and the modals.
#pragma once
#include <cstddef>

#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/ui_shared.h"

// kViewNames lives with the model's labels.

// The game panel's request to scroll the disc note into the body.
extern bool g_disc_note_reveal;
extern float g_disc_note_top, g_disc_note_bottom;

void draw_ui(LauncherModel* model, const LauncherTheme& theme, int window_width);
void draw_footer(LauncherModel* model, const LauncherTheme& theme);

// The view-0 buttons the host's flags offer, in order (at most 5).
int frame_view_buttons(const LauncherModel* model, const char* out[5]);
// The view "< Back" leads to from `view`.
int frame_back_target(int view);
// The lobby's mods label into `out` (192 bytes in the frame).
void frame_lobby_label(const LauncherModel* model, char* out, size_t size);
// The row (1..13) of the disabled PLAY's reason and its text.
int footer_play_reason(const LauncherModel* model, char* out, size_t size);
// PLAY's label ("PLAY", "RESUME", "LAUNCH" or "Launching...") and whether
// it is enabled.
const char* footer_play_state(const LauncherModel* model, bool* enabled);
