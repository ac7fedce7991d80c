// The end of a job record, and whether a run's job runs.
#include "launcher/ui/ui_jobs.h"

void ui_job_release(LauncherModCommitJob& job) {
    if (job.progress_cb) job.cancel = true;
    if (job.thread.joinable()) job.thread.join();
    job.running = false;
}

bool ui_launch_jobs_running() {
    return (s_launch_commit && s_launch_commit->job.running) || (s_save_import && s_save_import->job.running);
}
