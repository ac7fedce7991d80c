// press_play and launch_play_now on the test hosts with a recording fake
// provider; a queued job is driven through the frame loop's steps.
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/ui/launcher_backend.h"
#include "tests/ui/play/play_fixture.h"

namespace {

using Play = PlayFixture;

// Drives Play on a launchable model and checks which road a provider's callbacks lead to.
// press_play refuses, or marks a launch for a later frame, or commits and leaves at once over a
// running game. launch_play_now does the launch itself: it commits on the calling thread, asks
// prepare first, or queues a job that the fixture then runs to completion. The model and the two
// job records are shared by these steps. The fakes are locals of the test, so a job that uses one
// has to end before the fake does.
int no_sources(void*) {
    return 0;
}

TEST_F(Play, PressPlayRefusals) {
    FakeMods f("clprw2b");
    make(&f.p);
    // The model must be launchable to begin with, or the refusals below would prove nothing about
    // the row that caused them.
    ASSERT_TRUE(launcher_model_can_launch(m));
    EXPECT_EQ(press_play(nullptr), 0);

    struct Case {
        const char* name;
        // Each row sets a single blocker and undo removes it, so blockers never add up. These are
        // plain function pointers, whose lambdas cannot capture, so the fixture is passed in.
        void (*set)(LauncherModel*, PlayFixture*);
        void (*undo)(LauncherModel*, PlayFixture*);
    };
    // Static, so that the lambda in the table can name it without a capture.
    static RecompLauncherCRomSourceProvider sources{nullptr, no_sources, nullptr, nullptr, nullptr, nullptr};
    const Case cases[] = {
        {"launch job running", [](LauncherModel*, PlayFixture* t) { t->launch.job.running = true; },
         [](LauncherModel*, PlayFixture* t) { t->launch.job.running = false; }},
        {"save job running", [](LauncherModel*, PlayFixture* t) { t->save.job.running = true; },
         [](LauncherModel*, PlayFixture* t) { t->save.job.running = false; }},
        {"save check pending", [](LauncherModel* m, PlayFixture*) { m->save_import_state = 1; },
         [](LauncherModel* m, PlayFixture*) { m->save_import_state = 0; }},
        {"Import save? open", [](LauncherModel* m, PlayFixture*) { m->save_import_confirm = 1; },
         [](LauncherModel* m, PlayFixture*) { m->save_import_confirm = 0; }},
        {"sources not ready", [](LauncherModel* m, PlayFixture*) { m->rom_sources = &sources; },
         [](LauncherModel* m, PlayFixture*) { m->rom_sources = nullptr; }},
        {"cannot launch", [](LauncherModel* m, PlayFixture*) { m->image_loaded = 0; },
         [](LauncherModel* m, PlayFixture*) { m->image_loaded = 1; }},
    };
    for (const Case& c : cases) {
        c.set(m, this);
        EXPECT_EQ(press_play(m), 0) << c.name;
        EXPECT_EQ(m->launch_state, 0) << c.name;
        c.undo(m, this);
    }
    // A refused press must not have reached the provider.
    EXPECT_EQ(f.count("commit") + f.count("prepare"), 0);

    // The BIOS not compiled in: the prompt instead of a launch.
    m->bios_used = 1;
    strcpy(m->settings.bios_path, "/b/retail.rom");
    m->bios_needs_build = 1;
    EXPECT_EQ(press_play(m), 0);
    EXPECT_EQ(m->bios_play_prompt, 1);
    EXPECT_EQ(m->launch_state, 0);
    // Clearing this is enough to lift the prompt; bios_needs_build is still 1 for the press that
    // follows.
    m->bios_used = 0;

    // A launch on a later frame; a second press is refused.
    EXPECT_EQ(press_play(m), 1);
    EXPECT_EQ(m->launch_state, 1);
    EXPECT_EQ(m->exit_request, 0);
    EXPECT_EQ(press_play(m), 0);
    // An accepted press just sets launch_state. The provider is first called when the launch step
    // runs.
    EXPECT_EQ(f.count("commit") + f.count("prepare") + f.count("revision"), 0);
}

TEST_F(Play, OverARunningGameCommitsDirectlyInTheSameCall) {
    // With these slots a normal launch would go through prepare. Over a running game they are
    // passed by and the plain commit is called.
    FakeMods f("clprw2b");
    make(&f.p);
    m->opened_over_game = 1;
    strcpy(m->mod_message, "old");
    EXPECT_EQ(press_play(m), 1);
    EXPECT_EQ(m->exit_request, 1);
    // The exit is requested in the same call, so no launch is left waiting for a later frame.
    EXPECT_EQ(m->launch_state, 0);
    EXPECT_STREQ(m->mod_message, "");
    EXPECT_EQ(f.count("commit"), 1);
    EXPECT_EQ(f.thread_of("commit"), std::this_thread::get_id());
    EXPECT_EQ(f.count("prepare") + f.count("revision"), 0);
    EXPECT_FALSE(launch.job.running);
}

TEST_F(Play, LaunchRoads) {
    struct Case {
        const char* name;
        const char* slots; // null: no provider
        int commit;
        // The answer is 1 for a launch and for a queued job alike; exit and running tell the two
        // apart.
        int answer;
        int exit;
        bool running;
        // 4 is the mods page, where a failed launch ends.
        unsigned view;
        const char* message;
        int commits, prepares;
    } cases[] = {
        {"no provider", nullptr, 1, 1, 1, false, 0, "", 0, 0},
        {"commit only", "cl", 1, 1, 1, false, 0, "", 1, 0},
        {"commit 0 without text", "c", 0, 0, 0, false, 4, "The mod operation failed.", 1, 0},
        {"background flag clear: direct", "clpr", 1, 1, 1, false, 0, "", 1, 0},
        {"progress variant without prepare: queued", "cl2", 1, 1, 0, true, 0, "", 0, 0},
        {"background without revision: queued", "clpb", 1, 1, 0, true, 0, "", 0, 0},
        {"background with prepare ready", "clprb", 1, 1, 1, false, 0, "", 0, 1},
        {"two-phase ready commits", "clpr2", 1, 1, 1, false, 0, "", 1, 1},
        {"two-phase without revision", "clp2", 1, 1, 1, false, 0, "", 1, 1},
    };
    // The slots decide the road. "clpr" has neither the background flag nor a two-phase callback,
    // so prepare is ignored and the commit runs directly. With the flag, a prepare that answers 1
    // leaves nothing to commit, while a two-phase provider still commits after it. Without a
    // revision the background road queues unasked, but the two-phase one still asks prepare.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMods f(c.slots ? c.slots : "");
        f.commit_result = c.commit;
        make(c.slots ? &f.p : nullptr);
        strcpy(m->mod_message, "old");
        EXPECT_EQ(launch_play_now(m), c.answer);
        EXPECT_EQ(m->exit_request, c.exit);
        EXPECT_EQ(launch.job.running, c.running);
        EXPECT_EQ(m->view, c.view);
        if (!c.running) {
            EXPECT_STREQ(m->mod_message, c.message);
        }
        EXPECT_EQ(f.count("commit"), c.commits);
        EXPECT_EQ(f.count("prepare"), c.prepares);
        if (c.commits) {
            EXPECT_EQ(f.thread_of("commit"), std::this_thread::get_id());
        }
        // The fake goes away at the end of this pass, so its job is let go here rather than in
        // TearDown. The queued rows never started a thread.
        ui_jobs_shutdown(jobs);
        launch.job.running = false;
    }
}

