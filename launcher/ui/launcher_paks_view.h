// N64 controller paks: the kind chooser of a port, the Transfer Pak body
// (the Game Boy cartridge and its battery save, free or from the host's
// shared cartridges) and the Home Transfer Pak panel's availability.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

struct PakKind {
    int kind;
    const char* label;
    void (*body)(LauncherModel* model, const LauncherTheme& theme, int port);
};
// None, Transfer Pak, Rumble Pak; kinds 1 and 2 are also the bits of the
// offered-kinds mask.
extern const PakKind kPakKinds[3];
// The row of a kind value; a value not in the table is kind 0's row.
const PakKind& pak_kind_row(int kind);

// What the Transfer Pak body offers for a port's files this frame.
struct PakTransferState {
    bool rom_set, save_set;
    bool rom_ok;        // set, and readable when the host has the files checked
    bool unavailable;   // a cartridge whose file is gone
    bool cart_clear;    // the cartridge's Clear (free choice only)
    bool save_browse;   // the battery save's Browse
    bool save_clear;    // the battery save's Clear
};
PakTransferState pak_transfer_state(const LauncherModel* model, int port);

// Combo "##pakkind" under ID "pak": "None" and the offered kinds.
void pak_kind_picker(LauncherModel* model, int port, float width);
void pak_body_transfer(LauncherModel* model, const LauncherTheme& theme, int port);
// The host has a fixed controller and some pak port holds a Transfer Pak.
bool avail_tpak(const LauncherModel* model);
