// Prepare jobs and their worker thread. One job exists at a time, in
// g_prep_job; the main thread fills it, starts a detached worker, and polls
// it once per frame. The worker reads only the job (the kind's callback and
// user pointer are copied into it at the start), so a model freed while its
// job runs is never touched again.
#include "launcher/model/launcher_jobs.h"

#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_setup_hooks.h"
#include "launcher/model/launcher_sidecars.h"

namespace {

using DiscFn = int (*)(void*, const char*, char*, size_t, char*, size_t);
using DiscProgressFn = int (*)(void*, const char*, RecompLauncherCProgressFn, void*, char*, size_t, char*, size_t);
using BuildFn = int (*)(void*, const char*, RecompLauncherCProgressFn, void*, char*, size_t, char*, size_t);
using BiosFn = int (*)(void*, const char*, RecompLauncherCProgressFn, void*, char*, size_t);
using ToolchainFn = int (*)(void*, int, const char*, RecompLauncherCProgressFn, void*, char*, size_t);
using ImportFn = int (*)(void*, const char*, const char*, const char*, const char*, const char*,
                         RecompLauncherCProgressFn, void*, char*, size_t);
using DlcFn = int (*)(void*, const char*, RecompLauncherCProgressFn, void*, char*, size_t);

// Storage shared by both threads. During the host call the worker writes result, error and ok
// without a lock, so the main thread may read them only after seeing done under g_prep_lock; the
// progress fields change under that lock. It has to stay a plain struct because fill_job clears it
// with memset.
struct PrepJob {
    // Tells poll which model the job belongs to. Only the main thread reads or writes it; null
    // means no model claims the job.
    LauncherModel* model;
    char argument[512];
    // For kinds 0, 1, 3 and 4 the host writes it. Kinds 2 and 5 put "ok" here, and kind 7 repeats
    // its argument.
    char result[512];
    char error[640];
    char progress_text[256];
    char toolchain_archive[512];
    char mod_id[96];
    char feature_id[96];
    char resource_id[96];
    char source_path[1024];
    // Negative until the host reports a fraction; poll leaves the model's job_progress alone while
    // it is negative.
    float progress;
    int kind;
    int toolchain_mode;
    int ok;
    // Set only by a mod import that is filled but has no thread yet.
    int start_pending;
    // Raised once, under the lock, after the outcome fields are final.
    int done;
    int progress_posted;
    // The kind's host entry and its user pointer, copied at the start.
    DiscFn disc;
    DiscProgressFn disc_progress;
    BuildFn build;
    BiosFn bios;
    ToolchainFn toolchain;
    ImportFn import;
    DlcFn dlc;
    void* user;
};

// Static storage, so the address handed to the detached worker stays valid whatever happens to the
// model.
PrepJob g_prep_job;
// Constant-initialised: no lazy creation that two threads could race on.
constinit std::mutex g_prep_lock;
// Set when a worker is created, cleared by the worker as its last act; a new
// model cannot see an old model's worker through prepare_running.
bool g_prep_worker_alive = false;
// Stays as set until lm_prep_fail_next_thread is called again; start_worker reads it on each
// start.
bool g_prep_fail_thread = false;

const char* or_default(const char* host_text, const char* fallback) {
    return host_text && host_text[0] ? host_text : fallback;
}

// Kinds outside 0..7 become 0, so 9 runs as a disc prepare while 7 stays 7. The worker,
// fill_callbacks and poll all go through here and so agree on the kind.
int job_kind(int kind) { return kind < 0 || kind > 7 ? 0 : kind; }

bool worker_alive() {
    std::lock_guard<std::mutex> hold(g_prep_lock);
    return g_prep_worker_alive;
}

// Both tests are needed. prepare_running also covers a pending import without a thread and a
// finished job not yet polled; worker_alive covers a worker started for another model. A start
// that ignored the second would let fill_job zero the job under a running worker.
bool busy(const LauncherModel* m) { return m->prepare_running || worker_alive(); }

// Worker body: runs the one callback the kind needs and leaves its outcome in the job. The lock is
// not held during the host call, because prep_progress_cb takes it on this same thread and
// std::mutex is not recursive.
void prep_thread_main(PrepJob* j) {
    j->result[0] = '\0';
    j->error[0] = '\0';
    j->ok = 0;
    int ok = 0;
    switch (job_kind(j->kind)) {
    case 0:
        // The variant that reports progress wins when the host supplies both.
        if (j->disc_progress)
            ok = j->disc_progress(j->user, j->argument, prep_progress_cb, j, j->result, sizeof j->result, j->error,
                                  sizeof j->error);
        else if (j->disc)
            ok = j->disc(j->user, j->argument, j->result, sizeof j->result, j->error, sizeof j->error);
        else
            safe_copy(j->error, sizeof j->error, "No prepare callback.");
        break;
    case 1:
    case 3:
    case 4:
        if (j->build)
            ok = j->build(j->user, j->argument, prep_progress_cb, j, j->result, sizeof j->result, j->error,
                          sizeof j->error);
        else
            safe_copy(j->error, sizeof j->error,
                      j->kind == 1   ? "No rebuild callback."
                      : j->kind == 3 ? "No PGO optimize callback."
                                     : "No FMV timing optimize callback.");
        break;
    case 2:
        if (j->toolchain) {
            // An empty archive path reaches the host as null, not as an empty string.
            ok = j->toolchain(j->user, j->toolchain_mode, j->toolchain_archive[0] ? j->toolchain_archive : nullptr,
                              prep_progress_cb, j, j->error, sizeof j->error);
            if (ok) safe_copy(j->result, sizeof j->result, "ok");
        } else {
            safe_copy(j->error, sizeof j->error, "No toolchain ensure callback.");
        }
        break;
    case 5:
        if (j->bios) {
            ok = j->bios(j->user, j->argument, prep_progress_cb, j, j->error, sizeof j->error);
            if (ok) safe_copy(j->result, sizeof j->result, "ok");
        } else {
            safe_copy(j->error, sizeof j->error, "No BIOS prepare callback.");
        }
        break;
    case 6:
        if (j->import)
            ok = j->import(j->user, j->mod_id, j->feature_id, j->resource_id, j->source_path, j->argument,
                           prep_progress_cb, j, j->error, sizeof j->error);
        break;
    case 7:
        if (j->dlc) {
            ok = j->dlc(j->user, j->argument, prep_progress_cb, j, j->error, sizeof j->error);
            // The import call has no result buffer, so the source path serves as the result; apply
            // stores it in dlc_path.
            if (ok) safe_copy(j->result, sizeof j->result, j->argument);
        } else {
            safe_copy(j->error, sizeof j->error, "No DLC import callback.");
        }
        break;
    }
    // The host may leave its buffers unterminated.
    j->result[sizeof j->result - 1] = '\0';
    j->error[sizeof j->error - 1] = '\0';
    // Kind 6 keeps the host's number as it came; the other kinds are reduced to 0 or 1.
    j->ok = j->kind == 6 ? ok : ok != 0;
    // Finishing and dropping the alive flag happen in one locked step, so the main thread cannot
    // see done while the worker still counts as alive. Nothing after this touches the job, which
    // lets apply_disc refill it for a follow-up build in the same poll.
    std::lock_guard<std::mutex> hold(g_prep_lock);
    j->done = 1;
    g_prep_worker_alive = false;
}

// Starts the worker on the filled job; 0 when the thread could not be made.
bool start_worker() {
    {
        std::lock_guard<std::mutex> hold(g_prep_lock);
        // Raised before the thread exists. If it were raised afterwards, a quick worker could
        // clear it first and the flag would then stay set, leaving every model busy for good.
        g_prep_worker_alive = true;
    }
    // The std::thread constructor throws std::system_error when the system refuses a thread; the
    // test switch throws the same type and so takes the same way out.
    try {
        if (g_prep_fail_thread) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        std::thread(prep_thread_main, &g_prep_job).detach();
        return true;
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> hold(g_prep_lock);
        g_prep_worker_alive = false;
        // The job is given up, so neither poll nor the pending import start will take it for the
        // model's own.
        g_prep_job.model = nullptr;
        return false;
    }
}

// Copies the kind's host entry and user pointer into the job.
void fill_callbacks(PrepJob& j, const LauncherModel* m, int kind) {
    // Only the entry for this kind is filled; the others stay null from the memset in fill_job. A
    // host that lacks the callback is dealt with by the null tests in prep_thread_main.
    switch (job_kind(kind)) {
    case 0:
        j.disc = m->prepare_disc;
        j.disc_progress = m->prepare_disc_progress;
        j.user = m->pipeline_user;
        break;
    case 1: j.build = m->rebuild_game; j.user = m->pipeline_user; break;
    case 2: j.toolchain = m->toolchain_ensure; j.user = m->pipeline_user; break;
    case 3: j.build = m->pgo_optimize; j.user = m->pipeline_user; break;
    case 4: j.build = m->fmv_timing_optimize; j.user = m->pipeline_user; break;
    case 5: j.bios = m->prepare_bios; j.user = m->pipeline_user; break;
    case 6:
        j.import = m->mod_provider ? m->mod_provider->import_resource : nullptr;
        j.user = m->mod_provider ? m->mod_provider->user : nullptr;
        break;
    case 7: j.dlc = m->dlc_import; j.user = m->dlc_user; break;
    }
}

// Zeroes the job and fills what every kind shares; no thread yet.
void fill_job(LauncherModel* m, int kind, const char* argument, const char* title, const char* status) {
    // Wipes the previous job, including its done flag and callbacks, so it may run only when no
    // worker is using the job. Fields special to one kind must be written after this call or they
    // are lost.
    memset(&g_prep_job, 0, sizeof g_prep_job);
    g_prep_job.model = m;
    g_prep_job.progress = -1.0f;
    g_prep_job.kind = kind;
    safe_copy(g_prep_job.argument, sizeof g_prep_job.argument, argument ? argument : "");
    fill_callbacks(g_prep_job, m, kind);
    // Set before any thread exists, so busy already refuses other jobs. If the thread then cannot
    // be made, thread_failed has to take it back.
    m->prepare_running = 1;
    m->job_spinner = 0.0f;
    m->job_progress = -1.0f;
    m->job_error[0] = '\0';
    safe_copy(m->job_title, sizeof m->job_title, title ? title : "");
    safe_copy(m->job_status, sizeof m->job_status, status ? status : "");
}

// Undoes the running state that fill_job set and leaves the reason in job_error. Without it the
// model would wait for a worker that does not exist.
void thread_failed(LauncherModel* m) {
    m->prepare_running = 0;
    safe_copy(m->job_error, sizeof m->job_error, "Failed to start prepare thread.");
    m->job_status[0] = '\0';
}

// Common start for all kinds except the mod import, which splits filling and starting. It does not
// test busy; the callers do, or they run from poll after the old job was released.
void lm_prep_common_start(LauncherModel* m, int kind, const char* argument, const char* title, const char* status,
                          int toolchain_mode = 0, const char* archive = nullptr) {
    fill_job(m, kind, argument, title, status);
    g_prep_job.toolchain_mode = toolchain_mode;
    safe_copy(g_prep_job.toolchain_archive, sizeof g_prep_job.toolchain_archive, archive ? archive : "");
    m->setup_error_seen[0] = '\0';
    m->setup_error_reveals = 0;
    // A refused thread is reported before this returns, so a caller can tell failure by
    // prepare_running being 0 again.
    if (!start_worker()) thread_failed(m);
}

// Rolls back a BIOS choice that was switched on trial, and does nothing if none was. The path goes
// back first, so that the status refresh and the persist work from the restored settings.
void restore_bios(LauncherModel* m) {
    if (!m->bios_switched) return;
    safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, m->bios_previous_path);
    m->bios_pending_path[0] = '\0';
    m->bios_switched = 0;
    m->bios_previous_path[0] = '\0';
    launcher_model_refresh_bios_status(m);
    lm_persist_setup_sidecars(m);
}