TEST_F(Play, QueuedJobLaunchesWhenItEnds) {
    // A two-phase callback without a plain prepare: there is nothing to ask whether work is
    // needed, so the job is queued straight away.
    FakeMods f("cl2");
    make(&f.p);
    ASSERT_EQ(launch_play_now(m), 1);
    ASSERT_TRUE(launch.job.start_requested);
    EXPECT_EQ(finish_launch_job(), 1);
    EXPECT_EQ(m->exit_request, 1);
    EXPECT_FALSE(launch.job.running);
    // Two-phase without a saved prepare: the commit follows on the UI thread.
    EXPECT_EQ(f.count("prepare_with_progress"), 1);
    EXPECT_EQ(f.count("commit"), 1);
    EXPECT_EQ(f.thread_of("commit"), std::this_thread::get_id());
    EXPECT_NE(f.thread_of("prepare_with_progress"), std::this_thread::get_id());
    // While a job runs the launch step only answers.
    launch.job.running = true;
    EXPECT_EQ(launch_play_now(m), 1);
    launch.job.running = false;
}

TEST_F(Play, FailuresEndOnTheModsPage) {
    FakeMods f("clprb");
    f.revision_throws = FakeMods::kStdBoom;
    make(&f.p);
    EXPECT_EQ(launch_play_now(m), 0);
    EXPECT_STREQ(m->mod_message, "boom");
    EXPECT_EQ(m->view, 4u);

    // Play clears the failed flag and the message before it starts.
    f.revision_throws = FakeMods::kNone;
    f.prepare_results = {9};
    f.error_text = "pack broken";
    // Back to the first view, so that the 4 expected below comes from the second failure. The
    // failed flag outlives the change of view.
    launcher_model_set_view(m, 0);
    EXPECT_TRUE(launch.failed);
    EXPECT_EQ(launch_play_now(m), 0);
    // An answer of 9 is an error but not an exception, so the flag that Play cleared stays clear.
    EXPECT_FALSE(launch.failed);
    EXPECT_STREQ(m->mod_message, "pack broken");
    EXPECT_EQ(m->view, 4u);

    // Without the frame loop's records: the commit of the mod pages.
    ui_jobs_shutdown(jobs);
    f.error_text = "";
    FakeMods plain("c");
    plain.commit_result = 0;
    // Set on the model directly. Calling make again would bring back the job records that this
    // part does without.
    m->mod_provider = &plain.p;
    launcher_model_set_view(m, 0);
    EXPECT_EQ(launch_play_now(m), 0);
    EXPECT_STREQ(m->mod_message, "The mod operation failed.");
    // This road reports the failure in the message and leaves the view alone.
    EXPECT_EQ(m->view, 0u);
    plain.commit_result = 1;
    EXPECT_EQ(launch_play_now(m), 1);
    EXPECT_EQ(m->exit_request, 1);
}

