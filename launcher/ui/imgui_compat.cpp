// Dear ImGui 1.86 forms of what the launcher's views draw with.
#include "launcher/ui/imgui_compat.h"

#include <SDL2/SDL_gamecontroller.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_platform.h"

namespace {

// Open auto-height regions: the key their height is kept under in the
// parent window's storage.
constexpr int kPanelDepth = 16;
// Works as a stack: ui_begin_panel writes the slot at g_panel_depth and ui_end_panel reads it
// back. The depth goes on counting past kPanelDepth so begins and ends stay paired; such deep
// panels get no slot and their height is not kept.
ImGuiID g_panel_keys[kPanelDepth];
int g_panel_depth;

ImVec4 g_link_color(0.35f, 0.65f, 1.0f, 1.0f);

// Hover time of the last item without an id (plain text), which 1.86's
// hover timer does not follow.
const ImGuiContext* g_hover_ctx;
// Hash of the item's rectangle seeded with its window's id, so text that moves or changes size
// counts as a new item and starts again from zero.
ImGuiID g_hover_key;
int g_hover_frame = -1;
float g_hover_time;

const ImGuiContext* g_pad_ctx;
// Together with the context and the pad instance this is the key of the cached g_pad_nav.
int g_pad_frame = -1;
int g_pad_instance = -1;
bool g_pad_start_down;
UiPadNav g_pad_nav;

// Setting bit 0x20 folds ASCII letters to lower case; ':' and '/' already have that bit. It also
// lets control bytes 0x1A and 0x0F pass for those two, which ui_url_is_web rules out by rejecting
// control bytes afterwards.
bool starts_with_nocase(const char* s, const char* prefix) {
    for (; *prefix; ++s, ++prefix)
        if (!*s || (*s | 0x20) != (*prefix | 0x20)) return false;
    return true;
}

void push_range(ImVector<ImWchar>* out, uint32_t a, uint32_t b) {
    out->push_back((ImWchar)a);
    out->push_back((ImWchar)b);
}

// How long the last item has been hovered, in seconds.
float last_item_hover_time() {
    ImGuiContext& g = *GImGui;
    ImGuiID id = g.LastItemData.ID;
    // Items with an id use ImGui's own timer, which belongs to whichever id is hovered now, so an
    // item that is not HoveredId reads zero.
    if (id != 0) return g.HoveredId == id ? g.HoveredIdTimer : 0.0f;
    ImGuiID key = ImHashData(&g.LastItemData.Rect, sizeof g.LastItemData.Rect, g.CurrentWindow->ID);
    bool same = &g == g_hover_ctx && key == g_hover_key;
    // A second query in the same frame must not add DeltaTime again.
    if (same && g_hover_frame == g.FrameCount) return g_hover_time;
    // Time grows only over consecutive frames. After a gap of one frame or more, or on another
    // item, the count restarts at zero.
    if (same && g_hover_frame == g.FrameCount - 1) {
        g_hover_time += g.IO.DeltaTime;
    } else {
        g_hover_ctx = &g;
        g_hover_key = key;
        g_hover_time = 0.0f;
    }
    g_hover_frame = g.FrameCount;
    return g_hover_time;
}

} // namespace

bool ui_imgui_check() {
    // The first test compares the headers with 1.86, the second compares the linked library with
    // the headers. Both come before the layout check, which asserts on a mismatch where asserts
    // are enabled.
    if (strcmp(IMGUI_VERSION, "1.86") != 0 || strcmp(ImGui::GetVersion(), IMGUI_VERSION) != 0) return false;
    return ImGui::DebugCheckVersionAndDataLayout(IMGUI_VERSION, sizeof(ImGuiIO), sizeof(ImGuiStyle), sizeof(ImVec2),
                                                 sizeof(ImVec4), sizeof(ImDrawVert), sizeof(ImDrawIdx));
}

void ui_configure_io(ImGuiIO& io) {
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
}

