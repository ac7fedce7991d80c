// The lobby list page and the network services it owns.
#include "launcher/ui/netplay/np_list.h"

#include <imgui.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_udp.h"
#include "launcher/model/recomp_emoji.h"
#include "launcher/model/recomp_emoji_flags.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_chat.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_match.h"
#include "launcher/ui/netplay/np_pages.h"
#include "launcher/ui/netplay/np_people.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_items.h"
#include "platform/atomic_file.h"

namespace {

// Draws the lobby list page one frame at a time, using the host's callback record for everything
// that touches the network. draw_netplay checks sign-in, loads the settings once, asks for the
// list, polls, and then lays out the lobby, player and chat panels from what the poll brought in.
// A click in a row is collected while the table is drawn and handed to np_join_selected after the
// table has ended. The variables below are shared across frames and are not tied to a model, so
// np_list_state_reset has to clear them before a fresh start.
bool network_settings_loaded = false;
bool s_was_connected = false;
// The blocked list as last handed to set_blocked_list. np_push_blocks sizes its own buffer from
// this array and copies the whole of it, so the two must keep the same size.
char s_last[10496];

// A host answering a huge count would stall the frame; rows past this are
// not asked for.
constexpr int kMaxRows = 4096;
constexpr size_t kLineBytes = 320; // 319 bytes and the terminator

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Null for a null model or when netplay is not offered, so callers need one test for the record.
// The callbacks inside it may still be null and are tested where they are used.
const RecompLauncherCNetplayCallbacks* record_of(const LauncherModel* m) {
    return m && m->netplay_offered ? m->netplay_callbacks : nullptr;
}

void set_status(LauncherModel* m, const char* text) { np_text_copy(text, m->netplay_status, sizeof m->netplay_status); }

// A value up to its first control byte, so no value can add a line.
void put_line(std::string& out, const char* key, const char* value) {
    out += key;
    out += '=';
    // The unsigned cast keeps UTF-8 bytes from 0x80 up: with a signed char they would compare
    // below 0x20 and end the value early. A value "ab", newline, "cd" is written as "ab".
    for (const char* p = value; *p && (unsigned char)*p >= 0x20 && *p != 0x7F; ++p) out += *p;
    out += '\n';
}

// An empty user folder leaves the prefix empty, which makes the paths built from it relative to
// the working directory. Otherwise the result ends in a slash, so callers append names directly.
void folder_of(const LauncherModel* m, std::string* dir) {
    *dir = m && m->user_dir[0] ? m->user_dir : "";
    if (!dir->empty() && dir->back() != '/') *dir += '/';
}

// Splits the line in place at the first '=', so "a=b=c" is key "a" with value "b=c". A line
// without '=', an unknown key or an empty value changes nothing, and the model keeps what it had.
void read_line(LauncherModel* m, char* line) {
    line[strcspn(line, "\r\n")] = '\0';
    char* eq = strchr(line, '=');
    if (!eq) return;
    *eq = '\0';
    const char* v = eq + 1;
    if (!*v) return;
    if (strcmp(line, "lobby_url") == 0) {
        np_text_copy(v, m->lobby_url, sizeof m->lobby_url);
    } else if (strcmp(line, "preferred_ip") == 0) {
        // One saved key fills both fields: host_ip is the address in use, while preferred_ip is
        // the one np_refresh_host_ip looks for first in the list of addresses.
        np_text_copy(v, m->host_ip, sizeof m->host_ip);
        np_text_copy(v, m->preferred_ip, sizeof m->preferred_ip);
    } else if (strcmp(line, "preferred_port") == 0) {
        np_text_copy(v, m->host_port, sizeof m->host_port);
    }
}

bool has_address(const LauncherModel* m, const char* ip) {
    for (int i = 0; i < m->host_address_count; ++i)
        if (strcmp(m->host_addresses[i].ip, ip) == 0) return true;
    return false;
}

// Writes into the slot just past the counted entries and keeps it only by raising the count. An
// empty or repeated address therefore leaves a slot that the next call overwrites. The duplicate
// test uses the stored copy, so it compares text that was cut to the same field size.
void add_address(LauncherModel* m, const char* ip, const char* label) {
    if (m->host_address_count >= 8) return;
    LauncherHostAddress& a = m->host_addresses[m->host_address_count];
    np_text_copy(ip, a.ip, sizeof a.ip);
    np_text_copy(label, a.label, sizeof a.label);
    if (!a.ip[0] || has_address(m, a.ip)) return; // checked before the count grows
    ++m->host_address_count;
}

// Text centred in a row of h pixels whose top is y0.
void centre_y(float y0, float h, float item_h) { ImGui::SetCursorPosY(y0 + (h - item_h) * 0.5f); }

void first_frame(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    if (network_settings_loaded) return;
    // Set before the load, so a missing settings file is not tried again on the next frame.
    network_settings_loaded = true;
    const bool read = np_load_network_settings(m);
    // The record keeps its own lobby URL unless a settings file was read and the model now holds
    // one.
    if (read && np->set_lobby_url && m->lobby_url[0]) np->set_lobby_url(np->user, m->lobby_url);
    if (np->network_switch_b) np->network_switch_b(np->user, 1);
    if (np->network_switch_a) np->network_switch_a(np->user, 1);
    // Runs after the load because the choice of address depends on the preferred_ip that the file
    // may have supplied.
    np_refresh_host_ip(m);
}

// Draws one row and reports clicks through select and join instead of acting on them. The index i
// is the host's index for the lobby, which is what selected_lobby stores.
void lobby_row(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCLobby& l, int i, bool disc_ok,
               int* select, bool* join) {
    ImGui::TableNextRow(0, 32);
    ImGui::TableSetColumnIndex(0);
    const float pad = ImGui::GetStyle().CellPadding.y;
    // The cursor starts below the cell's top padding, so subtracting the padding gives the top of
    // the row. The later columns centre on this same y0: a 16 px text line in the 32 px row starts
    // 8 px below it.
    const float y0 = ImGui::GetCursorPosY() - pad;
    const float line = ImGui::GetTextLineHeight();
    // The selectable covers the whole row, and AllowItemOverlap is what lets the Join button drawn
    // later on top of it still take the mouse.
    if (ImGui::Selectable("##lobby_row", m->selected_lobby == i,
                          ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap |
                              ImGuiSelectableFlags_AllowDoubleClick,
                          ImVec2(0, 32 - 2 * pad))) {
        *select = i;
        if (ImGui::IsMouseDoubleClicked(0)) *join = true;
    }
    if (i < 8) {
        char name[32];
        snprintf(name, sizeof name, "np_list.row.%d", i);
        ui_note_item(name);
    }
    // Goes back to the line of the selectable, so the flag and the name are drawn over it and not
    // beneath it.
    ImGui::SameLine(0, 0);
    centre_y(y0, 32, line);
    np_draw_country_flag(th, l.country_code);
    char shown[96], text[192];
    np_display_text(l.name[0] ? l.name : "Unnamed lobby", shown, sizeof shown);
    const char* marks = l.kind == 1 && l.has_password ? "  [VIR-Udoz] [locked]"
                        : l.kind == 1                 ? "  [VIR-Udoz]"
                        : l.has_password              ? "  [locked]"
                                                      : "";
    snprintf(text, sizeof text, "%s%s", shown, marks);
    char cut[96];
    np_text_copy(text, cut, sizeof cut);
    ImGui::TextUnformatted(cut);

    ImGui::TableSetColumnIndex(1);
    centre_y(y0, 32, line);
    ImGui::Text("%d/%d", l.players, l.max_players);
    ImGui::TableSetColumnIndex(2);
    centre_y(y0, 32, line);
    // Places are shown only when spectators are allowed and at least one place exists; a lobby
    // that allows them with zero places reads "No".
    if (l.spectators_allowed && l.spectator_places > 0) ImGui::Text("%d/%d", l.spectators, l.spectator_places);
    else ImGui::TextColored(col(th.text_muted), "No");
    ImGui::TableSetColumnIndex(3);
    centre_y(y0, 32, line);
    // A negative ping shows a dash. An estimated one is muted and marked with a tilde, so 45 reads
    // "~45 ms", while a measured 45 reads "45 ms".
    if (l.ping_ms < 0) ImGui::TextColored(col(th.text_muted), "\xE2\x80\x94");
    else if (l.latency_estimated) ImGui::TextColored(col(th.text_muted), "~%d ms", l.ping_ms);
    else ImGui::Text("%d ms", l.ping_ms);
    ImGui::TableSetColumnIndex(4);
    centre_y(y0, 32, 24);
    // Centres the 64 px button: with 80 px available it moves 8 px to the right. The max keeps it
    // from moving left out of a column narrower than the button.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (ImGui::GetContentRegionAvail().x - 64) * 0.5f));
    ImGui::BeginDisabled(!disc_ok);
    if (ImGui::Button("Join", ImVec2(64, 24))) {
        *select = i;
        *join = true;
    }
    ImGui::EndDisabled();
    if (i < 8) {
        char name[32];
        snprintf(name, sizeof name, "np_list.join.%d", i);
        ui_note_item(name);
    }
}

void lobby_panel(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np, bool lan,
                 bool source_set) {
    ImGui::TextColored(col(th.accent2), "LOBBIES");
    if (m->netplay_status[0]) ImGui::TextColored(col(th.warn), "%s", m->netplay_status);
    ImGui::Spacing();
    // The blocked list and the list source go to the host before the count is asked for, so the
    // count and the rows below are read after both are in place.
    np_push_blocks(m);
    // Repeated on each frame the panel is drawn, except when draw_netplay has already set the
    // source in this one. 1 is used for LAN and 2 otherwise.
    if (np->set_list_source && !source_set) np->set_list_source(np->user, lan ? 1 : 2);
    // A missing callback counts as zero lobbies, and a negative count draws no rows because the
    // loop never starts.
    const int count = std::min(np->lobby_count ? np->lobby_count(np->user) : 0, kMaxRows);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(14, 3));
    if (ImGui::BeginTable("netplay_lobby_table", 5,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("Lobby", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("Players", ImGuiTableColumnFlags_WidthFixed, 64);
        ImGui::TableSetupColumn("Spectators", ImGuiTableColumnFlags_WidthFixed, 82);
        ImGui::TableSetupColumn("Latency", ImGuiTableColumnFlags_WidthFixed, 64);
        ImGui::TableSetupColumn("Join", ImGuiTableColumnFlags_WidthFixed, 80);
        ImGui::TableHeadersRow();
        const bool disc_ok = launcher_model_netplay_disc_ok(m) != 0;
        int select = -1, shown = 0;
        bool join = false;
        RecompLauncherCLobby l;
        for (int i = 0; i < count; ++i) {
            // An unreadable row is skipped without renumbering the others, so the index passed on
            // still names the right lobby in the host's list. The count of shown rows is kept
            // apart, so the empty message also appears when no row could be read.
            if (!np_read_lobby(np, i, &l)) continue;
            ImGui::PushID(i);
            lobby_row(m, th, l, i, disc_ok, &select, &join);
            ImGui::PopID();
            ++shown;
        }
        if (!shown) {
            ImGui::TableNextRow(0, 32);
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted("No lobbies yet - host one.");
        }
        ImGui::EndTable();
        // Acts after EndTable, once the loop has finished reading rows. The old status is cleared
        // before the join, because np_join_selected may write a message of its own that has to
        // stay.
        if (select >= 0) {
            m->selected_lobby = select;
            m->netplay_status[0] = '\0';
            if (join) np_join_selected(m);
        }
    }
    ImGui::PopStyleVar();
}

void online_row(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayOnlinePlayer& p) {
    ImGui::TableNextRow(0, 26);
    ImGui::TableSetColumnIndex(0);
    np_draw_country_flag(th, p.country_code);
    char name[96];
    np_display_text(p.name[0] ? p.name : "Player", name, sizeof name);
    if (p.is_self) {
        ImGui::TextColored(col(th.accent2), "%s", name);
        ImGui::SameLine(0, 4);
        ImGui::TextColored(col(th.text_muted), "(you)");
    } else {
        ImGui::TextColored(col(th.text), "%s", name);
        // The player menu and the ignored mark are for other players; the own row takes the branch
        // above and has neither.
        np_player_menu(m, th, p.account_id, name, nullptr);
        if (recomp_moderation_is_ignored(p.account_id)) {
            ImGui::SameLine(0, 4);
            ImGui::TextColored(col(th.text_muted), "(ignored)");
        }
    }
    ImGui::TableSetColumnIndex(1);
    if (p.in_lobby) {
        if (p.hosting) ImGui::TextColored(col(th.good), "Hosting");
        else ImGui::TextColored(col(th.text), "In lobby");
        if (p.lobby_name[0]) {
            char lobby[96];
            np_display_text(p.lobby_name, lobby, sizeof lobby);
            ui_item_tooltip(UI_DELAY_NORMAL, lobby);
        }
    } else {
        ImGui::TextColored(col(th.text_muted), "Browsing");
    }
}

// Calls online_count without a test: draw_netplay opens this panel only when both online_count and
// online_get are present.
void online_panel(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np) {
    const int count = std::min(np->online_count(np->user), kMaxRows);
    ImGui::TextColored(col(th.accent2), "PLAYERS ONLINE");
    ImGui::SameLine();
    ImGui::TextColored(col(th.text_muted), "%d", count);
    ui_item_tooltip(UI_DELAY_NORMAL, "Players on the lobby server for this game.");
    ImGui::Spacing();
    if (count <= 0) {
        ImGui::TextColored(col(th.text_muted), "Nobody else is online for this game.");
        return;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(8, 3));
    if (ImGui::BeginTable("netplay_online_table", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchSame)) {
        ImGui::TableSetupColumn("Player", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("Where", ImGuiTableColumnFlags_WidthFixed, 72);
        RecompLauncherCNetplayOnlinePlayer p;
        for (int i = 0; i < count; ++i) {
            if (!np_read_online(np, i, &p)) continue;
            // Blocked players get no row, but the own row is kept whatever the blocked list says.
            if (!p.is_self && recomp_moderation_is_blocked(p.account_id)) continue;
            ImGui::PushID(i);
            online_row(m, th, p);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// Wires the shared chat panel to the server chat callbacks. The three callbacks were tested by
// draw_netplay before it made room for this panel.
void server_chat(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np, float w) {
    if (begin_container("netplay_server_chat", ImVec2(w, 230), true, 0)) {
        ChatPanelIo io;
        io.user = np->user;
        io.send = np->server_chat_send;
        io.count = np->server_chat_count;
        io.get = np->server_chat_get;
        // The model keeps the refocus request as an integer and the panel takes a bool pointer, so
        // the value is copied in before the call and back after it.
        bool refocus = m->server_chat_refocus != 0;
        draw_chat_panel(m, th, io, "server_chat", "SERVER CHAT",
                        "Everyone online for this game sees this \xE2\x80\x94 no history, only what is said while "
                        "you are here.",
                        "Message everyone playing this game\xE2\x80\xA6", "Server chat is not available right now.",
                        m->server_chat_input, &m->server_chat_last_id, &refocus);
        m->server_chat_refocus = refocus ? 1 : 0;
    }
    // Runs whether or not the container reported itself visible. Dear ImGui needs an EndChild for
    // each BeginChild, even one that returned false.
    ImGui::EndChild();
}

} // namespace

// After this the next draw_netplay reads the settings file again, and the next push while
// connected sends the blocked list even if it has not changed.
void np_list_state_reset() {
    network_settings_loaded = false;
    s_was_connected = false;
    s_last[0] = '\0';
}

void np_network_settings_path(const LauncherModel* m, char* out, size_t size) {
    std::string dir;
    folder_of(m, &dir);
    snprintf(out, size, "%ssaves/netplay/network settings", dir.c_str());
}

void np_save_network_settings(const LauncherModel* m) {
    if (!m) return;
    std::string dir;
    folder_of(m, &dir);
    // Parent first, since mkdir creates one level at a time. The results are ignored because the
    // call also fails when the folder is already there.
    mkdir((dir + "saves").c_str(), 0777);
    mkdir((dir + "saves/netplay").c_str(), 0777);
    std::string text;
    put_line(text, "lobby_url", m->lobby_url);
    put_line(text, "preferred_ip", m->preferred_ip[0] ? m->preferred_ip : m->host_ip);
    put_line(text, "preferred_port", m->host_port);
    recomp_atomic_file_store((dir + "saves/netplay/network settings").c_str(), text.data(), text.size());
}

// True means the file could be opened, not that it held a known key. Fields the file does not
// mention keep their values.
bool np_load_network_settings(LauncherModel* m) {
    if (!m) return false;
    char path[700];
    np_network_settings_path(m, path, sizeof path);
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    char line[kLineBytes];
    bool rest = false; // inside the tail of an overlong line
    while (fgets(line, sizeof line, f)) {
        // Has to be worked out before read_line, which cuts the newline off. A 700-byte line
        // arrives as pieces of 319, 319 and 62 bytes: the first is parsed, and the other two are
        // skipped because rest stays set until a piece ends in a newline. A last line without a
        // newline is still parsed.
        const bool whole = strchr(line, '\n') != nullptr;
        if (!rest) read_line(m, line);
        rest = !whole;
    }
    fclose(f);
    return true;
}

// Rebuilds the address list from the host and then settles which entry is in use. Duplicates and
// empty addresses are dropped by add_address.
void np_refresh_host_ip(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np) return;
    m->host_address_count = 0;
    if (np->local_address_at) {
        RecompLauncherCNetplayAddress a;
        for (int i = 0; i < 8; ++i) {
            // The first index that cannot be read ends the list, so the host has to number its
            // addresses without gaps.
            if (!np_read_address(np, i, &a)) break;
            add_address(m, a.ip_address, a.label);
        }
    }
    // The single-address callback is a fallback, used when the list callback is missing or gave
    // nothing usable.
    if (m->host_address_count == 0 && np->local_address) {
        char ip[64] = {};
        if (np->local_address(np->user, ip, sizeof ip)) {
            // Terminates the text in case the callback filled the buffer to its last byte.
            ip[sizeof ip - 1] = '\0';
            add_address(m, ip, "Local network");
        }
    }
    if (m->host_address_count == 0) {
        // preferred_ip is left alone here, so the user's choice can be matched again once an
        // address is back.
        np_text_copy("Unavailable", m->host_ip, sizeof m->host_ip);
        return;
    }
    const char* want = m->preferred_ip[0] ? m->preferred_ip : m->host_ip;
    // The first entry stands when the wanted address is not in the list.
    int chosen = 0;
    for (int i = 0; i < m->host_address_count; ++i)
        if (strcmp(m->host_addresses[i].ip, want) == 0) {
            chosen = i;
            break;
        }
    char ip[64];
    np_text_copy(m->host_addresses[chosen].ip, ip, sizeof ip);
    np_text_copy(ip, m->host_ip, sizeof m->host_ip);
    np_text_copy(ip, m->preferred_ip, sizeof m->preferred_ip);
}

// Asks for a list, connecting first if needed. The player name is handed over before either step.
// Setting list_requested keeps draw_netplay from calling this again on the next frame.
void np_connect_and_list(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np) return;
    if (np->set_player_name && m->settings.netplay_name[0]) np->set_player_name(np->user, m->settings.netplay_name);
    if (np->is_connected && np->is_connected(np->user)) {
        if (np->refresh_lobbies) np->refresh_lobbies(np->user);
        m->list_requested = 1;
        return;
    }
    // An attempt already under way is not started twice. A host without is_connecting counts as
    // not connecting, so connect is called.
    if (!(np->is_connecting && np->is_connecting(np->user)) && np->connect) np->connect(np->user);
    if (np->refresh_lobbies) np->refresh_lobbies(np->user);
    m->list_requested = 1;
    // draw_netplay recognises this message by its first ten characters, "Connecting", to clear it
    // on success or replace it on failure. A new wording has to keep that start.
    set_status(m, "Connecting to lobby server\xE2\x80\xA6");
}

void np_join_selected(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np) return;
    if (m->selected_lobby < 0) {
        set_status(m, "Select a lobby from the server list.");
        return;
    }
    RecompLauncherCLobby l;
    // Reads the row again by index, since the list may have shrunk after the click; a failed read
    // is reported to the user.
    if (!np_read_lobby(np, m->selected_lobby, &l)) {
        set_status(m, "Selected lobby is no longer available.");
        return;
    }
    // A locked lobby is not joined here. The modal opens with an empty password field, so text
    // typed for an earlier lobby is not carried over.
    if (l.has_password) {
        m->np_password[0] = '\0';
        m->join_modal_open = 1;
        return;
    }
    if (!np->join) return;
    char bind[64];
    if (launcher_udp_prepare_guest_bind(bind, sizeof bind) != 0) {
        set_status(m, "No free UDP port near 7778. Try again.");
        return;
    }
    const int r = np->join(np->user, l.id, "", bind);
    // -3 has a message of its own about direct addresses; other non-zero results share the general
    // one.
    if (r == -3) {
        set_status(m, "No LAN/Direct IP lobby at that address. If the host is online, join from the server list.");
        return;
    }
    if (r != 0) {
        set_status(m, "Could not join lobby.");
        return;
    }
    // The prefix marks a LAN lobby, and the rest of the id is its address: "lan:host" stores
    // "host". For other lobbies the stored address becomes empty.
    const bool lan = strncmp(l.id, "lan:", 4) == 0;
    m->lan_lobby = lan ? 1 : 0;
    np_text_copy(lan ? l.id + 4 : "", m->lan_address, sizeof m->lan_address);
    // A lobby that reports one place or fewer gives no usable size, so the launcher's own maximum
    // for this kind of room is taken. np_lobby_snapshot falls back on this value when the host
    // reports no room size.
    m->room_max_players = l.max_players > 1 ? l.max_players : launcher_model_netplay_room_max_players(m, lan);
}

// Cheap enough to call on each frame: the host hears of the list when its text has changed or when
// a connection is new.
void np_push_blocks(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np || !np->set_blocked_list) return;
    static char text[sizeof s_last];
    recomp_moderation_blocked_list(text, sizeof text);
    text[sizeof text - 1] = '\0';
    if (np->is_connected && np->is_connected(np->user)) {
        // The text alone is not enough to decide. After a reconnect s_was_connected is false, so
        // an unchanged list is sent once more on the new connection.
        if (s_was_connected && strcmp(text, s_last) == 0) return;
        s_was_connected = true;
        memcpy(s_last, text, sizeof s_last);
        np->set_blocked_list(np->user, s_last);
    } else {
        s_was_connected = false;
    }
}

bool np_country_flag_text(const char* code, char* out, size_t size, bool* as_emoji) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // The tests run left to right, so an empty code stops at its terminator and code[1] is not
    // read. On false neither out nor as_emoji is written.
    if (!code || !letter(code[0]) || !letter(code[1])) return false;
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case, 'u' (0x75) into 'U'
    // (0x55), and leaves upper case as it is.
    const char a = (char)(code[0] & ~0x20), b = (char)(code[1] & ~0x20);
    const char* backend = recomp_emoji_backend_name();
    // The backend named "directwrite" does not count as able to draw flags by itself; with it, or
    // with no backend, the pair has to be found by recomp_emoji_flags_has.
    const bool emoji = (recomp_emoji_backend_available() && !(backend && strcmp(backend, "directwrite") == 0)) ||
                       recomp_emoji_flags_has(a, b);
    if (as_emoji) *as_emoji = emoji;
    if (emoji) {
        // Regional indicators A to Z are F0 9F 87 A6 to F0 9F 87 BF, so only the last byte depends
        // on the letter. "US" gives A6 + 20 = BA and A6 + 18 = B8.
        const char pair[] = {'\xF0', '\x9F', '\x87', (char)(0xA6 + (a - 'A')),
                             '\xF0', '\x9F', '\x87', (char)(0xA6 + (b - 'A')), '\0'};
        char shown[32];
        emoji_display(pair, shown, sizeof shown);
        snprintf(out, size, "%s", shown);
    } else {
        snprintf(out, size, "[%c%c]", a, b);
    }
    return true;
}

