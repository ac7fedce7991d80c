// The frame loop's job steps and the progress modal.
#include "launcher/ui/launcher_job_steps.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_items.h"

// Carries background preparation and save-import jobs through the frame loop on the UI thread.
// ui_jobs_begin publishes the job set, the completion step joins finished threads and passes their
// results to the model, the start steps launch new work, and ui_jobs_shutdown releases the jobs.
// Worker and UI meet at the done flag, and at a lock for the progress text. A nonzero result from
// completion means that a quit, a pending close or an exit request has been met.
LauncherModPreparation* s_launch_commit;
SaveImportState* s_save_import;

namespace {

const UiRunJobs* s_run_jobs;

const char kFailed[] = "The mod operation failed.";
const char kPrepareRaised[] = "The mod preparation callback raised an exception.";
const char kMediaChanged[] = "Selected media changed. Choose Play to prepare it again.";
const char kCanceled[] = "Preparation canceled.";
const char kCannotStart[] = "The save operation could not start.";

const char* text_or(const char* text, const char* fallback) {
    return text && *text ? text : fallback;
}

bool quitting(const LauncherPlatform* p) {
    return p && p->quit_requested;
}

void shut_down(LauncherPlatform* p) {
    if (p) p->quit_requested = 1;
}

// Blocks until the worker has ended. Running is cleared after that, so the job's fields then
// belong to the UI thread alone.
void join(LauncherModCommitJob& job) {
    if (job.thread.joinable()) job.thread.join();
    job.running = false;
}

// The preparation's text, else the job's, into the mod message.
void show_error(LauncherModel* m, const LauncherModPreparation& l) {
    mod_copy_text(m->mod_message, sizeof m->mod_message, l.message[0] ? l.message : l.job.error);
}

// The second phase of a two-phase launch: prepare again, then commit.
bool second_phase(LauncherModPreparation& l) {
    const char* path = l.retry_path.c_str();
    try {
        // Result 1 goes on to the commit, 0 means the media changed, and other values are errors.
        // A missing prepare callback counts as 1, while a missing commit callback counts as
        // failure.
        int r = l.retry_prepare ? l.retry_prepare(l.retry_user, path) : 1;
        if (r == 1) {
            if (l.retry_commit && l.retry_commit(l.retry_user, path)) return true;
            mod_copy_text(l.message, sizeof l.message,
                          text_or(mod_last_error_text(l.retry_last_error, l.retry_user), kFailed));
        } else if (r == 0) {
            mod_copy_text(l.message, sizeof l.message, kMediaChanged);
        } else {
            mod_copy_text(l.message, sizeof l.message,
                          text_or(mod_last_error_text(l.retry_last_error, l.retry_user), kFailed));
        }
    } catch (const std::exception& e) {
        // Host callbacks may throw; the exception ends here as text, so it cannot unwind through
        // the frame loop.
        mod_copy_text(l.message, sizeof l.message, text_or(e.what(), kPrepareRaised));
    } catch (...) {
        mod_copy_text(l.message, sizeof l.message, kPrepareRaised);
    }
    return false;
}

int save_import_complete(LauncherModel* m, LauncherPlatform* p, UiRunJobs& jobs) {
    SaveImportState& s = *jobs.save;
    join(s.job);
    const bool ok = s.job.ok;
    launcher_model_save_import_finished(m, s.source, ok ? 1 : 0);
    mod_copy_text(m->save_import_message, sizeof m->save_import_message, ok ? "" : s.job.error);
    if (launcher_debug_active())
        fprintf(stderr, "[dbg] Save %s %s%s%s\n", s.import ? "import" : "preview", ok ? "completed" : "failed",
                ok ? "" : ": ", ok ? "" : s.job.error);
    if (jobs.save_close_pending || quitting(p)) {
        shut_down(p);
        return 1;
    }
    return 0;
}

int launch_complete(LauncherModel* m, LauncherPlatform* p, LauncherModPreparation& l) {
    join(l.job);
    if (quitting(p)) return 1;
    // A cancel wins over a success: a job that finished well after Cancel was pressed is not
    // committed by the second phase.
    if (l.job.cancel_requested) {
        mod_copy_text(l.message, sizeof l.message, kCanceled);
    } else if (l.job.ok) {
        // A preparation that was not made for a launch ends here, with no second phase and no exit
        // request of its own.
        if (!l.launch) {
            m->mod_message[0] = '\0';
            return m->exit_request != 0;
        }
        if (!l.two_phase || second_phase(l)) {
            m->mod_message[0] = '\0';
            m->exit_request = 1;
            return 1;
        }
    }
    show_error(m, l);
    launcher_model_launch_finish(m, 0);
    launcher_model_set_view(m, 4);
    return quitting(p) || m->exit_request != 0;
}

bool auto_prepare_applies(const LauncherModel* m, const LauncherPlatform* p, const UiRunJobs& jobs, bool gui_busy) {
    if (!m || !jobs.launch || jobs.any_running() || m->save_import_state != 0 || m->exit_request != 0) return false;
    if (quitting(p) || !m->image_chosen || m->prepare_running || gui_busy || m->opened_over_game) return false;
    const unsigned view = m->view;
    if (view == 3 || view == 7 || view == 8 || view == 9) return false;
    const RecompLauncherCModProvider* mods = m->mod_provider;
    // Preparing without a Play press needs a provider that can report progress or commit in the
    // background.
    if (!mods || !(mods->prepare_with_progress || mods->commit_in_background)) return false;
    if (!mods->commit || !mods->prepare || !mods->revision) return false;
    const char* path = launcher_model_effective_rom_path(m);
    return path && *path;
}

void auto_prepare(LauncherModel* m, LauncherModPreparation& l) {
    const RecompLauncherCModProvider* mods = m->mod_provider;
    const char* path = launcher_model_effective_rom_path(m);
    const bool same = l.observed && l.observed_provider == mods && l.observed_path == path;
    // A failure holds for as long as provider and path stay the same, so the error view is not
    // forced again on each frame.
    if (l.failed && same) return;
    uint64_t revision = 0;
    if (!l.read_revision(mods, &revision)) {
        l.observe(mods, path, 0);
        l.failed = true;
        show_error(m, l);
        launcher_model_set_view(m, 4);
        return;
    }
    // Same provider, path and revision: nothing to do. Revision 5 seen twice stops here, while a
    // change to 6 goes on to a new request.
    if (same && l.observed_revision == revision) return;
    if (!l.observe(mods, path, revision)) {
        show_error(m, l);
        launcher_model_set_view(m, 4);
        return;
    }
    const int r = l.request(mods, path, false);
    // Results other than 1 and 3 leave the message and the view alone.
    if (r == 1) {
        m->mod_message[0] = '\0';
    } else if (r == 3) {
        show_error(m, l);
        launcher_model_set_view(m, 4);
    }
}

} // namespace

