// The demo host's doubles for Play: the disc and BIOS checks answering what
// a flag says, a save-import provider, and mod providers of every road
// (commit only, a failing commit, a slow background commit, a commit with
// progress, and an automatic preparation).
#pragma once
#include "launcher/model/launcher_model.h"

struct PlayDoubleFlags {
    const char* disc = nullptr;        // --disc PATH
    const char* disc_status = nullptr; // --disc-status 0..3
    const char* bios = nullptr;        // --bios ok|bad|needs-build (needs-build: "retail.bin" is selected)
    const char* save_import = nullptr; // --save-import ok|fail: one image source (the disc) with one save slot
    const char* mods = nullptr;        // --mods none|commit|commit-fail|slow:MS|progress:MS|auto-progress:MS
    bool over_game = false;            // --over-game
    bool defaults = false;             // --defaults: a host defaults record (Restore Defaults shows)
    const char* players = nullptr;     // --players N (1..8)
    const char* disc_serial = nullptr; // --disc-serial TEXT: the serial the disc check reports ("DEMO")
};

// Sets the host's entries (and the BIOS the settings select) for the given
// flags; false (with the flag's name in *bad) for a value it does not know.
bool play_doubles_apply(const PlayDoubleFlags& flags, RecompLauncherCHost* host, LauncherSettings* settings,
                        const char** bad);
