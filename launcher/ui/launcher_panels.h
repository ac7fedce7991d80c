// The launcher's panel registry: every panel of the Home, Settings and
// controller pages with its page, zone, availability test and draw function.
#pragma once
#include "launcher/ui/launcher_widgets.h"

extern const LauncherPanel kPanelRegistry[];

// Layout hints the Home dashboard writes each frame for the panels it draws.
extern bool g_game_fill_h;
extern float g_game_visible_h;
extern bool g_save_fill_h;

extern "C" {
const LauncherPanel* launcher_panels_all(void);
const LauncherPanel* launcher_panel_find(const char* id);
bool launcher_panel_available(const LauncherPanel* panel, const LauncherModel* model);
}

void panel_game_draw(LauncherModel* model, const LauncherTheme& theme);

// Home dashboard pieces (launcher_dashboard.cpp).
void draw_dashboard(LauncherModel* model, const LauncherTheme& theme, int width);
// The same layout over another table of panel rows (tests hand it rows that
// record what they were asked to draw).
void draw_dashboard_from(const LauncherPanel* registry, LauncherModel* model, const LauncherTheme& theme, int width);
bool avail_identity(const LauncherModel* model);
bool avail_save(const LauncherModel* model);
void panel_identity_draw(LauncherModel* model, const LauncherTheme& theme);

// The saves panel (launcher_save_panel.cpp).
void panel_save_draw(LauncherModel* model, const LauncherTheme& theme);
void draw_host_card_slot(LauncherModel* model, const LauncherTheme& theme, int slot);
void draw_memcard_slot(LauncherModel* model, const LauncherTheme& theme, int slot);
void memcard_browse_new(LauncherModel* model, const LauncherTheme& theme, int slot, float button_width);
// The tab label of a memory-card slot: "Card N · used/15".
void memcard_tab_label(const LauncherModel* model, int slot, char* out, size_t size);
// Columns of the memory-card grid: cells of 300 with `gap` between them.
int memcard_columns(float width, float gap, int cells);

// The save row (launcher_save_row.cpp).
extern bool s_pw_editing;
extern char s_pw_buf[128];
struct PadModeOpt {
    int mode;
    const char* label;
};
void draw_save_row(LauncherModel* model, const LauncherTheme& theme);
// The text after the last '/' or '\\' of a save path.
const char* save_row_file_name(const char* path);
void save_row_short_name(const char* name, float width, char* out, size_t size);
int pad_mode_options(const LauncherModel* model, PadModeOpt out[8]);

// The setup wizard's progress modal (launcher_setup_progress.cpp).
void draw_setup_progress_modal(LauncherModel* model, const LauncherTheme& theme);
void setup_progress_cut(char* buf, size_t size, float wrap, float max_h);

// One of the launcher's modals, by its title (launcher_modals.cpp).
void launcher_modal(const char* title, LauncherModel* model, const LauncherTheme& theme);