// Makes a trial BIOS choice final by forgetting the previous path; a later restore_bios then has
// nothing to undo.
void keep_bios(LauncherModel* m) {
    if (!m->bios_switched) return;
    m->bios_pending_path[0] = '\0';
    m->bios_switched = 0;
    m->bios_previous_path[0] = '\0';
    lm_persist_setup_sidecars(m);
}

// Brings the setup back at step 1 if the job came from it or a prepare is required. The origin
// flag is used up either way, so it cannot affect a later job.
void reopen_wizard(LauncherModel* m) {
    if (m->bios_confirm_from_setup || m->prepare_required) {
        m->setup_active = 1;
        m->setup_step = 1;
    }
    m->bios_confirm_from_setup = 0;
}

void start_build_kind(LauncherModel* m, int kind, const char* title, const char* status) {
    lm_prep_common_start(m, kind, m->image_path, title, status);
}

const char* failure_text(const char* error, const char* fallback) { return error[0] ? error : fallback; }

// Success needs both a true ok and a non-empty result path; a host that returns 1 without a path
// is treated as failed.
void apply_disc(LauncherModel* m, int ok, const char* result, const char* error) {
    if (ok && result[0]) {
        if (m->image_prepared) m->image_prepared(m->pipeline_user, result);
        launcher_model_set_rom(m, result);
        m->job_error[0] = '\0';
        // The rebuild follows as a second job on the new image. This returns before keep_bios, so
        // a trial BIOS stays undecided until apply_build keeps or restores it.
        if (m->build_after_prepare && m->rebuild_game) {
            start_build_kind(m, 1, "", or_default(m->rebuild_status_text, "Building game…"));
            return;
        }
        keep_bios(m);
        m->bios_confirm_from_setup = 0;
        m->prepare_done = 1;
        safe_copy(m->job_status, sizeof m->job_status, or_default(m->prepare_done_text, "Disc ready."));
        return;
    }
    restore_bios(m);
    m->job_status[0] = '\0';
    safe_copy(m->job_error, sizeof m->job_error, failure_text(error, "Disc prepare failed."));
    reopen_wizard(m);
    if (m->profile && m->profile->verify_media == 1) {
        // The earlier status is saved because run_verify replaces it. disc_refused is raised only
        // when the check turns to 3 now: from 1 to 3 sets it, from 3 to 3 leaves it as it was, and
        // any other new status clears it.
        bool failed_before = m->disc_check.status == 3;
        run_verify(m);
        bool fails_now = m->disc_check.status == 3;
        if (!fails_now)
            m->disc_refused = 0;
        else if (!failed_before)
            m->disc_refused = 1;
    }
}

