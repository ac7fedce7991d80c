// Bridge from the player to the launcher window.
#pragma once
#include <cstddef>
#include "player/shell/player_config.h"

int cdi_launcher_run(const char* bios_path, const char* disc_path, char* bios_out, size_t bios_size,
                     char* disc_out, size_t disc_size, PlayerConfig* config, const char* config_path);
