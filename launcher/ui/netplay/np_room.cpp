// The lobby room (view 7): the host's per-frame calls, the seats panel and
// the side panel with the chat and the cartridge library.
#include <stdio.h>
#include <string.h>

#include "imgui.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_controller_panel.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/cartridge_library.h"
#include "launcher/ui/netplay/np_chat.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/netplay/np_match.h"
#include "launcher/ui/netplay/np_pages.h"

namespace {

// Draws the lobby room each frame and drives the netplay callbacks behind it. draw_lobby polls,
// pushes the local card and ready state, tries the launch once a match has started, then takes one
// LobbySnapshot that the seats panel, the side panel and the popups share. It ends by storing that
// snapshot here with the ImGui frame number and the unread and tabs flags. np_lobby_frame_snapshot
// hands the stored copy to callers later in the same frame, and np_room_state_reset clears it
// together with the swap decline deadline.
NpRoomFrame s_frame;

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// The text goes through "%s", so a percent sign in it is printed and not read as a format.
void muted(const LauncherTheme& th, const char* text) { ImGui::TextColored(col(th.text_muted), "%s", text); }

// Draws rows from..to-1 of views[which], where view 0 holds the player seats and view 1 the
// spectators. Each row still gets both views, since a drag may cross from one table to the other.
void seat_table(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                const char* id, const LobbySeatView views[2], int which, int from, int to, bool host,
                const char* player_header) {
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                                  ImGuiTableFlags_SizingStretchProp;
    // EndTable may only follow a BeginTable that returned true, hence the plain return here.
    if (!ImGui::BeginTable(id, 6, flags)) return;
    ImGui::TableSetupColumn("##move", ImGuiTableColumnFlags_WidthFixed, 32);
    ImGui::TableSetupColumn("Slot", ImGuiTableColumnFlags_WidthFixed, 40);
    ImGui::TableSetupColumn(player_header, ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Status", ImGuiTableColumnFlags_WidthFixed, 100);
    ImGui::TableSetupColumn("Latency", ImGuiTableColumnFlags_WidthFixed, 72);
    ImGui::TableSetupColumn("Kick", ImGuiTableColumnFlags_WidthFixed, 56);
    ImGui::TableHeadersRow();
    const float line = ImGui::GetTextLineHeight();
    const LobbySeatView& t = views[which];
    // Both bounds matter: with from 2, to 4 and a view of 3 rows, just row 2 is drawn.
    for (int r = from; r < to && r < t.count; ++r) draw_lobby_seat_row(m, th, np, t, r, views, 2, host, line);
    ImGui::EndTable();
}

void link_tables(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                 const LobbySnapshot& s, const LobbySeatView views[2]) {
    ImGui::TextColored(col(th.accent), "VIR-Udoz lobby");
    ImGui::SameLine(0, 0);
    muted(th, " \xE2\x80\x94 two linked consoles, 2 players each");
    muted(th, "Console A \xE2\x80\x94 Players 1 & 2");
    seat_table(m, th, np, "lobby_players_a", views, 0, 0, 2, s.is_host, "Player");
    ImGui::Spacing();
    muted(th, "Console B \xE2\x80\x94 Players 3 & 4");
    // The end is capped at max_players: a lobby of 3 gives Console B one row, and a lobby of 2
    // gives it none.
    seat_table(m, th, np, "lobby_players_b", views, 0, 2, s.max_players < 4 ? s.max_players : 4, s.is_host, "Player");
    // Seats 2 and 3 are Console B. With max_players 3 there is no fourth seat, so seat 2 alone
    // decides; with 4 both must be free before the note appears.
    if (s.max_players < 3 || (!s.seat_taken[2] && (s.max_players == 3 || !s.seat_taken[3])))
        muted(th, "Console B is empty \xE2\x80\x94 the match will start as a standard 2-player race.");
}

void wrapped(const RezColor& c, const char* text) { ui_text_wrapped_in(c, text); }

void card_note(const LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
               const LobbySnapshot& s) {
    // The note concerns index 1, the P2 seat, and needs a PSX lobby with more than one player,
    // card support in the callbacks and somebody in that seat.
    if (s.max_players <= 1 || !np_lobby_psx(m) || !np->set_memory_card || !s.seat_taken[1]) return;
    const RecompLauncherCNetplayMember& p2 = s.seats[1];
    if (!p2.can_bring_card || !p2.has_slot1_card || !p2.card_offered) return;
    // A missing guest_cards_allowed callback counts as permission; just an explicit 0 hides the
    // note.
    if (np->guest_cards_allowed && np->guest_cards_allowed(np->user) == 0) return;
    char name[128], text[256];
    np_display_text(p2.name, name, sizeof name);
    snprintf(text, sizeof text, "P2 (%s) brings their memory card \xE2\x80\x94 it is slot 2 for everyone this match.",
             name);
    muted(th, text);
}

void spectators(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                const LobbySnapshot& s, const LobbySeatView views[2]) {
    if (s.spectator_count <= 0) return;
    ImGui::Spacing();
    muted(th, "Spectators");
    seat_table(m, th, np, "lobby_spectators", views, 1, 0, s.spectator_count, s.is_host, "Spectator");
    bool host_watches = false;
    // The taken flag is tested along with is_host, so an entry for an empty spectator slot cannot
    // count as the host.
    for (int k = 0; k < s.spectator_count; ++k) host_watches = host_watches || (s.spectator_taken[k] && s.spectators[k].is_host);
    if (host_watches)
        wrapped(th.text_muted, s.is_host ? "You are hosting from the spectator table: you keep save states and the "
                                           "host controls; your controller is not in the game."
                                         : "The host is spectating and still runs the match.");
}

// Shows the outcome of a swap this player asked for, and below it the countdown of the decline
// window that swap_popup starts when the player keeps their seat.
void swap_lines(const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np) {
    const int state = np->swap_state ? np->swap_state(np->user) : 0;
    if (state == 1) {
        muted(th, "Waiting for the other player to accept the seat swap\xE2\x80\xA6");
    } else if (state == -1) {
        muted(th, "That player kept their seat.");
        ImGui::SameLine();
        // The refusal stays on screen until OK clears it through the callback, because swap_state
        // is read afresh each frame.
        if (ImGui::SmallButton("OK##swapres") && np->clear_swap_result) np->clear_swap_result(np->user);
    } else if (state == 2 && np->clear_swap_result) {
        np->clear_swap_result(np->user);
    }
    const double now = ImGui::GetTime();
    if (now < s_swap_decline_until) {
        char text[96];
        // The cast cuts the fraction and the +1 makes up for it: 12.3 s left reads as 13, and the
        // last 0.4 s reads as 1, not 0.
        snprintf(text, sizeof text, "Declining seat requests for another %d s.", (int)(s_swap_decline_until - now) + 1);
        muted(th, text);
    }
}

void seats_body(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                const LobbySnapshot& s) {
    const RecompLauncherCCartridgeShare* share = m->cart_share;
    // The library has one place at a time: above the seats while sharing is off, and in the side
    // panel's Cartridges tab once it is on. Without a cart_share it appears in neither.
    if (share && !share->enabled) draw_cartridge_library(m, false);
    ImGui::TextColored(col(th.accent2), "PLAYERS");
    ImGui::SameLine(0, 0);
    ImGui::TextColored(col(th.text_muted), "  %d / %d seated", s.seated, s.max_players);
    if (m->netplay_status[0]) wrapped(th.warn, m->netplay_status);
    ImGui::Spacing();

    LobbySeatView views[2];
    // Both views are built from the same snapshot, so the player and spectator tables agree within
    // the frame.
    np_lobby_seat_views(s, views);
    if (s.psx_link) {
        link_tables(m, th, np, s, views);
    } else {
        if (s.spectator_count > 0) muted(th, "Players");
        seat_table(m, th, np, "lobby_players", views, 0, 0, s.max_players, s.is_host, "Player");
    }
    card_note(m, th, np, s);
    spectators(m, th, np, s, views);
    bool good = true;
    // A null line means there is nothing to say about the BIOS, and then the spacing is left out
    // too.
    const char* bios = np_lobby_psx(m) && s.max_players > 0 ? np_lobby_bios_line(s, &good) : nullptr;
    if (bios) {
        ImGui::Spacing();
        wrapped(good ? th.good : th.text_muted, bios);
    }
    swap_lines(th, np);
    if (s.is_host && (np->move_member || np->kick_member)) {
        ImGui::Spacing();
        wrapped(th.text_muted,
                s.spectator_count > 0
                    ? "Drag a row to move a player; drag between the tables to move somebody in or out of play."
                    : "Drag a row to move a player to another seat.");
    }
}

constexpr ImU32 kUnreadBlue = IM_COL32(64, 144, 255, 255);

// Without tabs the chat fills the whole panel. With tabs, index 0 is the cartridge library and 1
// the chat, and labels, icons and colours must keep that order.
void side_body(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np, bool tabs,
               bool unread) {
    if (!tabs) {
        draw_lobby_chat(m, th, np, false);
        return;
    }
    const char* labels[2] = {launcher_i18n_text("Cartridges"), launcher_i18n_text("Chat")};
    const RuiTabIcon icons[2] = {{1}, {3}};
    const RuiPlayerTabsLook look = dash_tabs_look(th);
    const unsigned int colours[2] = {look.mark_off, unread ? kUnreadBlue : look.mark_off};
    // The returned index is stored before it is tested below, so a click changes the content in
    // the same frame.
    m->lobby_side_tab = rui_tab_rows("lobby_side_tabs", 2, m->lobby_side_tab, labels, nullptr,
                                     ImGui::GetContentRegionAvail().x, look, 2, 0, icons, colours);
    if (m->lobby_side_tab == 1) draw_lobby_chat(m, th, np, true);
    else draw_cartridge_library(m, true);
}

} // namespace

// Deadline on the ImGui::GetTime clock, in seconds. swap_popup sets it and swap_lines reads it; 0
// means no decline window is running.
double s_swap_decline_until;

// The reference shows the last room frame that was drawn to its end, which may be an old one;
// compare its frame field with ImGui::GetFrameCount before relying on the contents.
const NpRoomFrame& np_room_frame() { return s_frame; }

// Reuses the stored snapshot if draw_lobby has already finished in this ImGui frame and otherwise
// takes a new one. Code that runs inside draw_lobby, before the stamp is written, therefore gets a
// new one.
void np_lobby_frame_snapshot(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, LobbySnapshot* out) {
    if (s_frame.frame > 0 && s_frame.frame == ImGui::GetFrameCount()) *out = s_frame.snapshot;
    else np_lobby_snapshot(m, np, out);
}

void np_room_state_reset() {
    s_frame = NpRoomFrame();
    s_swap_decline_until = 0;
}

// With no model, netplay not offered or no callbacks, nothing is called or drawn. The helpers
// below rely on this and use np without testing it.
void draw_lobby(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCNetplayCallbacks* np = m && m->netplay_offered ? m->netplay_callbacks : nullptr;
    if (!np) return;
    np_display_combo(m);
    // Polling comes ahead of the error, session and snapshot reads, so this frame works with what
    // the poll brought in.
    if (np->poll) np->poll(np->user);
    np_ingest_last_error(m, np);
    if (np_lobby_psx(m) && np->set_memory_card) np->set_memory_card(np->user, np_lobby_card_state(m), -1);
    const RecompLauncherCCartridgeShare* share = m->cart_share;
    if (np->set_ready) {
        bool ready = launcher_model_can_launch(m) != 0;
        // The cartridge check can only withdraw readiness, and the short circuit skips it when the
        // launcher itself cannot launch yet.
        if (share && share->ready) ready = ready && share->ready(share->user, 1) != 0;
        np->set_ready(np->user, ready ? 1 : 0);
    }
    if (np->match_started && np->match_started(np->user)) np_try_launch(m);
    // Without an in_session callback the model's lan_lobby flag decides. Leaving here keeps the
    // old s_frame, whose frame number no longer matches.
    const bool in_lobby = np->in_session ? np->in_session(np->user) != 0 : m->lan_lobby != 0;
    if (!in_lobby) {
        muted(th, "Leaving lobby\xE2\x80\xA6");
        return;
    }

    LobbySnapshot s;
    np_lobby_snapshot(m, np, &s);
    const bool tabs = share && share->enabled;
    const bool unread = np_lobby_chat_unread(m, np);
    const float width = ImGui::GetContentRegionAvail().x;
    const bool wide = width >= 920.0f;
    if (wide) {
        const float h = ImGui::GetContentRegionAvail().y;
        // The two columns and their gap add up to the full width: at 920 the seats get 520, the
        // gap 20 and the side panel 380.
        begin_container("lobby_seats", ImVec2(width - 380.0f - 20.0f, h), false, 0);
        seats_body(m, th, np, s);
        ImGui::EndChild();
        ImGui::SameLine(0, 20);
        begin_container("lobby_side", ImVec2(380.0f, h), false, 0);
    } else {
        ui_begin_panel("lobby_seats", width, false, 0);
        seats_body(m, th, np, s);
        ui_end_panel();
        ImGui::Dummy(ImVec2(0, 12));
        begin_container("lobby_side", ImVec2(width, tabs ? 520.0f : 320.0f), false, 0);
    }
    side_body(m, th, np, tabs, unread);
    // Closes the side container opened in either branch above.
    ImGui::EndChild();

    // The popups come after both containers are closed, so their ImGui ids belong to the room's
    // own window and not to a child.
    np_lobby_popups(m, th, np, s);
    s_frame.frame = ImGui::GetFrameCount();
    s_frame.snapshot = s;
    s_frame.unread = unread;
    s_frame.tabs = tabs;
}
