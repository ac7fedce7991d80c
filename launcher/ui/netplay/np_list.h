// The lobby list (view 3): the lobby and player tables, the server chat, the
// network settings file, the advertised addresses, the connection to the
// lobby server, joining a row, the blocked-list push and the country flag.
#pragma once
#include <cstddef>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void draw_netplay(LauncherModel* model, const LauncherTheme& theme);

// "saves/netplay/network settings" under the model's user folder.
void np_network_settings_path(const LauncherModel* model, char* out, size_t size);
// Writes the file whole; a failed write keeps the old file and says nothing.
void np_save_network_settings(const LauncherModel* model);
// Reads the file into the model; false when there is none.
bool np_load_network_settings(LauncherModel* model);

void np_refresh_host_ip(LauncherModel* model);
void np_connect_and_list(LauncherModel* model);
void np_join_selected(LauncherModel* model);
void np_push_blocks(LauncherModel* model);
// A flag at the cursor, then the same line 6 px further; nothing for a code
// that does not begin with two ASCII letters.
void np_draw_country_flag(const LauncherTheme& theme, const char* code);
// The flag's text: the regional-indicator pair's display form or "[US]";
// false for a code that draws nothing.
bool np_country_flag_text(const char* code, char* out, size_t size, bool* as_emoji);

// Forgets the process-wide state: the settings read, the last list sent.
void np_list_state_reset();