void apply_build(LauncherModel* m, int kind, int ok, const char* result, const char* error) {
    static const char* const kDone[] = {"Build complete.", "FMV optimize complete.", "FMV timing applied."};
    static const char* const kRestart[] = {"Build complete — restarting…", "FMV optimize complete — restarting…",
                                           "FMV timing applied — restarting…"};
    static const char* const kFailed[] = {"Rebuild failed.", "FMV optimize failed.", "FMV timing apply failed."};
    // Picks the row in the three text tables: kind 1 gives 0, kind 3 gives 1 and kind 4 gives 2.
    int row = kind == 1 ? 0 : kind == 3 ? 1 : 2;
    if (ok && result[0]) {
        safe_copy(m->rebuilt_exe_path, sizeof m->rebuilt_exe_path, result);
        keep_bios(m);
        m->bios_confirm_from_setup = 0;
        lm_persist_setup_sidecars(m);
        m->prepare_done = 1;
        // Only the plain rebuild lets the host replace the finished text; the two FMV kinds use
        // the table.
        safe_copy(m->job_status, sizeof m->job_status,
                  row == 0 ? or_default(m->rebuild_done_text, kDone[0]) : kDone[row]);
        m->job_error[0] = '\0';
        // Replaces the finished text just written and asks for the exit through exit_request.
        if (m->restart_after_build) {
            safe_copy(m->job_status, sizeof m->job_status, kRestart[row]);
            m->exit_request = 3;
        }
        return;
    }
    restore_bios(m);
    m->job_status[0] = '\0';
    safe_copy(m->job_error, sizeof m->job_error, failure_text(error, kFailed[row]));
    reopen_wizard(m);
}

