// Least behaviour of the jobs, the mod import and the picker self-test until
// their components land (see launcher_launch_pending.h).
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_jobs.h"

#include <cstdlib>

int launcher_model_dlc_import_running(const LauncherModel* model) {
    return model && model->dlc_import_running;
}
