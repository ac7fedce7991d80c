// Drawing helpers shared by the launcher pages.
#include "launcher/ui/launcher_widgets.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_services.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

// Draws the small shared pieces of the launcher's pages in ImGui's immediate mode. Most drawing
// helpers read the cursor position, paint into the window's draw list, and then submit an item of
// a matching size, because painting alone doesn't move the layout on. Colours come from the theme
// passed in or from frame_theme(), and ui_col() packs them. The cover line is the one piece of
// shared state defined here: its text and expiry are set elsewhere, and draw_cover_line() paints
// it over a given area without taking layout space. The remaining helpers handle text, panel
// lookup and sort order, and draw nothing.
char g_cover_line[256];
double g_cover_line_until;

namespace {

const char kEllipsis[] = "\xE2\x80\xA6"; // …

// Guards the divisions by width and height in image_fit() and hero_boxart_centered(); an id of 0
// counts as no texture.
bool usable(const LauncherTexture& t) {
    return t.id != 0 && t.width > 0 && t.height > 0;
}

// Bytes of the UTF-8 character led by c, 1 for anything but a lead byte.
int lead_len(unsigned char c) {
    // The high bits give the length: 0xE2 fails the first test (0xE2 & 0xE0 is 0xE0) and passes
    // the second, so it leads 3 bytes. A stray continuation byte yields 1, so a caller stepping by
    // the result still moves forward.
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

} // namespace

const LauncherTheme& frame_theme() {
    // Built once, on the first call, even if g_th is set by then. Being static, it outlives the
    // call, so the returned reference stays valid.
    static LauncherTheme fallback = *launcher_theme_for_game(&fallback, nullptr);
    return g_th ? *g_th : fallback;
}

ImU32 ui_col(const RezColor& c, float alpha_scale) {
    // GetColorU32 also multiplies in the style's current alpha, so a packed colour fades with a
    // disabled block and holds only for the alpha in force when it was packed.
    return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a * alpha_scale));
}

void ui_text_in(const RezColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(c));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

void ui_text_wrapped_in(const RezColor& c, const char* text, float wrap_pos) {
    ImGui::PushTextWrapPos(wrap_pos);
    ui_text_in(c, text);
    ImGui::PopTextWrapPos();
}

bool ui_named_button(const char* item, const char* label, const ImVec2& size) {
    const bool pressed = ImGui::Button(label, size);
    ui_note_item(item);
    return pressed;
}

void state_mark(bool ok, const LauncherTheme& th, const RezColor* cross) {
    // Both marks are laid out as fractions of the line height h, so they scale with the font. At h
    // = 20 the tick runs from (3.2, 10) through (8, 15.2) to (16.8, 4.8).
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float h = ImGui::GetTextLineHeight();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (ok) {
        const ImU32 c = ui_col(th.good);
        dl->AddLine(ImVec2(p.x + 0.16f * h, p.y + 0.5f * h), ImVec2(p.x + 0.4f * h, p.y + 0.76f * h), c, 2.0f);
        dl->AddLine(ImVec2(p.x + 0.4f * h, p.y + 0.76f * h), ImVec2(p.x + 0.84f * h, p.y + 0.24f * h), c, 2.0f);
    } else {
        const ImU32 c = ui_col(cross ? *cross : th.warn);
        dl->AddLine(ImVec2(p.x + 0.22f * h, p.y + 0.26f * h), ImVec2(p.x + 0.78f * h, p.y + 0.74f * h), c, 2.0f);
        dl->AddLine(ImVec2(p.x + 0.78f * h, p.y + 0.26f * h), ImVec2(p.x + 0.22f * h, p.y + 0.74f * h), c, 2.0f);
    }
    ImGui::Dummy(ImVec2(h, h));
}

