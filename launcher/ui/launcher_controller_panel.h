// The Home page's controller panel and the launcher's tab-row widget.
#pragma once
#include <cstdint>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/launcher_widgets.h"

// One tab's icon: 0 status dot, 1 none, 2 gamepad glyph, 3 speech bubble
// (in its mark colour); other values keep the dot's room empty.
struct RuiTabIcon {
    int32_t kind;
};

enum { RUI_TABS_MAX = 8 };

struct RuiTabLayout {
    int columns;
    float tab_width;
};

// The row's columns and common tab width for n tabs (n >= 1) whose label
// widths are given: max_columns (at most n), else 2, else one column.
RuiTabLayout rui_tab_layout(int n, const float* label_widths, const RuiTabIcon* icons, float width, float gap,
                            int max_columns);
// The selection after a step: selected clamped to the min(count, 8) tabs
// and moved by step with wrap-around; 0 for a count below 1.
int rui_tab_step(int count, int selected, int step);
// Draws the row; returns the tab clicked this frame, else the stepped
// selection. Stores nothing. Named items "<id>.<index>".
int rui_tab_rows(const char* id, int count, int selected, const char* const* labels, const bool* marks, float width,
                 const RuiPlayerTabsLook& look, int max_columns, int step, const RuiTabIcon* icons,
                 const unsigned int* mark_colours);

// The shoulder-button step of the player strip: 0 while text input is
// wanted, an item is active, a popup is open or face-left is held.
int player_strip_step(bool want_text, bool item_active, bool popup_open, bool face_left_held, bool next, bool prev);
// The strip of player tabs when there is one; the port of the chosen tab
// (or of tab 0 without a strip).
int draw_player_strip(LauncherModel* model, const LauncherTheme& theme);
// Two columns from this available width on.
bool controller_panel_two_columns(float width, const LauncherTheme& theme);
void panel_controller_draw(LauncherModel* model, const LauncherTheme& theme);
