// The Mods page (view 4): the ROM patch section, the preset row, the
// catalog problems, then the feature view or the installed packages.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void draw_mods(LauncherModel* model, const LauncherTheme& theme);
void draw_rom_patch(LauncherModel* model, const LauncherTheme& theme);
void draw_mod_presets(LauncherModel* model, const LauncherTheme& theme);
void draw_mod_catalog_diagnostics(LauncherModel* model, const LauncherTheme& theme);
void draw_mod_packages(LauncherModel* model, const LauncherTheme& theme);
// The package search over name, id, authors and description.
bool mod_text_matches(const char* search, const RecompLauncherCModPackage& package);

// The script's mod commands ("mod-install:PATH", "mod-enable:PKG/FEATURE=0|1",
// "mod-disable-all"): 1 done, 0 refused (the reason in mod_message), -1 not
// a mod command.
int mods_debug_command(LauncherModel* model, const char* command);
