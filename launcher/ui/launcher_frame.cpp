// One frame of the launcher window: the header with the brand, title and
// view buttons, the accent line, the body with the current view, the footer
// and the modals on top.
#include "launcher/ui/launcher_frame.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/custom_content_page.h"
#include "launcher/ui/launcher_assist_page.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_mods_page.h"
#include "launcher/ui/launcher_setup_wizard.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_pages.h"
#include "launcher/ui/netplay/np_people.h"
#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/launcher_job_steps.h"
#include "launcher/ui/netplay/np_host_modal.h"
#include "launcher/ui/netplay/np_list.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/netplay/np_shell_modals.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/ui_shared.h"

// Builds each frame from the model in a fixed order: draw_ui opens a window over the whole
// viewport, lobby_follow corrects the view, then come the header, the body, the footer and the
// dialogs. The state they share is m->view, a number that header_button, the back button and
// lobby_follow change through launcher_model_set_view and that draw_view switches on. The header
// runs before the body, so a view chosen there reaches the body in the same frame. The frame_
// helpers compute button names, the back target and the lobby text without drawing anything.
bool g_disc_note_reveal;
// Both values are screen coordinates, because draw_ui compares them with the body's window
// position. They must be set before g_disc_note_reveal is read at the end of the body.
float g_disc_note_top, g_disc_note_bottom;
// Cleared on entering and on leaving the lobby, so each lobby visit begins unsynced.
bool g_lobby_settings_synced;
bool s_lobby_rom_dismissed;

namespace {


// Makes the view follow the session rather than the user's last click. While a session exists, any
// other view is switched back to 7 on the next frame; once it ends, view 7 gives way to view 3.
// With neither change due, the model is left untouched.
void lobby_follow(LauncherModel* m) {
    if (!m->netplay_offered) return;
    const RecompLauncherCNetplayCallbacks* cb = m->netplay_callbacks;
    bool in_lobby = false;
    // The host's in_session answer wins when that callback exists, and lan_lobby is only the
    // substitute. With no callback table at all, the result stays false and view 7 is left.
    if (cb) in_lobby = cb->in_session ? cb->in_session(cb->user) != 0 : m->lan_lobby != 0;
    if (in_lobby && m->view != 7) {
        launcher_model_set_view(m, 7);
        g_lobby_settings_synced = false;
    } else if (!in_lobby && m->view == 7) {
        // The lobby flags are reset on the way out, so a later lobby does not open with the
        // previous one's settings or mods panel showing.
        m->lan_lobby = 0;
        m->lobby_settings_open = 0;
        m->lobby_mods_open = 0;
        g_lobby_settings_synced = false;
        launcher_model_set_view(m, 3);
        m->list_requested = 0;
    }
}

// Paints through the draw list only, which moves no cursor and takes no layout space; header_left
// reserves the 44 by 34 area itself. The last bar starts at 30 and its side face ends at 42, so
// the drawing fits that width.
void draw_ps2_bars(float top) {
    const ImVec2 p(ImGui::GetCursorScreenPos().x, top);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float heights[3] = {20, 30, 24};
    for (int i = 0; i < 3; ++i) {
        const float x = p.x + 6 + 12.0f * (float)i, h = heights[i], base = p.y + 34 - 2;
        dl->AddRectFilled(ImVec2(x, base - h), ImVec2(x + 8, base), IM_COL32(42, 111, 230, 255));
        // The light quad is the top face and the dark one below is the right face, both shifted 4
        // right and 3 up to give the bar depth.
        dl->AddQuadFilled(ImVec2(x, base - h), ImVec2(x + 4, base - h - 3), ImVec2(x + 12, base - h - 3),
                          ImVec2(x + 8, base - h), IM_COL32(102, 177, 255, 255));
        dl->AddQuadFilled(ImVec2(x + 8, base - h), ImVec2(x + 12, base - h - 3), ImVec2(x + 12, base - 3),
                          ImVec2(x + 8, base), IM_COL32(20, 60, 139, 255));
    }
}

// The brand is placed before the text but centred against it, so the height of the text block has
// to be worked out in advance.
void header_left(LauncherModel* m, const LauncherTheme& th) {
    const float top = ImGui::GetCursorPosY();
    const float line = ImGui::GetTextLineHeight(), sp = ImGui::GetStyle().ItemSpacing.y;
    const char* version = recomp_launcher_get_game_version();
    const bool has_version = version && version[0];
    // One enlarged title line, one line for the wordmark or system name, and a version line if
    // there is one. With a line of 16 and spacing of 4 this gives 44.8, or 64.8 with a version,
    // and a 34 high brand then starts 15.4 below the top.
    const float group_h = 1.55f * line + sp + line + (has_version ? line + sp : 0.0f);
    if (is_ps2_host(m)) {
        ImGui::SetCursorPosY(top + (group_h - 34) * 0.5f);
        draw_ps2_bars(ImGui::GetCursorScreenPos().y);
        ImGui::Dummy(ImVec2(44, 34));
        ImGui::SameLine();
        // SameLine returns to the brand's centred row, so the cursor is lifted back to the
        // header's top before the text group begins.
        ImGui::SetCursorPosY(top);
    } else if (g_brand.id && g_brand.width > 0) {
        float bw = 44, bh = 33;
        const bool named = m->profile && m->profile->brand_picture && m->profile->brand_picture[0];
        if (named && g_brand.height > 0) {
            // A picture named by the profile keeps its proportions at a height of 32: 400 x 100
            // becomes 128 wide, while 500 x 100 would be 160 and is held to 130. Other brands get
            // the fixed 44 x 33 box.
            bh = 32;
            bw = 32.0f * (float)g_brand.width / (float)g_brand.height;
            if (bw > 130) bw = 130;
        }
        ImGui::SetCursorPosY(top + (group_h - bh) * 0.5f);
        image_fit(g_brand, bw, bh);
        ImGui::SameLine();
        ImGui::SetCursorPosY(top);
    }
    ImGui::BeginGroup();
    ImGui::SetWindowFontScale(1.55f);
    ImGui::TextUnformatted(m->title ? m->title : "(null)");
    // The font scale belongs to the window and would enlarge everything drawn after the title if
    // it were not reset.
    ImGui::SetWindowFontScale(1.0f);
    // The wordmark takes the place of the system name, so the two are not shown together.
    if (g_wordmark.id) {
        ImGui::Dummy(ImVec2(0, 2));
        image_fit(g_wordmark, 240, 20);
    } else if (m->system_name && m->system_name[0]) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
        ImGui::TextUnformatted(m->system_name);
        ImGui::PopStyleColor();
    }
    if (has_version) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
        ImGui::TextWrapped("Version %s", version);
        ImGui::PopStyleColor();
    }
    ImGui::EndGroup();
}