TEST_F(Play, RomPatchFailureOpensTheModsPageOnlyWhenSwitchedOn) {
    FakeMods f("cl");
    make(&f.p);
    ASSERT_TRUE(m->rom_patch_offered);
    m->settings.rom_patch_enabled = 1;
    m->image_status = 0; // the source must verify first
    EXPECT_EQ(launch_play_now(m), 0);
    EXPECT_EQ(m->view, 4u);
    EXPECT_EQ(m->exit_request, 0);
    // The patch check comes before the commit, so a launch that cannot go on changes no mods.
    EXPECT_EQ(f.count("commit"), 0);
}

// Turns the host into one with pak ports. The fixture calls this hook before it initialises the
// model, so the model is built from these values.
class PakPlay : public PlayFixture {
    void tweak_host(RecompLauncherCHost& h) override {
        h.system_name = "NINTENDO 64";
        h.player_count = 4;
        h.n64_pak_ports = 1;
        h.tpak_file_check = 1;
    }
};

TEST_F(PakPlay, BlockingPakPortStopsTheLaunch) {
    FakeMods f("cl");
    make(&f.p);
    m->tpak_override[0] = 1;
    strcpy(m->settings.tpak_rom_path[0], "/nonexistent/cart.gb");
    EXPECT_EQ(launch_play_now(m), 0);
    // This 0 is the index of the blocking port, the one overridden above.
    EXPECT_EQ(launcher_model_tpak_blocking_port(m), 0);
    EXPECT_EQ(m->exit_request, 0);
    EXPECT_EQ(f.count("commit"), 0);
}

} // namespace