// Must be called inside a table of at least three columns. The key goes through translation while
// the value is shown as given; without show_mark the third cell stays empty, and ok and cross have
// no effect.
void kv_row(const char* key, const char* value, const LauncherTheme& th, bool show_mark, bool ok,
            const RezColor* cross) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::TextUnformatted(launcher_i18n_text(key ? key : ""));
    ImGui::PopStyleColor();
    ImGui::TableSetColumnIndex(1);
    ImGui::TextUnformatted(value ? value : "");
    ImGui::TableSetColumnIndex(2);
    if (show_mark) state_mark(ok, th, cross);
}

void eyebrow_tracked(const char* heading) {
    const LauncherTheme& th = frame_theme();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float h = ImGui::GetTextLineHeight();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 c = ui_col(th.accent2);
    dl->AddRectFilled(ImVec2(p.x, p.y + 0.12f * h), ImVec2(p.x + 3, p.y + 0.9f * h), c, 1.5f);
    float x = p.x + 10;
    // Letters are placed one at a time because AddText has no letter spacing. Each step takes one
    // byte as one glyph, which holds for ASCII headings.
    for (const char* s = heading ? heading : ""; *s; ++s) {
        dl->AddText(ImVec2(x, p.y), c, s, s + 1);
        x += ImGui::CalcTextSize(s, s + 1).x + 2.2f;
    }
    // x started 10 past the bar's left edge, so the reserved width covers bar, gap and letters:
    // two letters 8 wide give 10 + 2 * 10.2 = 30.4.
    ImGui::Dummy(ImVec2(x - p.x, h));
    ImGui::Spacing();
}

bool neon_cta(const char* id, const char* label, const ImVec2& size, bool enabled, bool arrow) {
    const LauncherTheme& th = frame_theme();
    const ImVec2 a = ImGui::GetCursorScreenPos();
    const ImVec2 b(a.x + size.x, a.y + size.y);
    const float r = th.control_rounding;
    // Opened before any colour is packed and closed after the last draw call, so ui_col() picks up
    // the dimmed alpha for the whole button and not just for its input.
    if (!enabled) ImGui::BeginDisabled();
    const bool clicked = ImGui::InvisibleButton(id, size);
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    // The ring follows ImGui's navigation highlight, so focus gained by a mouse click doesn't show
    // it.
    const bool focused = ImGui::IsItemFocused() && !GImGui->NavDisableHighlight;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImU32 top, base, outline, text;
    if (enabled) {
        const float k = hovered ? 0.16f : 0.10f;
        // The glow is six stacked rectangles, widest first. The outermost reaches 12 pixels out at
        // a sixth of k, the innermost 2 pixels at the full k, and the overlaps add up towards the
        // edge.
        for (int n = 6; n >= 1; --n) {
            const float g = 2.0f * (float)n;
            dl->AddRectFilled(ImVec2(a.x - g, a.y - g), ImVec2(b.x + g, b.y + g),
                              ui_col(th.accent, (float)(7 - n) * k / 6.0f), r + g);
        }
        top = ui_col(th.accent);
        base = ui_col(th.accent_dim);
        outline = ui_col(th.accent, hovered ? 0.9f : 0.5f);
        text = ui_col(th.accent_text);
    } else {
        top = ui_col(th.panel_hovered);
        base = ui_col(th.panel);
        outline = ui_col(th.border);
        text = ui_col(th.text_muted);
    }
    dl->AddRectFilled(a, b, base, r);
    dl->PushClipRect(a, b, true);
    // Corner colours run clockwise from the upper left, so top, top, base, base makes a vertical
    // fade.
    dl->AddRectFilledMultiColor(a, b, top, top, base, base);
    dl->PopClipRect();
    dl->AddRect(a, b, outline, r, 0, 1.0f);
    if (focused) dl->AddRect(ImVec2(a.x - 2, a.y - 2), ImVec2(b.x + 2, b.y + 2), ui_col(th.focus_ring), r + 2, 0,
                             th.focus_ring_width);
    const ImVec2 ts = ImGui::CalcTextSize(label ? label : "");
    // The arrow takes 11 pixels plus a gap of 10. With a button 200 wide and text 79 wide the
    // group is 100, so the arrow starts 50 in and the text 71 in.
    const float group = arrow ? 21.0f + ts.x : ts.x;
    const float x = a.x + (size.x - group) * 0.5f;
    const float cy = a.y + size.y * 0.5f;
    float tx = x;
    if (arrow) {
        dl->AddTriangleFilled(ImVec2(x, cy - 6.05f), ImVec2(x, cy + 6.05f), ImVec2(x + 11, cy), text);
        tx = x + 21;
    }
    dl->AddText(ImVec2(tx, cy - ts.y * 0.5f), text, label ? label : "");
    if (!enabled) ImGui::EndDisabled();
    return enabled && clicked;
}

