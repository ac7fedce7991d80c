// The shell's four netplay dialogs.
#include "launcher/ui/netplay/np_shell_modals.h"

#include <cfloat>
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_udp.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_list.h"
#include "launcher/ui/ui_items.h"

namespace {

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

const RecompLauncherCNetplayCallbacks* record_of(const LauncherModel* m) {
    return m && m->netplay_offered ? m->netplay_callbacks : nullptr;
}

void set_status(LauncherModel* m, const char* text) { np_text_copy(text, m->netplay_status, sizeof m->netplay_status); }

// Opens the popup while its request is set; centred when it appears.
bool begin_modal(const char* title, bool requested, float width) {
    if (requested && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (width > 0) ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, FLT_MAX));
    return ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

void close_modal(uint8_t* request) {
    *request = 0;
    ImGui::CloseCurrentPopup();
}

void status_line(const LauncherModel* m, const LauncherTheme& th) {
    if (m->netplay_status[0]) ImGui::TextColored(col(th.warn), "%s", m->netplay_status);
}

// The bind text of a guest, or the no-port status.
bool guest_bind(LauncherModel* m, char* bind, size_t size) {
    if (launcher_udp_prepare_guest_bind(bind, size) == 0) return true;
    set_status(m, "No free UDP port near 7778. Try again.");
    return false;
}

void join_listed(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np || !np->lobby_at || !np->join) return;
    RecompLauncherCLobby l;
    if (!np_read_lobby(np, m->selected_lobby, &l)) return;
    char bind[64];
    if (!guest_bind(m, bind, sizeof bind)) return;
    const int r = np->join(np->user, l.id, m->np_password, bind);
    if (r == 0) {
        const bool lan = strncmp(l.id, "lan:", 4) == 0;
        m->lan_lobby = lan ? 1 : 0;
        np_text_copy(lan ? l.id + 4 : "", m->lan_address, sizeof m->lan_address);
        m->room_max_players = l.max_players >= 2 ? l.max_players : launcher_model_netplay_room_max_players(m, lan);
        m->netplay_status[0] = '\0';
        close_modal(&m->join_modal_open);
        return;
    }
    set_status(m, r == -2   ? "Incorrect password."
                  : r == -3 ? "No LAN/Direct IP lobby at that address."
                            : "Could not join lobby.");
}

void join_direct(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np || !np->join) return;
    char id[96];
    snprintf(id, sizeof id, "lan:%s:%s", m->np_direct_ip, m->np_direct_port);
    char bind[64];
    if (!guest_bind(m, bind, sizeof bind)) return;
    const int r = np->join(np->user, id, m->np_password, bind);
    if (r == 0) {
        m->lan_lobby = 1;
        char address[96];
        snprintf(address, sizeof address, "%s:%s", m->np_direct_ip, m->np_direct_port);
        np_text_copy(address, m->lan_address, sizeof m->lan_address);
        m->room_max_players = launcher_model_netplay_room_max_players(m, 1);
        m->netplay_status[0] = '\0';
        close_modal(&m->np_join_direct_open);
        return;
    }
    set_status(m, r == -2 ? "Incorrect password."
                  : r == -3
                      ? "No response from that IP:port. Check the host is in the LAN waiting room, UDP is forwarded, "
                        "and the firewall allows the game port."
                      : "Could not join (lobby full, already started, or game/version mismatch).");
}

} // namespace

bool np_port_text_ok(const char* text) {
    if (!text || !*text) return false;
    long value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        if (value > 65535) return false;
    }
    return value != 0;
}

int np_digits_only(ImGuiInputTextCallbackData* d) {
    if (d->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) return d->EventChar < '0' || d->EventChar > '9';
    return 0;
}

void draw_np_network_settings_modal(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !begin_modal("Network Settings", m->np_network_settings_open, 520)) return;
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    ImGui::TextColored(col(th.text_muted), "Lobby server URL");
    ImGui::SetNextItemWidth(440);
    bool save = ImGui::InputText("##lobby_server_url", m->lobby_url, sizeof m->lobby_url,
                                 ImGuiInputTextFlags_EnterReturnsTrue);
    ui_note_item("net_settings.url");
    if (ImGui::Button("Cancel", ImVec2(120, 0))) {
        const char* url = np && np->lobby_url ? np->lobby_url(np->user) : nullptr;
        np_text_copy(url ? url : "", m->lobby_url, sizeof m->lobby_url);
        close_modal(&m->np_network_settings_open);
    }
    ui_note_item("net_settings.cancel");
    ImGui::SameLine();
    ImGui::BeginDisabled(!m->lobby_url[0]);
    save = ImGui::Button("Save", ImVec2(120, 0)) || save;
    ImGui::EndDisabled();
    ui_note_item("net_settings.save");
    if (save && m->lobby_url[0]) {
        if (np && np->set_lobby_url) np->set_lobby_url(np->user, m->lobby_url);
        np_save_network_settings(m);
        np_connect_and_list(m);
        close_modal(&m->np_network_settings_open);
    }
    ImGui::EndPopup();
}

