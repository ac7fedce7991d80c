// The lobby room's snapshot, rebuilt from the host record every frame.
#include "launcher/ui/netplay/np_lobby.h"

#include <stdio.h>
#include <string.h>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_lobby_mods.h"

namespace {

// Turns the host's member list into a snapshot of the lobby room and derives the room's status
// lines from it. np_lobby_snapshot first settles the room size and the spectator range, then files
// members into slots, and last counts who is seated, not ready or short of files. The seat views
// and the BIOS line read that finished snapshot, so it has to be built before them. The snapshot
// is rebuilt from zero, but the room size and the chat marks live in the model and carry over
// between frames.
int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Appends ", " (but before the first) and the text only when both fit whole.
void append_whole(char* out, size_t size, const char* text) {
    const size_t used = strlen(out);
    const size_t sep = used ? 2 : 0;
    const size_t n = strlen(text);
    // The 1 is for the terminator: with size 16 and 8 bytes used, a 5-letter text needs 8 + 2 + 5
    // + 1 = 16 and fits, while 6 letters are left out. A shorter text may still fit later.
    if (used + sep + n + 1 > size) return;
    if (sep) memcpy(out + used, ", ", 2);
    memcpy(out + used + sep, text, n + 1);
}

// Copies the name into a buffer one byte longer and terminates it there, so a name that fills its
// whole field is still read as a proper string.
void member_name(const RecompLauncherCNetplayMember& m, char* out, size_t size) {
    char name[sizeof m.name + 1];
    memcpy(name, m.name, sizeof m.name);
    name[sizeof m.name] = '\0';
    np_display_text(name, out, size);
}

void not_ready(LobbySnapshot* s, const char* name) {
    // Counts even when the name no longer fits, so the count can be higher than the number of
    // names listed.
    s->not_ready_count++;
    append_whole(s->not_ready_names, sizeof s->not_ready_names, name);
}

} // namespace

void np_lobby_snapshot(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, LobbySnapshot* s) {
    // Clearing by bytes requires LobbySnapshot to stay plain data; a member with a constructor,
    // such as std::string, must not be added. Without a record the zeroed snapshot is the result,
    // with no seats at all.
    memset(s, 0, sizeof *s);
    if (!np) return;
    s->is_host = np->is_host && np->is_host(np->user) != 0;
    const int n = np->member_count ? clampi(np->member_count(np->user), 0, 4096) : 0;

    const int room = np->room_size ? np->room_size(np->user) : 0;
    int max_players;
    // A host-reported size above 1 wins and is remembered in the model: 12 becomes 8. Otherwise
    // the remembered size is used, and the launcher's default if there is none.
    if (room > 1) {
        m->room_max_players = room < 8 ? room : 8;
        max_players = m->room_max_players;
    } else {
        max_players = m->room_max_players;
        if (max_players < 1) max_players = launcher_model_netplay_room_max_players(m, m->lan_lobby);
    }
    s->max_players = clampi(max_players, 2, 8);

    if (np->spectators_enabled && np->spectators_enabled(np->user) != 0) {
        s->spectator_count = np->spectator_seats ? clampi(np->spectator_seats(np->user), 0, 4) : 0;
        s->first_spectator_slot = np->first_spectator_slot ? np->first_spectator_slot(np->user, 0) : 0;
        // Without a first slot of at least 1, spectator slots cannot be told apart from player
        // seats, so no places are offered.
        if (s->first_spectator_slot < 1) s->spectator_count = 0;
    }

    for (int i = 0; np->member_get && i < n; ++i) {
        RecompLauncherCNetplayMember mem;
        if (!np_read_member(np, i, &mem)) continue;
        if (mem.in_spectator_table) {
            // Turns the room-wide slot into an index: with the first spectator slot at 8, slot 9
            // is place 1. Slots outside the range are dropped.
            const int k = mem.slot - s->first_spectator_slot;
            if (s->spectator_count > 0 && k >= 0 && k < s->spectator_count) {
                s->spectators[k] = mem;
                s->spectator_taken[k] = mem.name[0] != '\0';
            }
        } else if (mem.slot >= 0 && mem.slot < 8) {
            s->seats[mem.slot] = mem;
            // A record with an empty name is stored but leaves the seat free. If two records name
            // the same slot, the later one stands.
            s->seat_taken[mem.slot] = mem.name[0] != '\0';
        }
    }

    for (int i = 0; i < s->max_players; ++i) {
        if (!s->seat_taken[i]) continue;
        s->seated++;
        const RecompLauncherCNetplayMember& mem = s->seats[i];
        // The host counts as seated but is not waited for.
        if (mem.is_host) continue;
        char name[128];
        member_name(mem, name, sizeof name);
        const bool reported = mem.mod_state_reported != 0;
        // For the own seat or a member with missing mods, the ready flag counts only when no mods
        // are missing: ready with 2 missing is still not ready. Another member short of files
        // alone goes into the files text, and into the not-ready list only if the flag is off.
        // Everyone else, including those without a report, is judged by the flag.
        if (reported && (mem.is_self || mem.missing_mods > 0)) {
            if (!(mem.ready && mem.missing_mods <= 0)) not_ready(s, name);
        } else if (reported && !mem.is_self && mem.missing_mods <= 0 && mem.missing_files > 0) {
            s->files_count++;
            char item[400];
            const std::string labels = lobby_files_labels(m, mem.files_to_select);
            snprintf(item, sizeof item, "%s (%s)", name, labels.c_str());
            append_whole(s->files_text, sizeof s->files_text, item);
            if (!mem.ready) not_ready(s, name);
        } else if (!mem.ready) {
            not_ready(s, name);
        }
    }

    s->missing_count = lobby_missing_files_text(lobby_local_missing_files(m, np), s->missing_text, sizeof s->missing_text);
    s->cannot_launch = !launcher_model_can_launch(m);
    // Smaller rooms keep psx_link false from the clearing above.
    if (s->max_players > 3) {
        if (np->lobby_kind && np->lobby_kind(np->user) == 1) s->psx_link = true;
        else s->psx_link = np->lobby_kinds_available && np->lobby_kinds_available(np->user) != 0;
    }
}

