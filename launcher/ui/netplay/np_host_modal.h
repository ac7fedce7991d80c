// "Host Lobby", "Automatch" and "Match found", and the footer's Host action.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void draw_netplay_host_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_netplay_automatch_modal(LauncherModel* model, const LauncherTheme& theme);
void np_automatch_queue(LauncherModel* model, const char* key);
// The footer's "Host Lobby": checks the disc and the name, opens the modal.
void footer_host_action(LauncherModel* model);

// "Create Lobby" pressed; true when the lobby was created (the modal closes).
bool np_host_create(LauncherModel* model);
// The modal's error line (process-wide).
const char* np_host_create_status();