// Runs on the main thread, from poll, with copies of the outcome and without the lock. That is
// what allows a branch to start another job from here.
void apply(LauncherModel* m, int kind, int ok, const char* result, const char* error) {
    switch (kind) {
    case 0: apply_disc(m, ok, result, error); break;
    case 1:
    case 3:
    case 4: apply_build(m, kind, ok, result, error); break;
    case 2:
        m->job_title[0] = '\0';
        if (ok) {
            m->toolchain_ready = 1;
            // A successful install also settles any update that was offered or skipped, so the
            // next start does not pick update mode because of it.
            m->toolchain_update_available = 0;
            m->toolchain_update_skipped = 0;
            m->setup_step = 1;
            m->job_error[0] = '\0';
            safe_copy(m->job_status, sizeof m->job_status, "Build tools ready — continue with BIOS and disc.");
        } else {
            m->job_status[0] = '\0';
            safe_copy(m->job_error, sizeof m->job_error, failure_text(error, "Toolchain install failed."));
        }
        break;
    case 5:
        m->job_title[0] = '\0';
        if (ok) {
            keep_bios(m);
            launcher_model_refresh_bios_status(m);
            m->job_error[0] = '\0';
            safe_copy(m->job_status, sizeof m->job_status, or_default(m->bios_prepare_done, "BIOS ready."));
        } else {
            restore_bios(m);
            m->job_status[0] = '\0';
            safe_copy(m->job_error, sizeof m->job_error, failure_text(error, "BIOS prepare failed."));
        }
        // Reached after success as well as failure, so a BIOS prepared from the setup returns
        // there in both cases.
        reopen_wizard(m);
        break;
    case 6:
        m->job_title[0] = '\0';
        m->job_status[0] = '\0';
        // A mod import reports both outcomes through notice_text and leaves job_error empty.
        safe_copy(m->notice_text, sizeof m->notice_text,
                  ok ? "Content imported. Changes apply on PLAY."
                     : failure_text(error, "Content import failed; previous selection retained."));
        break;
    case 7:
        m->dlc_import_running = 0;
        m->job_title[0] = '\0';
        m->job_error[0] = '\0';
        m->job_status[0] = '\0';
        if (ok) {
            m->dlc_import_failed = 0;
            safe_copy(m->dlc_path, sizeof m->dlc_path, result);
            safe_copy(m->dlc_message, sizeof m->dlc_message,
                      m->opened_over_game ? "DLC installed. Restart the game to use it." : "DLC installed.");
        } else {
            m->dlc_import_failed = 1;
            safe_copy(m->dlc_message, sizeof m->dlc_message, failure_text(error, "DLC import failed."));
        }
        break;
    }
}

}  // namespace

