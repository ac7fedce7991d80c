// The Home page (view 0): places the page's panels in one column or in
// columns by the window's width; the identity panel and the availability
// tests of the identity and save panels.
#include <algorithm>

#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_panels.h"

namespace {

// Accepts null, so callers can pass on a panel that find_composed did not deliver.
void draw_panel(const LauncherPanel* p, LauncherModel* m, const LauncherTheme& th) {
    if (p && p->draw) p->draw(m, th);
}

// The panels after the controller in the right column, each after a gap.
void draw_side_rest(const LauncherPanel* tpak, const LauncherPanel* identity, LauncherModel* m,
                    const LauncherTheme& th, float gap) {
    for (const LauncherPanel* p : {tpak, identity}) {
        if (!p) continue;
        ImGui::Dummy(ImVec2(0, gap));
        draw_panel(p, m, th);
    }
}

// The left column of the layouts with a save panel: grows to its content.
void draw_left_grow(const LauncherPanel* game, LauncherModel* m, const LauncherTheme& th, float gap) {
    // Set before the panel is drawn, because the flag is a global and keeps its value from the
    // layout used last.
    g_game_fill_h = false;
    // The width-only form of begin_container is closed with ui_end_panel, the ImVec2 form with
    // ImGui::EndChild. Keep the pairs together when changing a column.
    begin_container("dash_l", 400.0f);
    draw_panel(game, m, th);
    ui_end_panel();
    // Leaves the cursor beside the column, so the caller's next container becomes the right
    // column.
    ImGui::SameLine(0.0f, gap);
}

} // namespace

bool avail_identity(const LauncherModel* m) {
    return m && m->identity_offered;
}

// Kind 1 depends on the model's flag, kind 3 on at least one host card slot, and unlisted kinds
// have no panel. A null profile is refused, which matters to draw_dashboard_from: it reads
// m->profile without a test once a save panel exists.
bool avail_save(const LauncherModel* m) {
    if (!m || !m->profile) return false;
    switch (m->profile->save_kind) {
    case 1: return m->native_save_available != 0;
    case 2: return true;
    case 3: return launcher_model_host_card_slot_count(m) > 0;
    default: return false;
    }
}

void panel_identity_draw(LauncherModel* m, const LauncherTheme& th) {
    ui_begin_panel("identity", 0.0f, true);
    eyebrow_tracked(launcher_i18n_text("ONLINE"));
    ImGui::TextUnformatted(launcher_i18n_text("Player name"));
    ImGui::SetNextItemWidth(-1.0f);
    // Edits the settings buffer in place, bounded by its size; the hint shows only while the name
    // is empty.
    ImGui::InputTextWithHint("##identity_name", launcher_i18n_text("console default"), m->settings.console_nickname,
                             sizeof m->settings.console_nickname);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_i18n_text("The name other players see online (the console nickname). "
                                                   "Leave empty for the default."));
    if (m->identity_note && *m->identity_note) {
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
        ImGui::TextWrapped("%s", m->identity_note);
        ImGui::PopStyleColor();
    }
    ui_end_panel();
}

void draw_dashboard(LauncherModel* m, const LauncherTheme& th, int width) {
    draw_dashboard_from(kPanelRegistry, m, th, width);
}

