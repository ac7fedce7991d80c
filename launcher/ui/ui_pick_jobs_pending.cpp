// Placeholder of the two job records' running flags.
#include "launcher/ui/ui_pick_jobs_pending.h"

#include "launcher/model/launcher_launch.h"

bool ui_pending_launch_jobs_running(const LauncherModel* m) {
    return m && (launcher_model_launch_announced(m) || m->save_import_state == 2);
}
