/*
 * Runs the launcher model's background jobs against a fake pipeline, with real worker threads but
 * no real tools. A starter call either refuses with a text or sets prepare_running and hands the
 * work to one worker; the fake callback then posts progress and a result, and
 * launcher_model_poll_prepare_disc carries these into the model on the test's thread. The fake's
 * gate can hold the worker inside its callback, so a test can look at the model in the middle of a
 * job. The fake, the worker, the working directory and the executable path are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_sidecars.h"
#include "tests/launcher/jobs/jobs_fake.h"

namespace {

// Gives each test its own temporary directory and a fresh model. A second model for the same test
// comes from make(), and the test has to see that model's job end itself, because TearDown waits
// on m_ alone.
class Jobs : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/lmjobsXXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir_ = tmpl;
        // Saved before the chdir below, because TearDown must step back out of the temporary
        // directory before it deletes it.
        ASSERT_TRUE(getcwd(old_cwd_, sizeof old_cwd_));
        ASSERT_EQ(chdir(dir_.c_str()), 0);  // sidecars land here
        lm_set_executable_path((dir_ + "/player").c_str());
        FakePipeline& f = fake();
        // The fake outlives a single test, so its gate, posts and failure settings are put back
        // here and nothing carries over from the test before.
        f.release();
        f.posts.clear();
        f.fail.clear();
        f.fail_silent = f.empty_result = false;
        f.calls = 0;
        // Zero disarms the forced thread failure, in case a test stopped between arming and
        // disarming it.
        lm_prep_fail_next_thread(0);
        m_ = make();
    }
    // The order matters: the gate opens first so that a held callback can return, finish then
    // waits for the job, and only after that are the model released and the directory removed.
    void TearDown() override {
        fake().release();
        ASSERT_TRUE(finish(m_.get()));
        launcher_model_release(m_.get());
        lm_set_executable_path(nullptr);
        ASSERT_EQ(chdir(old_cwd_), 0);
        // The path is a fixed prefix plus the characters mkdtemp chose, so the single quotes keep
        // it one shell word.
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    // Builds a model with no settings and no host. The two job callbacks are set after
    // launcher_model_init because there is no host to take them from.
    static std::unique_ptr<LauncherModel> make() {
        auto m = std::make_unique<LauncherModel>();
        launcher_model_init(m.get(), nullptr, nullptr, nullptr);
        m->prepare_disc_progress = fake_disc;
        m->rebuild_game = fake_build;
        return m;
    }
    std::string dir_;
    char old_cwd_[4096];
    std::unique_ptr<LauncherModel> m_;
};

// Every entry point here must return on a null model without starting a worker, which the last
// line checks for all of them together. The progress callback takes a null context as well and
// answers 1.
TEST_F(Jobs, NullModelIsIgnored) {
    launcher_model_start_prepare_disc(nullptr, "x");
    launcher_model_start_rebuild(nullptr);
    launcher_model_pgo_confirm_accept(nullptr);
    launcher_model_begin_bios_prepare(nullptr);
    launcher_model_start_ensure_toolchain(nullptr);
    launcher_model_setup_start_bios_regen(nullptr);
    launcher_model_bios_play_generate(nullptr);
    launcher_model_import_mod_resource(nullptr, "a", "b", "c", "d");
    launcher_model_start_pending_mod_import(nullptr);
    launcher_model_import_dlc(nullptr, "x");
    launcher_model_poll_prepare_disc(nullptr);
    EXPECT_EQ(prep_progress_cb(nullptr, 0.5f, "x"), 1);
    EXPECT_FALSE(lm_prep_worker_alive());
}

// Follows one run through two jobs. The poll that ends the disc job sees build_after_prepare and
// starts the build, so prepare_running stays set from the first start to the end of the build.
TEST_F(Jobs, DiscPrepareThenBuildChain) {
    LauncherModel* m = m_.get();
    m->build_after_prepare = 1;
    fake().posts = {{0.4f, "x"}};
    // With the gate closed the worker stays inside the fake callback, so the polls below see a job
    // that is surely still running.
    fake().close();
    const std::string disc = dir_ + "/game.cue";
    launcher_model_start_prepare_disc(m, disc.c_str());
    ASSERT_TRUE(m->prepare_running);
    EXPECT_STREQ(m->job_status, "Preparing disc image…");
    fake().wait_entered();
    launcher_model_poll_prepare_disc(m);
    // Posted from the test's own thread with the context the worker was given, as if the pipeline
    // had reported again with nothing usable.
    prep_progress_cb(fake().context, -0.5f, "");
    for (int i = 0; i < 50; ++i) launcher_model_poll_prepare_disc(m);
    // The negative fraction and empty text keep what came before; the
    // spinner wrapped after fifty steps of 0.02.
    EXPECT_FLOAT_EQ(m->job_progress, 0.4f);
    EXPECT_STREQ(m->job_status, "x");
    // One poll before the loop and fifty in it make 51 steps of 0.02, or 1.02, which wraps to
    // about 0.02 and so lies within 0.03 of zero.
    EXPECT_NEAR(m->job_spinner, 0.0f, 0.03f);
    EXPECT_TRUE(m->prepare_running);

    fake().release();
    // Polls by hand because finish would run through both jobs, and the moment between them is
    // what is wanted here. The bound of 5000 rounds with a 1 ms sleep keeps a broken chain from
    // hanging the test.
    for (int i = 0; i < 5000 && strcmp(m->job_status, "Building game…") != 0; ++i) {
        launcher_model_poll_prepare_disc(m);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_STREQ(m->job_status, "Building game…");
    EXPECT_TRUE(m->prepare_running);
    EXPECT_EQ(std::string(m->image_path), disc + ".out");
    ASSERT_TRUE(finish(m));
    EXPECT_STREQ(m->job_status, "Build complete.");
    // The build takes the prepared image as its source, so the suffix appears twice: game.cue
    // gives game.cue.out, and that gives game.cue.out.out.
    EXPECT_EQ(std::string(m->rebuilt_exe_path), disc + ".out.out");
    EXPECT_TRUE(m->prepare_done);
    EXPECT_EQ(m->exit_request, 0);
    // A finished job puts the progress back to -1, the value a model also has before anything was
    // posted.
    EXPECT_FLOAT_EQ(m->job_progress, -1.0f);
}

// Runs the failures one after another on the same model, so each row also shows that the failed
// job before it left the model able to start again. Without a text from the callback the model
// falls back to a fixed one for that kind of job.
TEST_F(Jobs, FailuresAndRefusals) {
    struct Case {
        const char* name;
        int action;  // 0 disc prepare, 1 rebuild
        const char* fail;
        bool silent, empty;
        const char* error;
    } cases[] = {
        {"empty result", 0, "", false, true, "Disc prepare failed."},
        {"silent failure", 0, "", true, false, "Disc prepare failed."},
        {"host text", 0, "no space left", false, false, "no space left"},
        {"rebuild host text", 1, "linker said no", false, false, "linker said no"},
        {"rebuild silent", 1, "", true, false, "Rebuild failed."},
    };
    LauncherModel* m = m_.get();
    // The rebuild rows need a selected image, or the starter would refuse before any job ran. The
    // path has to survive the failed prepares in the rows before them.
    safe_copy(m->image_path, sizeof m->image_path, (dir_ + "/img.cue").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three failure settings are written in every round, so no row inherits one from the
        // row before.
        fake().fail = c.fail;
        fake().fail_silent = c.silent;
        fake().empty_result = c.empty;
        if (c.action == 0)
            launcher_model_start_prepare_disc(m, m->image_path);
        else
            launcher_model_start_rebuild(m);
        ASSERT_TRUE(m->prepare_running);
        ASSERT_TRUE(finish(m));
        EXPECT_STREQ(m->job_error, c.error);
        // The status is emptied on failure, so the view has the error text alone and no stale
        // "Preparing" line beside it.
        EXPECT_STREQ(m->job_status, "");
        EXPECT_FALSE(m->prepare_done);
    }
}

// Covers the starts that must end without a job. In each one the error text is set and
// prepare_running stays or returns to 0, since a flag left on would make the model wait for a
// worker that does not exist.
TEST_F(Jobs, StarterRefusals) {
    LauncherModel* m = m_.get();
    m->image_path[0] = '\0';
    launcher_model_start_rebuild(m);
    EXPECT_STREQ(m->job_error, "Select a ROM before rebuilding.");
    EXPECT_FALSE(m->prepare_running);

    // A path of 512 characters is refused whole. Cutting it to fit would hand the job a different
    // file name.
    std::string longpath(512, 'a');
    launcher_model_start_prepare_disc(m, longpath.c_str());
    EXPECT_STREQ(m->job_error, "The system source path is too long.");
    EXPECT_FALSE(m->prepare_running);

    m->pgo_optimize = fake_build;
    // The request only opens the question; the image check comes with the answer. Accepting closes
    // the question even when the job is then refused, here because image_path was emptied above.
    launcher_model_request_pgo_optimize(m);
    EXPECT_TRUE(m->pgo_confirm_open);
    launcher_model_pgo_confirm_accept(m);
    EXPECT_FALSE(m->pgo_confirm_open);
    EXPECT_STREQ(m->job_error, "Select a disc image before optimizing FMV.");

    // Arms one failing thread start. By then the starter has passed its checks, so it must also
    // take back the running flag and the status text.
    lm_prep_fail_next_thread(1);
    launcher_model_start_prepare_disc(m, "/nonexistent/x.cue");
    lm_prep_fail_next_thread(0);
    EXPECT_FALSE(m->prepare_running);
    EXPECT_STREQ(m->job_error, "Failed to start prepare thread.");
    EXPECT_STREQ(m->job_status, "");
    EXPECT_FALSE(lm_prep_worker_alive());
}

// The build alone, without a disc job before it, so the suffix appears once. With
// restart_after_build set the model ends with exit_request 3, where the plain chain above leaves
// 0.
TEST_F(Jobs, RestartAfterBuild) {
    LauncherModel* m = m_.get();
    m->restart_after_build = 1;
    const std::string image = dir_ + "/img.cue";
    safe_copy(m->image_path, sizeof m->image_path, image.c_str());
    launcher_model_start_rebuild(m);
    ASSERT_TRUE(finish(m));
    EXPECT_STREQ(m->job_status, "Build complete — restarting…");
    EXPECT_EQ(m->exit_request, 3);
    EXPECT_EQ(m->rebuilt_exe_path, image + ".out");
}

// Three starts on one model. A toolchain that is already present needs no job and moves the wizard
// to step 1; a pending update overrides that shortcut and then needs a source, either a zip or the
// automatic download.
TEST_F(Jobs, Toolchain) {
    LauncherModel* m = m_.get();
    m->toolchain_offered = 1;
    m->toolchain_check = [](void*) { return 1; };
    launcher_model_start_ensure_toolchain(m);
    EXPECT_STREQ(m->job_status, "Using existing portable toolchain.");
    EXPECT_EQ(m->setup_step, 1);
    EXPECT_FALSE(m->prepare_running);

    // An update pending, no download and no zip: the zip text, no job.
    m->toolchain_update_available = 1;
    m->toolchain_ensure = fake_toolchain;
    launcher_model_start_ensure_toolchain(m);
    EXPECT_STREQ(m->job_error, "Select a cmake-clang-v1 toolchain zip, or enable automatic download.");
    EXPECT_FALSE(m->prepare_running);

    m->toolchain_auto_download = 1;
    launcher_model_start_ensure_toolchain(m);
    EXPECT_STREQ(m->job_title, "Updating build tools…");
    EXPECT_STREQ(m->job_status, "Downloading toolchain update…");
    ASSERT_TRUE(finish(m));
    EXPECT_STREQ(m->job_status, "Build tools ready — continue with BIOS and disc.");
    // Success has to clear the pending update, or the next start would take the update path again
    // instead of using the installed tools.
    EXPECT_FALSE(m->toolchain_update_available);
    EXPECT_STREQ(m->job_title, "");
}

// A BIOS switch is provisional until its prepare job succeeds. Failure puts bios_previous_path
// back into the settings, success keeps the new path, and both clear bios_switched so that a later
// failure cannot restore an outdated path.
TEST_F(Jobs, BiosPrepareGivesBackTheOldPathOnFailure) {
    LauncherModel* m = m_.get();
    m->prepare_bios = fake_bios;
    m->bios_used = 1;
    // The failing round comes first, so the second round also shows that the old error text is
    // gone after a success.
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, "/new.bin");
        safe_copy(m->bios_previous_path, sizeof m->bios_previous_path, "/old.bin");
        m->bios_switched = 1;
        fake().fail = fails ? "bad bios" : "";
        launcher_model_begin_bios_prepare(m);
        EXPECT_STREQ(m->job_title, "Prepare this BIOS");
        ASSERT_TRUE(finish(m));
        EXPECT_STREQ(m->settings.bios_path, fails ? "/old.bin" : "/new.bin");
        EXPECT_FALSE(m->bios_switched);
        EXPECT_STREQ(m->job_error, fails ? "bad bios" : "");
        EXPECT_STREQ(m->job_status, fails ? "" : "BIOS ready.");
        // The relative name works because SetUp made the temporary directory the current one.
        EXPECT_EQ(access("bios.cfg", F_OK), 0) << "sidecars written";
    }
}

// A job's progress belongs to the model that started it. Another model that polls meanwhile
// advances its own spinner by one step of 0.02 and takes nothing else.
TEST_F(Jobs, ForeignModelPollTouchesOnlyTheSpinner) {
    LauncherModel* m = m_.get();
    fake().posts = {{0.7f, "seven"}};
    fake().close();
    launcher_model_start_prepare_disc(m, "/a.cue");
    fake().wait_entered();
    auto other = make();
    // Set by hand with no job behind it, so that the poll treats this model as running. It is
    // cleared again below for the same reason.
    other->prepare_running = 1;
    launcher_model_poll_prepare_disc(other.get());
    EXPECT_FLOAT_EQ(other->job_spinner, 0.02f);
    EXPECT_FLOAT_EQ(other->job_progress, -1.0f);
    EXPECT_STREQ(other->job_status, "");
    other->prepare_running = 0;
    // The post is still there for its owner, so the foreign poll did not use it up.
    launcher_model_poll_prepare_disc(m);
    EXPECT_FLOAT_EQ(m->job_progress, 0.7f);
    fake().release();
}

// A DLC import runs on the same worker as the other jobs but reports through its own fields:
// dlc_message, dlc_import_running and dlc_import_failed. With opened_over_game set, the success
// text asks for a restart.
TEST_F(Jobs, DlcOverAGame) {
    LauncherModel* m = m_.get();
    m->dlc_import = fake_dlc;
    m->opened_over_game = 1;
    launcher_model_import_dlc(m, "/pack.zip");
    EXPECT_TRUE(m->dlc_import_running);
    EXPECT_STREQ(m->job_title, "Importing DLC");
    ASSERT_TRUE(finish(m));
    EXPECT_FALSE(m->dlc_import_running);
    EXPECT_STREQ(m->dlc_message, "DLC installed. Restart the game to use it.");
    EXPECT_STREQ(m->dlc_path, "/pack.zip");

    fake().fail = "bad pack";
    launcher_model_import_dlc(m, "/pack2.zip");
    ASSERT_TRUE(finish(m));
    EXPECT_TRUE(m->dlc_import_failed);
    EXPECT_STREQ(m->dlc_message, "bad pack");

    launcher_model_import_dlc(m, std::string(512, 'p').c_str());
    EXPECT_STREQ(m->dlc_message, "DLC path is too long.");
    EXPECT_FALSE(m->prepare_running);
}

// Fits the provider's import signature to the fake pipeline. Only the source path is passed on; an
// import yields no output path, so the result buffer is null with size 0.
int fake_import(void*, const char*, const char*, const char*, const char* source, const char*,
                RecompLauncherCProgressFn p, void* c, char* e, size_t es) {
    return fake().run(source, p, c, nullptr, 0, e, es);
}

// An import goes in two steps: the first call checks the input and marks the model running, and
// launcher_model_start_pending_mod_import starts the thread later. Refusals in both steps show up
// in notice_text, not in job_error.
TEST_F(Jobs, ModResourceImport) {
    // Static because the model keeps this pointer and TearDown still works on the model after the
    // test body has returned. The memset then gives a repeated run a zeroed provider again.
    static RecompLauncherCModProvider provider;
    memset(&provider, 0, sizeof provider);
    provider.import_resource = fake_import;
    LauncherModel* m = m_.get();
    m->mod_provider = &provider;
    m->image_path[0] = '\0';
    launcher_model_import_mod_resource(m, "mod", "feat", "res", "/src.png");
    EXPECT_STREQ(m->notice_text, "Select your game image before importing content.");
    safe_copy(m->image_path, sizeof m->image_path, "/img.cue");
    launcher_model_import_mod_resource(m, std::string(96, 'm').c_str(), "feat", "res", "/src.png");
    EXPECT_STREQ(m->notice_text, "The selected resource path is too long or invalid.");
    EXPECT_FALSE(m->prepare_running);

    launcher_model_import_mod_resource(m, "mod", "feat", "res", "/src.png");
    EXPECT_TRUE(m->prepare_running);
    EXPECT_STREQ(m->job_status, "Checking your files and preparing content...");
    EXPECT_FALSE(lm_prep_worker_alive()) << "the thread waits for the next frame";
    auto other = make();
    other->prepare_running = 1;
    // The waiting import belongs to m, so another model must not start it, even one that is marked
    // running.
    launcher_model_start_pending_mod_import(other.get());
    EXPECT_FALSE(lm_prep_worker_alive());
    launcher_model_start_pending_mod_import(m);
    ASSERT_TRUE(finish(m));
    EXPECT_STREQ(m->notice_text, "Content imported. Changes apply on PLAY.");

    launcher_model_import_mod_resource(m, "mod", "feat", "res", "/src.png");
    lm_prep_fail_next_thread(1);
    launcher_model_start_pending_mod_import(m);
    lm_prep_fail_next_thread(0);
    EXPECT_FALSE(m->prepare_running);
    EXPECT_STREQ(m->notice_text, "Failed to start prepare thread.");
}

// The worker may outlive its model. The job must hold everything it needs itself, since the
// model's memory is gone while the callback is still inside.
TEST_F(Jobs, ModelFreedWhileItsCallbackBlocks) {
    auto doomed = make();
    fake().close();
    launcher_model_start_prepare_disc(doomed.get(), "/a.cue");
    fake().wait_entered();
    launcher_model_release(doomed.get());
    doomed.reset();
    // A new model cannot see the old job, yet must not overwrite it.
    auto next = make();
    launcher_model_start_prepare_disc(next.get(), "/b.cue");
    // There is one worker, so a start is refused while the old job is alive, although the new
    // model has no running job of its own.
    EXPECT_FALSE(next->prepare_running);
    EXPECT_TRUE(lm_prep_worker_alive());
    fake().release();
    // Only the worker's liveness can be watched here; the model whose poll would have collected
    // the result no longer exists.
    for (int i = 0; i < 5000 && lm_prep_worker_alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(lm_prep_worker_alive());
    launcher_model_start_prepare_disc(next.get(), "/b.cue");
    EXPECT_TRUE(next->prepare_running);
    ASSERT_TRUE(finish(next.get()));
    EXPECT_STREQ(next->image_path, "/b.cue.out");
}

// The verify_disc callback has no context argument and a lambda with captures does not convert to
// a function pointer, so the status to report travels through this global.
int g_disc_status = 0;

// After a failed prepare the disc is verified again, and disc_refused follows the new status
// rather than its old value. In the second row the status goes from 1 to 3 and the flag turns on;
// in the third it stays 1 and the flag turns off.
TEST_F(Jobs, FailedDiscPrepareRechecksTheDisc) {
    // The model stores the address and outlives the test body, so the profile must be static.
    static LauncherSystemProfile profile;
    memset(&profile, 0, sizeof profile);
    profile.verify_media = 1;
    struct Case {
        const char* name;
        int before, now;
        bool refused_before, refused_after;
    } cases[] = {
        {"failing before and now", 3, 3, true, true},
        {"failing now only", 1, 3, false, true},
        {"failing neither", 1, 1, true, false},
    };
    LauncherModel* m = m_.get();
    m->profile = &profile;
    m->prepare_media = [](void*, const char*, char*, size_t, char*, size_t) { return 1; };  // no selection
    m->verify_disc = [](const char*, RecompLauncherCDiscCheck* out) {
        out->status = g_disc_status;
        return 1;
    };
    fake().fail = "no";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m->image_loaded = 1;
        m->disc_check.status = c.before;
        m->disc_refused = c.refused_before;
        g_disc_status = c.now;
        launcher_model_start_prepare_disc(m, "/src");
        ASSERT_TRUE(finish(m));
        EXPECT_EQ(m->disc_refused, c.refused_after ? 1 : 0);
    }
}

// Walks the choices behind a BIOS regeneration in order of preference: a BIOS callback runs the
// BIOS job, a missing toolchain sends the user to wizard step 0, a loaded image runs the disc job,
// and with none of these the old BIOS path returns.
TEST_F(Jobs, BiosRegenerationChain) {
    LauncherModel* m = m_.get();
    m->bios_prepare_offered = m->bios_used = m->bios_needs_build = 1;
    safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, "/new.bin");
    safe_copy(m->bios_previous_path, sizeof m->bios_previous_path, "/old.bin");
    m->bios_switched = 1;
    m->setup_active = 1;
    // Step 5: a BIOS prepare callback starts the BIOS job.
    m->prepare_bios = fake_bios;
    launcher_model_setup_start_bios_regen(m);
    EXPECT_TRUE(m->prepare_running);
    EXPECT_STREQ(m->job_title, "Prepare this BIOS");
    EXPECT_FALSE(m->setup_active);
    EXPECT_TRUE(m->bios_confirm_from_setup);
    ASSERT_TRUE(finish(m));
    EXPECT_TRUE(m->setup_active) << "reopened at the BIOS-and-disc step";
    EXPECT_EQ(m->setup_step, 1);

    // The later steps through the PLAY question's "generate" (the wizard's
    // form wants an image the disc check accepted first).
    // Step 6: no toolchain yet, asked from the wizard: build-tools step.
    m->prepare_bios = nullptr;
    m->toolchain_offered = 1;
    m->toolchain_ready = 0;
    m->toolchain_check = [](void*) { return 0; };
    // Marks the question as asked from the wizard, which is why the missing toolchain reopens the
    // wizard below.
    m->bios_confirm_from_setup = 1;
    m->bios_play_prompt = 1;
    launcher_model_bios_play_generate(m);
    EXPECT_FALSE(m->bios_play_prompt);
    EXPECT_TRUE(m->setup_active);
    EXPECT_EQ(m->setup_step, 0);
    EXPECT_FALSE(m->prepare_running);

    // Step 7: toolchain present, an image loaded: the disc job.
    m->toolchain_check = [](void*) { return 1; };
    m->image_loaded = 1;
    safe_copy(m->image_path, sizeof m->image_path, (dir_ + "/d.cue").c_str());
    launcher_model_bios_play_generate(m);
    EXPECT_TRUE(m->prepare_running);
    EXPECT_STREQ(m->job_status, "Preparing disc image…");
    ASSERT_TRUE(finish(m));

    // Step 8: nothing to prepare: the BIOS goes back, wizard step 1.
    m->prepare_disc_progress = nullptr;
    m->bios_switched = 1;
    safe_copy(m->bios_previous_path, sizeof m->bios_previous_path, "/old.bin");
    // Closed by hand, so that the check below proves the wizard was reopened and not merely left
    // open.
    m->setup_active = 0;
    launcher_model_bios_play_generate(m);
    EXPECT_STREQ(m->settings.bios_path, "/old.bin");
    EXPECT_TRUE(m->setup_active);
    EXPECT_EQ(m->setup_step, 1);
}

// Stands in for a pipeline that reports far more often than the launcher polls. The fractions
// climb from 0 to 499/500, and the changing text makes each post differ from the last in both
// parts.
int flood(void*, const char* path, RecompLauncherCProgressFn p, void* c, char* out, size_t os, char*, size_t) {
    // 10 kHz for 50 ms, then NaN, which must not become the progress.
    for (int i = 0; i < 500; ++i) {
        p(c, (float)i / 500.0f, i % 2 ? "odd" : "even");
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    p(c, std::nanf(""), "");
    snprintf(out, os, "%s.out", path);
    return 1;
}

// The polls sleep longer than the posts do, so several posts can fall between two polls and the
// model sees only some of them. What it sees must never run backwards.
TEST_F(Jobs, ProgressFloodWhilePolling) {
    LauncherModel* m = m_.get();
    m->prepare_disc_progress = flood;
    launcher_model_start_prepare_disc(m, "/a.cue");
    float last = -1.0f;
    bool went_down = false;
    while (m->prepare_running) {
        launcher_model_poll_prepare_disc(m);
        // Asked again because the poll just made may have ended the job, which resets the progress
        // to -1 and would look like a step down.
        if (m->prepare_running) {
            if (m->job_progress < last) went_down = true;
            last = m->job_progress;
            EXPECT_FALSE(std::isnan(m->job_progress));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_FALSE(went_down);
    EXPECT_GT(last, 0.5f);
    EXPECT_STREQ(m->image_path, "/a.cue.out");
}

}  // namespace
