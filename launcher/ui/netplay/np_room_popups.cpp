// The lobby room's popups: "Lobby Settings" with its ROOM block, "Swap
// seats?" and "Game ROM needed", and the pick of the game image.
#include <float.h>
#include <stdio.h>
#include <string.h>

#include "imgui.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/netplay/np_lobby_mods.h"
#include "launcher/ui/ui_items.h"

namespace {

// Draws the lobby room's modal popups and the texts and fields inside them. np_lobby_popups runs
// each frame and passes the room's snapshot on; the settings, swap and ROM popups each work out
// whether they are wanted, open the ImGui popup if it is not open yet, draw it and close it when
// the reason is gone. What must outlast a frame sits in model flags, s_lobby_rom_dismissed and
// s_swap_decline_until, the last of which the seats panel also reads. The ROOM block shows LAN or
// online details depending on lan_lobby.
ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Null and empty text both give the fallback. The result is one of the two pointers passed in, not
// a copy, so it lives as long as that argument does.
const char* text_or(const char* text, const char* fallback) { return text && text[0] ? text : fallback; }

const char kForwardHelp[] =
    "Direct IP over the internet needs UDP port forwarding on your router.\n\n1. On your router, forward the Port "
    "shown above (UDP) from the Public IP Address to this PC's LAN IP Address.\n2. Remote friends Join Direct with "
    "your Public IP and that Port.\n3. Players on your local network can keep using the LAN IP Address.\n\nRouter "
    "menus differ (Port Forwarding, Virtual Server, or NAT). Leave the lobby open while they connect.";

// Tests the item submitted last, so it has to be called directly after the widget it explains.
void wrapped_tooltip(const char* text) {
    if (!ImGui::IsItemHovered()) return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(360.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// The public address, asked once per launcher run.
void ask_public_ip(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    if (m->public_ip_asked) return;
    // The flag is set before the call, so a failed request is not repeated on each frame the popup
    // is drawn.
    m->public_ip_asked = 1;
    char raw[64] = "";
    if (np && np->public_address && np->public_address(np->user, raw, sizeof raw)) {
        // Ends the text at the buffer's last byte whatever the callback wrote.
        raw[sizeof raw - 1] = '\0';
        np_display_text(raw, m->public_ip, sizeof m->public_ip);
    } else {
        m->public_ip[0] = '\0';
    }
    // Covers both a failed request and an answer that np_display_text reduced to nothing.
    if (!m->public_ip[0]) snprintf(m->public_ip, sizeof m->public_ip, "Unavailable");
}

void lan_block(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np) {
    char ip[96], port[16];
    np_lan_address_split(m->lan_address, ip, sizeof ip, port, sizeof port);
    ask_public_ip(m, np);
    const float x0 = ImGui::GetCursorPosX(), full = ImGui::GetContentRegionAvail().x;
    // Reserves 96 pixels at the right for the port: with x0 16 and a width of 480 the port starts
    // at 400, and the address field gets 376 after its 8 pixel gap.
    const float port_x = x0 + full - 96.0f;
    ImGui::TextColored(col(th.text_muted), "LAN IP Address");
    ImGui::SameLine(port_x);
    ImGui::TextColored(col(th.text_muted), "Port");
    ImGui::SetNextItemWidth(port_x - x0 - 8.0f);
    np_copyable_readonly_input("##lobby_ip", ip, sizeof ip, th);
    ImGui::SameLine(port_x);
    ImGui::SetNextItemWidth(96.0f);
    np_copyable_readonly_input("##lobby_port", port, sizeof port, th);
    ImGui::Spacing();
    ImGui::TextColored(col(th.text_muted), "Public IP Address");
    const float h = ImGui::GetFrameHeight();
    ImGui::SetNextItemWidth(full - h - 8.0f);
    np_copyable_readonly_input("##lobby_public_ip", m->public_ip, sizeof m->public_ip, th);
    ImGui::SameLine(0, 8);
    // The click result is ignored on purpose of layout: the button is just a hover target for the
    // tooltip.
    ImGui::Button("?", ImVec2(h, h));
    wrapped_tooltip(kForwardHelp);
}

void online_block(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np) {
    char server[256];
    np_display_text(np && np->lobby_url ? np->lobby_url(np->user) : nullptr, server, sizeof server);
    // The address falls back in steps: the callback's URL, then the model's lobby_url, then a
    // plain label, so the field is never blank.
    if (!server[0]) np_display_text(m->lobby_url, server, sizeof server);
    if (!server[0]) snprintf(server, sizeof server, "lobby server");
    ImGui::TextColored(col(th.text_muted), "Lobby Server");
    ImGui::SetNextItemWidth(-FLT_MIN);
    np_copyable_readonly_input("##lobby_server", server, sizeof server, th);
    char raw[200] = "";
    // Cleared on each draw, so the Match Relay part disappears as soon as relay_info stops
    // reporting one.
    m->relay_text[0] = '\0';
    if (np && np->relay_info && np->relay_info(np->user, raw, sizeof raw)) {
        raw[sizeof raw - 1] = '\0';
        np_display_text(raw, m->relay_text, sizeof m->relay_text);
    }
    if (!m->relay_text[0]) return;
    ImGui::Spacing();
    ImGui::TextColored(col(th.text_muted), "Match Relay");
    ui_text_wrapped_in(th.text, m->relay_text);
}

// lobby_settings_open is the master state and the ImGui popup follows it: setting the flag opens
// the popup, and clearing it from any place closes the popup on its next draw.
void settings_popup(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                    const LobbySnapshot& s) {
    const char* title = "Lobby Settings";
    if (m->lobby_settings_open && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    bool keep = true;
    // Equal minimum and maximum widths pin the popup at 520 while its height follows the content.
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(520, FLT_MAX));
    if (!ImGui::BeginPopupModal(title, &keep, ImGuiWindowFlags_AlwaysAutoResize)) {
        // With the title bar's close button, BeginPopupModal clears keep and returns false. The
        // flag has to go too, or the popup would open again on the next frame.
        if (!keep) m->lobby_settings_open = 0;
        return;
    }
    draw_lobby_room_panel(m, th, np);
    ImGui::Dummy(ImVec2(0, 14));
    draw_lobby_match_settings(m, th, np, s.is_host);
    ImGui::Spacing();
    if (ImGui::Button(launcher_i18n_text("Close"), ImVec2(120, 0))) m->lobby_settings_open = 0;
    ui_note_item("lobby_settings.close");
    // Tested after the whole body, so a flag cleared by the Close button or by one of the panels
    // above takes effect in this frame.
    if (!m->lobby_settings_open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    if (!keep) m->lobby_settings_open = 0;
}

void swap_popup(const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np, const LobbySnapshot& s) {
    if (!np->incoming_swap) return;
    const char* title = "Swap seats?";
    char name[64];
    memset(name, 0, sizeof name);
    // The empty name and slot -1 are the defaults if the callback leaves them alone;
    // np_swap_prompt then says "Another player" and gives no seat.
    int slot = -1;
    const bool asked = np->incoming_swap(np->user, name, sizeof name, &slot) != 0;
    name[sizeof name - 1] = '\0';
    const double now = ImGui::GetTime();
    // Inside the decline window a request is refused without being shown. If "Keep my seat" was
    // pressed at 100.0, one arriving at 112.0 is answered with 0, and one at 130.0 brings up the
    // popup again.
    if (asked && now < s_swap_decline_until) {
        if (np->answer_swap) np->answer_swap(np->user, 0);
        return;
    }
    if (asked && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    if (!asked) { // the request went away unanswered
        // A modal stays open until it is told to close, so it must still be begun here once to be
        // closed.
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    char ask[256], where[128];
    np_swap_prompt(name, slot, s, ask, sizeof ask, where, sizeof where);
    ImGui::TextUnformatted(ask);
    if (where[0]) ImGui::TextColored(col(th.text_muted), "%s", where);
    ImGui::Spacing();
    if (ImGui::Button("Swap", ImVec2(120, 0))) {
        if (np->answer_swap) np->answer_swap(np->user, 1);
        ImGui::CloseCurrentPopup();
    }
    ui_note_item("lobby.swap_accept");
    ImGui::SameLine();
    if (ImGui::Button("Keep my seat", ImVec2(140, 0))) {
        if (np->answer_swap) np->answer_swap(np->user, 0);
        s_swap_decline_until = now + 30.0;
        ImGui::CloseCurrentPopup();
    }
    ui_note_item("lobby.swap_keep");
    ImGui::EndPopup();
}

const char* media_noun(const LauncherModel* m) { return text_or(m->media_noun, "ROM"); }

void rom_popup(LauncherModel* m, const LauncherTheme& th, const LobbySnapshot& s) {
    const char* title = "Game ROM needed";
    // Once the lobby can launch, an earlier "Later" is forgotten, so losing a usable image
    // afterwards brings the question back.
    if (!s.cannot_launch) s_lobby_rom_dismissed = false;
    // The popup gives way while the picker is open and returns afterwards if the lobby still
    // cannot launch, unless it was dismissed.
    const bool wanted = s.cannot_launch && !s_lobby_rom_dismissed && !g_picker.open;
    if (wanted && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    if (!wanted) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const char* noun = media_noun(m);
    char ask[512], copy[512];
    np_rom_needed_texts(m, ask, sizeof ask, copy, sizeof copy);
    // The wrap position is in window coordinates, so the cursor's X is added to get a text width
    // of 520.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520.0f);
    ImGui::TextUnformatted(ask);
    if (copy[0]) {
        ImGui::Spacing();
        ImGui::TextColored(col(th.text_muted), "%s", copy);
    }
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    char label[96];
    snprintf(label, sizeof label, "Select %s\xE2\x80\xA6", noun);
    // The popup is not closed here; when g_picker.open becomes set, wanted turns false and the
    // branch above closes it.
    if (ImGui::Button(label, ImVec2(180, 0))) lobby_pick_game_rom(m);
    ui_note_item("lobby.rom_select");
    ImGui::SameLine();
    if (ImGui::Button("Later", ImVec2(120, 0))) {
        s_lobby_rom_dismissed = true;
        ImGui::CloseCurrentPopup();
    }
    ui_note_item("lobby.rom_later");
    ImGui::EndPopup();
}

} // namespace

// Fills the question and, when the slot is known, the line about where the asker sits. Slots count
// from 0 and labels from 1: slot 1 reads P2, and with first_spectator_slot 4, slot 5 reads S2.
// Without spectators, any slot from 0 up is treated as a player seat.
void np_swap_prompt(const char* name, int slot, const LobbySnapshot& s, char* ask, size_t ask_size, char* where,
                    size_t where_size) {
    char shown[128];
    np_display_text(name, shown, sizeof shown);
    snprintf(ask, ask_size, "%s wants to swap seats with you.", shown[0] ? shown : "Another player");
    if (slot < 0)
        snprintf(where, where_size, "%s", "");
    else if (s.spectator_count <= 0 || slot < s.first_spectator_slot)
        snprintf(where, where_size, "They are in P%d; you would move there.", slot + 1);
    else
        snprintf(where, where_size, "They are watching from S%d; you would move there and they would take your seat.",
                 slot - s.first_spectator_slot + 1);
}

// Always fills ask, and leaves copy empty unless an image was chosen and has a name. It does not
// test the image itself; rom_popup calls it while cannot_launch is set, which is what makes the
// "not a recognized copy" line apply.
void np_rom_needed_texts(const LauncherModel* m, char* ask, size_t ask_size, char* copy, size_t copy_size) {
    const char* game = text_or(m->title, "this game");
    snprintf(ask, ask_size,
             "Every player runs the match from their own copy of %s. Select your %s so the match can start.", game,
             media_noun(m));
    if (m->image_chosen && m->image_name[0])
        snprintf(copy, copy_size, "%s is not a recognized copy of %s.", m->image_name, game);
    else
        snprintf(copy, copy_size, "%s", "");
}

// Copies the whole address into ip and cuts it at the last colon, so ip must have room for the
// port part as well. "host:7000" gives "host" and "7000"; "host" alone gets port 7777.
void np_lan_address_split(const char* address, char* ip, size_t ip_size, char* port, size_t port_size) {
    np_text_copy(address, ip, ip_size);
    char* colon = strrchr(ip, ':');
    if (colon) {
        np_text_copy(colon + 1, port, port_size);
        *colon = '\0';
    } else {
        np_text_copy("7777", port, port_size);
    }
}

// ReadOnly still lets the player select and copy the text. The three frame colours are the same,
// so the field does not light up like an editable one, and the pop count must match the four
// pushes.
void np_copyable_readonly_input(const char* id, char* text, size_t size, const LauncherTheme& th) {
    ImVec4 bg = col(th.control);
    bg.x *= 0.65f, bg.y *= 0.65f, bg.z *= 0.65f;
    ImGui::PushStyleColor(ImGuiCol_Text, col(th.text_muted));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, bg);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, bg);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, bg);
    ImGui::InputText(id, text, size, ImGuiInputTextFlags_ReadOnly);
    ImGui::PopStyleColor(4);
}

void draw_lobby_room_panel(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np) {
    ImGui::TextColored(col(th.accent2), "ROOM");
    ImGui::Spacing();
    if (m->lan_lobby) lan_block(m, th, np);
    else online_block(m, th, np);
}

void lobby_pick_game_rom(LauncherModel* m) {
    // Must come before media_noun, which reads the model without a test.
    if (!m) return;
    char title[96];
    snprintf(title, sizeof title, "Select %s", media_noun(m));
    request_image_picker(m, title, false);
}

// Needs to run each frame in the same window: ImGui finds a popup by its title within the current
// id stack, so OpenPopup and BeginPopupModal have to share that scope.
void np_lobby_popups(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                     const LobbySnapshot& s) {
    settings_popup(m, th, np, s);
    swap_popup(th, np, s);
    rom_popup(m, th, s);
    if (m->lobby_mods_open) {
        if (!m->mod_provider) return;
        // While the picker is open the mods popup is not opened; lobby_mods_open stays set here,
        // so it can open on a later frame.
        if (!g_picker.open && !ImGui::IsPopupOpen("Lobby Mods")) ImGui::OpenPopup("Lobby Mods");
    }
    draw_lobby_mods_popup(m, th, s);
    draw_lobby_mod_files_popup(m, th, s);
}
