// Drawing helpers every launcher page shares: rows, marks, the call-to-action
// button, images, text helpers, the panel lookup and the depth orders of the
// PS2-style start-up background. UI thread only; nothing here allocates.
#pragma once
#include <cstddef>
#include <cstdint>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_texture.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/ui_logical_display.h"

// The look of the tab rows: nine packed colours, then three floats.
struct RuiPlayerTabsLook {
    ImU32 idle, hovered, selected, selected_border, text, text_selected, underline, mark_on, mark_off;
    float height, gap, rounding;
};

// A row of the dashboards' panel registry; the registry ends at a null id.
struct LauncherPanel {
    const char* id;
    int page;
    int zone;
    bool (*available)(const LauncherModel* model); // null: always
    void (*draw)(LauncherModel* model, const LauncherTheme& theme);
};

// The Home screen's transient cover-art status line and its expiry on
// ImGui's clock (seconds).
extern char g_cover_line[256];
extern double g_cover_line_until;

ImU32 ui_col(const RezColor& c, float alpha_scale = 1.0f);
// `text` in colour c, as the surrounding wrap position has it; the second
// form wraps at wrap_pos (ImGui's: 0 the window's edge, below 0 nowhere).
void ui_text_in(const RezColor& c, const char* text);
void ui_text_wrapped_in(const RezColor& c, const char* text, float wrap_pos = 0.0f);
// A button noted as the named item `item`; true when pressed.
bool ui_named_button(const char* item, const char* label, const ImVec2& size = ImVec2(0, 0));

void kv_row(const char* key, const char* value, const LauncherTheme& theme, bool show_mark, bool ok,
            const RezColor* cross = nullptr);
void state_mark(bool ok, const LauncherTheme& theme, const RezColor* cross = nullptr);
void eyebrow_tracked(const char* heading);
// The current frame's theme, or the default one where no frame set it.
const LauncherTheme& frame_theme();
bool neon_cta(const char* id, const char* label, const ImVec2& size, bool enabled, bool arrow);
void draw_dot(bool on, ImU32 on_colour, ImU32 off_colour);
// 1.86 has no child flags: the border is the one child option it takes.
bool begin_container(const char* id, const ImVec2& size, bool border, ImGuiWindowFlags flags);
// The dashboards' form: as high as its content (ends with ui_end_panel()).
bool begin_container(const char* id, float width);
int elide_left(const char* text, float width, char* out, size_t out_size);
// The inverse of emoji_display: sprite code points back to their emoji text.
void emoji_restore(const char* text, char* out, size_t out_size);
void memcard_block_strip(const LauncherTheme& theme, uint16_t used_mask);
RuiPlayerTabsLook dash_tabs_look(const LauncherTheme& theme);
void image_fit(const LauncherTexture& texture, float box_w, float box_h);
void hero_boxart_centered(const LauncherTexture& texture, float box_h, float box_w);
void draw_cover_line(const LauncherTheme& theme, float left, float right, float bottom);
// The model's comparison (launcher_names.h), which the pages share.
extern "C" int lps_streq_ci(const char* a, const char* b);
int setup_plat_contains_ci(const char* haystack, const char* needle);
// Until the dashboards' registry is built the caller passes it.
const LauncherPanel* find_composed(const LauncherPanel* registry, const char* const* list, const char* id,
                                   const LauncherModel* model);

// The start-up background's sorts: faces by depth key, decreasing; column
// cells by key, then id, increasing.
struct Ps2Face {
    float depth;
    int index;
};
struct Ps2Cell {
    int id;
    float key;
};
bool ps2_face_before(const Ps2Face& a, const Ps2Face& b);
bool ps2_cell_before(const Ps2Cell& a, const Ps2Cell& b);