void draw_dot(bool on, ImU32 on_colour, ImU32 off_colour) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float h = ImGui::GetTextLineHeight();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 c(p.x + 5, p.y + 0.5f * h);
    if (on)
        dl->AddCircleFilled(c, 5, on_colour);
    else
        dl->AddCircle(c, 5, off_colour, 0, 1.5f);
    ImGui::Dummy(ImVec2(10, h));
    // Keeps the next item on the dot's row, 8 pixels after it; the caller is expected to submit
    // the label next.
    ImGui::SameLine(0, 8);
}

bool begin_container(const char* id, const ImVec2& size, bool border, ImGuiWindowFlags flags) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    const bool open = ImGui::BeginChild(id, size, border, flags);
    // BeginChild has read the background colour by now; popping it here keeps the transparency
    // from reaching children nested inside. The caller must call EndChild() even when this returns
    // false.
    ImGui::PopStyleColor();
    return open;
}

bool begin_container(const char* id, float width) {
    return ui_begin_panel(id, width, false, 0);
}

// Drops characters from the front until an ellipsis and the remaining tail fit, which keeps the
// end of a path visible. The result is snprintf's: the length wanted, which can reach or exceed
// out_size when the output was cut.
int elide_left(const char* text, float width, char* out, size_t out_size) {
    if (!text) text = "";
    if (ImGui::CalcTextSize(text).x <= width) return snprintf(out, out_size, "%s", text);
    char cand[320];
    const size_t len = strlen(text);
    // Starts at 1 because the whole text has already failed to fit. Tails only get shorter, so the
    // first one that fits keeps the most text.
    for (size_t i = 1; i < len; ++i) {
        if (((unsigned char)text[i] & 0xC0) == 0x80) continue; // inside a character
        // The ellipsis takes 3 bytes and the terminator 1, leaving 316 for the tail; a 400-byte
        // text is first tried from byte 84.
        if (sizeof kEllipsis - 1 + (len - i) >= sizeof cand) continue; // the tail would be cut
        snprintf(cand, sizeof cand, "%s%s", kEllipsis, text + i);
        if (ImGui::CalcTextSize(cand).x <= width) return snprintf(out, out_size, "%s", cand);
    }
    // Reached when no tail fits; the ellipsis is written even if it is itself wider than width.
    return snprintf(out, out_size, "%s", kEllipsis);
}

void emoji_restore(const char* text, char* out, size_t out_size) {
    if (!out || out_size == 0) return;
    size_t w = 0;
    const char* s = text ? text : "";
    while (*s) {
        size_t n = (size_t)lead_len((unsigned char)*s);
        // Finding the terminator sets n to 1, which also ends this loop, so nothing past the end
        // of the text is read.
        for (size_t k = 1; k < n; ++k)
            if (!s[k]) n = 1; // cut short: byte by byte
        const char* piece = s;
        size_t piece_len = n;
        // Only three-byte characters are looked up as sprites. One without a valid table index is
        // copied unchanged.
        if (n == 3) {
            const int i = ui_sprite_index(s, 3);
            if (i >= 0 && (size_t)i < g_emoji_sprites.size()) {
                piece = g_emoji_sprites[(size_t)i].key.data();
                piece_len = g_emoji_sprites[(size_t)i].key.size();
            }
        }
        // A piece that doesn't fit whole ends the copy, so an emoji is not split; one byte stays
        // free for the terminator. With out_size 8 and w at 5, a 3-byte piece is refused.
        if (w + piece_len > out_size - 1) break;
        memcpy(out + w, piece, piece_len);
        w += piece_len;
        s += n;
    }
    out[w] = '\0';
}

