// The mod commit job, the preparation before Play and the save import job.
#include "launcher/ui/launcher_mod_job.h"

#include <cstring>
#include <exception>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_rom_select.h"

namespace {

// Fallback texts, used where a provider or an exception gives no text of its own.
const char kFailed[] = "The mod operation failed.";
const char kRaised[] = "The mod operation raised an exception.";
const char kPrepareRaised[] = "The mod preparation callback raised an exception.";
const char kCommitRaised[] = "The mod commit callback raised an exception.";
const char kSaveFailed[] = "The save operation failed.";

// Null and empty count alike, so a provider that returns "" still leaves a visible reason.
const char* text_or(const char* text, const char* fallback) {
    return text && *text ? text : fallback;
}

const char* safe_path(const char* path) {
    return path ? path : "";
}

} // namespace

void mod_copy_text(char* out, size_t size, const char* text) {
    if (!out || size == 0) return;
    if (!text) text = "";
    // strnlen reads at most size bytes, so n == size means the text and its terminator do not fit.
    size_t n = strnlen(text, size);
    if (n >= size) {
        n = size - 1;
        // Back off continuation bytes to the lead byte of the cut character;
        // keep that character only when all of its bytes fit.
        size_t lead = n;
        while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
        n = lead;
    }
    memcpy(out, text, n);
    out[n] = '\0';
}

// The returned pointer belongs to the provider, so callers copy the text at once instead of
// keeping it.
const char* mod_last_error_text(const char* (*last_error)(void*), void* user) {
    if (!last_error) return nullptr;
    try {
        return last_error(user);
    } catch (...) {
        return nullptr;
    }
}

// ---------------------------------------------------------------- the job

LauncherModCommitJob::~LauncherModCommitJob() {
    // Destroying a std::thread that is still joinable ends the process, so the join has to happen
    // before the members go.
    release();
}

int LauncherModCommitJob::report(void* context, float value, const char* text) {
    auto* job = static_cast<LauncherModCommitJob*>(context);
    // A cancelled job returns before taking the lock and leaves the last progress and status as
    // they were.
    if (!job || job->cancel_requested.load()) return 0;
    std::lock_guard<std::mutex> lock(job->progress_lock);
    // NaN fails both comparisons.
    job->progress = value >= 0.0f && value <= 1.0f ? value : -1.0f;
    mod_copy_text(job->status, sizeof job->status, text);
    // Checked again because a cancel can arrive while the lock is awaited or the text is copied.
    return job->cancel_requested.load() ? 0 : 1;
}

// Runs on the worker thread. Every exception is turned into error text here, since one that left a
// thread body would terminate the process.
void LauncherModCommitJob::run() {
    bool result = false;
    try {
        int r = 0;
        // The progress variant wins when both are set, and `this` is the context that report()
        // casts back. With neither set, r stays 0 and the job ends as failed.
        if (progress_callback) r = progress_callback(user, path.c_str(), &LauncherModCommitJob::report, this);
        else if (callback) r = callback(user, path.c_str());
        result = r != 0;
        if (!result) mod_copy_text(error, sizeof error, text_or(mod_last_error_text(last_error, user), kFailed));
    } catch (const std::exception& e) {
        result = false;
        mod_copy_text(error, sizeof error, text_or(e.what(), kFailed));
    } catch (...) {
        result = false;
        mod_copy_text(error, sizeof error, kRaised);
    }
    ok = result;
    // The release store publishes the plain fields ok and error to a reader that loads done with
    // acquire, so both must be written before it.
    done.store(true, std::memory_order_release);
}

bool LauncherModCommitJob::start() {
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // terminates the process.
    if (thread.joinable()) thread.join();
    try {
        thread = std::thread([this] { run(); });
        return true;
    } catch (const std::exception& e) {
        mod_copy_text(error, sizeof error, text_or(e.what(), kFailed));
    } catch (...) {
        mod_copy_text(error, sizeof error, kFailed);
    }
    // A failed start ends like a failed run, with ok false and done set, so whoever waits on done
    // sees a normal completion.
    ok = false;
    done.store(true, std::memory_order_release);
    return false;
}