void np_draw_country_flag(const LauncherTheme& th, const char* code) {
    char text[32];
    bool emoji = false;
    if (!np_country_flag_text(code, text, sizeof text, &emoji)) return;
    if (emoji) {
        ImGui::TextUnformatted(text);
        char tip[3] = {(char)(code[0] & ~0x20), (char)(code[1] & ~0x20), '\0'};
        ui_item_tooltip(UI_DELAY_NORMAL, tip);
    } else {
        ImGui::TextColored(col(th.text_muted), "%s", text);
    }
    ImGui::SameLine(0, 6);
}

void draw_netplay(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np) return;
    const bool online = m->netplay_mode == 2, lan = m->netplay_mode == 1;
    // Online mode needs sign-in state 2. Any other state, or a host without the callback, switches
    // to view 9 and draws nothing here.
    if (online && !(np->sign_in_state && np->sign_in_state(np->user) == 2)) {
        launcher_model_set_view(m, 9);
        return;
    }
    np_display_combo(m);
    first_frame(m, np);
    // name_modal_asked makes this a single prompt, so closing the dialog without a name does not
    // bring it back on the next frame.
    if (!np_effective_name(m)[0] && !m->name_modal_open && !m->name_modal_asked) {
        m->name_modal_asked = 1;
        np_open_name_modal(m);
    }
    bool source_set = false;
    if (!m->list_requested) {
        if (lan) {
            if (np->set_list_source) np->set_list_source(np->user, 1);
            source_set = true;
            if (np->refresh_lobbies) np->refresh_lobbies(np->user);
            m->list_requested = 1;
            m->netplay_status[0] = '\0';
        } else if (online) {
            np_connect_and_list(m);
        }
        // The old selection was an index into the previous list and could name another lobby in
        // the new one.
        m->selected_lobby = -1;
    }
    // Polling comes before the error, match and connection checks, so they see this frame's state.
    if (np->poll) np->poll(np->user);
    np_ingest_last_error(m, np);
    if (np->match_started && np->match_started(np->user)) np_try_launch(m);

    const bool connected = np->is_connected && np->is_connected(np->user);
    // Taken after np_ingest_last_error, so an error that has replaced the connecting text is not
    // overwritten below.
    const bool connecting_line = strncmp(m->netplay_status, "Connecting", 10) == 0;
    if (connected) {
        if (connecting_line) m->netplay_status[0] = '\0';
    } else if (!(np->is_connecting && np->is_connecting(np->user)) && connecting_line && m->list_requested) {
        set_status(m, "Could not reach lobby server.");
    }

    const ImVec2 avail = ImGui::GetContentRegionAvail();
    // 880 px leaves 560 for the lobby table after the 300 px player panel and the 20 px gap.
    const bool side = online && np->online_count && np->online_get && avail.x >= 880;
    const bool chat = online && np->server_chat_send && np->server_chat_count && np->server_chat_get && connected &&
                      avail.y > 430;
    const float gap = std::max(2 * ImGui::GetStyle().ItemSpacing.y, 10.0f);
    const float lobby_w = side ? avail.x - 300 - 20 : avail.x;
    // With 600 px available and a 10 px gap the lobby panel gets 600 - 230 - 10 - 2 = 358, and the
    // chat ends 2 px above the bottom.
    const float lobby_h = chat ? avail.y - 230 - gap - 2 : avail.y;
    const float top = ImGui::GetCursorPosY();
    if (begin_container("netplay_lobbies", ImVec2(lobby_w, lobby_h), true, 0)) lobby_panel(m, th, np, lan, source_set);
    ImGui::EndChild();
    if (side) {
        ImGui::SameLine(0, 20);
        if (begin_container("netplay_online", ImVec2(300, lobby_h), true, 0)) online_panel(m, th, np);
        ImGui::EndChild();
    }
    if (chat) {
        // Placed from the saved top, so the chat's position does not depend on where the
        // side-by-side panels left the cursor.
        ImGui::SetCursorPosY(top + lobby_h + gap);
        server_chat(m, th, np, avail.x);
    }
}
