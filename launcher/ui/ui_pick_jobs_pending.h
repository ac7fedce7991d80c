// Placeholder until Play and launch lands (see ui_pending).
#pragma once
#include "launcher/model/launcher_model.h"

// Whether the launch preparation's job or the native save import's job is
// running: meanwhile read from the model's launch and save-import states.
bool ui_pending_launch_jobs_running(const LauncherModel* model);