void LauncherModCommitJob::release() {
    // Only report() reads the cancel flag, so a job with a plain callback cannot be interrupted
    // and the join below waits until it returns.
    if (progress_callback) cancel_requested = true;
    if (thread.joinable()) thread.join();
    running = false;
    start_requested = false;
}

// -------------------------------------------------------- the preparation

bool LauncherModPreparation::read_revision(const RecompLauncherCModProvider* p, uint64_t* revision) {
    try {
        // A missing provider or callback reads as revision 0 and counts as success; only a throw
        // sets failed.
        uint64_t r = p && p->revision ? p->revision(p->user) : 0;
        if (revision) *revision = r;
        return true;
    } catch (const std::exception& e) {
        mod_copy_text(message, sizeof message, text_or(e.what(), kFailed));
    } catch (...) {
        mod_copy_text(message, sizeof message, kPrepareRaised);
    }
    failed = true;
    return false;
}

bool LauncherModPreparation::observe(const RecompLauncherCModProvider* p, const char* path, uint64_t revision) {
    try {
        // The path is copied first because it is the step that can throw; the other fields then
        // still hold the previous observation.
        observed_path = safe_path(path);
    } catch (const std::exception& e) {
        mod_copy_text(message, sizeof message, text_or(e.what(), kFailed));
        return false;
    }
    observed_provider = p;
    observed_revision = revision;
    observed = true;
    failed = false;
    return true;
}

int LauncherModPreparation::request(const RecompLauncherCModProvider* p, const char* path, bool launch_after) {
    // queue() fills in its own text only when message is empty, so an old message must not survive
    // into this request.
    message[0] = '\0';
    if (!p) {
        mod_copy_text(message, sizeof message, kFailed);
        return 3;
    }
    // A provider without prepare counts as ready. From prepare, 1 means ready, 0 means the work
    // must be queued as a job, and any other value is a refusal.
    int r = 1;
    try {
        if (p->prepare) r = p->prepare(p->user, safe_path(path));
    } catch (const std::exception& e) {
        mod_copy_text(message, sizeof message, text_or(e.what(), kPrepareRaised));
        failed = true;
        return 3;
    } catch (...) {
        mod_copy_text(message, sizeof message, kPrepareRaised);
        failed = true;
        return 3;
    }
    if (r == 0) return queue(p, path, launch_after);
    if (r != 1) {
        mod_copy_text(message, sizeof message, text_or(mod_last_error_text(p->last_error, p->user), kFailed));
        return 3;
    }
    // A ready selection needs a commit here only when a launch follows and the provider is
    // two-phase. It runs on the calling thread, not in the job.
    if (!launch_after || !p->prepare_with_progress || !p->commit) return 1;
    try {
        if (p->commit(p->user, safe_path(path))) return 1;
        mod_copy_text(message, sizeof message, text_or(mod_last_error_text(p->last_error, p->user), kFailed));
    } catch (const std::exception& e) {
        mod_copy_text(message, sizeof message, text_or(e.what(), kCommitRaised));
    } catch (...) {
        mod_copy_text(message, sizeof message, kCommitRaised);
    }
    return 3;
}