bool ui_sprite_utf8(int index, char out[3]) {
    if (index < 0 || index >= kUiSpriteCount || !out) return false;
    // The code points U+E000 to U+E3FF always take three bytes. Index 65 is U+E041 and gives EE 81
    // 81.
    unsigned cp = kUiSpriteBase + (unsigned)index;
    out[0] = (char)(0xE0 | (cp >> 12));
    out[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
    out[2] = (char)(0x80 | (cp & 0x3F));
    return true;
}

int ui_sprite_index(const char* text, size_t len) {
    if (!text || len < 3) return -1;
    const unsigned char* s = (const unsigned char*)text;
    // The second byte stops at 8F because EE 90 80 is already U+E400, one past the last sprite.
    if (s[0] != 0xEE || s[1] < 0x80 || s[1] > 0x8F || (s[2] & 0xC0) != 0x80) return -1;
    // The reverse of ui_sprite_utf8: EE 81 81 gives (1 << 6) | 1 = 65. Bytes after the third are
    // ignored, so the caller advances by three.
    return (int)((((unsigned)s[1] & 0x3F) << 6) | (s[2] & 0x3F));
}

// Pairs are inclusive at both ends and a zero start ends the list. A null list passes.
bool ui_range_avoids_sprites(const ImWchar* ranges) {
    for (; ranges && ranges[0]; ranges += 2)
        if (!(ranges[1] < kUiSpriteBase || ranges[0] > kUiPrivateUseLast)) return false;
    return true;
}

// The pair 0x20-0x1FFFF is first cut to 0x20-0xFFFF and then split into 0x20-0xDFFF and
// 0xF900-0xFFFF. A null list of pairs gives just the terminator; out must not be null.
void ui_glyph_ranges(const uint32_t* pairs, ImVector<ImWchar>* out) {
    out->clear();
    for (; pairs && pairs[0]; pairs += 2) {
        uint32_t a = pairs[0], b = pairs[1];
        if (b < a || a > 0xFFFF) continue;
        // Must come before the cast to 16 bits, which would turn an end of 0x10000 into 0.
        if (b > 0xFFFF) b = 0xFFFF;
        if (b < kUiSpriteBase || a > kUiPrivateUseLast) {
            push_range(out, a, b);
            continue;
        }
        // Both lines can apply to one pair, when it spans the whole block; a pair lying inside the
        // block adds nothing.
        if (a < kUiSpriteBase) push_range(out, a, kUiSpriteBase - 1);
        if (b > kUiPrivateUseLast) push_range(out, kUiPrivateUseLast + 1, b);
    }
    out->push_back(0);
}

bool ui_begin_panel(const char* id, float width, bool border, ImGuiWindowFlags flags) {
    // Taken before BeginChild, while the parent is still the current window, so the key and the
    // stored height belong to the parent.
    ImGuiID key = ImGui::GetID(id);
    float height = ImGui::GetStateStorage()->GetFloat(key, 0.0f);
    if (g_panel_depth < kPanelDepth) g_panel_keys[g_panel_depth] = key;
    ++g_panel_depth;
    // The child's background is drawn inside BeginChild, so the transparent colour is pushed for
    // that call only and the panel's content sees the theme's own ChildBg.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    // Until a frame has measured the content, a one-pixel region: a zero
    // height would mean "the rest of the window" to BeginChild.
    bool open = ImGui::BeginChild(id, ImVec2(width, height > 0.0f ? height : 1.0f), border,
                                  flags | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleColor();
    return open;
}

void ui_end_panel() {
    // The measuring has to happen while the child is still the current window.
    ImGuiWindow* child = ImGui::GetCurrentWindow();
    float content = child->DC.CursorMaxPos.y - child->DC.CursorStartPos.y;
    // The cursor starts inside the padding, so the measured extent lacks it above and below: 100
    // units of content with a padding of 8 need 116.
    float height = ImMax(content, 0.0f) + child->WindowPadding.y * 2.0f;
    // Must precede SetFloat: only after EndChild does GetStateStorage return the parent's storage
    // again, where ui_begin_panel looks.
    ImGui::EndChild();
    if (g_panel_depth <= 0) return;
    --g_panel_depth;
    if (g_panel_depth < kPanelDepth) ImGui::GetStateStorage()->SetFloat(g_panel_keys[g_panel_depth], height);
}

float ui_font_scale(float s) {
    // The negated comparison also catches NaN, which compares false with everything; isfinite
    // catches infinity.
    if (!(s > 0.0f) || !std::isfinite(s)) s = 1.0f;
    // With s = 2 the glyphs are loaded at twice the size and drawn at 0.5, so layout sizes stay
    // the same while the glyphs gain detail. Without a context only the factor is returned.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().FontGlobalScale = 1.0f / s;
    return s;
}

UiPadNav ui_pad_nav(int first_pad_instance) {
    ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g) return UiPadNav{};
    // One reading per frame, so the Start edge is seen by every caller.
    if (g == g_pad_ctx && g->FrameCount == g_pad_frame && first_pad_instance == g_pad_instance) return g_pad_nav;
    UiPadNav r{};
    r.focus_next = ImGui::IsNavInputTest(ImGuiNavInput_FocusNext, ImGuiInputReadMode_Pressed);
    r.focus_prev = ImGui::IsNavInputTest(ImGuiNavInput_FocusPrev, ImGuiInputReadMode_Pressed);
    r.menu_held = g->IO.NavInputs[ImGuiNavInput_Menu] > 0.0f;
    r.cancel = ImGui::IsNavInputTest(ImGuiNavInput_Cancel, ImGuiInputReadMode_Pressed);
    // A negative instance means there is no pad, and the button mask is not asked for.
    bool down = first_pad_instance >= 0 &&
                ((launcher_input_gamepad_button_mask(first_pad_instance) >> SDL_CONTROLLER_BUTTON_START) & 1u);
    // A pad that becomes the first one while Start is held has not pressed it.
    if (first_pad_instance != g_pad_instance) g_pad_start_down = down;
    r.start_pressed = down && !g_pad_start_down;
    // Stored after the edge is computed; storing it earlier would make start_pressed always false.
    g_pad_start_down = down;
    g_pad_instance = first_pad_instance;
    g_pad_ctx = g;
    g_pad_frame = g->FrameCount;
    g_pad_nav = r;
    return r;
}

bool ui_escape_pressed() {
    // ImGuiKey_Escape is mapped to the back end's key index first, as IsKeyPressed expects in
    // 1.86. The true allows key repeat, so holding Escape reports further presses.
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), true);
}

