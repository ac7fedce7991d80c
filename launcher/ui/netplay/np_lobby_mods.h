// The lobby's mods and files: the "Lobby Mods" popup (the host's pick, a
// guest's view of the host's set with downloads behind a confirmation),
// "Mod files needed", and the file labels the seat rows and the room's
// snapshot show.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

struct LobbySnapshot;

// One file the local player still has to select for a host mod.
struct LobbyMissingFile {
    std::string package_id;
    std::string feature_id;
    std::string title; // the host's title of the mod, as sent
    RecompLauncherCModResource resource;
};

// The labels of a ";"-separated list of "package/feature" items: the
// required resources' labels, else the feature id; each label once,
// joined by ", ".
std::string lobby_files_labels(const LauncherModel* model, const char* items);
// The required, not installed resources of the host's mods installed here
// that list features needing files; one entry per label.
std::vector<LobbyMissingFile> lobby_local_missing_files(LauncherModel* model,
                                                        const RecompLauncherCNetplayCallbacks* record);
// The entries' labels joined by ", " into out (cut at a whole character);
// returns the number of entries.
int lobby_missing_files_text(const std::vector<LobbyMissingFile>& files, char* out, size_t size);

// "Lobby Mods", opened while the model's lobby_mods_open is set.
void draw_lobby_mods_popup(LauncherModel* model, const LauncherTheme& theme, const LobbySnapshot& snapshot);
// "Mod files needed": opens when the missing set grows, until "Later".
void draw_lobby_mod_files_popup(LauncherModel* model, const LauncherTheme& theme, const LobbySnapshot& snapshot);

// The signature of the missing set last seen, and whether "Mod files
// needed" is wanted open.
extern std::string s_lobby_files_seen;
extern bool s_lobby_files_open;
// Whether "Download mods from the host?" is wanted open.
bool lobby_download_confirm_open();
// Forgets the popups' state (tests, a new launcher run).
void lobby_mods_state_reset();
