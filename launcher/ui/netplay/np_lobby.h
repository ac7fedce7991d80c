// The lobby room (view 7): the snapshot of the room the page, the footer and
// the automation script read each frame.
#pragma once
#include "launcher/model/launcher_model.h"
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