void draw_np_join_lobby_modal(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !begin_modal("Join Lobby", m->join_modal_open, 0)) return;
    ImGui::SetNextItemWidth(320);
    ImGui::InputText("Password", m->np_password, sizeof m->np_password, ImGuiInputTextFlags_Password);
    ui_note_item("join_lobby.password");
    status_line(m, th);
    if (ImGui::Button("Cancel", ImVec2(120, 0))) close_modal(&m->join_modal_open);
    ui_note_item("join_lobby.cancel");
    ImGui::SameLine();
    if (ImGui::Button("Join", ImVec2(120, 0))) join_listed(m);
    ui_note_item("join_lobby.join");
    ImGui::EndPopup();
}

void draw_np_join_direct_modal(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !begin_modal("Join Direct", m->np_join_direct_open, 0)) return;
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32);
    ImGui::TextUnformatted(
        "Join a LAN/Direct IP lobby by IP (or pick a LAN row from the lobby list after Refresh \xE2\x80\x94 hosts "
        "announce via UDP broadcast). The host must create with LAN/Direct IP Only checked and keep the waiting room "
        "open. Use their LAN IP on the same network, or their Public IP with UDP port-forwarded to the host PC. "
        "Online (Tarnel) lobbies: join from the server list instead.");
    ImGui::PopTextWrapPos();
    ImGui::SetNextItemWidth(280);
    ImGui::InputText("Host IP", m->np_direct_ip, sizeof m->np_direct_ip);
    ui_note_item("join_direct.ip");
    ImGui::SetNextItemWidth(160);
    ImGui::InputText("Port", m->np_direct_port, sizeof m->np_direct_port, ImGuiInputTextFlags_CallbackCharFilter,
                     np_digits_only);
    ui_note_item("join_direct.port");
    ImGui::SetNextItemWidth(280);
    ImGui::InputText("Password (optional)", m->np_password, sizeof m->np_password, ImGuiInputTextFlags_Password);
    status_line(m, th);
    if (ImGui::Button("Cancel", ImVec2(120, 0))) close_modal(&m->np_join_direct_open);
    ui_note_item("join_direct.cancel");
    ImGui::SameLine();
    ImGui::BeginDisabled(!m->np_direct_ip[0] || !np_port_text_ok(m->np_direct_port));
    const bool press = ImGui::Button("Join Direct", ImVec2(140, 0));
    ImGui::EndDisabled();
    ui_note_item("join_direct.join");
    if (press) join_direct(m);
    ImGui::EndPopup();
}

void draw_np_moderation_modal(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !begin_modal("Ignored & Blocked", m->moderation_list_open, 520)) return;
    const int count = recomp_moderation_count();
    if (count <= 0) {
        ImGui::TextColored(col(th.text_muted), "Nobody is ignored or blocked.");
        ImGui::TextColored(col(th.text_muted), "Right-click a player's name to add one.");
    } else {
        ImGui::TextColored(col(th.text_muted),
                           "Names are only labels -- the list follows the account, so renaming does not escape it.");
        if (ImGui::BeginTable("##mod_list", 3, ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn("Player", ImGuiTableColumnFlags_WidthStretch);
            ImGui::TableSetupColumn("State", ImGuiTableColumnFlags_WidthFixed);
            ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed);
            for (int i = 0; i < count; ++i) {
                char id[40], label[64];
                int level = 0;
                if (!recomp_moderation_get(i, id, sizeof id, label, sizeof label, &level)) continue;
                id[sizeof id - 1] = label[sizeof label - 1] = '\0';
                ImGui::PushID(id);
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                char shown[96];
                np_display_text(label[0] ? label : "(unknown)", shown, sizeof shown);
                ImGui::TextUnformatted(shown);
                ImGui::TableSetColumnIndex(1);
                if (level == 2) ImGui::TextColored(col(th.warn), "Blocked");
                else ImGui::TextColored(col(th.text_muted), "Ignored");
                ImGui::TableSetColumnIndex(2);
                const bool remove = ImGui::Button("Remove", ImVec2(84, 0));
                if (i < 8) {
                    char item[32];
                    snprintf(item, sizeof item, "moderation.remove.%d", i);
                    ui_note_item(item);
                }
                ImGui::PopID();
                if (remove) {
                    recomp_moderation_set(id, label, 0);
                    break; // the list changed under the loop
                }
            }
            ImGui::EndTable();
        }
    }
    if (ImGui::Button("Close", ImVec2(120, 0))) close_modal(&m->moderation_list_open);
    ui_note_item("moderation.close");
    ImGui::EndPopup();
}
