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
// Whether the host offers any of the rows that make the audio panel tall.
bool settings_audio_tall(const LauncherModel* model);
bool avail_input(const LauncherModel* model);
bool avail_system(const LauncherModel* model);
bool avail_solar(const LauncherModel* model);
const char* launcher_settings_group(const char* id);
void row_label(const char* label, const LauncherTheme& theme);
void row_label_right(const char* label, const LauncherTheme& theme, float control_width);
float settings_fit_w(const char* label, const LauncherTheme& theme, float content_width, bool with_arrow);
// The width of a cycle button: its widest translated value label, fitted.
float settings_cycle_w(LauncherModel* model, const char* label, const LauncherTheme& theme,
                       void (*cycle_fn)(LauncherModel*), const char* (*label_fn)(const LauncherModel*));
// Per-value callback of settings_cycle_w; `user` points at a float maximum.
void settings_measure_label(const char* label, void* user);
// A cycle row: label, then a button of the fitted width and height 30 whose
// click calls the cycle once.
void settings_cycle_row(LauncherModel* model, const LauncherTheme& theme, const char* label,
                        void (*cycle_fn)(LauncherModel*), const char* (*label_fn)(const LauncherModel*));
// A checkbox against the right edge after its label; true on the click.
bool settings_check_row(const char* label, const char* id, bool on, const LauncherTheme& theme);
int settings_pad_label(int code, char* buffer, size_t size);
const char* settings_pad_button_label(int button);
bool is_ps2_host(const LauncherModel* model);
bool launcher_console_is_gamecube(const char* id);
bool launcher_console_is_wii(const char* id);

// The video panel (launcher_video_panel.cpp) and the rows the PlayStation
// pages share with it (launcher_video_rows.cpp).
void panel_video_draw(LauncherModel* model, const LauncherTheme& theme);
void draw_display_controls(LauncherModel* model, const LauncherTheme& theme);
void row_window_scale(LauncherModel* model, const LauncherTheme& theme);
void row_fullscreen(LauncherModel* model, const LauncherTheme& theme);
void row_run_ahead(LauncherModel* model, const LauncherTheme& theme);
// True when it drew the row (a mod forces vsync off).
bool draw_vsync_overridden_row(LauncherModel* model, const LauncherTheme& theme);
void draw_aspect_row(LauncherModel* model, const LauncherTheme& theme);
void draw_render_pipeline_controls(LauncherModel* model, const LauncherTheme& theme);

// The shader row (launcher_shader_row.cpp).
void draw_shader_row(LauncherModel* model, const LauncherTheme& theme);

// The system panel (launcher_system_panel.cpp).
void panel_system_draw(LauncherModel* model, const LauncherTheme& theme);
// The panel's content without its child: host rows, or the heading and the
// named system file or the BIOS row.
void draw_system_body(LauncherModel* model, const LauncherTheme& theme);
void draw_system_controls(LauncherModel* model, const LauncherTheme& theme);
void draw_named_system_file(LauncherModel* model, const LauncherTheme& theme);
void draw_host_system(LauncherModel* model);
