// The frame loop's two worker-thread jobs (the launch preparation and the
// native-save import), as the pages see them: the records and their steps
// are in launcher_job_steps.h.
#pragma once
#include "launcher/ui/launcher_job_steps.h"

// True while the launch preparation's or the save import's job runs.
bool ui_launch_jobs_running();