extern "C" {

// Called by the host during its work; it only stores the values, and poll carries them to the
// model. A newer post replaces an unread one: 0.2 and then 0.5 between two polls shows only 0.5.
// Null or empty text keeps the previous text.
int prep_progress_cb(void* job, float fraction, const char* text) {
    if (!job) return 1;
    PrepJob* j = static_cast<PrepJob*>(job);
    std::lock_guard<std::mutex> hold(g_prep_lock);
    j->progress = fraction;
    if (text && text[0]) safe_copy(j->progress_text, sizeof j->progress_text, text);
    j->progress_posted = 1;
    return 1;
}

int lm_prep_worker_alive(void) { return worker_alive(); }

void lm_prep_fail_next_thread(int fail) { g_prep_fail_thread = fail != 0; }

void launcher_model_start_prepare_disc(LauncherModel* m, const char* path) {
    if (!m || busy(m) || (!m->prepare_disc_progress && !m->prepare_disc) || !path || !path[0]) return;
    // The job's argument field has 512 bytes, so 511 characters and the terminator are the most
    // that fit.
    if (strlen(path) >= 512) {
        safe_copy(m->job_error, sizeof m->job_error, "The system source path is too long.");
        return;
    }
    // Without prepare_media the chosen file becomes the ROM before the job runs. The comparison
    // skips setting the same path again, which is also the case when lm_bios_regen_chain passes
    // image_path itself.
    if (!m->prepare_media) {
        if (!m->image_path[0] || strcmp(m->image_path, path) != 0) launcher_model_set_rom(m, path);
        lm_persist_setup_sidecars(m);
    }
    lm_prep_common_start(m, 0, path, "", or_default(m->prepare_status_text, "Preparing disc image…"));
}

void launcher_model_start_rebuild(LauncherModel* m) {
    if (!m || busy(m) || !m->rebuild_game) return;
    if (!m->image_path[0]) {
        safe_copy(m->job_error, sizeof m->job_error, "Select a ROM before rebuilding.");
        return;
    }
    start_build_kind(m, 1, "", or_default(m->rebuild_status_text, "Building game…"));
}

// Only opens the question; the job starts in launcher_model_pgo_confirm_accept.
void launcher_model_request_pgo_optimize(LauncherModel* m) {
    if (m && !busy(m) && m->pgo_optimize) m->pgo_confirm_open = 1;
}

void launcher_model_pgo_confirm_cancel(LauncherModel* m) {
    if (m) m->pgo_confirm_open = 0;
}

void launcher_model_pgo_confirm_accept(LauncherModel* m) {
    // Tested again because a job may have started while the question was open.
    if (!m || busy(m) || !m->pgo_optimize) return;
    m->pgo_confirm_open = 0;
    if (!m->image_path[0]) {
        safe_copy(m->job_error, sizeof m->job_error, "Select a disc image before optimizing FMV.");
        return;
    }
    start_build_kind(m, 3, "Optimize FMV Playback", "Optimizing FMV (instrument → train → rebuild)…");
}

void launcher_model_request_fmv_timing_optimize(LauncherModel* m) {
    if (m && !busy(m) && m->fmv_timing_optimize) m->fmv_timing_confirm_open = 1;
}

void launcher_model_fmv_timing_confirm_cancel(LauncherModel* m) {
    if (m) m->fmv_timing_confirm_open = 0;
}

void launcher_model_fmv_timing_confirm_accept(LauncherModel* m) {
    if (!m || busy(m) || !m->fmv_timing_optimize) return;
    m->fmv_timing_confirm_open = 0;
    // The question is already closed here, so a missing image leaves just the error text and no
    // job.
    if (!m->image_path[0]) {
        safe_copy(m->job_error, sizeof m->job_error, "Select a disc image before applying FMV timing.");
        return;
    }
    start_build_kind(m, 4, "Apply FMV Timing Opt", "Regenerating sources and rebuilding…");
}

// Returns without a message when there is nothing to prepare or a job is active. The path compiled
// is the one in settings, which may be a trial choice that apply later keeps or restores.
void launcher_model_begin_bios_prepare(LauncherModel* m) {
    if (!m || busy(m) || !m->prepare_bios || !m->settings.bios_path[0]) return;
    char title[128];
    safe_copy(title, sizeof title, or_default(m->bios_prepare_title, "Prepare this BIOS"));
    lm_prep_common_start(m, 5, m->settings.bios_path, title,
                         or_default(m->bios_prepare_status, "Compiling your BIOS for this build…"));
}

// Either finds the tools present and moves the setup to step 1 at once, or starts a kind 2 job
// whose success does the same in apply.
void launcher_model_start_ensure_toolchain(LauncherModel* m) {
    if (!m || busy(m)) return;
    if (!m->toolchain_offered) {
        m->toolchain_ready = 1;
        m->setup_step = 1;
        return;
    }
    bool present = false;
    int mode = 1;
    // An update that was not skipped comes before readiness: with toolchain_ready at 1 and an
    // update available, mode is 2 and the job still runs. Once skipped, the same state counts as
    // present.
    if (m->toolchain_update_available && !m->toolchain_update_skipped)
        mode = 2;
    else if (m->toolchain_ready)
        present = true;
    // The host is asked only when the model does not already hold the tools as ready, and its yes
    // counts only in mode 1, so it cannot cancel an update.
    if (!present && !m->toolchain_ready && m->toolchain_check && m->toolchain_check(m->pipeline_user) && mode == 1)
        present = true;
    if (!present) {
        if (!m->toolchain_ensure) {
            safe_copy(m->job_error, sizeof m->job_error, "Toolchain install is not available in this build.");
            return;
        }
        const char* title = m->toolchain_system_tools ? "Checking build tools…"
                            : mode == 2                ? "Updating build tools…"
                                                       : "Installing build tools…";
        if (m->toolchain_auto_download) {
            const char* status = m->toolchain_system_tools ? "Checking for CMake, Ninja, Python 3 and Clang or GCC…"
                                 : mode == 2               ? "Downloading toolchain update…"
                                                           : "Downloading portable cmake/clang…";
            // Mode 0 stands for system tools here; otherwise 1 installs and 2 updates. The empty
            // archive becomes null in the worker.
            lm_prep_common_start(m, 2, "", title, status, m->toolchain_system_tools ? 0 : mode, "");
            return;
        }
        if (!m->toolchain_zip_path[0]) {
            safe_copy(m->job_error, sizeof m->job_error,
                      "Select a cmake-clang-v1 toolchain zip, or enable automatic download.");
            return;
        }
        const char* status = m->toolchain_system_tools ? "Checking for CMake, Ninja, Python 3 and Clang or GCC…"
                                                       : "Installing toolchain from zip…";
        // An archive install passes mode 0 whether or not an update was offered; the zip path is
        // what sets it apart.
        lm_prep_common_start(m, 2, "", title, status, 0, m->toolchain_zip_path);
        return;
    }
    m->toolchain_ready = 1;
    m->setup_step = 1;
    m->job_error[0] = '\0';
    safe_copy(m->job_status, sizeof m->job_status,
              m->toolchain_system_tools ? "Using existing build tools." : "Using existing portable toolchain.");
}

}  // extern "C"

