// The Assist page (view 5) and the host-shortcut editors: the host's own
// actions (fast-forward, save state ...) bound to a key and a pad button or
// chord, and the fast-forward speed. Hosts without shortcuts get none of it.
#pragma once
#include <cstddef>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void draw_assist_tools(LauncherModel* model, const LauncherTheme& theme);
// The shortcut table under `id` ("assist_binds" on the Assist page,
// "controller_shortcuts" on the controller page), its hint and Reset.
void draw_assist_binding_editor(LauncherModel* model, const LauncherTheme& theme, const char* id);
// Whether the editors show a Controller column: everywhere but the
// PlayStation, where player 1 must be on a connected gamepad.
bool assist_pad_column_available(const LauncherModel* model);
void draw_assist_pad_chord_hint(const LauncherModel* model, const LauncherTheme& theme);
// The body of the controller page's "cfg_assist_binds" region.
void draw_assist_controller_section(LauncherModel* model, const LauncherTheme& theme);

// The stored fast-forward speed after the user set `speed` (1.0 = normal):
// clamped to the host's range and rounded to its units; `current` when the
// value is not a finite number.
int assist_ff_speed_for(const LauncherModel* model, float speed, int current);
// A shortcut's key and pad labels; the pad label of a single button on the
// PlayStation reads "select + %s" (single buttons fire with Select held).
void assist_key_label(int code, char out[32]);
void assist_pad_label(const LauncherModel* model, int code, char* out, size_t size);
