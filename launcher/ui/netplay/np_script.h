// The automation script's netplay steps: hosting, joining, chat, waiting for
// players and latency, and the match start of a LAN / Direct IP lobby.
#pragma once
#include "launcher/model/launcher_model.h"

// One "netplay:" step: 1 done, 0 not yet (asked again next frame), -1
// refused. Keeps no state between calls.
int np_debug_lan_command(LauncherModel* model, const char* command);

// The whole text as a decimal number within lo..hi: digits only, at least
// one, refused as soon as the value passes hi. False leaves out alone.
bool np_script_number(const char* text, int lo, int hi, int* out);
