// Least behaviour of the jobs, the mod import and the picker self-test until
// their components land (see launcher_launch_pending.h).
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_jobs_pending.h"

#include <cstdlib>

void launcher_model_start_pending_mod_import(LauncherModel*) {}
void launcher_model_poll_prepare_disc(LauncherModel*) {}
int launcher_model_dlc_import_running(const LauncherModel* model) {
    return model && model->dlc_import_running;
}
void launcher_model_begin_bios_prepare(LauncherModel*) {}
void launcher_model_start_prepare_disc(LauncherModel*, const char*) {}
