// The Settings page's input, hotkeys and solar sensor panels. UI thread only.
#pragma once
#include <cstdint>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void panel_input_draw(LauncherModel* model, const LauncherTheme& theme);
void draw_input_controls(LauncherModel* model, const LauncherTheme& theme);
void panel_hotkeys_draw(LauncherModel* model, const LauncherTheme& theme);
void panel_solar_draw(LauncherModel* model, const LauncherTheme& theme);

// The hotkeys the panel lists: the profile's mask (0x7FF without a profile)
// plus the offered solar, open-launcher and screenshot hotkeys.
uint32_t hotkeys_visible_mask(const LauncherModel* model);
// Columns of the hotkey table for a content width: width / 280, 1..3.
int hotkeys_columns(float width);
// The first other visible hotkey whose key label equals hotkey i's, or -1;
// an empty label and "(unbound)" never match.
int hotkeys_duplicate_of(const LauncherModel* model, uint32_t visible, int i);
