// The footer under the body: the view's own actions on the left, PLAY (or
// RESUME, LAUNCH) on the right; on the netplay views the netplay row.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_identify.h"
#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_match.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/netplay/np_host_modal.h"
#include "launcher/ui/netplay/np_list.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/ui_shared.h"

namespace {

bool s_start_was_down; // the first pad's Start, for its press edge

// Completes texts such as "Select a valid %s first"; a null or empty noun falls back to ROM.
const char* noun(const LauncherModel* m) {
    return m->media_noun && m->media_noun[0] ? m->media_noun : "ROM";
}

bool is_ps2_host(const LauncherModel* m) {
    return m->console_id && strcmp(m->console_id, "ps2") == 0;
}

void separator(const LauncherTheme& th, ImVec2 p, float w) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Corners run clockwise from the top left, so l, r, r, l fades from the border colour on the
    // left to the accent on the right.
    const ImU32 l = ui_col(th.border, 0.2f), r = ui_col(th.accent2, 0.7f);
    dl->AddRectFilledMultiColor(p, ImVec2(p.x + w, p.y + 1.5f), l, r, r, l);
}

// True only on the frame the button goes down. Call it once per frame, since a second call would
// already find the button down and report no edge.
bool start_pressed() {
    // The pad count is tested first, so g_pads[0] is read only when a pad exists.
    const bool down = g_pad_count > 0 &&
                      (launcher_input_gamepad_button_mask(g_pads[0].instance_id) & (1u << SDL_CONTROLLER_BUTTON_START));
    const bool edge = down && !s_start_was_down;
    s_start_was_down = down;
    return edge;
}

bool focus_shortcut() {
    // Read before the early return below, so the edge is used up even while text is being typed.
    // Otherwise a button still held when typing ends would count as a new press.
    const bool start = start_pressed();
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || ImGui::IsAnyItemActive() ||
        ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
        return false;
    // The false turns off key repeat: holding Backspace asks for the focus once.
    return start || ImGui::IsNavInputTest(ImGuiNavInput_Cancel, ImGuiInputReadMode_Pressed) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace), false);
}

// Keyboard focus onto the item just drawn. 1.86's SetKeyboardFocusHere
// reaches text inputs only, so the navigation id is set directly.
void focus_last_item() {
    ImGuiContext& g = *GImGui;
    ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
    // Shows the navigation highlight and suspends mouse hover, so a pointer resting on another
    // item does not compete with the new focus.
    g.NavDisableHighlight = false;
    g.NavDisableMouseHover = g.NavMousePosDirty = true;
}

// Draws the two Home checkboxes, each under its own condition; both, one or neither may appear.
void home_left(LauncherModel* m, float row_top) {
    if (is_ps2_host(m)) return;
    const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
    const float h = ImGui::GetFrameHeight();
    // Centres the checkboxes on the 46-pixel buttons: a frame height of 26 moves them down by 10.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row_top + (46 - h) * 0.5f));
    bool drew = false;
    if (!(hc && hc->skip_launcher)) {
        // A copy made afresh on each frame. The click goes to the model as a request, and the box
        // follows the stored setting again on the next frame.
        bool skip = m->settings.SkipLauncher != 0;
        if (ImGui::Checkbox(launcher_i18n_text("Skip launcher on boot"), &skip)) launcher_model_request_skip_toggle(m);
        ui_note_item("footer.skip");
        drew = true;
    }
    if (launcher_model_record_replay_available(m)) {
        // Without a first checkbox there is nothing to stand beside, and SameLine would attach to
        // an earlier item.
        if (drew) ImGui::SameLine(0, 18);
        bool rec = m->settings.record_replay != 0;
        if (ImGui::Checkbox(launcher_i18n_text("Record replay"), &rec)) launcher_model_toggle_record_replay(m);
        ui_note_item("footer.record");
        const char* tip = launcher_model_record_replay_tooltip(m);
        ui_item_tooltip(UI_DELAY_NORMAL, tip && tip[0] ? tip : "Record this session's inputs to a replay file.");
    }
}

