// "Host Lobby", "Automatch" and "Match found".
#include "launcher/ui/netplay/np_host_modal.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_udp.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_list.h"
#include "launcher/ui/netplay/np_pages.h"
#include "launcher/ui/netplay/np_shell_modals.h"
#include "launcher/ui/ui_items.h"

namespace {

// Draws the Host Lobby, Automatch and Match found popups and carries out what is chosen in them.
// footer_host_action checks disc and player name, prepares the model's host fields and sets
// host_modal_open; draw_netplay_host_modal opens the popup from that flag, and the form's Create
// button runs np_host_create. A queue button leads to np_automatch_queue, while Match found
// follows the state the host reports. Form values live in the model, but the creation warning sits
// in this one buffer, emptied on cancel, on success and whenever the host popup is not showing.
char host_create_status[160];

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Null while netplay is not offered, even if the model holds callbacks, so each caller tests the
// result.
const RecompLauncherCNetplayCallbacks* record_of(const LauncherModel* m) {
    return m && m->netplay_offered ? m->netplay_callbacks : nullptr;
}

// fmt must hold exactly one %s, which takes arg. The text is formatted in a larger buffer first,
// so that np_text_copy makes the cut at a whole character.
void set_create_status(const char* fmt, const char* arg) {
    char text[256];
    snprintf(text, sizeof text, fmt, arg);
    np_text_copy(text, host_create_status, sizeof host_create_status);
}

// Applies to the next window begun, so it must be called just before that. The position is set
// only on appearing, which lets the player move the popup; a width above 0 fixes the width and
// leaves the height free.
void centre_next(float width) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (width > 0) ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, FLT_MAX));
}

// The address field can hold these two words in place of an address, and neither can be hosted on.
bool ip_usable(const char* ip) {
    return ip[0] && strcmp(ip, "Unavailable") != 0 && strcmp(ip, "Detecting...") != 0;
}

void address_label(const LauncherHostAddress& a, char* out, size_t size) {
    char text[160];
    if (a.label[0]) snprintf(text, sizeof text, "%s (%s)", a.ip, a.label);
    else snprintf(text, sizeof text, "%s", a.ip);
    np_text_copy(text, out, std::min(size, (size_t)144));
}

// Step 2; true when the type selector was shown.
bool lobby_type(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np, int* kind) {
    *kind = 0;
    // Returning here leaves kind at 0 and host_max_players untouched, so max_players offers its
    // own choice.
    if (!np || !np->lobby_kinds_available || !np->lobby_kinds_available(np->user)) return false;
    *kind = np->lobby_kind ? np->lobby_kind(np->user) : 0;
    static const char* const kKinds[2] = {"Standard \xE2\x80\x94 1 console, 2 players",
                                          "VIR-Udoz \xE2\x80\x94 2 consoles, 4 players"};
    ImGui::TextColored(col(th.text_muted), "Lobby Type");
    ImGui::SetNextItemWidth(220);
    // Any kind other than 1 is shown as the first entry.
    if (ImGui::BeginCombo("##host_lobby_kind", kKinds[*kind == 1 ? 1 : 0])) {
        for (int k = 0; k < 2; ++k)
            if (ImGui::Selectable(kKinds[k], (*kind == 1 ? 1 : 0) == k) && np->set_lobby_kind)
                np->set_lobby_kind(np->user, k);
        ImGui::EndCombo();
    }
    ui_note_item("host.kind");
    *kind = np->lobby_kind ? np->lobby_kind(np->user) : 0;
    // kind has been read again after the combo, so the hint and the size below follow what the
    // host now reports, not merely what was clicked.
    if (*kind == 1) {
        ImGui::SameLine();
        ImGui::TextColored(col(th.text_muted), "P1/P2 on console A, P3/P4 on console B");
    }
    // The type decides the size: kind 1 gives 4 players, anything else 2. max_players then
    // disables its own selector.
    m->host_max_players = *kind == 1 ? 4 : 2;
    ImGui::Spacing();
    return true;
}

