// The lobby's seat tables: drag-and-drop seat moves, the P2 memory-card
// toggle's rules, and the match settings of "Lobby Settings".
#pragma once
#include <stddef.h>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// One seat table of the room: rows base .. base + count - 1.
struct LobbySeatView {
    const RecompLauncherCNetplayMember* members;
    const bool* taken;
    int count;
    int base;
    bool spectator_table;
    const char* prefix; // "P" or "S"
};

// A row dragged from slot d dropped on slot e. Calls the record and writes
// a refusal text into status (left untouched when nothing is reported).
void np_seat_drop(const LobbySeatView* tables, int table_count, int d, int e, bool local_is_host,
                  const RecompLauncherCNetplayCallbacks* record, char* status, size_t status_size);

// P2's memory-card values and whether the local player may click the toggle.
struct NpP2Card {
    bool allowed, capable, has_card, offered;
    bool card_in() const { return allowed && capable && has_card && offered; }
};
NpP2Card np_p2_card(const RecompLauncherCNetplayMember& p2, const RecompLauncherCNetplayCallbacks* record);
bool np_p2_card_clickable(const NpP2Card& c, bool local_is_p2, bool local_is_host);
// The click: P2 changes its offer, the host allows or forbids guest cards.
void np_p2_card_click(const NpP2Card& c, bool local_is_p2, bool local_is_host, int card_state,
                      const RecompLauncherCNetplayCallbacks* record);
// The toggle's tooltip; name is P2's display name.
void np_p2_card_tooltip(const NpP2Card& c, bool local_is_p2, bool local_is_host, const char* name, char* out,
                        size_t size);

// The MATCH SETTINGS block.
void draw_lobby_match_settings(LauncherModel* model, const LauncherTheme& theme,
                               const RecompLauncherCNetplayCallbacks* record, bool local_is_host);

// A row's Status cell: its text, and whether it shows in good (else warn,
// or text_muted for "Watching" and "Waiting").
enum NpSeatTone { NP_TONE_GOOD, NP_TONE_WARN, NP_TONE_MUTED };
const char* np_seat_status(const LobbySeatView& table, int row, NpSeatTone* tone);
// The Status cell's hover text (empty when none applies); labels is the
// member's file labels.
void np_seat_status_tooltip(const LobbySeatView& table, int row, const char* labels, char* out, size_t size);
// The Latency cell: "—" for the local player, an empty row or an unknown
// round trip, else "%d ms".
void np_seat_latency(const LobbySeatView& table, int row, char* out, size_t size);
// The Kick cell: true when the button acts; tooltip names the action or why
// it cannot.
bool np_seat_kick(const LobbySeatView& table, int row, bool local_is_host, bool have_kick, const char** tooltip);

// One row of a seat table inside its BeginTable: drop target, drag handle,
// Slot, Player (flag, name, player menu, P2's card toggle), Status, Latency
// and Kick. The row's slot is table.base + row.
void draw_lobby_seat_row(LauncherModel* model, const LauncherTheme& theme,
                         const RecompLauncherCNetplayCallbacks* record, const LobbySeatView& table, int row,
                         const LobbySeatView* tables, int table_count, bool local_is_host, float line_height);
// Whether the local player may drag this row.
bool np_seat_draggable(const LobbySeatView& table, int row, bool local_is_host,
                       const RecompLauncherCNetplayCallbacks* record);