// The label is the untranslated name and is translated here. The item note and the tooltip refer
// to the last submitted item, so they must directly follow the button.
void header_button(const char* label, float w, int view, bool enabled, const char* disabled_tip,
                   const char* item, LauncherModel* m) {
    if (!enabled) ImGui::BeginDisabled();
    const bool pressed = ImGui::Button(launcher_i18n_text(label), ImVec2(w, 34));
    if (!enabled) ImGui::EndDisabled();
    ui_note_item(item);
    if (!enabled && disabled_tip) ui_item_tooltip(UI_DELAY_NORMAL, disabled_tip);
    if (pressed && enabled) launcher_model_set_view(m, (unsigned)view);
}

// Has three layouts: the row of view buttons on view 0, the mods label in the lobby, and a back
// button elsewhere. The lobby has no back button, since lobby_follow would return to view 7
// anyway. The top is passed in because header_left has already moved the cursor down.
void header_right(LauncherModel* m, const LauncherTheme& th, float top) {
    const float edge = ImGui::GetWindowContentRegionMax().x;
    const float sp = 6;
    ImGui::SetCursorPosY(top + 6);
    if (m->view == 0) {
        const char* names[5];
        const int n = frame_view_buttons(m, names);
        float total = 0;
        // The row is measured first so that it can end exactly at the right edge. Settings, Mods
        // and Custom Content add up to 116 + 116 + 161 = 393, and without the last gap the row
        // starts 387 left of the edge. These widths must match those given to header_button below.
        for (int i = 0; i < n; ++i) total += (strcmp(names[i], "Custom Content") == 0 ? 155.0f : 110.0f) + sp;
        ImGui::SetCursorPosX(edge - (total - sp));
        for (int i = 0; i < n; ++i) {
            if (i) ImGui::SameLine(0, sp);
            const char* b = names[i];
            // The comparison uses the untranslated names from frame_view_buttons. A name that
            // matches no branch falls through to view 6, so a new button needs a branch of its own
            // here.
            if (strcmp(b, "Settings") == 0) header_button(b, 110, 1, true, nullptr, "header.settings", m);
            else if (strcmp(b, "Mods") == 0)
                header_button(b, 110, 4, launcher_model_can_open_mods(m) != 0, "Please select a valid game disc first.",
                              "header.mods", m);
            else if (strcmp(b, "Custom Content") == 0) header_button(b, 155, 10, true, nullptr, "header.content", m);
            else if (strcmp(b, "Assist Tools") == 0) header_button(b, 110, 5, true, nullptr, "header.assist", m);
            else header_button(b, 110, 6, true, nullptr, "header.credits", m);
        }
        return;
    }
    if (m->view == 7) {
        char label[192];
        frame_lobby_label(m, label, sizeof label);
        const ImVec2 ts = ImGui::CalcTextSize(label);
        // Centres the text within the 34 pixel height that the buttons have on other views.
        ImGui::SetCursorPos(ImVec2(edge - ts.x, top + 6 + (34 - ts.y) * 0.5f));
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.accent2));
        ImGui::TextUnformatted(label);
        ImGui::PopStyleColor();
        return;
    }
    float x = edge - 110;
    if ((m->view == 3 || m->view == 8) && m->netplay_offered) {
        const char* name = np_effective_name(m);
        char shown[96];
        emoji_display(name && name[0] ? name : launcher_i18n_text("Set player name"), shown, sizeof shown);
        char label[112];
        // ImGui takes the id from the part after ###, so the button keeps its identity when the
        // player name changes.
        snprintf(label, sizeof label, "%s###np_name", shown);
        ImGui::SetCursorPosX(x - 6 - 170);
        if (ImGui::Button(label, ImVec2(170, 34))) np_open_name_modal(m);
        ui_note_item("header.name");
        ImGui::SameLine(0, 6);
    }
    // Sets only the column: after the name button, SameLine has kept the row, and without it the
    // row is still the one set at the start.
    ImGui::SetCursorPosX(x);
    if (ImGui::Button(launcher_i18n_text("< Back"), ImVec2(110, 34)))
        launcher_model_set_view(m, (unsigned)frame_back_target(m->view));
    ui_note_item("header.back");
}