void ui_nav_cursor_always() {
    const char* v = getenv("REZ_NAV_ALWAYS");
    // ImGui hides the highlight again when the mouse is used, so clearing the flag once would not
    // last.
    if (v && v[0] == '1' && GImGui) GImGui->NavDisableHighlight = false;
}

void ui_set_link_color(const ImVec4& color) {
    g_link_color = color;
}

bool ui_url_is_web(const char* url) {
    if (!url) return false;
    size_t scheme = starts_with_nocase(url, "https://") ? 8 : starts_with_nocase(url, "http://") ? 7 : 0;
    if (scheme == 0 || !url[scheme]) return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative and mistaken for control
    // characters.
    for (const unsigned char* p = (const unsigned char*)url; *p; ++p)
        if (*p <= 0x20 || *p == 0x7F) return false;
    return true;
}

bool ui_text_link(const char* label, const char* url) {
    if (!label) label = "";
    if (!ui_url_is_web(url)) {
        ImGui::TextUnformatted(label);
        return false;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return false;
    // The address is part of the id, so two links with the same label but different addresses do
    // not clash.
    ImGui::PushID(url);
    ImGuiID id = window->GetID(label);
    ImGui::PopID();
    const char* end = ImGui::FindRenderedTextEnd(label);
    ImVec2 size = ImGui::CalcTextSize(label, end);
    ImVec2 pos = window->DC.CursorPos;
    // Lines the text up with framed items, such as buttons, that share its row.
    pos.y += window->DC.CurrLineTextBaseOffset;
    ImRect bb(pos, ImVec2(pos.x + size.x, pos.y + size.y));
    // Comes before ItemAdd so that a link clipped out of view still takes up its space and the
    // layout does not jump on scrolling.
    ImGui::ItemSize(size, 0.0f);
    if (!ImGui::ItemAdd(bb, id)) return false;
    bool hovered = false, held = false;
    bool pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held);
    ImGui::RenderNavHighlight(bb, id);
    ImU32 col = ImGui::GetColorU32(g_link_color);
    window->DrawList->AddText(pos, col, label, end);
    float line_y = bb.Max.y - 1.0f;
    window->DrawList->AddLine(ImVec2(bb.Min.x, line_y), ImVec2(bb.Max.x, line_y), col);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ui_item_tooltip(UI_DELAY_SHORT, url);
    // When launcher_platform_open_url is null nothing opens, but the press is still returned.
    if (pressed && launcher_platform_open_url) launcher_platform_open_url(url);
    return pressed;
}

bool ui_item_tooltip_due(UiDelay delay) {
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return false;
    float wanted = delay == UI_DELAY_SHORT ? kUiDelayShort : kUiDelayNormal;
    // The timer sums frame times; a sum that lands a rounding step short of
    // the delay still counts as there.
    return last_item_hover_time() + 1e-4f >= wanted;
}

void ui_item_tooltip(UiDelay delay, const char* text) {
    if (!text || !*text || !ui_item_tooltip_due(delay)) return;
    ImGui::SetTooltip("%s", text);
}

