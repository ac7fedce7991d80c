// The shell's netplay dialogs: "Network Settings", "Join Lobby", "Join
// Direct" and "Ignored & Blocked", and the port rule they share with
// "Host Lobby".
#pragma once
#include <imgui.h>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// Digits only, not empty, not 0, refused as soon as the value passes 65535.
bool np_port_text_ok(const char* text);
// An InputText filter callback that lets only decimal digits through.
int np_digits_only(ImGuiInputTextCallbackData* data);

void draw_np_network_settings_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_np_join_lobby_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_np_join_direct_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_np_moderation_modal(LauncherModel* model, const LauncherTheme& theme);
