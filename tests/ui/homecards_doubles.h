// The demo host's doubles for the optional Home cards: a cover template and
// a stand-in download tool, a system-files block, a fixed microphone, two
// peripherals and Transfer Pak ports.
#pragma once
#include "launcher/model/launcher_model.h"

struct HomeCardFlags {
    const char* cover = nullptr;      // --cover URL_TEMPLATE (no box art, so the button is offered)
    const char* cover_tool = nullptr; // --cover-tool PATH: the job runs PATH with curl's argument vector
    bool system_files = false;        // --system-files
    bool fixed_controller = false;    // --fixed-controller (port 0, two devices, +10 dB, a test)
    bool peripherals = false;         // --peripherals (an SD card slot and an empty row)
    const char* tpak = nullptr;       // --tpak N (0..4): N Transfer Pak ports, the controller cards hidden, a fixed controller
};

// Sets the host's entries and the settings for the flags; false (with the
// flag in *bad) for a value it does not know.
bool homecards_apply(const HomeCardFlags& flags, RecompLauncherCHost* host, LauncherSettings* settings,
                     const char** bad);