namespace {

}  // namespace

extern "C" {

// Steps 4-8 of the BIOS regeneration chain.
void lm_bios_regen_chain(LauncherModel* m) {
    // Each step either starts a job or ends the chain, and the first one that applies wins. The
    // setup is closed first; the fallbacks below, or reopen_wizard after a job, open it again.
    m->setup_active = 0;
    m->bios_confirm_open = 0;
    m->bios_play_prompt = 0;
    if (m->prepare_bios && m->settings.bios_path[0]) {
        launcher_model_begin_bios_prepare(m);
        return;
    }
    if (m->toolchain_offered) {
        // A yes from the host marks the tools ready and goes on to the disc. Without a yes, an
        // earlier toolchain_ready still lets the chain continue.
        if (m->toolchain_check && m->toolchain_check(m->pipeline_user)) {
            m->toolchain_ready = 1;
        } else if (!m->toolchain_ready) {
            // With tools missing, the setup reopens at step 0 and a trial BIOS stays in place;
            // outside the setup the trial is rolled back instead.
            if (m->bios_confirm_from_setup || m->prepare_required) {
                m->setup_active = 1;
                m->setup_step = 0;
                m->bios_confirm_from_setup = 0;
            } else {
                restore_bios(m);
            }
            return;
        }
    }
    if (m->image_loaded && m->image_path[0] && (m->prepare_disc_progress || m->prepare_disc)) {
        lm_persist_setup_sidecars(m);
        launcher_model_start_prepare_disc(m, m->image_path);
        return;
    }
    // Nothing could be started, so the trial BIOS is undone and the setup asks for its media
    // again.
    restore_bios(m);
    m->setup_active = 1;
    m->setup_step = 1;
    m->bios_confirm_from_setup = 0;
}

void launcher_model_setup_start_bios_regen(LauncherModel* m) {
    if (!m || !m->bios_prepare_offered || !m->bios_used || !m->settings.bios_path[0] || !m->bios_needs_build ||
        launcher_model_setup_bios_regen_blocker(m))
        return;
    // Noted before the chain clears setup_active, otherwise reopen_wizard could not tell that the
    // job came from the setup.
    if (m->setup_active) m->bios_confirm_from_setup = 1;
    if (busy(m)) return;
    lm_bios_regen_chain(m);
}

void launcher_model_bios_play_generate(LauncherModel* m) {
    if (!m || busy(m)) return;
    m->bios_play_prompt = 0;
    if (!m->bios_prepare_offered) {
        restore_bios(m);
        m->bios_confirm_from_setup = 0;
        return;
    }
    lm_bios_regen_chain(m);
}

void launcher_model_import_mod_resource(LauncherModel* m, const char* mod_id, const char* feature_id,
                                        const char* resource_id, const char* source_path) {
    if (!m || busy(m) || !m->mod_provider || !m->mod_provider->import_resource) return;
    // A patched image that is already prepared is preferred over the one the user selected.
    const char* image = m->settings.rom_patch_prepared_path[0] ? m->settings.rom_patch_prepared_path : m->image_path;
    if (!image[0]) {
        safe_copy(m->notice_text, sizeof m->notice_text, "Select your game image before importing content.");
        return;
    }
    // The limits match the job's fields with room for the terminator: an id of 95 characters fits
    // in 96 bytes, one of 96 is refused.
    if (!mod_id || !feature_id || !resource_id || !source_path || !source_path[0] || strlen(mod_id) >= 96 ||
        strlen(feature_id) >= 96 || strlen(resource_id) >= 96 || strlen(source_path) >= 1024 ||
        strlen(image) >= 512) {
        safe_copy(m->notice_text, sizeof m->notice_text, "The selected resource path is too long or invalid.");
        return;
    }
    // Fills the job but starts no thread. The model already counts as running, and
    // launcher_model_start_pending_mod_import launches the worker in a later call.
    fill_job(m, 6, image, "Importing game content", "Checking your files and preparing content...");
    safe_copy(g_prep_job.mod_id, sizeof g_prep_job.mod_id, mod_id);
    safe_copy(g_prep_job.feature_id, sizeof g_prep_job.feature_id, feature_id);
    safe_copy(g_prep_job.resource_id, sizeof g_prep_job.resource_id, resource_id);
    safe_copy(g_prep_job.source_path, sizeof g_prep_job.source_path, source_path);
    g_prep_job.start_pending = 1;
}

void launcher_model_start_pending_mod_import(LauncherModel* m) {
    if (!m || !m->prepare_running || g_prep_job.model != m || !g_prep_job.start_pending) return;
    // Cleared before the start, so a repeated call cannot put a second worker on the same job.
    g_prep_job.start_pending = 0;
    m->setup_error_seen[0] = '\0';
    m->setup_error_reveals = 0;
    if (!start_worker()) {
        thread_failed(m);
        // thread_failed writes to job_error, but mod imports report through notice_text, so the
        // text is copied over.
        safe_copy(m->notice_text, sizeof m->notice_text, m->job_error);
    }
}

void launcher_model_import_dlc(LauncherModel* m, const char* path) {
    if (!m || busy(m) || !m->dlc_import || !path || !path[0]) return;
    if (strlen(path) >= 512) {
        m->dlc_import_failed = 1;
        safe_copy(m->dlc_message, sizeof m->dlc_message, "DLC path is too long.");
        return;
    }
    m->dlc_import_running = 1;
    lm_prep_common_start(m, 7, path, "Importing DLC", "Checking and installing the DLC pack...");
    // Only poll clears prepare_running after a good start, so a 0 here means the thread was
    // refused and apply will not run for this import.
    if (!m->prepare_running) {
        m->dlc_import_running = 0;
        m->dlc_import_failed = 1;
        safe_copy(m->dlc_message, sizeof m->dlc_message, m->job_error);
    }
}

void launcher_model_poll_prepare_disc(LauncherModel* m) {
    if (!m || !m->prepare_running) return;
    // Grows by 0.02 a call and wraps past 1.0, so one turn takes about fifty polls.
    m->job_spinner += 0.02f;
    if (m->job_spinner > 1.0f) m->job_spinner = 0.0f;
    int kind, ok;
    char result[512], error[640];
    {
        // The outcome is copied to locals under the lock and applied after it is released. apply
        // may start a new worker, and start_worker takes this same lock, so calling it in here
        // would deadlock.
        std::lock_guard<std::mutex> hold(g_prep_lock);
        PrepJob& j = g_prep_job;
        if (j.model != m) return;
        // Handled before the done test, so a last report that arrives together with the end is
        // still shown.
        if (j.progress_posted) {
            if (j.progress >= 0.0f) m->job_progress = j.progress;
            if (j.progress_text[0]) safe_copy(m->job_status, sizeof m->job_status, j.progress_text);
            j.progress_posted = 0;
        }
        if (!j.done) return;
        kind = job_kind(j.kind);
        ok = j.ok;
        safe_copy(result, sizeof result, j.result);
        safe_copy(error, sizeof error, j.error);
        j.model = nullptr;
    }
    // Must come before apply: a disc prepare may start the rebuild there and set the flag to 1
    // again. Clearing it afterwards would leave that job running with nobody polling it.
    m->prepare_running = 0;
    m->job_progress = -1.0f;
    apply(m, kind, ok, result, error);
}

}  // extern "C"
