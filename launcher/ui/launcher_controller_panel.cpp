// The controller panel: the player strip, the port's card (or the host's
// fixed controller) with its pak card, and the peripherals box; and the tab
// rows shared with the game and saves panels.
#include "launcher/ui/launcher_controller_panel.h"

#include <cstdio>

#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_player_card.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/launcher_fixed_controller.h"
#include "launcher/ui/launcher_pak_cards.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Lays out and paints rows of tabs, and draws the controller panel that uses them for its player
// strip. rui_tab_rows measures the labels, gets the column count and tab width from
// rui_tab_layout, places an invisible button per tab and has paint_tab draw over it, then returns
// the selected index. draw_player_strip stores a changed index in the model and turns it into a
// port, from which panel_controller_draw chooses the cards to show. The widths returned here must
// match the text offsets in paint_tab, or labels end up off centre.
float icon_width(const RuiTabIcon* icons, int i) {
    if (!icons) return 16;
    return icons[i].kind == 1 ? 0.0f : icons[i].kind == 2 || icons[i].kind == 3 ? 22.0f : 16.0f;
}

// A rounded box with a tail at its lower left.
void paint_speech_bubble(ImDrawList* dl, ImVec2 c, ImU32 col) {
    dl->AddRectFilled(ImVec2(c.x - 8, c.y - 6), ImVec2(c.x + 8, c.y + 4), col, 3.0f);
    dl->AddTriangleFilled(ImVec2(c.x - 5, c.y + 3), ImVec2(c.x + 1, c.y + 3), ImVec2(c.x - 6, c.y + 8), col);
}

void paint_pad_glyph(ImDrawList* dl, ImVec2 c, ImU32 col) {
    // Offsets from the centre c, running from -8 to 8 across. paint_tab centres the glyph 8 from
    // the start, so it fills 16 of the 22 pixels that icon_width reserves and leaves 6 before the
    // text.
    static const ImVec2 kOutline[8] = {{-5, -4}, {5, -4}, {8, 3}, {6, 5}, {2, 2}, {-2, 2}, {-6, 5}, {-8, 3}};
    ImVec2 pts[8];
    for (int k = 0; k < 8; ++k) pts[k] = ImVec2(c.x + kOutline[k].x, c.y + kOutline[k].y);
    dl->AddPolyline(pts, 8, col, ImDrawFlags_Closed, 1.5f);
    dl->AddLine(ImVec2(c.x - 5.5f, c.y), ImVec2(c.x - 1.5f, c.y), col, 1.3f);
    dl->AddLine(ImVec2(c.x - 3.5f, c.y - 2), ImVec2(c.x - 3.5f, c.y + 2), col, 1.3f);
    dl->AddCircleFilled(ImVec2(c.x + 3, c.y - 1), 1.1f, col);
    dl->AddCircleFilled(ImVec2(c.x + 5, c.y + 1), 1.1f, col);
}

void paint_tab(int i, bool is_sel, const char* label, float text_w, const bool* marks, const RuiPlayerTabsLook& look,
               const RuiTabIcon* icons, const unsigned int* mark_colours) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Takes the rectangle and hover state of the last item, so the tab's InvisibleButton must be
    // the item submitted just before this call.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    if (!is_sel) {
        dl->AddRectFilled(a, b, ImGui::IsItemHovered() ? look.hovered : look.idle, look.rounding);
    } else {
        dl->AddRectFilled(a, b, look.selected, look.rounding);
        dl->AddRect(a, b, look.selected_border, look.rounding, 0, 1.0f);
        // Inset by the corner radius at both ends, so the bar stays inside the rounded outline.
        dl->AddRectFilled(ImVec2(a.x + look.rounding, b.y - 3), ImVec2(b.x - look.rounding, b.y), look.underline, 1.5f);
    }
    const float iw = icon_width(icons, i);
    // Centres icon and text as one block. In a tab 200 wide with a text of 60 and an icon of 16,
    // the block starts at 62 and the text at 78, which leaves 62 on the right.
    const float start = a.x + (b.x - a.x - (text_w + iw)) * 0.5f;
    const float cy = a.y + look.height * 0.5f;
    const bool marked = marks && marks[i];
    const int kind = icons ? icons[i].kind : 0;
    float text_x = start;
    if (kind == 0) {
        // A caller's colour replaces both the on and the off colour, so the mark's state then
        // shows only as a filled dot against a ring.
        const ImU32 col = mark_colours ? mark_colours[i] : marked ? look.mark_on : look.mark_off;
        if (marked) dl->AddCircleFilled(ImVec2(start + 5, cy), 5, col);
        else dl->AddCircle(ImVec2(start + 5, cy), 5, col, 0, 1.5f);
        text_x = start + 16;
    } else if (kind == 2) {
        paint_pad_glyph(dl, ImVec2(start + 8, cy), marked ? look.mark_on : look.mark_off);
        text_x = start + 22;
    } else if (kind == 3) {
        const ImU32 col = mark_colours ? mark_colours[i] : marked ? look.mark_on : look.mark_off;
        paint_speech_bubble(dl, ImVec2(start + 8, cy), col);
        text_x = start + 22;
    } else if (kind != 1) {
        // Other kinds paint no icon but keep the 16 pixels that icon_width counts for them.
        text_x = start + 16;
    }
    const float ty = a.y + (look.height - ImGui::GetTextLineHeight()) * 0.5f;
    dl->AddText(ImVec2(text_x, ty), is_sel ? look.text_selected : look.text, label);
}

} // namespace