// Three nested rectangles, grown by 6, 4 and 2 pixels, overlap into a glow that strengthens
// towards the line and covers only its left half. They spill outside the 2 pixels reserved at the
// end, so the spacing around the line has to leave them room.
void accent_line(const LauncherTheme& th) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float w = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 a(p.x, p.y), b(p.x + w, p.y + 2);
    for (int i = 0; i < 3; ++i) {
        const float e = 6.0f - 2.0f * (float)i;
        dl->AddRectFilled(ImVec2(a.x - e, a.y - e), ImVec2(a.x + w * 0.5f + e, b.y + e),
                          ui_col(th.accent2, 0.0167f * (float)(i + 1)), e);
    }
    const ImU32 l = ui_col(th.accent2, 0.9f), r = ui_col(th.accent2, 0.15f);
    // The colours run clockwise from the upper left corner, so l, r, r, l fades from left to
    // right.
    dl->AddRectFilledMultiColor(a, b, l, r, r, l);
    ImGui::Dummy(ImVec2(w, 2));
}

// The case numbers are the same ones the header buttons, frame_back_target and lobby_follow use,
// so they must change together. An unknown number leaves the body empty.
void draw_view(LauncherModel* m, const LauncherTheme& th, int width) {
    switch (m->view) {
    case 0: draw_dashboard(m, th, width); break;
    case 1: draw_settings(m, th); break;
    case 2: {
        // The profile's panel list steers which controller panel is looked up. If none is found,
        // or it has no draw function, the body stays blank.
        const char* const* list = m->profile ? m->profile->controller_panels : nullptr;
        if (const LauncherPanel* p = find_composed(kPanelRegistry, list, "controller_config", m))
            if (p->draw) p->draw(m, th);
        break;
    }
    case 3: draw_netplay(m, th); break;
    case 4: draw_mods(m, th); break;
    case 5: draw_assist_tools(m, th); break;
    case 6: {
        ui_begin_panel("credits_page", 0.0f, true); // grows with its content
        eyebrow_tracked("CREDITS");
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text));
        // The header offers Credits only for non-empty text, so the fallback sentence serves a
        // view 6 reached in some other way.
        const char* t = m->credits_text && m->credits_text[0] ? m->credits_text
                                                              : "Credits have not been supplied for this title.";
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(t);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        ui_end_panel();
        break;
    }
    case 7: draw_lobby(m, th); break;
    case 8: draw_netplay_mode_page(m, th); break;
    case 9: draw_netplay_signin_page(m, th); break;
    case 10: draw_custom_content(m, th); break;
    default: break;
    }
}

void modals(LauncherModel* m, const LauncherTheme& th) {
    if (s_launch_commit && s_launch_commit->job.running) return; // its progress window is the only dialog
    if (launcher_model_custom_content_available(m)) launcher_modal("Import custom content", m, th);
    draw_setup_wizard_modal(m, th);
    launcher_modal("Switch BIOS?", m, th);
    launcher_modal("BIOS not ready to Play", m, th);
    launcher_modal("Optimize FMV Playback?", m, th);
    launcher_modal("Apply FMV Timing Opt?", m, th);
    draw_builtin_picker_modal(m, th);
    launcher_modal("Skip the launcher on boot?", m, th);
    draw_netplay_player_modal(m, th);
    draw_np_network_settings_modal(m, th);
    draw_netplay_host_modal(m, th);
    draw_np_join_lobby_modal(m, th);
    draw_np_join_direct_modal(m, th);
    draw_netplay_automatch_modal(m, th);
    draw_np_moderation_modal(m, th);
    draw_netplay_report_modal(m, th);
    launcher_modal("Restore default settings?", m, th);
    launcher_modal("Import save?", m, th);
}

} // namespace

