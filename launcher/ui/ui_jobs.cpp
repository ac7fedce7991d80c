// The end of a job record.
#include "launcher/ui/ui_jobs.h"

void ui_job_release(LauncherModCommitJob& job) {
    if (job.progress_cb) job.cancel = true;
    if (job.thread.joinable()) job.thread.join();
    job.running = false;
}