void play_tooltip(const LauncherModel* m) {
    if (!ui_item_tooltip_due(UI_DELAY_NORMAL)) return;
    char text[256];
    // Reason 13 is drawn from its sources instead of from text, because headline and message
    // together may exceed the 256 bytes and need wrapping.
    if (footer_play_reason(m, text, sizeof text) != 13) {
        ImGui::SetTooltip("%s", text);
        return;
    }
    char headline[65];
    launcher_model_rom_headline(m, headline, sizeof headline);
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(32.0f * ImGui::GetFontSize());
    ImGui::TextUnformatted(headline);
    ImGui::TextUnformatted(m->image_message);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// Lays out the right side from the edge inwards. With p.x 0 and w 1000, PLAY starts at 790 and the
// QUIT GAME or NETPLAY button at 608. A focus request goes to the first of these buttons drawn,
// and PLAY gets it only if neither of the others took it.
void play_area(LauncherModel* m, ImVec2 p, float w, float row_top) {
    bool focus_pending = focus_shortcut();
    const float play_x = p.x + w - 210;
    // Tested before the netplay offer, so a launcher opened over a game shows QUIT GAME in the
    // place NETPLAY would have.
    if (m->opened_over_game) {
        ImGui::SetCursorScreenPos(ImVec2(play_x - 170 - 12, row_top));
        if (ImGui::Button(launcher_i18n_text("QUIT GAME"), ImVec2(170, 46))) m->exit_request = 2;
        ui_note_item("footer.quit");
        if (focus_pending) focus_last_item(), focus_pending = false;
    } else if (m->netplay_offered && m->view >= 0 && m->view <= 2) {
        ImGui::SetCursorScreenPos(ImVec2(play_x - 170 - 12, row_top));
        if (ImGui::Button(launcher_i18n_text("NETPLAY"), ImVec2(170, 46))) launcher_model_set_view(m, 8);
        ui_note_item("footer.netplay");
        if (focus_pending) focus_last_item(), focus_pending = false;
    }
    // View 8 has no PLAY button; what was drawn above stays.
    if (m->view == 8) return;
    bool enabled = false;
    const char* label = footer_play_state(m, &enabled);
    // Compares the untranslated label, so this text must stay identical to the one
    // footer_play_state returns. If they differed, the tooltip would appear during a launch.
    const bool announced = strcmp(label, "Launching...") == 0;
    ImGui::SetCursorScreenPos(ImVec2(play_x, row_top));
    const bool pressed = neon_cta("##play", launcher_i18n_text(label), ImVec2(210, 46), enabled, true);
    ui_note_item("footer.play");
    if (focus_pending) focus_last_item();
    if (!enabled && !announced) {
        play_tooltip(m);
        // Tests the mouse itself, because this branch handles a PLAY button that is disabled.
        if (m->setup_mode && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled) && ImGui::IsMouseClicked(0))
            m->setup_active = 1;
    }
    ImGui::SetItemDefaultFocus();
    if (pressed) press_play(m);
}