void max_players(LauncherModel* m, const LauncherTheme& th, bool typed, int kind) {
    const int room = launcher_model_netplay_room_max_players(m, m->host_lan_room);
    // Asked for an online room whatever the current mode, only to compare with the LAN limit in
    // the hint below.
    const int online = launcher_model_netplay_room_max_players(m, 0);
    const int top = std::min(room, 8);
    // The room limit is applied after the 2 to 8 range and so wins: a stored 6 in a room for 4
    // becomes 4.
    m->host_max_players = std::min(std::clamp(m->host_max_players, 2, 8), room);
    ImGui::TextColored(col(th.text_muted), "Max Players");
    // With a room below 3 there is no second size to pick, and with a lobby type the size is
    // already set.
    const bool disabled = room < 3 || typed;
    ImGui::BeginDisabled(disabled);
    ImGui::SetNextItemWidth(140);
    char shown[8];
    snprintf(shown, sizeof shown, "%d", m->host_max_players);
    if (ImGui::BeginCombo("##host_max_players", shown)) {
        for (int n = 2; room > 1 && n <= top; ++n) {
            char item[8];
            snprintf(item, sizeof item, "%d", n);
            // The host record has no entry that takes the size before the
            // lobby exists; create_lobby is given it.
            if (ImGui::Selectable(item, n == m->host_max_players)) m->host_max_players = n;
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    // This hint takes precedence over the reason for the disabled selector. With a LAN limit of 2
    // and an online limit of 4, it names 2 for this room and 4 for hosting online.
    if (m->host_lan_room && top < online && !typed) {
        ImGui::SameLine();
        ImGui::TextColored(col(th.text_muted), "(LAN / Direct IP rooms are %d-player)", top);
        ImGui::TextColored(col(th.text_muted), "Host online for up to %d players.", online);
    } else if (disabled) {
        ImGui::SameLine();
        ImGui::TextColored(col(th.text_muted), "%s",
                           !typed ? "(this game is 2-player)" : kind == 1 ? "(set by lobby type)"
                                                                          : "(one console seats 2)");
    }
}

void address_row(LauncherModel* m, const LauncherTheme& th) {
    if (!ImGui::BeginTable("##host_lan_conn", 2, ImGuiTableFlags_SizingFixedFit)) return;
    ImGui::TableSetupColumn("ip", ImGuiTableColumnFlags_WidthFixed, 300);
    ImGui::TableSetupColumn("port", ImGuiTableColumnFlags_WidthFixed, 120);
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextColored(col(th.text_muted), "Advertised IP Address");
    ImGui::TableSetColumnIndex(1);
    ImGui::TextColored(col(th.text_muted), "Port");
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::SetNextItemWidth(-1);
    // With fewer than two addresses there is nothing to choose, so the field is read-only.
    if (m->host_address_count < 2) {
        ImGui::InputText("##host_ip", m->host_ip, sizeof m->host_ip, ImGuiInputTextFlags_ReadOnly);
    } else {
        int cur = 0;
        for (int i = 0; i < m->host_address_count; ++i)
            if (strcmp(m->host_addresses[i].ip, m->host_ip) == 0) {
                cur = i;
                break;
            }
        char preview[144];
        address_label(m->host_addresses[cur], preview, sizeof preview);
        // The pick is only noted while the list is drawn and applied after it, so the model's
        // address stays the same for the whole list.
        int chosen = -1;
        if (ImGui::BeginCombo("##host_ip", preview)) {
            for (int i = 0; i < m->host_address_count; ++i) {
                char item[144];
                address_label(m->host_addresses[i], item, sizeof item);
                ImGui::PushID(m->host_addresses[i].ip);
                if (ImGui::Selectable(item, i == cur)) chosen = i;
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        if (chosen >= 0) {
            np_text_copy(m->host_addresses[chosen].ip, m->host_ip, sizeof m->host_ip);
            // Both fields are set before the save, so that np_save_network_settings finds the new
            // choice in the model.
            np_text_copy(m->host_addresses[chosen].ip, m->preferred_ip, sizeof m->preferred_ip);
            np_save_network_settings(m);
        }
    }
    ImGui::TableSetColumnIndex(1);
    ImGui::SetNextItemWidth(-1);
    // The filter works on single characters only; whether the whole text is a usable port is
    // tested by np_port_text_ok in host_body.
    ImGui::InputText("##host_port", m->host_port, sizeof m->host_port, ImGuiInputTextFlags_CallbackCharFilter,
                     np_digits_only);
    ui_note_item("host.port");
    // True once, when an edit ends, so settings are not saved at each key. It refers to the last
    // item drawn, so no widget may come between.
    if (ImGui::IsItemDeactivatedAfterEdit()) np_save_network_settings(m);
    ImGui::EndTable();
}

void host_body(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    ImGui::TextColored(col(th.text_muted), "Lobby name");
    ImGui::SetNextItemWidth(430);
    const bool edited = ImGui::InputText("##host_lobby_name", m->host_lobby_name, sizeof m->host_lobby_name);
    ui_note_item("host.name");
    // Typing clears the earlier refusal; until then the message stays under the field.
    if (edited) {
        m->lobby_name_error[0] = '\0';
    } else if (m->lobby_name_error[0]) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 430);
        ImGui::TextColored(col(th.warn), "%s", m->lobby_name_error);
        ImGui::PopTextWrapPos();
    }
    ImGui::Spacing();
    int kind = 0;
    // Must run before max_players, which needs to know whether a type fixed the size, and which
    // kind it was.
    const bool typed = lobby_type(m, th, np, &kind);
    max_players(m, th, typed, kind);
    // Needs both the reading and the setting entry, and is offered for online rooms only.
    if (np && np->spectators_allowed && np->set_spectators_allowed && !m->host_lan_room) {
        ImGui::Spacing();
        // The host keeps this value; it is read afresh each frame and written back only on a
        // click.
        bool on = np->spectators_allowed(np->user) != 0;
        if (ImGui::Checkbox("Allow Spectators", &on)) np->set_spectators_allowed(np->user, on ? 1 : 0);
        ImGui::SameLine();
        ImGui::TextColored(col(th.text_muted), "up to %d, on top of the players", 4);
    }
    ImGui::Spacing();
    address_row(m, th);
    ImGui::Spacing();
    ImGui::TextColored(col(th.text_muted), "Password (optional)");
    ImGui::SetNextItemWidth(430);
    ImGui::InputText("##host_password", m->host_password, sizeof m->host_password, ImGuiInputTextFlags_Password);
    ImGui::Spacing();
    if (ImGui::Button("Cancel", ImVec2(120, 0))) {
        // Closing the popup alone is not enough: with the flag still set, draw_netplay_host_modal
        // would open it again on the next frame.
        m->host_modal_open = 0;
        host_create_status[0] = '\0';
        ImGui::CloseCurrentPopup();
    }
    ui_note_item("host.cancel");
    ImGui::SameLine();
    const bool disc_ok = launcher_model_netplay_disc_ok(m) != 0;
    // Create needs a valid port text, a real address and an accepted disc. Only the disc gets a
    // tooltip below.
    const bool enabled = np_port_text_ok(m->host_port) && ip_usable(m->host_ip) && disc_ok;
    ImGui::BeginDisabled(!enabled);
    const bool create = ImGui::Button("Create Lobby", ImVec2(150, 0));
    ImGui::EndDisabled();
    ui_note_item("host.create");
    if (!disc_ok) ui_item_tooltip(UI_DELAY_NORMAL, m->disc_note[0] ? m->disc_note
                                                                    : "Mount the supported .cue dump for netplay.");
    // np_host_create clears host_modal_open itself on success. On failure the popup stays open,
    // and a warning it set is drawn just below in the same frame.
    if (create && np_host_create(m)) ImGui::CloseCurrentPopup();
    if (host_create_status[0]) ImGui::TextColored(col(th.warn), "%s", host_create_status);
}

void match_found_body(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np, int state) {
    RecompLauncherCNetplayOpponent o;
    // Without an opponent record the popup still works, with general wording and an empty name
    // that falls back further down.
    const bool have = np_read_opponent(np, &o);
    char name[64] = "";
    if (have) {
        np_draw_country_flag(th, o.country_code);
        np_display_text(o.name, name, sizeof name);
        ImGui::TextUnformatted(name[0] ? name : "Opponent");
        if (o.handle[0]) {
            char handle[64];
            np_display_text(o.handle, handle, sizeof handle);
            ImGui::TextColored(col(th.text_muted), "@%s", handle);
        }
        ImGui::Spacing();
        if (o.queue_name[0]) {
            char queue[64];
            np_display_text(o.queue_name, queue, sizeof queue);
            ImGui::TextColored(col(th.text_muted), "Queue: %s", queue);
        }
        // A negative value stands for a latency that is not known.
        if (o.estimated_latency_ms < 0) ImGui::TextColored(col(th.text_muted), "Estimated latency: unknown");
        else ImGui::TextColored(col(th.text_muted), "Estimated latency: ~%d ms", o.estimated_latency_ms);
        ImGui::Spacing();
    } else {
        ImGui::TextUnformatted("An opponent is ready.");
        ImGui::Spacing();
    }
    // State 2 asks for an answer. The caller draws this body for 2 and 3 only, so the other branch
    // is state 3, waiting for the opponent.
    if (state == 2) {
        // The countdown comes from the opponent record, so it is left out without one. Its colour
        // changes at 5: 6 seconds is still normal text, 5 is a warning.
        if (have)
            ImGui::TextColored(col(o.seconds_left > 5 ? th.text : th.warn), "Auto-declines in %ds", o.seconds_left);
        ImGui::Spacing();
        // np is used without a test because the caller has already returned on null. The popup is
        // not closed here; it goes away when the reported state leaves 2 and 3.
        if (ImGui::Button("Accept", ImVec2(140, 34)) && np->answer_match) np->answer_match(np->user, 1);
        ui_note_item("match.accept");
        ImGui::SameLine();
        if (ImGui::Button("Decline", ImVec2(140, 34)) && np->answer_match) np->answer_match(np->user, 0);
        ui_note_item("match.decline");
        ImGui::TextColored(col(th.text_muted), "Declining or letting this lapse puts you on a short queue cooldown.");
    } else {
        ImGui::TextColored(col(th.accent2), "Waiting for %s to accept...", name[0] ? name : "the other player");
        ImGui::Spacing();
        ImGui::TextColored(col(th.text_muted), "If they decline you go back to the front of the queue, not the back.");
    }
    (void)m;
}

} // namespace

// Points at the live buffer: never null, empty when there is no warning, and changed by the next
// attempt.
const char* np_host_create_status() { return host_create_status; }

void footer_host_action(LauncherModel* m) {
    if (!m) return;
    // Disc first, then player name: either failure ends the action before anything connects or the
    // form opens.
    if (!launcher_model_netplay_disc_ok(m)) {
        np_text_copy(m->disc_note[0] ? m->disc_note : "Mount the supported .cue dump before hosting.",
                     m->netplay_status, sizeof m->netplay_status);
        return;
    }
    const char* name = np_effective_name(m);
    if (!name[0]) {
        np_open_name_modal(m);
        return;
    }
    // Fixes LAN or online for this form; max_players, host_body and np_host_create read this field
    // and not netplay_mode.
    m->host_lan_room = m->netplay_mode == 1 ? 1 : 0;
    if (m->netplay_mode != 1) np_connect_and_list(m);
    // Done before the form opens, since Create stays disabled without a usable address.
    np_refresh_host_ip(m);
    // A lobby name left from before is kept; only an empty one gets the default built from the
    // player's name.
    if (!m->host_lobby_name[0]) {
        char text[192];
        snprintf(text, sizeof text, "%s's Lobby", np_effective_name(m));
        np_text_copy(text, m->host_lobby_name, sizeof m->host_lobby_name);
    }
    // Emptied at each opening, so the password of an earlier lobby is not reused unnoticed.
    m->host_password[0] = '\0';
    m->host_modal_open = 1;
}

bool np_host_create(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    // An empty name is not put to the host, because a fixed default replaces it further down.
    if (np && np->text_rejected && m->host_lobby_name[0] && np->text_rejected(np->user, m->host_lobby_name)) {
        np_text_copy("That lobby name can't be used. Please rename the lobby.", m->lobby_name_error,
                     sizeof m->lobby_name_error);
        return false;
    }
    // Repeats the test behind the disabled button, since this function can also be called from
    // outside the form.
    if (!launcher_model_netplay_disc_ok(m)) {
        np_text_copy(m->disc_note[0] ? m->disc_note : "Disc TOC not valid for netplay.", host_create_status,
                     sizeof host_create_status);
        return false;
    }
    if (!np || !np->create_lobby) return false;
    const bool lan = m->host_lan_room != 0;
    if (!lan) np_connect_and_list(m);
    char endpoint[96];
    // Empty fields get defaults here, so the port parsed back below always comes from one complete
    // endpoint text.
    snprintf(endpoint, sizeof endpoint, "%s:%s", m->host_ip[0] ? m->host_ip : "127.0.0.1",
             m->host_port[0] ? m->host_port : "7777");
    const char* port_text = m->host_port[0] ? m->host_port : "7777";
    const int port = launcher_endpoint_port(endpoint);
    if (!lan) {
        // An online lobby may move to another port. If 7777 is taken and 7778 is returned, the
        // endpoint is rewritten to end in 7778; failing to find or write a port ends the attempt.
        const int free = launcher_udp_find_free_port(port, 32);
        if (free < 0 || (free != port && launcher_endpoint_set_port(endpoint, sizeof endpoint, free) != 0)) {
            set_create_status("No free UDP port near %s. Try again.", port_text);
            return false;
        }
    } else if (!launcher_udp_port_available(port)) {
        set_create_status("Port %s is already in use. Choose a different port for this LAN lobby.", port_text);
        return false;
    }
    const char* name = m->host_lobby_name[0] ? m->host_lobby_name : "Netplay Lobby";
    // Limited again at the point of use, so the host never gets more than this kind of room
    // allows: a wish for 6 with a limit of 2 asks for 2.
    const int size =
        std::min(launcher_model_netplay_room_max_players(m, lan), std::clamp(m->host_max_players, 2, 8));
    m->host_max_players = size;
    // These settings go to the host before create_lobby, so they are in place when the lobby is
    // made. Each entry is optional.
    if (np->set_rollback) np->set_rollback(np->user, m->rollback ? 1 : 0);
    if (np->set_input_prediction) np->set_input_prediction(np->user, m->input_prediction);
    if (np->set_input_delay) np->set_input_delay(np->user, m->input_delay);
    const int r = np->create_lobby(np->user, name, endpoint, m->host_password, &m->settings, lan ? 1 : 0, size);
    // The endpoint is read again below and may have been rewritten by the entry, so it is
    // terminated first.
    endpoint[sizeof endpoint - 1] = '\0';
    // This result is reported as a port problem, in the same words as the tests above; any other
    // nonzero answer gets the general message.
    if (r == -4) {
        set_create_status(lan ? "Port %s is already in use. Choose a different port for this LAN lobby."
                              : "No free UDP port near %s. Try again.",
                          port_text);
        return false;
    }
    if (r != 0) {
        set_create_status("%s", "Could not create lobby.");
        return false;
    }
    // The port is taken back from the endpoint because it can differ from the one typed: an ending
    // of ":7778" puts "7778" in the form field.
    const char* colon = strrchr(endpoint, ':');
    np_text_copy(colon ? colon + 1 : "", m->host_port, sizeof m->host_port);
    np_text_copy(endpoint, m->lan_address, sizeof m->lan_address);
    np_text_copy(m->host_ip, m->preferred_ip, sizeof m->preferred_ip);
    // Comes after the port and address are updated, so a port that moved is what
    // np_save_network_settings finds.
    np_save_network_settings(m);
    m->room_max_players = size;
    host_create_status[0] = '\0';
    // A lobby meant to be online also counts as LAN when the host has no connection, or no entry
    // to ask about one.
    m->lan_lobby = lan || !np->is_connected || !np->is_connected(np->user);
    m->host_modal_open = 0;
    return true;
}

void draw_netplay_host_modal(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    // The flag is the request and the popup the result; testing IsPopupOpen keeps it from being
    // opened anew each frame.
    if (m->host_modal_open && !ImGui::IsPopupOpen("Host Lobby")) ImGui::OpenPopup("Host Lobby");
    centre_next(520);
    if (!ImGui::BeginPopupModal("Host Lobby", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        // Reached whenever the popup is not showing, so an old warning does not appear at the next
        // opening.
        host_create_status[0] = '\0';
        return;
    }
    host_body(m, th);
    ImGui::EndPopup();
}

void np_automatch_queue(LauncherModel* m, const char* key) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np || !np->join_queue) return;
    // A null key is passed on as an empty one, and 0 means the queue was joined. On failure the
    // host's own error text is preferred to the general one.
    if (np->join_queue(np->user, key ? key : "") != 0) {
        const char* e = np->automatch_error ? np->automatch_error(np->user) : nullptr;
        np_text_copy(e && e[0] ? e : "Could not join the automatch queue.", m->netplay_status,
                     sizeof m->netplay_status);
    } else {
        m->netplay_status[0] = '\0';
    }
}

