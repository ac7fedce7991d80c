// lmtool prepare HOST ACTION [ARGS] [options]
// Runs one prepare job on a test host with fake pipeline callbacks and
// prints the model's job fields once per frame as JSON, until no job runs.
#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_rom_select.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string g_fail;          // --fail TEXT: the callbacks fail with it
bool g_empty_result = false;  // --empty-result

// Posts (0.5, "half"), then (-1, ""), 100 ms apart; answers with the
// argument plus ".out".
int fake(const char* argument, RecompLauncherCProgressFn progress, void* context, char* out, size_t out_size,
         char* error, size_t error_size) {
    // The callbacks pass the progress function straight through, and it may be null.
    if (progress) progress(context, 0.5f, "half");
    // The pauses are long against the 5 ms frame wait in prepare, so each posted state stays up
    // for a number of printed frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (progress) progress(context, -1.0f, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A failure is reported after both progress posts, so a failing job shows the same progress as
    // a good one before its error. The text is cut to error_size.
    if (!g_fail.empty()) {
        snprintf(error, error_size, "%s", g_fail.c_str());
        return 0;
    }
    // With --empty-result the job still succeeds but names no output path. Otherwise "game.cue" is
    // answered with "game.cue.out".
    if (out) snprintf(out, out_size, "%s", g_empty_result ? "" : (std::string(argument) + ".out").c_str());
    return 1;
}

int fake_disc(void*, const char* path, RecompLauncherCProgressFn p, void* c, char* out, size_t os, char* e,
              size_t es) {
    return fake(path, p, c, out, os, e, es);
}
// This callback has no output path, so fake gets a null buffer and reports success or failure
// alone.
int fake_bios(void*, const char* path, RecompLauncherCProgressFn p, void* c, char* e, size_t es) {
    return fake(path, p, c, nullptr, 0, e, es);
}
int fake_toolchain(void*, int, const char*, RecompLauncherCProgressFn p, void* c, char* e, size_t es) {
    return fake("", p, c, nullptr, 0, e, es);
}
// Of the import's strings the source is handed on, but with a null output buffer it does not show
// up in any result.
int fake_import(void*, const char*, const char*, const char*, const char* source, const char*,
                RecompLauncherCProgressFn p, void* c, char* e, size_t es) {
    return fake(source, p, c, nullptr, 0, e, es);
}

// Zeroing the record first leaves the provider's other members null, so import_resource is the one
// operation it offers.
RecompLauncherCModProvider import_provider() {
    RecompLauncherCModProvider p;
    memset(&p, 0, sizeof p);
    p.import_resource = fake_import;
    return p;
}

// Starts from the SNES test host and fills in the pipeline callbacks. Disc preparation, rebuild,
// PGO and FMV timing share fake_disc, since they have the same signature and all answer with a
// path.
void pipe_host(RecompLauncherCHost* h) {
    // The host stores a pointer to this provider, so it has to be static to outlive the call.
    static const RecompLauncherCModProvider kMods = import_provider();
    launcher_test_host_snes(h, "");
    h->bios_prepare_offered = 1;
    h->prepare_disc_progress = fake_disc;
    h->rebuild_game = fake_disc;
    h->pgo_optimize = fake_disc;
    h->fmv_timing_optimize = fake_disc;
    h->prepare_bios = fake_bios;
    h->toolchain_ensure = fake_toolchain;
    // Answers 0 on each call, whether or not the fake toolchain job has run.
    h->toolchain_check = [](void*) { return 0; };
    h->toolchain_offered = 1;
    h->mod_provider = &kMods;
}

// Writes its own leading comma, so it can follow another member but cannot be the first one in an
// object.
void field(const char* name, const char* text) {
    printf(",\"%s\":", name);
    lmtool_json_string(stdout, text);
}

// One JSON object per line, so frames can be read line by line. %g keeps the progress short: the
// two posted values print as 0.5 and -1.
void print_frame(int frame, const LauncherModel* m) {
    printf("{\"frame\":%d,\"prepare_running\":%s", frame, m->prepare_running ? "true" : "false");
    field("job_title", m->job_title);
    field("job_status", m->job_status);
    field("job_error", m->job_error);
    printf(",\"job_progress\":%g", (double)m->job_progress);
    field("notice_text", m->notice_text);
    printf(",\"exit_request\":%d", (int)m->exit_request);
    field("image_path", m->image_path);
    field("rebuilt_exe_path", m->rebuilt_exe_path);
    printf("}\n");
}

