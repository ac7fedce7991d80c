// The frame loop's steps for its two worker jobs (the launch preparation
// and the native save import): completion at the start of an iteration,
// the automatic preparation and the thread start after the frame is
// rendered, the save-import start after the script step, the progress
// modal and the shutdown. Main thread only.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/launcher_mod_job.h"

// The run's two records and their close-pending flags (a close request that
// came while the job ran).
struct UiRunJobs {
    LauncherModPreparation* launch = nullptr;
    bool launch_close_pending = false;
    SaveImportState* save = nullptr;
    bool save_close_pending = false;

    bool launch_running() const { return launch && launch->job.running; }
    bool save_running() const { return save && save->job.running; }
    bool any_running() const { return launch_running() || save_running(); }
};

// The records of the current run; null outside it. Play reads them.
extern LauncherModPreparation* s_launch_commit;
extern SaveImportState* s_save_import;
// The current run's jobs (the test hosts' frame log reads close-pending).
const UiRunJobs* ui_jobs_current();

// Before the first frame: publishes the run's records.
void ui_jobs_begin(UiRunJobs& jobs);
// Completion, at the start of every iteration: 1 when the run shuts down
// now.
int ui_jobs_complete(LauncherModel* model, LauncherPlatform* platform, UiRunJobs& jobs);
// After the frame is rendered: the automatic preparation (when the GUI has
// no active item and no open popup), then the start of a queued launch job.
void ui_jobs_auto_prepare(LauncherModel* model, LauncherPlatform* platform, UiRunJobs& jobs);
// The same with the GUI's state given (tests, or a loop without a GUI).
void ui_jobs_auto_prepare_with(LauncherModel* model, LauncherPlatform* platform, UiRunJobs& jobs, bool gui_busy);
// After the script step: takes a requested save check or import.
void ui_jobs_save_import_start(LauncherModel* model, LauncherPlatform* platform, UiRunJobs& jobs);
// The modal of a running job for one frame.
void draw_provider_job_progress(const LauncherTheme& theme, const char* title, const char* message,
                                LauncherModCommitJob& job, bool closing);
// After the last frame: cancels a cancellable job, joins started threads and
// clears the records' globals.
void ui_jobs_shutdown(UiRunJobs& jobs);
