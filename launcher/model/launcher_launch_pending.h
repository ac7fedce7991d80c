// The launch gate and the other operations the entry, the frame loop and the
// script driver call, where their components have not landed: the least
// behaviour each caller relies on. Each goes when its component lands.
#pragma once
#include <stddef.h>

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

// Launch gate: nothing is ever launchable yet.
int launcher_model_can_launch(const LauncherModel* model);
int launcher_model_launch_request(LauncherModel* model);
int launcher_model_launch_announced(const LauncherModel* model);
int launcher_model_launch_due(LauncherModel* model);
void launcher_model_launch_finish(LauncherModel* model, int launched);
void launcher_model_bios_play_prompt(LauncherModel* model);
int launcher_model_bios_blocks_play(const LauncherModel* model);
// Views and jobs.
void launcher_model_set_view(LauncherModel* model, int view);
void launcher_model_start_pending_mod_import(LauncherModel* model);
void launcher_model_poll_prepare_disc(LauncherModel* model);
int launcher_model_dlc_import_running(const LauncherModel* model);
// The file pickers' self-test (RUVEVA_ZE_PICKER_SELFTEST): 1 when it ran.
int launcher_picker_selftest_requested(void);
void launcher_picker_selftest_run(void);

#ifdef __cplusplus
}
#endif
