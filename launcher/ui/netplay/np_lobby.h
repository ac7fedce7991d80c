// The lobby room (view 7): the snapshot of the room the page, the footer and
// the automation script read each frame, the page itself and its popups.
#pragma once
#include <stddef.h>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/netplay/np_seats.h"

struct LobbySnapshot {
    RecompLauncherCNetplayMember seats[8];
    bool seat_taken[8];
    RecompLauncherCNetplayMember spectators[4];
    bool spectator_taken[4];
    int max_players;
    int spectator_count;
    int first_spectator_slot;
    int seated;
    int not_ready_count;
    char not_ready_names[160];
    int files_count;
    char files_text[256];
    int missing_count;
    char missing_text[160];
    bool cannot_launch;
    bool is_host;
    bool psx_link;
};

void np_lobby_snapshot(LauncherModel* model, const RecompLauncherCNetplayCallbacks* record, LobbySnapshot* out);

// The two seat tables of a snapshot: players, then spectators.
void np_lobby_seat_views(const LobbySnapshot& s, LobbySeatView out[2]);

void draw_lobby(LauncherModel* model, const LauncherTheme& theme);
// The ROOM block of "Lobby Settings".
void draw_lobby_room_panel(LauncherModel* model, const LauncherTheme& theme,
                           const RecompLauncherCNetplayCallbacks* record);
// A LAN lobby's address split at its last ":" (port "7777" without one).
void np_lan_address_split(const char* address, char* ip, size_t ip_size, char* port, size_t port_size);
// A read-only input whose text can be selected and copied.
void np_copyable_readonly_input(const char* id, char* text, size_t size, const LauncherTheme& theme);
// Opens the pick of the game image.
void lobby_pick_game_rom(LauncherModel* model);

// The room's popups in order: "Lobby Settings", "Swap seats?", "Game ROM
// needed", then the lobby's mods and files.
void np_lobby_popups(LauncherModel* model, const LauncherTheme& theme, const RecompLauncherCNetplayCallbacks* record,
                     const LobbySnapshot& snapshot);

// The texts of "Swap seats?": who asks, and where the asker sits ("" for a
// slot below 0).
void np_swap_prompt(const char* name, int slot, const LobbySnapshot& s, char* ask, size_t ask_size, char* where,
                    size_t where_size);
// The first text of "Game ROM needed" and the unrecognised-copy line (""
// without a named image).
void np_rom_needed_texts(const LauncherModel* model, char* ask, size_t ask_size, char* copy, size_t copy_size);

// GUI clock time until which incoming seat swaps are declined unasked.
extern double s_swap_decline_until;

// The room's PlayStation rules apply (console id "psx").
bool np_lobby_psx(const LauncherModel* model);
// The card state the room sends with set_memory_card (PlayStation): 0 with
// the slot-1 card off, else 1, or 2 for a slot-1 card the host's card table
// keeps.
int np_lobby_card_state(const LauncherModel* model);
// The unread rule over the lobby chat; updates the model's two chat ids.
bool np_lobby_chat_unread(LauncherModel* model, const RecompLauncherCNetplayCallbacks* record);
// The BIOS agreement line of a PlayStation room, or null; *good tells the
// line's colour.
const char* np_lobby_bios_line(const LobbySnapshot& s, bool* good);

// What the last room frame drew, for test hosts and the frame log.
struct NpRoomFrame {
    int frame = 0; // the ImGui frame it was drawn in; 0 never
    LobbySnapshot snapshot;
    bool unread = false;
    bool tabs = false; // the side panel held the Cartridges / Chat tabs
};
const NpRoomFrame& np_room_frame();
// This frame's snapshot: the room's when the room drew it this frame (the
// footer comes after the page), else a fresh one; the host's members are
// read once a frame.
void np_lobby_frame_snapshot(LauncherModel* model, const RecompLauncherCNetplayCallbacks* record, LobbySnapshot* out);
void np_room_state_reset();
