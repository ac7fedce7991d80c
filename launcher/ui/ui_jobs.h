// The frame loop's two worker-thread jobs: the launch preparation (the mod
// provider prepares and commits before the game starts) and the native-save
// import. The loop owns one record of each per run and only polls them; a
// job runs from being queued until the loop has seen `done` and joined its
// thread.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

struct LauncherModCommitJob {
    std::atomic<bool> running{false};
    bool start_pending = false;
    std::atomic<bool> done{false};
    bool ok = false;
    std::atomic<bool> cancel{false};
    std::mutex mutex;    // guards progress and status
    float progress = -1; // below 0: indeterminate
    std::string status;
    // Present when the provider reports progress; only then can the job be
    // cancelled.
    int (*progress_cb)(void* job, float fraction, const char* text) = nullptr;
    std::thread thread;
    char error[1024] = {};
};

struct LauncherModPreparation {
    LauncherModCommitJob job;
};

struct SaveImportState {
    LauncherModCommitJob job;
};

// The running loop's two records (null outside a run); pages read whether
// their jobs run.
extern LauncherModPreparation* s_launch_commit;
extern SaveImportState* s_save_import;
// True while the launch preparation's or the save import's job runs.
bool ui_launch_jobs_running();

// Shutdown of one record: cancel a cancellable job, join a started thread.
void ui_job_release(LauncherModCommitJob& job);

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