// Tries as many columns as allowed, then two, then one, until the widest label fits. Four tabs in
// a width of 400 with a gap of 8 would be 94 wide each; if the widest needs 100, the result is two
// columns of 196. The column count is at least 1, which rui_tab_rows relies on when it divides by
// it.
RuiTabLayout rui_tab_layout(int n, const float* label_widths, const RuiTabIcon* icons, float width, float gap,
                            int max_columns) {
    if (n < 1) return {1, width};
    if (n > RUI_TABS_MAX) n = RUI_TABS_MAX;
    float widest = 0;
    for (int i = 0; i < n; ++i) {
        const float t = label_widths ? label_widths[i] : 0.0f;
        // The 32 is the 16 that icon_width gives without icons plus the same 16 of spare room.
        const float w = icons ? icon_width(icons, i) + t + 16 : t + 32;
        if (w > widest) widest = w;
    }
    int c = max_columns < n ? max_columns : n;
    if (c < 2) return {1, width};
    float w = (width - (float)(c - 1) * gap) / (float)c;
    if (w < widest && c > 2) {
        c = 2;
        w = (width - gap) / 2.0f;
    }
    if (w < widest) return {1, width};
    return {c, w};
}

int rui_tab_step(int count, int selected, int step) {
    if (count < 1) return 0;
    const int n = count < RUI_TABS_MAX ? count : RUI_TABS_MAX;
    int sel = selected < 0 ? 0 : selected > n - 1 ? n - 1 : selected;
    // Wraps at both ends: of 4 tabs, 3 plus 1 gives 0 and 0 minus 1 gives 3. The second "+ n" is
    // for larger negative steps, because the remainder keeps its sign in C++: 0 minus 9 gives -1
    // first, then 3.
    if (step != 0) sel = ((n + sel + step) % n + n) % n;
    return sel;
}

// Returns the tab now selected, after the step and any click; storing it is the caller's job. A
// click wins over a step made in the same frame.
int rui_tab_rows(const char* id, int count, int selected, const char* const* labels, const bool* marks, float width,
                 const RuiPlayerTabsLook& look, int max_columns, int step, const RuiTabIcon* icons,
                 const unsigned int* mark_colours) {
    if (count < 1 || !labels) return 0;
    const int n = count < RUI_TABS_MAX ? count : RUI_TABS_MAX;
    const int sel = rui_tab_step(count, selected, step);
    float text_w[RUI_TABS_MAX] = {};
    for (int i = 0; i < n; ++i) text_w[i] = ImGui::CalcTextSize(labels[i] ? labels[i] : "").x;
    const RuiTabLayout lay = rui_tab_layout(n, text_w, icons, width, look.gap, max_columns);
    int result = sel;
    ImGui::PushID(id ? id : "");
    for (int i = 0; i < n; ++i) {
        ImGui::PushID(i);
        if (i > 0) {
            // A new row already starts ItemSpacing.y below the last one. That is taken back and
            // replaced by the gap, so rows and columns are equally far apart.
            if (i % lay.columns == 0)
                ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + look.gap);
            else
                ImGui::SameLine(0, look.gap);
        }
        // A click changes only the result. The highlight follows on the next frame, when the
        // caller passes the new index in.
        if (ImGui::InvisibleButton("##tab", ImVec2(lay.tab_width, look.height))) result = i;
        // After a step, keyboard and pad focus moves along to the newly selected tab. GetItemID
        // refers to the button just submitted, so nothing may come between the two.
        if (i == sel && step != 0) ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
        paint_tab(i, i == sel, labels[i] ? labels[i] : "", text_w[i], marks, look, icons, mark_colours);
        char item[64];
        snprintf(item, sizeof item, "%s.%d", id ? id : "", i);
        ui_note_item(item);
        ImGui::PopID();
    }
    ImGui::PopID();
    return result;
}