void memcard_block_strip(const LauncherTheme& th, uint16_t mask) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    // 56 is the 14 gaps of 4 between 15 squares. An available width of 296 gives squares of 16;
    // the limits below cap wide panels at 18 and keep a narrow one from going negative.
    float s = (ImGui::GetContentRegionAvail().x - 56.0f) / 15.0f;
    if (s > 18.0f) s = 18.0f;
    if (s < 0.0f) s = 0.0f;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (int i = 0; i < 15; ++i) {
        const ImVec2 a(p.x + (float)i * (s + 4), p.y);
        const ImVec2 b(a.x + s, a.y + s);
        // Bit 0 is the leftmost square; bit 15 of the mask is not shown.
        dl->AddRectFilled(a, b, ui_col((mask >> i) & 1 ? th.accent : th.control), 3);
        dl->AddRect(a, b, ui_col(th.border), 3, 0, 1);
    }
    ImGui::Dummy(ImVec2(15 * s + 56, s));
}

RuiPlayerTabsLook dash_tabs_look(const LauncherTheme& th) {
    RuiPlayerTabsLook l;
    // The colours are packed with the style alpha of this moment, so a look kept across a theme or
    // alpha change would be stale.
    l.idle = ui_col(th.control);
    l.hovered = ui_col(th.control_hovered);
    l.selected = ui_col(th.panel);
    l.selected_border = ui_col(th.border);
    l.text = ui_col(th.text_muted);
    l.text_selected = ui_col(th.text);
    l.underline = ui_col(th.accent);
    l.mark_on = ui_col(th.good);
    l.mark_off = ui_col(th.text_muted);
    l.height = 34;
    l.gap = 4;
    l.rounding = th.control_rounding;
    return l;
}

void image_fit(const LauncherTexture& t, float bw, float bh) {
    if (!usable(t)) {
        // Takes the full box, so the layout holds its place without a picture.
        ImGui::Dummy(ImVec2(bw, bh));
        return;
    }
    const float fx = bw / (float)t.width, fy = bh / (float)t.height;
    // The smaller ratio keeps both sides inside the box: 400x300 in 200x200 gives 0.5 against
    // 0.67, so 200x150. Small pictures are enlarged too, and only the fitted size is reserved.
    const float f = fx < fy ? fx : fy;
    ImGui::Image(ui_tex(t.id), ImVec2((float)t.width * f, (float)t.height * f));
}

void hero_boxart_centered(const LauncherTexture& t, float H, float W) {
    const LauncherTheme& th = frame_theme();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (usable(t)) {
        // Fits the height first, then falls back to the width: 600x300 with H 200 and W 300 would
        // be 400 wide, so it becomes 300x150.
        float w = (float)t.width * H / (float)t.height, h = H;
        if (w > W) {
            w = W;
            h = (float)t.height * W / (float)t.width;
        }
        const ImVec2 a(p.x + (W - w) * 0.5f, p.y);
        const ImVec2 b(a.x + w, a.y + h);
        dl->AddImageRounded(ui_tex(t.id), a, b, ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE, 4);
        dl->AddRect(a, b, ui_col(th.border), 4, 0, 1);
        ImGui::Dummy(ImVec2(W, h)); // the reserve keeps the row's width
        return;
    }
    // Without a picture a portrait card is drawn instead, 0.72 of the height wide unless W is
    // narrower.
    const float w = W < 0.72f * H ? W : 0.72f * H;
    const ImVec2 a(p.x + (W - w) * 0.5f, p.y);
    dl->AddRectFilled(a, ImVec2(a.x + w, a.y + H), ui_col(th.panel_hovered), 6);
    dl->AddRect(a, ImVec2(a.x + w, a.y + H), ui_col(th.border), 6, 0, 1);
    const float l = 0.52f * w;
    const float bw = 0.52f * w, bh = 1.04f * l;
    const ImVec2 ba(a.x + (w - bw) * 0.5f, a.y + (H - bh) * 0.5f);
    dl->AddRectFilled(ba, ImVec2(ba.x + bw, ba.y + bh), ui_col(th.accent_dim), 0.1f * l);
    for (int i = 0; i < 3; ++i) {
        // The three tabs start at 0.2, 0.44 and 0.68 of the body's width and are 0.12 wide, so
        // they span 0.2 to 0.8 and sit centred.
        const float x = ba.x + (0.2f + 0.24f * (float)i) * l;
        dl->AddRectFilled(ImVec2(x, ba.y - 0.052f * l), ImVec2(x + 0.12f * bw, ba.y + 0.1f * bh), ui_col(th.accent),
                          0.03f * l);
    }
    dl->AddRectFilled(ImVec2(ba.x + 0.16f * bw, ba.y + 0.3f * bh),
                      ImVec2(ba.x + bw - 0.16f * bw, ba.y + bh - 0.16f * bh), ui_col(th.panel), 0.04f * l);
    ImGui::Dummy(ImVec2(w, H));
}

