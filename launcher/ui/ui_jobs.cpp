// Whether a run's job runs.
#include "launcher/ui/ui_jobs.h"

bool ui_launch_jobs_running() {
    return (s_launch_commit && s_launch_commit->job.running) || (s_save_import && s_save_import->job.running);
}