// Gives 1, -1 or 0; next and prev in the same frame cancel out. The strip holds still while text
// is typed, an item is active, a popup is open or the held button is down, so such input does not
// also change the player.
int player_strip_step(bool want_text, bool item_active, bool popup_open, bool face_left_held, bool next, bool prev) {
    if (want_text || item_active || popup_open || face_left_held) return 0;
    return (next ? 1 : 0) - (prev ? 1 : 0);
}

int draw_player_strip(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return 0;
    int n = launcher_model_player_tabs(m);
    if (n <= 0) return launcher_model_controller_port(m, 0);
    if (n > RUI_TABS_MAX) n = RUI_TABS_MAX;
    int ports[RUI_TABS_MAX];
    bool marks[RUI_TABS_MAX];
    char text[RUI_TABS_MAX][48];
    const char* labels[RUI_TABS_MAX];
    for (int i = 0; i < n; ++i) {
        ports[i] = launcher_model_controller_port(m, i);
        // The clamp serves only the lookups below. ports[i] keeps the model's value, and
        // panel_controller_draw checks its range.
        const int port = ports[i] < 0 ? 0 : ports[i] > 7 ? 7 : ports[i];
        marks[i] = launcher_model_fixed_controller(m, port) != nullptr || m->settings.SourceP[port] != 0;
        snprintf(text[i], sizeof text[i], "%s %d", launcher_i18n_text("Player"), ports[i] + 1);
        // Points into the local text array, which lives until this function returns and so
        // outlasts the rui_tab_rows call.
        labels[i] = text[i];
    }
    const int current = launcher_model_player_tab(m);
    // Only the first pad steps the strip; -1 is passed when there is none.
    const UiPadNav nav = ui_pad_nav(g_pad_count > 0 ? g_pads[0].instance_id : -1);
    const int step = player_strip_step(
        ImGui::GetIO().WantTextInput, ImGui::IsAnyItemActive(),
        ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel), nav.menu_held,
        nav.focus_next, nav.focus_prev);
    const int r = rui_tab_rows("player_tabs", n, current, labels, marks, ImGui::GetContentRegionAvail().x,
                               dash_tabs_look(th), 4, step, nullptr, nullptr);
    // r also differs after a step, not just a click. It lies between 0 and n - 1, so ports[r] has
    // been filled in.
    if (r != current) launcher_model_set_player_tab(m, r);
    return ports[r];
}

// With a space_md of 16 the limit is 616, which leaves two columns of 300 each.
bool controller_panel_two_columns(float width, const LauncherTheme& th) { return width >= 600.0f + th.space_md; }

void panel_controller_draw(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    if (m->controller_cards_hidden) {
        draw_peripherals(m, th);
        return;
    }
    const int port = draw_player_strip(m, th);
    // Without a usable port there is no card to draw, but the peripherals still appear, as they do
    // on all paths through this function.
    if (port < 0 || port >= LAUNCHER_MAX_PLAYERS) {
        draw_peripherals(m, th);
        return;
    }
    const bool tabbed = launcher_model_dashboard_tabbed(m) != 0;
    const int pak_ports = launcher_model_pak_ports(m);
    if (const RecompLauncherCFixedController* fixed = launcher_model_fixed_controller(m, port)) {
        ImGui::Dummy(ImVec2(0, th.space_sm));
        float w = ImGui::GetContentRegionAvail().x;
        if (!tabbed && port < pak_ports && controller_panel_two_columns(w, th)) w = (w - th.space_md) * 0.5f;
        draw_fixed_controller(*fixed, th, w);
    } else if (tabbed) {
        const float w = ImGui::GetContentRegionAvail().x;
        ui_begin_panel("pc_tab", w);
        // The width is read again inside the panel, where it can be smaller than w.
        draw_player_card(m, th, port, ImGui::GetContentRegionAvail().x);
        ui_end_panel();
    } else {
        if (launcher_model_player_tabs(m) > 0) ImGui::Dummy(ImVec2(0, th.space_sm));
        const float w = ImGui::GetContentRegionAvail().x;
        const bool two = controller_panel_two_columns(w, th);
        // Depends on whether the port can take a pak, not on the pak chosen, so the card keeps its
        // width when the pak kind changes.
        const float wc = port < pak_ports && two ? (w - th.space_md) * 0.5f : w;
        ui_begin_panel("pc", wc);
        draw_player_panel(m, th, port, wc);
        ui_end_panel();
        if (port < pak_ports && launcher_model_n64_pak_kind(m, port) == 1) {
            // Beside the player's card when two columns fit, otherwise below it at full width.
            if (two) ImGui::SameLine(0, th.space_md);
            else ImGui::Dummy(ImVec2(0, th.space_md));
            draw_pak_card(m, th, port, wc);
        }
    }
    draw_peripherals(m, th);
}
