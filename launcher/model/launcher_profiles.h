// The system profiles: one constant description per console a host of the
// launcher may be, and the choice of one by the host's system name.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { LAUNCHER_PROFILE_COUNT = 22 };

extern const LauncherSystemProfile kSystemProfileSaturn;
extern const LauncherSystemProfile kSystemProfile_smsgg;
extern const LauncherSystemProfile kSystemProfile3do;
extern const LauncherSystemProfile kSystemProfileCdi;
extern const LauncherSystemProfile kSystemProfile_vb;
extern const LauncherSystemProfile kSystemProfileDreamcastBios;
extern const LauncherSystemProfile kSystemProfileDreamcast;
extern const LauncherSystemProfile kSystemProfile3ds;
extern const LauncherSystemProfile kSystemProfileWii;
extern const LauncherSystemProfile kSystemProfileGameCube;
extern const LauncherSystemProfile kSystemProfileNds;
extern const LauncherSystemProfile kSystemProfileGbc;
extern const LauncherSystemProfile kSystemProfileGb;
extern const LauncherSystemProfile kSystemProfileGenesis;
extern const LauncherSystemProfile kSystemProfileNes;
extern const LauncherSystemProfile kSystemProfileN64;
extern const LauncherSystemProfile kSystemProfileGba;
extern const LauncherSystemProfile kSystemProfileVita;
extern const LauncherSystemProfile kSystemProfilePsp;
extern const LauncherSystemProfile kSystemProfilePs2;
extern const LauncherSystemProfile kSystemProfilePsx;
extern const LauncherSystemProfile kSystemProfileSnes;

// All 22 in layout order.
extern const LauncherSystemProfile* const kSystemProfiles[LAUNCHER_PROFILE_COUNT];
// The hotkey of each bit of a profile's hotkey mask.
extern const char* const kHotkeyNames[LAUNCHER_HOTKEY_COUNT];

// The profile whose names include `system_name` (ASCII case ignored), or null.
const LauncherSystemProfile* launcher_profile_for_name(const char* system_name);
// The profile for a host: by its system name; failing that "PLAYSTATION"
// when the host sets a pad-mode, window-size, renderer, internal-resolution
// or BIOS switch, else "SUPER NINTENDO" (also for no host).
const LauncherSystemProfile* launcher_profile_choose(const RecompLauncherCHost* host);

#ifdef __cplusplus
}
#endif