// Validates the command line, builds the host and model, starts one action, then acts as the
// launcher's frame loop until the job ends. The job reports from a worker, and its results reach
// the printed fields through launcher_model_poll_prepare_disc.
int prepare(int argc, char** argv) {
    static RecompLauncherCHost host;
    static LauncherModel model;
    if (argc < 2) return lmtool_usage_error("prepare", "expected HOST ACTION");
    const std::string host_name = argv[0], action = argv[1];
    // Number of positional arguments after ACTION. For mod the four take argv[2] to argv[5], so
    // options start at argv[6]; for rebuild they start at argv[2].
    int needed = action == "disc" ? 1 : action == "mod" ? 4 : 0;
    if (action != "disc" && action != "rebuild" && action != "pgo" && action != "fmv-timing" && action != "bios" &&
        action != "toolchain" && action != "mod")
        return lmtool_usage_error("prepare", "unknown ACTION");
    if (argc < 2 + needed) return lmtool_usage_error("prepare", "missing ACTION arguments");
    char** args = argv + 2;
    const char* image = nullptr;
    const char* bios = nullptr;
    bool build_after = false, restart_after = false;
    // A valued option given last, without its value, falls through to the unknown option error.
    for (int i = 2 + needed; i < argc; ++i) {
        std::string o = argv[i];
        if (o == "--image" && i + 1 < argc) image = argv[++i];
        else if (o == "--bios" && i + 1 < argc) bios = argv[++i];
        else if (o == "--fail" && i + 1 < argc) g_fail = argv[++i];
        else if (o == "--build-after-prepare") build_after = true;
        else if (o == "--restart-after-build") restart_after = true;
        else if (o == "--empty-result") g_empty_result = true;
        else return lmtool_usage_error("prepare", "unknown option");
    }
    if (host_name == "cdi")
        launcher_test_host_cdi(&host, "", nullptr);
    else if (host_name == "pipe")
        pipe_host(&host);
    else
        return lmtool_usage_error("prepare", "HOST must be cdi or pipe");
    host.build_after_prepare = build_after;
    host.restart_after_build = restart_after;
    launcher_model_init(&model, nullptr, &host, nullptr);
    model.toolchain_auto_download = 1;
    // Keep the setup sidecars out of the working and the tool's folders.
    model.host_persists_setup = 1;
    model.persist_setup = nullptr;
    if (image) launcher_model_set_rom(&model, image);
    // The model was initialised with null settings, so the BIOS path is written directly into the
    // model's own copy.
    if (bios) safe_copy(model.settings.bios_path, sizeof model.settings.bios_path, bios);

    if (action == "disc") {
        launcher_model_start_prepare_disc(&model, args[0]);
    } else if (action == "rebuild") {
        launcher_model_start_rebuild(&model);
    } else if (action == "pgo") {
        // PGO and FMV timing sit behind a confirmation, so the request is followed at once by the
        // accept that a user would give.
        launcher_model_request_pgo_optimize(&model);
        launcher_model_pgo_confirm_accept(&model);
    } else if (action == "fmv-timing") {
        launcher_model_request_fmv_timing_optimize(&model);
        launcher_model_fmv_timing_confirm_accept(&model);
    } else if (action == "bios") {
        launcher_model_begin_bios_prepare(&model);
    } else if (action == "toolchain") {
        launcher_model_start_ensure_toolchain(&model);
    } else {
        launcher_model_import_mod_resource(&model, args[0], args[1], args[2], args[3]);
    }
    // An upper bound, so that a job which does not end cannot hang the loop: 400 frames of 5 ms
    // are at least 2 seconds, against about 200 ms for the fake callback.
    for (int frame = 0; frame < 400; ++frame) {
        // Frame 0 is printed before any poll and shows the state exactly as the action left it.
        if (frame > 0) {
            launcher_model_start_pending_mod_import(&model);
            launcher_model_poll_prepare_disc(&model);
        }
        print_frame(frame, &model);
        // Tested after printing, so the frame in which the job ended is part of the output. An
        // action that starts no job gives a single line.
        if (!model.prepare_running) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Pushes the frames out before the wait below, which has no time limit.
    fflush(stdout);
    // A worker still inside its callback must not outlive the model.
    while (lm_prep_worker_alive()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    launcher_model_release(&model);
    return 0;
}

}  // namespace

extern const LmtoolCommand kLmtoolPrepareCommands[] = {
    {"prepare",
     "cdi|pipe disc PATH|rebuild|pgo|fmv-timing|bios|toolchain|mod ID FEATURE RESOURCE SOURCE [--image P] "
     "[--bios P] [--build-after-prepare] [--restart-after-build] [--fail TEXT] [--empty-result]",
     prepare},
};
extern const int kLmtoolPrepareCommandCount = 1;
