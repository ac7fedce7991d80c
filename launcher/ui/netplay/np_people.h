// The player menu, the "Player Name" modal and the "Report Message" modal.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

struct NpReason {
    const char* code;
    const char* label;
};
extern const NpReason kReasons[7];

// Right after a player's name is drawn; message_id may be null.
void np_player_menu(LauncherModel* model, const LauncherTheme& theme, const char* account_id,
                    const char* display_name, const char* message_id);
void draw_netplay_player_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_netplay_report_modal(LauncherModel* model, const LauncherTheme& theme);