int LauncherModPreparation::queue(const RecompLauncherCModProvider* p, const char* path, bool launch_after) {
    // A running job keeps its launch flag and second-phase callbacks: its
    // completion reads them.
    if (job.running || !p || !p->commit) {
        if (!message[0]) mod_copy_text(message, sizeof message, kFailed);
        return 3;
    }
    two_phase = p->prepare_with_progress != nullptr;
    launch = launch_after;
    try {
        // The second phase gets its own copies of the callbacks and path, so it does not have to
        // go back to the provider struct.
        if (two_phase) {
            retry_commit = p->commit;
            retry_prepare = p->prepare;
            retry_last_error = p->last_error;
            retry_user = p->user;
            retry_path = safe_path(path);
        }
        job.path = safe_path(path);
    } catch (const std::exception& e) {
        mod_copy_text(message, sizeof message, text_or(e.what(), kFailed));
        return 3;
    }
    // Arming comes after the string copies that can throw, so a failed copy never leaves the job
    // marked running. In a two-phase job the progress slot holds prepare_with_progress, which
    // run() prefers, so commit is not called in that run. Otherwise commit is the fallback when
    // commit_with_progress is null.
    job.arm(p->commit, two_phase ? p->prepare_with_progress : p->commit_with_progress, p->last_error, p->user);
    return 2;
}

// -------------------------------------------------------- the save import

int SaveImportState::run(void* state, const char* path) {
    auto* s = static_cast<SaveImportState*>(state);
    const RecompLauncherCSaveImportProvider* p = s ? s->provider : nullptr;
    if (!p) return 0;
    // An import takes its input from source and slot and ignores path, which only the check uses.
    // A missing callback gives 0, which the job treats as failure.
    if (s->import) return p->import ? p->import(p->user, s->source, s->slot) : 0;
    return p->check ? p->check(p->user, s->source, safe_path(path)) : 0;
}

const char* SaveImportState::error(void* state) {
    auto* s = static_cast<SaveImportState*>(state);
    const RecompLauncherCSaveImportProvider* p = s ? s->provider : nullptr;
    // Never null or empty, so a job armed with this function shows the save text instead of the
    // mod fallback.
    return text_or(p ? mod_last_error_text(p->last_error, p->user) : nullptr, kSaveFailed);
}

// ------------------------------------------------------- the model's side

void mod_note_error(LauncherModel* m) {
    if (!m) return;
    const RecompLauncherCModProvider* p = m->mod_provider;
    const char* why = p ? mod_last_error_text(p->last_error, p->user) : nullptr;
    mod_copy_text(m->mod_message, sizeof m->mod_message, text_or(why, kFailed));
}

bool mod_commit_launch(LauncherModel* m) {
    // No model, or a provider without commit, means there is nothing to commit and does not block
    // the launch.
    if (!m) return true;
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (p && p->commit) {
        int r = 0;
        try {
            r = p->commit(p->user, safe_path(launcher_model_effective_rom_path(m)));
        } catch (const std::exception& e) {
            mod_copy_text(m->mod_message, sizeof m->mod_message, text_or(e.what(), kCommitRaised));
            return false;
        } catch (...) {
            mod_copy_text(m->mod_message, sizeof m->mod_message, kCommitRaised);
            return false;
        }
        if (!r) {
            mod_note_error(m);
            return false;
        }
    }
    // Reached only after the commit succeeded or was not needed. A BIOS failure stops the launch
    // but does not undo the commit.
    if (m->bios_used && (m->verify_bios || m->verify_bios_ctx)) {
        launcher_model_refresh_bios_status(m);
        if (!m->bios_ok) {
            mod_copy_text(m->mod_message, sizeof m->mod_message, m->bios_message);
            return false;
        }
    }
    return true;
}

// Callbacks, error and ok are written without a lock, so no earlier worker may still be running.
// The path is not touched here; the caller sets it.
void LauncherModCommitJob::arm(int (*run_callback)(void*, const char*),
                               int (*run_with_progress)(void*, const char*, RecompLauncherCProgressFn, void*),
                               const char* (*error_text)(void*), void* callback_user) {
    callback = run_callback;
    progress_callback = run_with_progress;
    last_error = error_text;
    user = callback_user;
    // A cancel left over from release() would make report() stop the new job at its first call.
    cancel_requested = false;
    {
        std::lock_guard<std::mutex> lock(progress_lock);
        progress = -1.0f;
        status[0] = '\0';
    }
    error[0] = '\0';
    ok = false;
    done = false;
    running = true;
    // This only records the request; the thread is created by start().
    start_requested = true;
}