float ui_progress_segment_left(double t) {
    // One sweep takes 1 / 0.75, about 1.33 seconds. At t = 1 the phase is 0.75 and the left edge
    // 0.75 * 1.3 - 0.3 = 0.675. The phase is computed in double so it stays fine-grained at large
    // times.
    double p = 0.75 * t;
    return (float)((p - std::floor(p)) * 1.3 - 0.3);
}

void ui_progress_bar(float fraction, const ImVec2& size_arg, const char* overlay) {
    if (fraction >= 0.0f) {
        ImGui::ProgressBar(fraction, size_arg, overlay);
        return;
    }
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    ImGuiContext& g = *GImGui;
    const ImGuiStyle& style = g.Style;
    ImVec2 pos = window->DC.CursorPos;
    // A zero extent takes the default given here; a negative one is measured back from the right
    // or bottom edge of the region.
    ImVec2 size = ImGui::CalcItemSize(size_arg, ImGui::CalcItemWidth(), g.FontSize + style.FramePadding.y * 2.0f);
    ImRect bb(pos, ImVec2(pos.x + size.x, pos.y + size.y));
    ImGui::ItemSize(size, style.FramePadding.y);
    if (!ImGui::ItemAdd(bb, 0)) return;
    ImGui::RenderFrame(bb.Min, bb.Max, ImGui::GetColorU32(ImGuiCol_FrameBg), true, style.FrameRounding);
    // Shrinks the box by the border so the segment does not paint over it.
    bb.Expand(ImVec2(-style.FrameBorderSize, -style.FrameBorderSize));
    float left = ui_progress_segment_left(g.Time);
    // Clamping lets the segment slide in and out at the ends: a left edge of -0.2 fills 0 to 0.1,
    // one of 0.9 fills 0.9 to 1.
    float a = ImClamp(left, 0.0f, 1.0f), b = ImClamp(left + 0.3f, 0.0f, 1.0f);
    if (b > a)
        ImGui::RenderRectFilledRangeH(window->DrawList, bb, ImGui::GetColorU32(ImGuiCol_PlotHistogram), a, b,
                                      style.FrameRounding);
    if (overlay) {
        ImVec2 text = ImGui::CalcTextSize(overlay);
        ImGui::RenderTextClipped(bb.Min, bb.Max, overlay, nullptr, &text, ImVec2(0.5f, 0.5f), &bb);
    }
}

void ui_allow_overlap() {
    ImGui::SetItemAllowOverlap();
}

void ui_push_no_nav() {
    // Pushes onto ImGui's item flag stack, so ui_pop_no_nav must follow in the same window.
    ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true);
}

void ui_pop_no_nav() {
    ImGui::PopItemFlag();
}

void ui_separator_text(const char* text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    if (!text) text = "";
    const ImGuiStyle& style = ImGui::GetStyle();
    // Newer releases' defaults: the label 20 units in, 3 above and below,
    // lines 3 units thick.
    const float pad_x = 20.0f, pad_y = 3.0f, thickness = 3.0f;
    const char* end = ImGui::FindRenderedTextEnd(text);
    ImVec2 label = ImGui::CalcTextSize(text, end);
    ImVec2 pos = window->DC.CursorPos;
    // In a region narrower than the label the item grows to hold it instead of cutting it off.
    float width = ImMax(ImGui::GetContentRegionAvail().x, label.x + pad_x);
    ImVec2 size(width, label.y + pad_y * 2.0f);
    ImRect bb(pos, ImVec2(pos.x + size.x, pos.y + size.y));
    ImGui::ItemSize(size, 0.0f);
    if (!ImGui::ItemAdd(bb, 0)) return;
    // Rounded down to a whole pixel so the line's edges stay sharp.
    float line_y = (float)(int)(pos.y + size.y * 0.5f - thickness * 0.5f);
    ImU32 col = ImGui::GetColorU32(ImGuiCol_Separator);
    float text_x = pos.x + (label.x > 0.0f ? pad_x : 0.0f);
    if (label.x > 0.0f) {
        window->DrawList->AddRectFilled(ImVec2(pos.x, line_y), ImVec2(text_x - style.ItemSpacing.x, line_y + thickness),
                                        col);
        ImGui::RenderText(ImVec2(text_x, pos.y + pad_y), text, end, false);
    }
    // With a spacing of 8 and a label 60 wide, the left line covers 0 to 12, the text starts at 20
    // and the right line at 88. Without a label this one line spans the full width.
    float right = label.x > 0.0f ? text_x + label.x + style.ItemSpacing.x : pos.x;
    if (right < bb.Max.x)
        window->DrawList->AddRectFilled(ImVec2(right, line_y), ImVec2(bb.Max.x, line_y + thickness), col);
}