void draw_cover_line(const LauncherTheme& th, float left, float right, float bottom) {
    if (!g_cover_line[0] || ImGui::GetTime() > g_cover_line_until) return;
    // Leaves 6 pixels of padding on each side; the same wrap width must be used for measuring and
    // drawing, or the text won't match its box.
    const float wrap = right - left - 12;
    const ImVec2 ts = ImGui::CalcTextSize(g_cover_line, nullptr, false, wrap);
    // The box grows upwards from bottom, so a longer message covers more of what lies above.
    const float top = bottom - (ts.y + 10);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(ImVec2(left, top), ImVec2(right, bottom), ui_col(th.panel, 0.92f), 4);
    dl->AddRect(ImVec2(left, top), ImVec2(right, bottom), ui_col(th.border), 4, 0, 1);
    // A null font and size 0 select the current font and size, the ones CalcTextSize measured
    // with.
    dl->AddText(nullptr, 0.0f, ImVec2(left + 6, top + 5), ui_col(th.text), g_cover_line, nullptr, wrap);
}

namespace {
// Folds ASCII letters only, whatever the locale; bytes of UTF-8 sequences compare exactly.
int fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}
} // namespace

int setup_plat_contains_ci(const char* hay, const char* needle) {
    // Tested before the needle, so an empty haystack contains nothing, not even an empty needle.
    // Neither pointer may be null.
    if (!*hay) return 0;
    if (!*needle) return 1;
    for (const char* s = hay; *s; ++s) {
        size_t i = 0;
        while (needle[i] && s[i] && fold((unsigned char)s[i]) == fold((unsigned char)needle[i])) ++i;
        if (!needle[i]) return 1;
    }
    return 0;
}

// Finds a panel only if the null-terminated list names it, the registry has it and it is available
// for this model; otherwise returns null.
const LauncherPanel* find_composed(const LauncherPanel* registry, const char* const* list, const char* id,
                                   const LauncherModel* model) {
    if (!list || !id || !registry) return nullptr;
    bool listed = false;
    for (const char* const* p = list; *p; ++p)
        if (strcmp(*p, id) == 0) listed = true;
    if (!listed) return nullptr;
    // The first row with the id decides: if it is unavailable the search ends, and a later row
    // with the same id is not tried.
    for (const LauncherPanel* r = registry; r->id; ++r)
        if (strcmp(r->id, id) == 0) return !r->available || r->available(model) ? r : nullptr;
    return nullptr;
}

bool ps2_face_before(const Ps2Face& a, const Ps2Face& b) {
    // Strict, as std::sort requires; equal depths count as equivalent, so their order is left to
    // the sort.
    return a.depth > b.depth;
}

bool ps2_cell_before(const Ps2Cell& a, const Ps2Cell& b) {
    // The id breaks ties, so cells with equal keys and different ids keep one fixed order: with
    // both keys 1.0, id 1 comes before id 2.
    return a.key != b.key ? a.key < b.key : a.id < b.id;
}
