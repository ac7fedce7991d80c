// The one place where the launcher's views meet Dear ImGui 1.86, Debian's
// build. Forms that newer releases added (auto-height child regions, text
// links, separator text, hover delays, indeterminate progress bars, ...) are
// written here once on top of 1.86; views and the in-game menu include this
// header instead of <imgui.h>.
#pragma once
#include <cstddef>
#include <cstdint>

#include <imgui.h>
#include <imgui_internal.h>

// --- version, IO
// True when the linked library is the 1.86 these headers describe (same
// version text and the same layout of the shared records).
bool ui_imgui_check();
// No settings file; keyboard navigation on.
void ui_configure_io(ImGuiIO& io);

// --- sprites: emoji and flag pictures are glyphs of the private-use block.
// ImWchar is 16 bits here, so sprites take U+E000-U+E3FF; U+E400-U+F8FF
// stays reserved and no font's glyph range may touch U+E000-U+F8FF.
constexpr unsigned kUiSpriteBase = 0xE000;
constexpr int kUiSpriteCount = 1024;
constexpr unsigned kUiPrivateUseLast = 0xF8FF;
// The three UTF-8 bytes of sprite i (not terminated); false out of range.
bool ui_sprite_utf8(int index, char out[3]);
// The sprite index of the three bytes at text (EE 80 80 .. EE 8F BF), or -1
// for anything else, a sequence cut short included.
int ui_sprite_index(const char* text, size_t len);
// True when no range of the zero-terminated pair list touches
// U+E000-U+F8FF.
bool ui_range_avoids_sprites(const ImWchar* ranges);
// Builds a zero-terminated ImWchar range list from pairs of code points
// (zero-terminated): ranges above U+FFFF are dropped, the private-use block
// is cut out. The result lives in `out`.
void ui_glyph_ranges(const uint32_t* pairs, ImVector<ImWchar>* out);

// --- auto-height region: a child as high as its content was at the end of
// the previous frame (one frame of lag), with a transparent background.
// Call ui_end_panel() whatever ui_begin_panel() returned.
bool ui_begin_panel(const char* id, float width, bool border = false, ImGuiWindowFlags flags = 0);
void ui_end_panel();

// --- fonts load at size x s and are drawn at 1/s; returns the factor to
// load with (1 for a scale that is not a positive number).
float ui_font_scale(float s);

// --- gamepad navigation read from 1.86's navigation inputs. Only the first
// pad navigates: Start is read from that pad's button mask.
struct UiPadNav {
    bool focus_next;    // shoulder right pressed this frame
    bool focus_prev;    // shoulder left pressed this frame
    bool menu_held;     // the menu button is down
    bool cancel;        // the cancel button pressed this frame
    bool start_pressed; // Start went down on the first pad this frame
};
UiPadNav ui_pad_nav(int first_pad_instance);

// --- keys. Binding captures read SDL events themselves, and the frame loop
// sets io.MousePos for a logical display after the SDL back end's new frame.
bool ui_escape_pressed();

// --- the navigation cursor (ImGuiCol_NavHighlight in 1.86); with
// REZ_NAV_ALWAYS starting '1' it stays visible. Call once per frame.
constexpr ImGuiCol kUiColNavCursor = ImGuiCol_NavHighlight;
void ui_nav_cursor_always();

// --- text links: drawn in the link colour, underlined, hand cursor and the
// address as tooltip; a click opens http:// and https:// addresses through
// launcher_platform_open_url. Any other address is plain text. Returns true
// on the click that opened it. The frame loop sets the colour to its theme's
// accent2.
void ui_set_link_color(const ImVec4& color);
bool ui_text_link(const char* label, const char* url);
bool ui_url_is_web(const char* url);

// --- tooltips after a hover delay (also over disabled items).
enum UiDelay { UI_DELAY_SHORT, UI_DELAY_NORMAL };
constexpr float kUiDelayShort = 0.15f;
constexpr float kUiDelayNormal = 0.40f;
void ui_item_tooltip(UiDelay delay, const char* text);
// True when the last item has been hovered for the delay (a tooltip of its
// own is then drawn by the caller).
bool ui_item_tooltip_due(UiDelay delay);

// --- progress bar; a negative fraction draws a moving segment (0.3 of the
// width) that depends on ImGui::GetTime() only.
void ui_progress_bar(float fraction, const ImVec2& size = ImVec2(-1.0f, 0.0f), const char* overlay = nullptr);
// Left edge of the moving segment at time t, as a fraction of the width
// (-0.3 .. 1.0).
float ui_progress_segment_left(double t);

// --- overlap: call after the item that later items may overlap.
constexpr ImGuiSelectableFlags kUiSelectableAllowOverlap = ImGuiSelectableFlags_AllowItemOverlap;
void ui_allow_overlap();

// --- items kept out of keyboard and pad navigation (InvisibleButton is
// navigable in 1.86).
void ui_push_no_nav();
void ui_pop_no_nav();

// --- small forms.
void ui_separator_text(const char* text);
inline ImTextureID ui_tex(unsigned int gl_texture) {
    return (ImTextureID)(intptr_t)gl_texture;
}
constexpr int64_t kUiS64SliderLimit = INT64_MAX / 2;