// Collects the queue state, draws the buttons or, in a narrow window, one menu, then carries out
// the chosen action. Each callback is optional; a missing one reads as zero or as not offered.
void lobby_list_row(LauncherModel* m, const LauncherTheme& th, ImVec2 p, float w, float row_top) {
    if (!m->netplay_offered) return;
    const RecompLauncherCNetplayCallbacks* cb = m->netplay_callbacks;
    void* u = cb ? cb->user : nullptr;
    const bool support = cb && cb->automatch_offered;
    const bool offered = support && cb->automatch_offered(u);
    const int state = cb && cb->automatch_state ? cb->automatch_state(u) : 0;
    const int waiting = cb && cb->players_waiting ? cb->players_waiting(u) : 0;
    const int secs = cb && cb->seconds_queued ? cb->seconds_queued(u) : 0;
    // State 1 is waiting in the queue; 2 and 3 both mean a match offer is open, which disables the
    // button until it is answered.
    const bool queued = state == 1, offer = state == 2 || state == 3;
    const bool lan = m->netplay_mode == 1;
    char raw[80], am[80];
    if (queued)
        snprintf(raw, sizeof raw, "\xE2\x9A\xA1 %s %d:%02d", launcher_i18n_text("Queued"), secs / 60, secs % 60);
    else
        snprintf(raw, sizeof raw, "\xE2\x9A\xA1 %s", launcher_i18n_text("Automatch"));
    emoji_display(raw, am, sizeof am);
    // Stays enabled while queued, since a click then leaves the queue.
    const bool am_enabled = offered && !offer;
    // The first condition that holds wins, so the queue texts are reached only when automatch is
    // offered and no match offer is open.
    const char* am_tip = !support    ? "This build has no automatch support yet"
                         : !offered  ? "This lobby server does not offer automatch"
                         : offer     ? "Answer the match offer to continue"
                         : !queued   ? "Queue for a match against anyone else waiting"
                         : !waiting  ? "Nobody else is waiting yet - click to leave"
                                     : "Others are waiting in this queue - click to leave";
    // Clicks only note a number here. The work waits until the popup and its child have been
    // closed, so nothing changes the model halfway through the row.
    int action = 0; // 1 host, 2 network, 3 refresh, 4 join direct, 5 automatch
    // The left buttons take 190 + 10 + 170 + 10 + 120 = 500 pixels and the right one 190, so at
    // 708 there are still 18 pixels between them.
    if (w >= 708) {
        ImGui::SetCursorScreenPos(ImVec2(p.x, row_top));
        if (neon_cta("##np_host", launcher_i18n_text("Host Lobby"), ImVec2(190, 46), true, false)) action = 1;
        ui_note_item("footer.host");
        ImGui::SameLine(0, 10);
        if (ImGui::Button(launcher_i18n_text("Network Settings"), ImVec2(170, 46))) action = 2;
        ImGui::SameLine(0, 10);
        if (ImGui::Button(launcher_i18n_text("Refresh"), ImVec2(120, 46))) action = 3;
        ui_item_tooltip(UI_DELAY_NORMAL, "Reload server lobbies and rescan LAN/Direct IP");
        ImGui::SetCursorScreenPos(ImVec2(p.x + w - 190, row_top));
        if (lan) {
            if (ImGui::Button(launcher_i18n_text("Join Direct"), ImVec2(190, 46))) action = 4;
        } else {
            if (neon_cta("##np_automatch", am, ImVec2(190, 46), am_enabled, false)) action = 5;
            ui_item_tooltip(UI_DELAY_NORMAL, am_tip);
            if (queued) {
                char t[32];
                snprintf(t, sizeof t, "%d waiting", waiting);
                const ImVec2 ts = ImGui::CalcTextSize(t);
                // p.x + w - 95 is the middle of the 190-pixel button; half the text width is taken
                // off to centre the count beneath it.
                ImGui::GetWindowDrawList()->AddText(ImVec2(p.x + w - 95 - ts.x * 0.5f, row_top + 48),
                                                    ui_col(th.text_muted), t);
            }
        }
    } else {
        ImGui::SetCursorScreenPos(ImVec2(p.x, row_top));
        if (ImGui::Button("Actions##np_footer", ImVec2(160, 46))) ImGui::OpenPopup("##netplay_footer_menu");
        ui_note_item("footer.actions");
        if (ImGui::BeginPopup("##netplay_footer_menu")) {
            ImGui::BeginChild("##np_footer_scroll", ImVec2(220, 168), false, ImGuiWindowFlags_AlwaysVerticalScrollbar);
            if (ImGui::Selectable(launcher_i18n_text("Host Lobby"))) action = 1;
            if (ImGui::Selectable(launcher_i18n_text("Network Settings"))) action = 2;
            if (ImGui::Selectable(launcher_i18n_text("Refresh"))) action = 3;
            ui_item_tooltip(UI_DELAY_NORMAL, "Reload server lobbies and rescan LAN/Direct IP");
            if (lan) {
                if (ImGui::Selectable(launcher_i18n_text("Join Direct"))) action = 4;
            } else {
                if (ImGui::Selectable(am, false, am_enabled ? 0 : ImGuiSelectableFlags_Disabled)) action = 5;
                ui_item_tooltip(UI_DELAY_NORMAL, am_tip);
            }
            ImGui::EndChild();
            ImGui::EndPopup();
        }
    }
    switch (action) {
    case 1: footer_host_action(m); break;
    case 2: {
        // The address is copied into the model before the window is flagged open; a missing
        // callback or a null address leaves the field empty.
        const char* url = cb && cb->lobby_url ? cb->lobby_url(u) : nullptr;
        snprintf(m->lobby_url, sizeof m->lobby_url, "%s", url ? url : "");
        m->np_network_settings_open = 1;
        break;
    }
    case 3:
        if (lan) {
            // The LAN discovery switch is the callbacks' flag.
            if (cb && cb->refresh_lobbies) cb->refresh_lobbies(u);
            m->list_requested = 1;
            m->netplay_status[0] = '\0';
        } else {
            np_connect_and_list(m);
        }
        // The list is being reloaded, so a selection made in the old one no longer applies.
        m->selected_lobby = -1;
        break;
    case 4: m->np_join_direct_open = 1; break;
    case 5:
        if (queued) {
            if (cb && cb->automatch_leave) cb->automatch_leave(u);
        } else if (cb && cb->automatch_queue_count && cb->automatch_queue_count(u) > 1) {
            m->automatch_open = 1;
        } else {
            np_automatch_queue(m, "");
        }
        break;
    default: break;
    }
}

