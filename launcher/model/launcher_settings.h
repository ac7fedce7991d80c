// The settings table and "config.ini", the settings file of the hosts that
// keep their settings in it.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { LAUNCHER_SETTINGS_ROWS = 450 };

// Which file key holds which member of LauncherSettings, searched in order.
extern const LauncherSettingDef kSettings[LAUNCHER_SETTINGS_ROWS];

// 1 for the hosts whose settings live in config.ini ("SUPER NINTENDO",
// "NINTENDO WII", case ignored), else 0.
int launcher_settings_supported(const RecompLauncherCHost* host);
// 1 when the row is read and written for this host.
int launcher_settings_row_applies(const LauncherSettingDef* row, const RecompLauncherCHost* host);
// Reads config.ini into the record; members the file does not set, and every
// bad line or value, leave the record as it was.
void launcher_settings_load(LauncherSettings* settings, const RecompLauncherCHost* host);
// Writes every applicable member whose value differs from `start`.
void launcher_settings_save(const LauncherSettings* current, const LauncherSettings* start,
                            const RecompLauncherCHost* host);
// 1 when the texts are equal ignoring ASCII case.
int equal(const char* a, const char* b);

#ifdef __cplusplus
}
#endif
