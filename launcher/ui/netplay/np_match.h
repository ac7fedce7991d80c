// Starting a match: the input delay and prediction from the members' round
// trips, the start request, the launch when the host reports the start, and
// the host's lobby error codes as status texts.
#pragma once
#include "launcher/model/launcher_model.h"

// Largest known round trip of the other members; 0 when none is known.
int np_lobby_max_peer_rtt_ms(const RecompLauncherCNetplayCallbacks* np);
// Input delay in frames for a round trip, with or without rollback.
int np_delay_for_rtt(int rtt_ms, bool rollback);
// Rollback prediction for an input delay.
int np_prediction_for_delay(int delay);

// True when the server accepted the start request.
bool np_lobby_start(LauncherModel* model, const RecompLauncherCNetplayCallbacks* np);
// Takes the host's launch record and hands over to the title.
void np_try_launch(LauncherModel* model);
// Once per frame on the list and room pages.
void np_ingest_last_error(LauncherModel* model, const RecompLauncherCNetplayCallbacks* np);

// Forgets the retry clock of a failed mod commit (tests, a new lobby).
void np_match_state_reset();