void draw_netplay_automatch_modal(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    // Called with the picker closed too, since the second half watches for a found match.
    if (!np) return;
    if (m->automatch_open && !ImGui::IsPopupOpen("Automatch")) ImGui::OpenPopup("Automatch");
    centre_next(0);
    if (ImGui::BeginPopupModal("Automatch", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
        ImGui::TextUnformatted("Pick a queue. The server owns these settings for the whole match -- both players "
                               "agreed to them by queueing here, so neither side can change them once a pair is "
                               "found.");
        ImGui::PopTextWrapPos();
        ImGui::Spacing();
        const int count = np->automatch_queue_count ? np->automatch_queue_count(np->user) : 0;
        if (count == 0) ImGui::TextColored(col(th.warn), "This server has no automatch queues.");
        RecompLauncherCNetplayQueue q;
        char chosen[48] = "";
        bool pick = false;
        // The cap bounds the work done for a huge count, and a negative count draws no queues.
        for (int i = 0; i < std::min(count, 4096); ++i) {
            if (!np_read_queue(np, i, &q)) continue;
            // The index keeps buttons apart when two queues have the same label.
            ImGui::PushID(i);
            char label[64];
            np_display_text(q.label[0] ? q.label : q.key, label, sizeof label);
            if (ImGui::Button(label, ImVec2(280, 34))) {
                // Copied out because q is reused for the next queue. The raw key is kept, not the
                // filtered label, since the host is given it to join.
                memcpy(chosen, q.key, sizeof chosen);
                pick = true;
            }
            // Only the first eight queues are noted as items.
            if (i < 8) {
                char item[32];
                snprintf(item, sizeof item, "automatch.queue.%d", i);
                ui_note_item(item);
            }
            if (q.description[0]) {
                char d[128];
                np_display_text(q.description, d, sizeof d);
                ImGui::TextColored(col(th.text_muted), "%s", d);
            }
            if (q.release[0]) {
                char r[52];
                np_display_text(q.release, r, sizeof r);
                ImGui::TextColored(col(th.text_muted), "Release %s", r);
            }
            ImGui::Spacing();
            ImGui::PopID();
        }
        // Joined after the whole list is drawn. The picker closes even when joining fails; the
        // reason is then in netplay_status.
        if (pick) {
            np_automatch_queue(m, chosen);
            m->automatch_open = 0;
            ImGui::CloseCurrentPopup();
        }
        if (ImGui::Button("Cancel", ImVec2(120, 0))) {
            m->automatch_open = 0;
            ImGui::CloseCurrentPopup();
        }
        ui_note_item("automatch.cancel");
        ImGui::EndPopup();
    }

    const int state = np->automatch_state ? np->automatch_state(np->user) : 0;
    if (state == 2 || state == 3) {
        // Opens the popup once per match. The mark stays set from state 2 to 3, so the same popup
        // goes on with the waiting text.
        if (!m->match_found_shown) {
            m->match_found_shown = 1;
            ImGui::OpenPopup("Match found");
        }
        centre_next(0);
        if (ImGui::BeginPopupModal("Match found", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            match_found_body(m, th, np, state);
            ImGui::EndPopup();
        }
    } else {
        // Clearing the mark lets the next match open the popup again.
        m->match_found_shown = 0;
        // ImGui closes a popup from inside it, so one still open is begun once more just to be
        // closed.
        if (ImGui::BeginPopupModal("Match found", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    }
}