void lobby_room_row(LauncherModel* m, const LauncherTheme& th, ImVec2 p, float w, float row_top) {
    const RecompLauncherCNetplayCallbacks* cb = m->netplay_callbacks;
    if (!m->netplay_offered || !cb) return;
    LobbySnapshot s;
    // One snapshot serves the whole row, so its labels, tooltips and start conditions agree within
    // the frame.
    np_lobby_frame_snapshot(m, cb, &s);
    ImGui::SetCursorScreenPos(ImVec2(p.x, row_top));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.72f, 0.20f, 0.24f, 1));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.84f, 0.28f, 0.32f, 1));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.58f, 0.14f, 0.18f, 1));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    // Only remembered here and handled at the end of the function, after the other buttons have
    // had the chance to set the window flags that leaving clears.
    const bool leave = ImGui::Button(launcher_i18n_text("Leave Lobby"), ImVec2(150, 46));
    // Has to match the four pushes above, or the red style would run on into later widgets.
    ImGui::PopStyleColor(4);
    ui_note_item("footer.leave");
    ImGui::SetCursorScreenPos(ImVec2(p.x + 160, row_top));
    if (ImGui::Button(launcher_i18n_text(s.is_host ? "Settings" : "Room Info"), ImVec2(130, 46))) {
        g_lobby_settings_synced = false;
        m->lobby_settings_open = 1;
    }
    ui_item_tooltip(UI_DELAY_NORMAL, s.is_host ? "Room address, match settings, and the mod plan"
                                            : "Room address and the settings the host chose");
    if (m->mod_provider) {
        ImGui::SetCursorScreenPos(ImVec2(p.x + 300, row_top));
        if (ImGui::Button(launcher_i18n_text(s.is_host ? "Mods" : "View Mods"), ImVec2(130, 46))) m->lobby_mods_open = 1;
        ui_item_tooltip(UI_DELAY_NORMAL, s.is_host ? "Pick the mods everyone in this lobby will run"
                                                : "See the mods the host has enabled for this lobby");
    }
    ImGui::SetCursorScreenPos(ImVec2(p.x + w - 210, row_top));
    // A guest without a usable copy of the game gets the file button, other guests get a waiting
    // text, and only the host gets PLAY.
    if (!s.is_host && s.cannot_launch) {
        char label[96];
        snprintf(label, sizeof label, "Select %s\xE2\x80\xA6", noun(m));
        if (neon_cta("##lobby_select_rom", label, ImVec2(210, 46), true, true)) lobby_pick_game_rom(m);
        ui_item_tooltip(UI_DELAY_NORMAL, "The match cannot start until you select your copy of the game.");
    } else if (!s.is_host) {
        const char* t = launcher_i18n_text("Waiting for the host to start\xE2\x80\xA6");
        ImGui::SetCursorScreenPos(ImVec2(p.x + w - 210, row_top + (46 - ImGui::GetTextLineHeight()) * 0.5f));
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
        ImGui::TextUnformatted(t);
        ImGui::PopStyleColor();
    } else {
        // Names the first condition not yet met, starting with the number of players and the
        // host's own copy. Null means nothing is in the way and enables PLAY, so a new start
        // condition belongs in this chain.
        const char* why = s.seated < 2            ? "Waiting for another player to join"
                          : s.cannot_launch         ? "Select your copy of the game first"
                          : s.missing_count   ? "Select the files this lobby's mods need first"
                          : s.not_ready_count           ? "Waiting for every player to be ready (their copy of the game, or this lobby's mods)"
                          : s.files_count       ? "Waiting for every player to select the files this lobby's mods need"
                                                  : nullptr;
        if (neon_cta("##lobby_play", "PLAY", ImVec2(210, 46), !why, true)) np_lobby_start(m, m->netplay_callbacks);
        ui_note_item("footer.lobby_play");
        if (why) ui_item_tooltip(UI_DELAY_NORMAL, why);
    }
    // Clears the room's flags before going back to view 3, so the next lobby does not open with
    // this one's windows.
    if (leave) {
        s_lobby_rom_dismissed = false;
        m->lan_lobby = 0;
        m->lobby_settings_open = 0;
        m->lobby_mods_open = 0;
        m->room_max_players = 0;
        if (cb->leave) cb->leave(cb->user);
        launcher_model_set_view(m, 3);
        m->list_requested = 0;
    }
}

} // namespace

