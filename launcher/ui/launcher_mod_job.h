// The mod step before Play: a background job that runs a provider's long
// commit with shared progress, the preparation that decides whether the
// selection for an image is ready, and the native save import that reuses
// the job. Names as used elsewhere:
//   prepare_on_launch -> commit_in_background (the provider's flag)
//   mod_revision -> revision (the provider's callback)
//   mod_status -> mod_message, over_running_game -> opened_over_game
//   save slot -> save_import_slot[save_import_source]
//   the save provider's preview -> check
//   press_play / launch_play_now -> int results (1 true, 0 false)
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "launcher/model/launcher_model.h"

// Copies at most size - 1 bytes, cut after the last whole UTF-8 character;
// null copies as empty. Nothing when size is 0.
void mod_copy_text(char* out, size_t size, const char* text);

// One background callback with shared progress. Never copied. The UI thread
// reads ok and error only after done (acquire) and the join.
struct LauncherModCommitJob {
    LauncherModCommitJob() = default;
    LauncherModCommitJob(const LauncherModCommitJob&) = delete;
    LauncherModCommitJob& operator=(const LauncherModCommitJob&) = delete;
    // Cancels a job with a progress variant, then joins a started thread.
    ~LauncherModCommitJob();

    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<bool> cancel_requested{false};
    std::mutex progress_lock; // guards progress and status
    float progress = -1.0f;   // 0..1, or -1 when not known
    char status[1024] = {};
    std::atomic<bool> running{false};
    std::atomic<bool> start_requested{false};
    bool ok = false;
    int (*callback)(void* user, const char* path) = nullptr;
    int (*progress_callback)(void* user, const char* path, RecompLauncherCProgressFn progress,
                             void* context) = nullptr;
    const char* (*last_error)(void* user) = nullptr;
    void* user = nullptr;
    std::string path;
    char error[1024] = {};

    // The progress callback handed to the provider; 0 stops the work.
    static int report(void* context, float progress, const char* status);
    // Starts the thread; a thread that cannot start leaves its text (or
    // "The mod operation failed.") in error and sets done. False then.
    bool start();
    // The thread body; done is set last.
    void run();
    // Cancels (with a progress variant) and joins; running is cleared.
    void release();
    // Takes the callbacks and marks the job running with a start requested,
    // its progress, status, error and result cleared.
    void arm(int (*run_callback)(void*, const char*),
             int (*run_with_progress)(void*, const char*, RecompLauncherCProgressFn, void*),
             const char* (*error_text)(void*), void* callback_user);
};

struct LauncherModPreparation {
    LauncherModCommitJob job;
    const RecompLauncherCModProvider* observed_provider = nullptr;
    std::string observed_path;
    uint64_t observed_revision = 0;
    bool observed = false;
    bool launch = false; // launch when the job succeeds
    bool failed = false;
    bool two_phase = false; // the provider has prepare_with_progress
    // Kept for the second phase after a two-phase job.
    int (*retry_commit)(void* user, const char* path) = nullptr;
    int (*retry_prepare)(void* user, const char* path) = nullptr;
    const char* (*retry_last_error)(void* user) = nullptr;
    void* retry_user = nullptr;
    std::string retry_path;
    // When non-empty it is shown instead of the job's error text.
    char message[1024] = {};

    bool read_revision(const RecompLauncherCModProvider* provider, uint64_t* revision);
    bool observe(const RecompLauncherCModProvider* provider, const char* path, uint64_t revision);
    // 1 ready, 2 commit job queued, 3 failed.
    int request(const RecompLauncherCModProvider* provider, const char* path, bool launch);
    // 2 queued, 3 refused.
    int queue(const RecompLauncherCModProvider* provider, const char* path, bool launch);
};

struct SaveImportState {
    LauncherModCommitJob job;
    const RecompLauncherCSaveImportProvider* provider = nullptr;
    int source = 0;
    int slot = 0;
    bool import = false; // true: import into the slot; false: check the file

    // The job's callback and last-error text, the state as user data.
    static int run(void* state, const char* path);
    static const char* error(void* state);
};

// The provider's last error text, or "The mod operation failed.", into the
// model's mod message.
void mod_note_error(LauncherModel* model);
// Commits for the effective image, then checks the BIOS; false with the
// reason in mod_message.
bool mod_commit_launch(LauncherModel* model);

// A provider's last-error text; null when it has none or throws.
const char* mod_last_error_text(const char* (*last_error)(void*), void* user);