const UiRunJobs* ui_jobs_current() {
    return s_run_jobs;
}

// The pointers are borrowed, so jobs must stay alive until ui_jobs_shutdown clears them.
void ui_jobs_begin(UiRunJobs& jobs) {
    s_launch_commit = jobs.launch;
    s_save_import = jobs.save;
    s_run_jobs = &jobs;
}

int ui_jobs_complete(LauncherModel* m, LauncherPlatform* p, UiRunJobs& jobs) {
    if (!m) return 0;
    // The acquire load makes the worker's results visible once done reads true. A save that ends
    // without a close falls through, so a launch finished in the same frame is handled too.
    if (jobs.save_running() && jobs.save->job.done.load(std::memory_order_acquire) &&
        save_import_complete(m, p, jobs))
        return 1;
    LauncherModPreparation* l = jobs.launch;
    if (!l || !l->job.running || !l->job.done.load(std::memory_order_acquire)) return 0;
    // With a close pending the result is dropped: the thread is joined, the second phase is not
    // run and the model is left alone.
    if (jobs.launch_close_pending) {
        join(l->job);
        shut_down(p);
        return 1;
    }
    return launch_complete(m, p, *l);
}

void ui_jobs_auto_prepare_with(LauncherModel* m, LauncherPlatform* p, UiRunJobs& jobs, bool gui_busy) {
    if (auto_prepare_applies(m, p, jobs, gui_busy)) auto_prepare(m, *jobs.launch);
    // The thread of a preparation queued in this frame, by the step above or
    // by Play.
    LauncherModPreparation* l = jobs.launch;
    if (l && l->job.start_requested) {
        // A quit seen now does not stop the start; the flag makes the completion step shut down
        // once the thread is done.
        if (quitting(p)) jobs.launch_close_pending = true;
        l->job.start_requested = false;
        l->job.start();
    }
}