// Fills *enabled on each call, so it may not be null. The label is untranslated; play_area
// compares it first and translates it afterwards.
const char* footer_play_state(const LauncherModel* m, bool* enabled) {
    const bool can = launcher_model_can_launch(m) != 0;
    const bool prompt = launcher_model_bios_blocks_play(m) != 0;
    const bool announced = launcher_model_launch_announced(m) != 0;
    const bool sources = launcher_model_rom_sources_ready(m) != 0;
    *enabled = (can || prompt) && sources && !announced && !launcher_model_custom_content_busy(m);
    if (announced) return "Launching...";
    return m->opened_over_game ? "RESUME" : (m->system_media_title ? "LAUNCH" : "PLAY");
}

// Writes the first reason that applies and returns its number, 1 to 13. The order is the priority:
// a missing game image is reported before a card problem. The comma operator drops snprintf's
// length and returns the number, and play_tooltip depends on 13 being the headline case.
int footer_play_reason(const LauncherModel* m, char* out, size_t size) {
    const char* n = noun(m);
    const int port = launcher_model_tpak_blocking_port(m);
    const int slot = launcher_model_host_card_blocking_slot(m);
    if (!launcher_model_rom_sources_ready(m))
        return snprintf(out, size, "%s", "Select and verify every required game image on Home first."), 1;
    if (launcher_model_custom_content_busy(m)) {
        if (m->content_status.state == 4) return snprintf(out, size, "%s", "Complete or cancel the content review first."), 2;
        return snprintf(out, size, "%s", "Wait for the current import to finish."), 3;
    }
    if (m->bios_file_name && m->bios_file_name[0] && launcher_model_bios_missing(m))
        return snprintf(out, size, "Select the %s first", m->bios_file_name), 4;
    if (m->bios_used && !m->bios_ok && m->builtin_bios)
        return snprintf(out, size, "%s", "Select a valid BIOS first (or Use OpenBIOS when this build allows it)."), 5;
    if (m->bios_used && !m->bios_ok) return snprintf(out, size, "%s", "Select a valid BIOS first."), 6;
    // A size text of "--" counts as no valid image, even when one has been chosen.
    if (!m->image_chosen || strcmp(m->image_size_text, "--") == 0) return snprintf(out, size, "Select a valid %s first", n), 7;
    // Only profiles that verify media stop here, and only for check states 0 and 3; other states
    // pass on to the next test.
    if (m->profile && m->profile->verify_media && (m->disc_check.status == 0 || m->disc_check.status == 3))
        return snprintf(out, size, "Select a verified %s first", n), 8;
    // Ports count from 0 and players from 1, so port 0 reads as Player 1. A negative port or slot
    // means nothing is blocked.
    if (port >= 0)
        return snprintf(out, size, "Select a cartridge and battery save for Player %d's Transfer Pak", port + 1), 9;
    if (slot >= 0) {
        char label[64];
        const RecompLauncherCHostCards* hc = m->host_cards;
        if (hc && hc->slots && slot < hc->slot_count && hc->slots[slot].name)
            snprintf(label, sizeof label, "%s", hc->slots[slot].name);
        else
            snprintf(label, sizeof label, "%s %d", "Card", slot + 1);
        // Only slots 0 and 1 are looked up in host_card_message. Slot 2 gets the general text and,
        // without a host name, the label "Card 3".
        const char* msg = slot < 2 && m->host_card_message[slot][0] ? m->host_card_message[slot]
                                                                   : "This memory card cannot be used.";
        return snprintf(out, size, "%s: %s", label, msg), 10;
    }
    if (m->prepare_running) return snprintf(out, size, "%s", "Wait for the current setup job to finish"), 11;
    if (!m->image_message[0]) return snprintf(out, size, "Select a valid %s first", n), 12;
    char headline[65];
    launcher_model_rom_headline(m, headline, sizeof headline);
    snprintf(out, size, "%s\n%s", headline, m->image_message);
    return 13;
}

void draw_footer(LauncherModel* m, const LauncherTheme& th) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float w = ImGui::GetContentRegionAvail().x;
    separator(th, p, w);
    // The 1.5-pixel separator and a gap of 22.25 come first: with p.y at 600 the row starts at
    // 623.75.
    const float row_top = p.y + 1.5f + 22.25f;
    ImGui::SetCursorScreenPos(ImVec2(p.x, row_top));
    switch (m->view) {
    case 0: home_left(m, row_top); break;
    case 1:
        if (launcher_model_can_restore_defaults(m)) {
            // Centres the 34-pixel button in the 46-pixel row: (46 - 34) / 2 = 6.
            ImGui::SetCursorScreenPos(ImVec2(p.x, row_top + 6));
            if (ImGui::Button(launcher_i18n_text("Restore Defaults"), ImVec2(150, 34)))
                launcher_model_request_restore_defaults(m);
            ui_note_item("footer.restore");
        }
        break;
    // Views 3 and 7 fill the whole row themselves and return, so play_area is not drawn over them;
    // the other views go on to it.
    case 3: lobby_list_row(m, th, p, w, row_top); return;
    case 7: lobby_room_row(m, th, p, w, row_top); return;
    default: break;
    }
    play_area(m, p, w, row_top);
}