// Writes only the first n entries, and n is at least 1 because Settings has no condition. The
// strings are untranslated literals that header_right compares by content, so their spelling must
// match there.
int frame_view_buttons(const LauncherModel* m, const char* out[5]) {
    int n = 0;
    out[n++] = "Settings";
    if (m->mod_provider) out[n++] = "Mods";
    if (launcher_model_custom_content_available(m)) out[n++] = "Custom Content";
    if (m->assist_tools_offered) out[n++] = "Assist Tools";
    if (m->credits_text && m->credits_text[0]) out[n++] = "Credits";
    return n;
}

// Views 3 and 9 lead to 8, and 8 leads to 0, so going back from view 3 to the dashboard takes two
// steps.
int frame_back_target(int view) {
    return view == 3 || view == 9 ? 8 : 0;
}

// Counts the features that are both enabled and listed, and names the first. One feature A gives
// "Mods: A", three give "Mods: A +2 more", and none gives the vanilla text. Long names are cut by
// snprintf, so the result stays terminated for any nonzero size.
void frame_lobby_label(const LauncherModel* m, char* out, size_t size) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!p) {
        snprintf(out, size, "%s", "LOBBY");
        return;
    }
    char first[128] = "";
    int count = 0;
    const int n = p->feature_count ? p->feature_count(p->user) : 0;
    for (int i = 0; i < n && p->feature_get; ++i) {
        RecompLauncherCModFeature f{};
        // A feature that cannot be read is skipped like a disabled one and does not end the loop.
        if (!p->feature_get(p->user, i, &f) || !f.enabled || !launcher_mod_feature_listed(p, &f)) continue;
        // The name is copied because f lives for one pass only.
        if (count++ == 0) snprintf(first, sizeof first, "%s", f.name);
    }
    if (count == 0) snprintf(out, size, "%s", "Mods: vanilla match");
    else if (count == 1) snprintf(out, size, "Mods: %s", first);
    else snprintf(out, size, "Mods: %s +%d more", first, count - 1);
}

void draw_ui(LauncherModel* m, const LauncherTheme& th, int window_width) {
    launcher_model_custom_content_poll(m);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    // The backdrop is painted before the window begins, and the window gets a transparent
    // background so that it shows through.
    draw_crt_background(vp->Pos, vp->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f); // no frame around the whole window
    ImGui::Begin("##launcher", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoSavedSettings);
    // Begin has already read both overrides, so they are popped here to keep child windows and
    // popups on the normal style.
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    // Must run before the header and the body, so that both draw the same, corrected view.
    lobby_follow(m);

    const float top = ImGui::GetCursorPosY();
    header_left(m, th);
    const float below = ImGui::GetCursorPosY();
    header_right(m, th, top);
    // Continues below whichever header half reaches further down, so the accent line crosses
    // neither.
    ImGui::SetCursorPosY(below > ImGui::GetCursorPosY() ? below : ImGui::GetCursorPosY());
    ImGui::Dummy(ImVec2(0, 8));
    accent_line(th);
    ImGui::Dummy(ImVec2(0, 12));

    // Keeps 92 pixels for the footer: 600 available leaves a body of 508. With 150 the result
    // would be 58, so the minimum of 80 applies; the negated test also catches a NaN.
    float body_h = ImGui::GetContentRegionAvail().y - 92;
    if (!(body_h >= 80)) body_h = 80;
    begin_container("body", ImVec2(0, body_h), false, 0);
    draw_view(m, th, window_width);
    // Has to run after the view has been drawn and before EndChild, because the window position
    // and scroll calls act on the current window, here the body. The flag is cleared first, so one
    // request scrolls once and the user can scroll away afterwards.
    if (g_disc_note_reveal) {
        g_disc_note_reveal = false;
        const ImVec2 wp = ImGui::GetWindowPos();
        const float d = launcher_model_scroll_into_view(g_disc_note_top, g_disc_note_bottom, wp.y,
                                                        wp.y + ImGui::GetWindowHeight(), 10);
        if (d != 0) ImGui::SetScrollY(ImGui::GetScrollY() + d);
    }
    ImGui::EndChild();
    draw_footer(m, th);
    modals(m, th);
    ImGui::End();
}