void ui_jobs_auto_prepare(LauncherModel* m, LauncherPlatform* p, UiRunJobs& jobs) {
    bool busy = false;
    // An item in use or an open popup puts preparation off to a later frame, so the view does not
    // change under the user's hands. Without an ImGui context nothing counts as busy.
    if (ImGui::GetCurrentContext())
        busy = ImGui::IsAnyItemActive() || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
    ui_jobs_auto_prepare_with(m, p, jobs, busy);
}

void ui_jobs_save_import_start(LauncherModel* m, LauncherPlatform* p, UiRunJobs& jobs) {
    // A busy job leaves the state set, so the request waits and is tried on a later call.
    if (!m || m->save_import_state == 0 || !jobs.save || jobs.any_running() || m->prepare_running) return;
    SaveImportState& s = *jobs.save;
    const int state = m->save_import_state;
    // Cleared before the checks below, so a start that fails is reported once and not repeated on
    // the next frame. State 2 imports; other nonzero values preview.
    m->save_import_state = 0;
    s.import = state == 2;
    s.provider = m->save_import_provider;
    s.source = m->save_import_source;
    const int slots = (int)(sizeof m->save_import_slot / sizeof m->save_import_slot[0]);
    s.slot = s.source >= 0 && s.source < slots ? m->save_import_slot[s.source] : 0;
    if (!s.provider || !s.provider->check || !s.provider->import) {
        mod_copy_text(m->save_import_message, sizeof m->save_import_message, kCannotStart);
        return;
    }
    LauncherModCommitJob& job = s.job;
    try {
        // strnlen stops at the buffer's end, and a failed allocation becomes a message.
        job.path.assign(m->save_import_path, strnlen(m->save_import_path, sizeof m->save_import_path));
    } catch (const std::exception&) {
        mod_copy_text(m->save_import_message, sizeof m->save_import_message, kCannotStart);
        return;
    }
    job.arm(&SaveImportState::run, nullptr, &SaveImportState::error, &s);
    if (quitting(p) || m->exit_request == 2) jobs.save_close_pending = true;
    job.start_requested = false;
    job.start();
}

void draw_provider_job_progress(const LauncherTheme& theme, const char* title, const char* message,
                                LauncherModCommitJob& job, bool closing) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    draw_crt_background(vp->Pos, vp->Size);
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(420.0f, 0.0f), ImGuiCond_Always);
    const RezColor bg = theme.background;
    ImGui::PushStyleColor(ImGuiCol_PopupBg, ImVec4(bg.r, bg.g, bg.b, bg.a));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(bg.r, bg.g, bg.b, bg.a));
    // The check keeps an open modal from being opened again on each frame.
    if (!ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::BeginPopupModal(title, nullptr, flags)) {
        ImGui::TextUnformatted(launcher_i18n_text(message ? message : ""));
        float progress;
        char status[sizeof job.status];
        {
            // Copied under the lock and drawn after it, so the worker is not held up by drawing,
            // and status and progress belong together.
            std::lock_guard<std::mutex> lock(job.progress_lock);
            progress = job.progress;
            memcpy(status, job.status, sizeof status);
        }
        status[sizeof status - 1] = '\0';
        ui_progress_bar(progress, ImVec2(-1.0f, 12.0f), "");
        if (status[0]) ImGui::TextWrapped("%s", status);
        ImGui::TextWrapped("%s", launcher_i18n_text(closing ? "Closing when preparation finishes."
                                                            : "Please wait for this operation to finish."));
        // Pressing Cancel just raises a flag for the job; from then on the button gives way to the
        // canceling text. Jobs without a progress callback offer no button.
        if (job.progress_callback && !job.cancel_requested) {
            if (ImGui::Button(launcher_i18n_text("Cancel"))) job.cancel_requested = true;
            ui_note_item("jobs.cancel");
        }
        if (job.cancel_requested) ImGui::TextUnformatted(launcher_i18n_text("Canceling preparation..."));
        ImGui::EndPopup();
    }
    ImGui::PopStyleColor(2);
}

void ui_jobs_shutdown(UiRunJobs& jobs) {
    if (jobs.launch) jobs.launch->job.release();
    if (jobs.save) jobs.save->job.release();
    s_launch_commit = nullptr;
    s_save_import = nullptr;
    s_run_jobs = nullptr;
}