// Picks one of five layouts: one column, two columns without a save panel, the tabbed home,
// growing columns for up to two visible players, and a fixed-height right column for more. Each
// path sets g_game_fill_h before it draws the game panel, since the value would otherwise carry
// over from the previous frame.
void draw_dashboard_from(const LauncherPanel* registry, LauncherModel* m, const LauncherTheme& th, int width) {
    // Read before a child window begins; inside one, the call would give the child's height.
    g_game_visible_h = ImGui::GetWindowHeight();
    g_save_fill_h = false;
    const char* const* list = m->profile ? m->profile->home_panels : nullptr;
    const LauncherPanel* game = find_composed(registry, list, "game", m);
    const LauncherPanel* ctrl = find_composed(registry, list, "controller", m);
    const LauncherPanel* save = find_composed(registry, list, "save", m);
    const LauncherPanel* tpak = find_composed(registry, list, "tpak", m);
    const LauncherPanel* identity = find_composed(registry, list, "identity", m);
    const float gap = th.space_md;

    // A width of 819 still gives one column, 820 gives two. The save panel comes last here.
    if (width < 820) {
        g_game_fill_h = false;
        draw_panel(game, m, th);
        if (ctrl) {
            if (game) ImGui::Spacing();
            draw_panel(ctrl, m, th);
        }
        for (const LauncherPanel* p : {tpak, identity, save}) {
            if (!p) continue;
            ImGui::Spacing();
            draw_panel(p, m, th);
        }
        return;
    }

    if (!save) {
        // The game panel fills the height only in this layout, where no save panel has to fit on
        // the page.
        g_game_fill_h = game != nullptr;
        if (game) {
            begin_container("dash_l", ImVec2(400.0f, 0.0f), false, 0);
            draw_panel(game, m, th);
            ImGui::EndChild();
            if (!ctrl) return;
            ImGui::SameLine(0.0f, gap);
        } else if (!ctrl) {
            return;
        }
        begin_container("dash_r", ImVec2(0.0f, 0.0f), false, 0);
        draw_panel(ctrl, m, th);
        draw_side_rest(tpak, identity, m, th, gap);
        ImGui::EndChild();
        return;
    }

    if (m->profile->tabbed_home) {
        if (game) draw_left_grow(game, m, th, gap);
        else g_game_fill_h = false;
        // Caps the column at 608 pixels: 900 available gives 608, 500 gives 500.
        const float w = std::min(608.0f, ImGui::GetContentRegionAvail().x);
        begin_container("dash_r", w);
        // Puts the gap between drawn panels only, whichever of them comes first.
        bool first = true;
        for (const LauncherPanel* p : {m->fixed_controller ? nullptr : ctrl, tpak, identity, save}) {
            if (!p) continue;
            if (!first) ImGui::Dummy(ImVec2(0, gap));
            first = false;
            draw_panel(p, m, th);
        }
        ui_end_panel();
        return;
    }

    const float avail_h = ImGui::GetContentRegionAvail().y;
    g_game_fill_h = false;
    if (game) {
        draw_left_grow(game, m, th, gap);
        if (!ctrl) return;
    } else if (!ctrl) {
        return;
    }
    // With one or two players the column grows to its content. With more, the controller panel
    // gets a scrolling child of its own, so a long list of players does not push the save panel
    // down.
    if (launcher_model_visible_player_count(m) <= 2) {
        begin_container("dash_r", ImGui::GetContentRegionAvail().x);
        draw_panel(ctrl, m, th);
        draw_side_rest(tpak, identity, m, th, gap);
        ImGui::Dummy(ImVec2(0, gap));
        draw_panel(save, m, th);
        ui_end_panel();
        return;
    }
    begin_container("dash_r", ImVec2(0.0f, std::max(80.0f, avail_h)), false, ImGuiWindowFlags_NoScrollbar);
    const float inner_h = ImGui::GetContentRegionAvail().y;
    // Holds back 300 pixels and a gap: an inner height of 700 with a gap of 12 leaves 388 for the
    // controller. At 350 the difference is only 38, so the minimum of 100 applies.
    begin_container("dash_ctrl", ImVec2(0.0f, std::max(100.0f, inner_h - 300.0f - gap)), false, 0);
    draw_panel(ctrl, m, th);
    ImGui::EndChild();
    draw_side_rest(tpak, identity, m, th, gap);
    ImGui::Dummy(ImVec2(0, gap));
    // Raised for this one draw and lowered again, so the save panel fills the height in this
    // layout alone.
    g_save_fill_h = true;
    draw_panel(save, m, th);
    g_save_fill_h = false;
    ImGui::EndChild();
}
