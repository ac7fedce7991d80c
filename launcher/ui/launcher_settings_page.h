// The Settings view: its column layout, the page's panel rows, the row
// widgets every settings panel uses and a few small shared helpers.
#pragma once
#include <cstddef>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/launcher_widgets.h"

extern bool g_settings_two_col;
extern bool g_psx_compact_settings;

void draw_settings(LauncherModel* model, const LauncherTheme& theme);
// Whether the host offers any of the rows that make the video panel tall.
bool settings_video_tall(const LauncherModel* model);
bool avail_input(const LauncherModel* model);
bool avail_system(const LauncherModel* model);
bool avail_solar(const LauncherModel* model);
const char* launcher_settings_group(const char* id);
void row_label(const char* label, const LauncherTheme& theme);
void row_label_right(const char* label, const LauncherTheme& theme, float control_width);
float settings_fit_w(const char* label, const LauncherTheme& theme, float content_width, bool with_arrow);
int settings_pad_label(int code, char* buffer, size_t size);
const char* settings_pad_button_label(int button);
bool is_ps2_host(const LauncherModel* model);
bool launcher_console_is_gamecube(const char* id);
bool launcher_console_is_wii(const char* id);

// The video panel (launcher_video_panel.cpp).
void panel_video_draw(LauncherModel* model, const LauncherTheme& theme);
void draw_display_controls(LauncherModel* model, const LauncherTheme& theme);

// The system panel (launcher_system_panel.cpp).
void panel_system_draw(LauncherModel* model, const LauncherTheme& theme);
void draw_system_controls(LauncherModel* model, const LauncherTheme& theme);
void draw_named_system_file(LauncherModel* model, const LauncherTheme& theme);
void draw_host_system(LauncherModel* model);