// The views point into the snapshot's arrays and copy nothing, so the snapshot must outlive them.
void np_lobby_seat_views(const LobbySnapshot& s, LobbySeatView out[2]) {
    out[0] = {s.seats, s.seat_taken, s.max_players, 0, false, "P"};
    out[1] = {s.spectators, s.spectator_taken, s.spectator_count, s.first_spectator_slot, true, "S"};
}

bool np_lobby_psx(const LauncherModel* m) {
    return m && m->profile && m->profile->console_id && strcmp(m->profile->console_id, "psx") == 0;
}

// 0 when the first card is off, 2 when it is on with a path and the host card enabled, 1 when it
// is on but either of those is missing.
int np_lobby_card_state(const LauncherModel* m) {
    if (!m || !m->settings.card_enabled[0]) return 0;
    return m->settings.card_path[0][0] && m->settings.host_card_enabled[0] ? 2 : 1;
}

// Takes the last readable message as the newest, so it relies on the host listing messages in
// order. Own, system and ignored messages move the newest mark but do not count as unread.
bool np_lobby_chat_unread(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    const int n = np && np->lobby_chat_count && np->lobby_chat_get ? np->lobby_chat_count(np->user) : 0;
    int32_t newest = 0, other = 0;
    bool any = false, from_other = false;
    for (int i = 0; i < n; ++i) {
        RecompLauncherCNetplayChatMessage msg;
        if (!np_read_lobby_chat(np, i, &msg)) continue;
        any = true;
        newest = msg.sequence;
        if (!msg.from_self && !msg.system_message && !recomp_moderation_is_ignored(msg.sender_account_id)) {
            other = msg.sequence;
            from_other = true;
        }
    }
    if (!any) {
        m->lobby_chat_last_id = 0;
        m->lobby_chat_newest_id = 0;
        return false;
    }
    // Sequence numbers that fall mean the list started over: after 40, a newest of 3 resets the
    // read mark to 0, and a message from someone else counts as unread.
    const bool backwards = newest < m->lobby_chat_newest_id;
    m->lobby_chat_newest_id = newest;
    if (backwards) {
        m->lobby_chat_last_id = 0; // a new room
        return from_other;
    }
    return from_other && other > m->lobby_chat_last_id;
}

const char* np_lobby_bios_line(const LobbySnapshot& s, bool* good) {
    bool any = false, host_seated = false, host_openbios = false, all_scph = true;
    for (int i = 0; i < s.max_players && i < 8; ++i) {
        if (!s.seat_taken[i]) continue;
        const RecompLauncherCNetplayMember& mem = s.seats[i];
        // No report counts as OpenBIOS without a dump.
        const bool openbios = !mem.bios_reported || mem.uses_openbios;
        const bool scph = mem.bios_reported && mem.has_scph1001;
        any = true;
        if (mem.is_host) host_seated = true, host_openbios = openbios;
        if (!scph) all_scph = false;
    }
    if (good) *good = true;
    // The line needs a seated host, since the host's BIOS choice is tested first below.
    if (!any || !host_seated) return nullptr;
    if (host_openbios)
        return "Host has selected OpenBIOS for this session.\nNote: Save states are not cross compatible with "
               "SCPH1001 and OpenBIOS sessions";
    // Reached when the host is not on OpenBIOS; one seated member without a reported SCPH1001 dump
    // is enough to fall through to the last text, the one case that sets good to false.
    if (all_scph)
        return "All users agree on proprietary BIOS SCPH1001.bin for this session.\nNote: Save states are not cross "
               "compatible with SCPH1001 and OpenBIOS sessions";
    if (good) *good = false;
    return "1 or more users lacks proprietary BIOS, using OpenBIOS for this session instead.\nNote: Save states are "
           "not cross compatible with SCPH1001 and OpenBIOS sessions";
}
