// Operations the entry, the frame loop and the script driver call whose
// components have not landed: the least behaviour each caller relies on.
// Each goes when its component lands.
#pragma once
#include <stddef.h>

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_launch.h"

// Jobs.
void launcher_model_start_pending_mod_import(LauncherModel* model);
void launcher_model_poll_prepare_disc(LauncherModel* model);
int launcher_model_dlc_import_running(const LauncherModel* model);
// The file pickers' self-test (RUVEVA_ZE_PICKER_SELFTEST): 1 when it ran.
int launcher_picker_selftest_requested(void);
void launcher_picker_selftest_run(void);

#ifdef __cplusplus
}
#endif
