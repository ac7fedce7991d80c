// Bridge from the player to the launcher window: the CD-i title described
// to the launcher, the preferences carried both ways, the BIOS and disc
// checks, and the chosen images checked again before the title starts.
#pragma once
#include <cstddef>

#include "launcher/model/launcher_model.h"
#include "player/shell/player_config.h"

// 0 play (both out buffers hold verified paths), 1 closed (preferences
// saved), 2 failure.
int cdi_launcher_run(const char* bios_path, const char* disc_path, char* bios_out, size_t bios_size, char* disc_out,
                     size_t disc_size, PlayerConfig* config, const char* config_path);

void cdi_launcher_settings_from_config(LauncherSettings* settings, const PlayerConfig* config);
void cdi_launcher_settings_to_config(PlayerConfig* config, const LauncherSettings* settings);

// What the bridge's host callbacks and feature provider do, for its tests.
struct CdiLauncherPersist {
    PlayerConfig* config;
    const char* config_path;
};
int cdi_launcher_verify_bios(const char* path, RecompLauncherCBiosCheck* result);
int cdi_launcher_verify_disc(const char* path, RecompLauncherCDiscCheck* result);
int cdi_launcher_persist_setup(void* context, const char* disc_path, const char* bios_path);
void cdi_launcher_fill_host(RecompLauncherCHost* host, CdiLauncherPersist* persist, PlayerConfig* config);
// The first line of "<executable folder><name>.cfg" into `field` when it is empty.
void cdi_launcher_read_sidecar(const char* name, char* field, size_t size);
