// The lobby room's cartridge library: the Game Boy cartridge images a player
// shares for Transfer Pak play, their own game and its battery save. The
// host's cartridge-sharing record keeps all of it; this section only reads
// the record and calls its operations.
#pragma once
#include "launcher/model/launcher_model.h"

// Nothing without a record. `always_open` drops the collapsing header (the
// form embedded in the side panel's tab).
void draw_cartridge_library(LauncherModel* model, bool always_open);
