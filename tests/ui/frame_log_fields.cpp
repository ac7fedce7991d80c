// The frame log's field groups: one row per word, each written by one
// function of the issue that added it.
#include "tests/ui/frame_log.h"

#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_job_steps.h"

namespace {

// The window in logical units and in pixels.
void write_window(FrameLogJson& j, const LauncherModel*, const LauncherPlatform* p) {
    if (!p) return;
    j.key("logical_width");
    j.integer(p->logical_width);
    j.key("logical_height");
    j.integer(p->logical_height);
    j.key("drawable_width");
    j.integer(p->drawable_width);
    j.key("drawable_height");
    j.integer(p->drawable_height);
}

// The built-in browser's pick.
void write_picker(FrameLogJson& j, const LauncherModel*, const LauncherPlatform*) {
    j.key("open");
    j.boolean(g_picker.open);
    j.key("folder");
    j.text(g_picker.folder);
    j.key("selected");
    j.text(g_picker.selected);
    j.key("message");
    j.text(g_picker.message);
    j.key("overwrite_armed");
    j.boolean(g_picker.overwrite_armed);
}

void write_job(FrameLogJson& j, const char* name, const LauncherModCommitJob* job, bool close_pending) {
    j.key(name);
    if (!job) {
        j.null();
        return;
    }
    j.begin_object();
    j.key("running");
    j.boolean(job->running);
    j.key("cancel_requested");
    j.boolean(job->cancel_requested);
    j.key("close_pending");
    j.boolean(close_pending);
    j.end_object();
}

// Play: the mod message and the run's two jobs (null outside a run).
void write_play(FrameLogJson& j, const LauncherModel* m, const LauncherPlatform*) {
    j.key("mod_message");
    if (m) j.text(m->mod_message);
    else j.null();
    const UiRunJobs* jobs = ui_jobs_current();
    write_job(j, "launch", jobs && jobs->launch ? &jobs->launch->job : nullptr, jobs && jobs->launch_close_pending);
    write_job(j, "save", jobs && jobs->save ? &jobs->save->job : nullptr, jobs && jobs->save_close_pending);
}

} // namespace

const FrameLogField kFrameLogFields[] = {
    {"window", write_window},
    {"picker", write_picker},
    {"play", write_play},
};
const int kFrameLogFieldCount = sizeof kFrameLogFields / sizeof kFrameLogFields[0];
