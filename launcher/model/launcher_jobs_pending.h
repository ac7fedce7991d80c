// The prepare jobs the BIOS row and the setup start, until the jobs
// component lands: least behaviour, no job runs.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

void launcher_model_begin_bios_prepare(LauncherModel* model);
void launcher_model_start_prepare_disc(LauncherModel* model, const char* path);

#ifdef __cplusplus
}
#endif
