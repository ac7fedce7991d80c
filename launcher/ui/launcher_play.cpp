// Play and the launch step: the Play action's refusals and the launch's
// last checks, the ROM patch and the mod step, ending in the exit request.
#include <exception>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_job_steps.h"

namespace {

const char kFailed[] = "The mod operation failed.";
const char kCommitRaised[] = "The mod commit callback raised an exception.";

// Clears any old mod message before asking for the exit, so a successful launch leaves no stale
// error behind.
int play(LauncherModel* m) {
    m->mod_message[0] = '\0';
    m->exit_request = 1;
    return 1;
}

// The final answer: play, or a queued job that runs.
int answer(const LauncherModel* m, const LauncherModPreparation* l) {
    // An exit request outranks the job state. Without one, 1 is returned only while a job runs, so
    // a finished or unstarted job gives 0.
    if (m->exit_request == 1) return 1;
    return l && l->job.running ? 1 : 0;
}

// The preparation's own message wins, and the job's error fills in when that is empty. The result
// still goes through answer, so it is 1 if a job is running.
int fail(LauncherModel* m, const LauncherModPreparation& l) {
    mod_copy_text(m->mod_message, sizeof m->mod_message, l.message[0] ? l.message : l.job.error);
    launcher_model_set_view(m, 4);
    return answer(m, &l);
}

// Runs the provider's commit on the calling thread. Exceptions stop here: refusals, thrown errors
// and unknown throws each leave a text in l.message, which fail then shows.
int direct_commit(LauncherModel* m, LauncherModPreparation& l, const RecompLauncherCModProvider* mods,
                  const char* path) {
    try {
        if (mods->commit(mods->user, path)) return play(m);
        const char* why = mod_last_error_text(mods->last_error, mods->user);
        mod_copy_text(l.message, sizeof l.message, why && *why ? why : kFailed);
    } catch (const std::exception& e) {
        const char* why = e.what();
        mod_copy_text(l.message, sizeof l.message, why && *why ? why : kCommitRaised);
    } catch (...) {
        mod_copy_text(l.message, sizeof l.message, kCommitRaised);
    }
    return fail(m, l);
}

int prepare_request(LauncherModel* m, LauncherModPreparation& l, const RecompLauncherCModProvider* mods,
                    const char* path) {
    // Result 1 launches at once and 3 is a failure. Any other result depends on whether a job is
    // now running.
    const int r = l.request(mods, path, true);
    if (r == 1) return play(m);
    if (r == 3) return fail(m, l);
    return answer(m, &l);
}

// Reads the provider's revision and records it with the path before the request. If the read
// fails, observe is not called.
int observed_request(LauncherModel* m, LauncherModPreparation& l, const RecompLauncherCModProvider* mods,
                     const char* path) {
    uint64_t revision = 0;
    if (!l.read_revision(mods, &revision) || !l.observe(mods, path, revision)) return fail(m, l);
    return prepare_request(m, l, mods, path);
}

int queue_job(LauncherModel* m, LauncherModPreparation& l, const RecompLauncherCModProvider* mods,
              const char* path) {
    if (l.queue(mods, path, true) == 3) return fail(m, l);
    return answer(m, &l);
}

} // namespace

// Pak files and host cards are refreshed just before their blocking checks, so each check sees the
// current state. A block returns 0 without an exit request.
int launch_play_now(LauncherModel* m) {
    if (!m) return 0;
    launcher_model_refresh_tpak_files(m);
    if (launcher_model_tpak_blocking_port(m) >= 0) return 0;
    launcher_model_refresh_host_cards(m);
    if (launcher_model_host_card_blocking_slot(m) >= 0) return 0;
    if (!launcher_model_prepare_rom_patch(m)) {
        // A failed patch opens view 4 only when the patch was offered and is enabled; otherwise
        // the refusal is silent here.
        if (m->rom_patch_offered && m->settings.rom_patch_enabled) launcher_model_set_view(m, 4);
        return 0;
    }
    LauncherModPreparation* l = s_launch_commit;
    if (!l) {
        if (mod_commit_launch(m)) m->exit_request = 1;
        return answer(m, nullptr);
    }
    const char* effective = launcher_model_effective_rom_path(m);
    const char* path = effective ? effective : "";
    // A second call during a running job returns 1 without queueing another or clearing its
    // message.
    if (l->job.running) return answer(m, l);
    l->message[0] = '\0';
    l->failed = false;

    const RecompLauncherCModProvider* mods = m->mod_provider;
    if (!mods || !mods->commit) return play(m);
    // A launcher opened over a game commits directly, even if the provider offers background work.
    if (m->opened_over_game) return direct_commit(m, *l, mods, path);
    // With progress support, a missing prepare means a queued job, and a missing revision means a
    // request without observation. Only a provider with both takes the observed road.
    if (mods->prepare_with_progress) {
        if (!mods->prepare) return queue_job(m, *l, mods, path);
        if (!mods->revision) return prepare_request(m, *l, mods, path);
        return observed_request(m, *l, mods, path);
    }
    if (!mods->commit_in_background) return direct_commit(m, *l, mods, path);
    if (!mods->prepare || !mods->revision) return queue_job(m, *l, mods, path);
    return observed_request(m, *l, mods, path);
}

// Returns 1 once a launch is requested. Each refusal returns 0, and only the BIOS one also prompts
// the user.
int press_play(LauncherModel* m) {
    if (!m || launcher_model_launch_announced(m)) return 0;
    if ((s_launch_commit && s_launch_commit->job.running) || (s_save_import && s_save_import->job.running)) return 0;
    if (m->save_import_state != 0 || m->save_import_confirm) return 0;
    if (!launcher_model_rom_sources_ready(m)) return 0;
    if (launcher_model_bios_blocks_play(m)) {
        launcher_model_bios_play_prompt(m);
        return 0;
    }
    if (!launcher_model_can_launch(m)) return 0;
    // Over a running game the launch step runs immediately and its answer is returned; otherwise
    // the launch is only requested here.
    if (m->opened_over_game) return launch_play_now(m);
    launcher_model_launch_request(m);
    return 1;
}
