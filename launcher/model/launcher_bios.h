// The BIOS row of the launcher: the chosen BIOS, the host's answers about
// it, the pick and its confirmation, and the tests PLAY and the setup read.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

void launcher_model_refresh_bios_status(LauncherModel* model);
void launcher_model_set_bios_path(LauncherModel* model, const char* path);
void launcher_model_request_bios_path(LauncherModel* model, const char* name);
void launcher_model_bios_confirm_accept(LauncherModel* model);
void launcher_model_bios_confirm_cancel(LauncherModel* model);
int launcher_model_bios_applies(const LauncherModel* model);
int launcher_model_bundled_bios_offered(const LauncherModel* model);
int launcher_model_bios_missing(const LauncherModel* model);
int launcher_model_setup_bios_blocks_generate(const LauncherModel* model);
int launcher_model_bios_blocks_play(const LauncherModel* model);
void launcher_model_bios_play_prompt(LauncherModel* model);
void launcher_model_bios_play_use_openbios(LauncherModel* model);
void launcher_model_bios_play_cancel(LauncherModel* model);
int launcher_model_setup_media_confirm_only(const LauncherModel* model);

// A regular file that opens for reading (a folder opens on Linux too).
int lm_regular_file_opens(const char* path);

#ifdef __cplusplus
}
#endif
