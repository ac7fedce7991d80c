// The frame loop's job steps: completion, the automatic preparation, the
// save import, close requests and shutdown, and the progress modal drawn in
// a headless GUI.
#include <cmath>

#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_run_steps.h"
#include "tests/ui/imgui_headless.h"
#include "tests/ui/play/play_fixture.h"

namespace {

using Steps = PlayFixture;

// Takes jobs through the steps of the frame loop and checks the model after each. The automatic
// preparation step starts a queued thread or begins a preparation itself, and completion acts on a
// job once its done flag is set, answering 1 when the run should end and 0 when it goes on. The
// steps share the model, the platform's quit flag and the two job records of the fixture. A fake
// with hold set keeps its callback busy, so a test can look at a job halfway. The fakes are
// locals, so their jobs must be completed or shut down within the test.
TEST_F(Steps, CancelFromTheModalEndsOnTheModsPage) {
    FakeMods f("clw2");
    f.hold = true;
    make(&f.p);
    ASSERT_EQ(press_play(m), 1);
    launcher_model_launch_due(m);
    // The launch must be due by this second call; the answer of the call before it is not checked.
    ASSERT_TRUE(launcher_model_launch_due(m));
    launcher_model_launch_finish(m, launch_play_now(m));
    // The state while a launch waits for its job.
    ASSERT_EQ(m->launch_state, 3);
    ui_jobs_auto_prepare_with(m, &platform, jobs, false);
    while (!f.entered) std::this_thread::yield();
    EXPECT_EQ(press_play(m), 0); // refused while the job runs

    ImguiHeadless gui(1100, 880);
    LauncherTheme theme{};
    theme.background = RezColor{0.2f, 0.3f, 0.4f, 1.0f};
    // ImGui draws from scratch each frame, so the same modal is submitted again on each one.
    auto draw = [&] {
        draw_provider_job_progress(theme, "Preparing game##launch_commit", "Preparing your game...", launch.job,
                                   false);
    };
    // Several frames, because a new window that sizes itself to its content needs more than one to
    // settle.
    gui.frames(3, draw);
    ImGuiWindow* w = gui.drawn_window("Preparing game##launch_commit");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Size.x, 420.0f);
    // The modal is centred: half of 1100 by 880 is 550 by 440.
    EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 550.0f, 1.0f);
    EXPECT_NEAR(w->Pos.y + w->Size.y / 2, 440.0f, 1.0f);
    ASSERT_EQ(gui.context()->OpenPopupStack.Size, 1);
    EXPECT_STREQ(gui.context()->OpenPopupStack[0].Window->Name, "Preparing game##launch_commit");
    ImRect box;
    // The theme got a distinct colour so that its area can be found in the draw data. The
    // conversion is ImGui's own, which gives the same rounding.
    EXPECT_TRUE(gui.colour_bounds(ImGui::ColorConvertFloat4ToU32(ImVec4(0.2f, 0.3f, 0.4f, 1.0f)), &box));
    EXPECT_TRUE(gui.stacks_empty());

    UiNamedItem cancel;
    ASSERT_TRUE(ui_item_find("jobs.cancel", &cancel));
    // Moving, pressing and releasing each get a frame of their own, since ImGui compares the mouse
    // with the frame before and a button fires on release.
    gui.mouse_move(cancel.x + cancel.w / 2, cancel.y + cancel.h / 2);
    gui.frame(draw);
    gui.mouse_button(0, true);
    gui.frame(draw);
    gui.mouse_button(0, false);
    gui.frame(draw);
    EXPECT_TRUE(launch.job.cancel_requested);
    gui.frame(draw);
    // The click was handled while its frame was being drawn, so it takes one more frame to show
    // that the button is gone.
    EXPECT_FALSE(ui_item_find("jobs.cancel", &cancel));

    ASSERT_TRUE(wait_done(launch.job));
    EXPECT_EQ(ui_jobs_complete(m, &platform, jobs), 0);
    EXPECT_STREQ(m->mod_message, "Preparation canceled.");
    EXPECT_EQ(m->view, 4u);
    // Back to 0, or the next press of Play would be refused.
    EXPECT_EQ(m->launch_state, 0);
    EXPECT_EQ(m->exit_request, 0);
    EXPECT_FALSE(launch.job.running);
}

// With neither progress variant the callback gets no report function, so it could never learn of a
// cancel and the modal offers none.
TEST_F(Steps, ModalWithoutProgressVariantHasNoCancel) {
    FakeMods f("clb");
    make(&f.p);
    ASSERT_EQ(launch.queue(&f.p, m->image_path, true), 2);
    ImguiHeadless gui;
    LauncherTheme theme{};
    gui.frames(2, [&] { draw_provider_job_progress(theme, "Native save##save_import", "x", launch.job, true); });
    UiNamedItem cancel;
    EXPECT_FALSE(ui_item_find("jobs.cancel", &cancel));
    EXPECT_NE(gui.drawn_window("Native save##save_import"), nullptr);
    // The job was queued but not started, so there is no thread to join.
    launch.job.running = false;
}

TEST_F(Steps, TwoPhaseSecondPrepareAnsweringZero) {
    FakeMods f("clpr2");
    // The first 0 queues the job and the second answers the check made after it. Work still needed
    // at that point ends in a message, not in another job.
    f.prepare_results = {0, 0};
    make(&f.p);
    ASSERT_EQ(launch_play_now(m), 1);
    ASSERT_TRUE(launch.job.running);
    EXPECT_EQ(finish_launch_job(), 0);
    EXPECT_STREQ(m->mod_message, "Selected media changed. Choose Play to prepare it again.");
    EXPECT_EQ(m->view, 4u);
    EXPECT_EQ(f.count("prepare"), 2);
    EXPECT_EQ(f.count("commit"), 0);
}

TEST_F(Steps, SecondPhaseOutcomes) {
    struct Case {
        int second_prepare;
        int commit;
        const char* error;
        FakeMods::Throw t;
        int exit;
        const char* message;
    } cases[] = {
        {1, 1, nullptr, FakeMods::kNone, 1, ""},
        {1, 0, nullptr, FakeMods::kNone, 0, "The mod operation failed."},
        {1, 0, "no space", FakeMods::kNone, 0, "no space"},
        {4, 1, "stale", FakeMods::kNone, 0, "stale"},
        {1, 1, nullptr, FakeMods::kInt, 0, "The mod preparation callback raised an exception."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        FakeMods f("clp2");
        // The first prepare answers 0 so that each row queues a job; the row's own answer is for
        // the prepare that follows the job.
        f.prepare_results = {0, c.second_prepare};
        f.commit_result = c.commit;
        f.error_text = c.error;
        make(&f.p);
        ASSERT_EQ(launch_play_now(m), 1);
        // Set after the launch step, so the first prepare passes and the second throws. The job
        // between them is not touched, as the fake's progress callbacks look at commit_throws.
        f.prepare_throws = c.t;
        finish_launch_job();
        EXPECT_EQ(m->exit_request, c.exit);
        EXPECT_STREQ(m->mod_message, c.message);
        ui_jobs_shutdown(jobs);
    }
}

TEST_F(Steps, FailedJobAndQuitDuringCompletion) {
    FakeMods f("cl2");
    // The callback fails without having been cancelled, so the message comes from last_error and
    // not from the cancel text.
    f.progress_result = 0;
    f.error_text = "out of disk";
    make(&f.p);
    ASSERT_EQ(launch_play_now(m), 1);
    // The launch step was called directly, so the waiting state is set by hand to show that
    // completion resets it.
    m->launch_state = 3;
    EXPECT_EQ(finish_launch_job(), 0);
    EXPECT_STREQ(m->mod_message, "out of disk");
    EXPECT_EQ(m->launch_state, 0);
    EXPECT_EQ(m->view, 4u);

    // A quit that came meanwhile shuts the run down, nothing else.
    f.progress_result = 1;
    m->mod_message[0] = '\0';
    ASSERT_EQ(launch_play_now(m), 1);
    ui_jobs_auto_prepare_with(m, &platform, jobs, true);
    ASSERT_TRUE(wait_done(launch.job));
    platform.quit_requested = 1;
    EXPECT_EQ(ui_jobs_complete(m, &platform, jobs), 1);
    // The second job succeeded, yet the quit wins: completion answers 1 to end the run without
    // asking for a launch.
    EXPECT_EQ(m->exit_request, 0);
    EXPECT_FALSE(launch.job.running);
}

TEST_F(Steps, ClosePendingWaitsForTheJob) {
    FakeMods f("clw");
    f.hold = true;
    make(&f.p);
    ASSERT_EQ(launch.queue(&f.p, m->image_path, true), 2);
    // A queue in a frame whose quit is set marks close-pending at the start.
    platform.quit_requested = 1;
    ui_jobs_auto_prepare_with(m, &platform, jobs, false);
    EXPECT_TRUE(jobs.launch_close_pending);
    // Cleared by hand, so that the 1 found at the end must come from completion acting on the
    // pending close.
    platform.quit_requested = 0;
    while (!f.entered) std::this_thread::yield();
    EXPECT_EQ(ui_jobs_complete(m, &platform, jobs), 0); // not done: nothing
    EXPECT_TRUE(launch.job.running);
    // Lets the callback finish normally rather than by a cancel. The job succeeds, but the pending
    // close still keeps it from launching.
    f.release = true;
    ASSERT_TRUE(wait_done(launch.job));
    EXPECT_EQ(ui_jobs_complete(m, &platform, jobs), 1);
    EXPECT_EQ(platform.quit_requested, 1);
    EXPECT_FALSE(launch.job.running);
    EXPECT_EQ(m->exit_request, 0);
}

TEST_F(Steps, ShutdownCancelsAndJoins) {
    FakeMods f("clw");
    f.hold = true;
    make(&f.p);
    ASSERT_EQ(launch.queue(&f.p, m->image_path, false), 2);
    ui_jobs_auto_prepare_with(m, &platform, jobs, false);
    while (!f.entered) std::this_thread::yield();
    // Shutdown has to cancel before it joins. The held callback ends on a 0 from its report, so a
    // join alone would wait forever.
    ui_jobs_shutdown(jobs);
    EXPECT_TRUE(launch.job.cancel_requested);
    EXPECT_FALSE(launch.job.thread.joinable());
    EXPECT_EQ(f.report_answer, 0);
    // The records belong to the fixture and are destroyed with it, so no global pointer may keep
    // them. TearDown calls shutdown again, which has to work with nothing left.
    EXPECT_EQ(s_launch_commit, nullptr);
    EXPECT_EQ(s_save_import, nullptr);
    EXPECT_EQ(ui_jobs_current(), nullptr);
}

TEST_F(Steps, AutomaticPreparation) {
    FakeMods f("clprwb");
    // The first preparation queues a job, and later ones find the mods ready.
    f.prepare_results = {0, 1};
    make(&f.p);
    // One frame: the step begins a preparation and starts its thread, and a job that resulted is
    // waited for and completed. An answer of 0 shows that an automatic preparation never launches.
    auto step = [&](bool busy = false) {
        ui_jobs_auto_prepare_with(m, &platform, jobs, busy);
        if (launch.job.running) {
            EXPECT_TRUE(wait_done(launch.job));
            EXPECT_EQ(ui_jobs_complete(m, &platform, jobs), 0);
        }
    };
    strcpy(m->mod_message, "old");
    step();
    // A one-phase job: its progress commit does the whole work, and prepare is not asked again
    // afterwards.
    EXPECT_EQ(f.count("commit_with_progress"), 1);
    EXPECT_STREQ(m->mod_message, "");
    EXPECT_EQ(m->exit_request, 0);
    EXPECT_EQ(m->view, 0u);
    // Same provider, path and revision: once only.
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(f.count("prepare"), 1);
    // A new revision prepares again (ready at once this time).
    f.revision_value = 8;
    step();
    EXPECT_EQ(f.count("prepare"), 2);
    EXPECT_EQ(f.count("commit_with_progress"), 1);

    // Postponed: netplay views, a busy GUI, an open save step, over a game.
    f.revision_value = 9;
    for (unsigned view : {3u, 7u, 8u, 9u}) {
        m->view = view;
        step();
    }
    m->view = 0;
    step(true);
    m->save_import_state = 1;
    step();
    m->save_import_state = 0;
    m->opened_over_game = 1;
    step();
    m->opened_over_game = 0;
    m->prepare_running = 1;
    step();
    m->prepare_running = 0;
    m->image_chosen = 0;
    step();
    m->image_chosen = 1;
    EXPECT_EQ(f.count("prepare"), 2);
    step();
    EXPECT_EQ(f.count("prepare"), 3);

    // No automatic road without prepare or revision, or without a
    // background flag or two-phase callback.
    for (const char* slots : {"clpw", "clrwb", "lprwb"}) {
        FakeMods g(slots);
        m->mod_provider = &g.p;
        g.revision_value = 1;
        step();
        // The slots are judged before any call, so even the revision is not asked for.
        EXPECT_EQ(g.count("prepare") + g.count("revision"), 0) << slots;
    }
}

TEST_F(Steps, AutomaticPreparationFailureIsNotRetried) {
    FakeMods f("clprwb");
    f.revision_throws = FakeMods::kStdBoom;
    make(&f.p);
    ui_jobs_auto_prepare_with(m, &platform, jobs, false);
    EXPECT_STREQ(m->mod_message, "boom");
    EXPECT_EQ(m->view, 4u);
    EXPECT_TRUE(launch.failed);
    // The callback would work now, so the unchanged counts below come from the remembered failure
    // alone.
    f.revision_throws = FakeMods::kNone;
    launcher_model_set_view(m, 0);
    ui_jobs_auto_prepare_with(m, &platform, jobs, false);
    // Not even the revision is read again while the failed combination stands.
    EXPECT_EQ(f.count("revision"), 1);
    EXPECT_EQ(f.count("prepare"), 0);
    // Another image is tried.
    strcpy(m->image_path, "/g/other.sfc");
    f.prepare_results = {9};
    ui_jobs_auto_prepare_with(m, &platform, jobs, false);
    EXPECT_EQ(f.count("prepare"), 1);
    EXPECT_STREQ(m->mod_message, "The mod operation failed.");
    EXPECT_EQ(m->view, 4u);
}

TEST_F(Steps, AutomaticPreparationWaitsForAnOpenPopup) {
    FakeMods f("clprwb");
    f.prepare_results = {1};
    make(&f.p);
    ImguiHeadless gui;
    gui.frame([] {
        ImGui::OpenPopup("other");
        if (ImGui::BeginPopup("other")) ImGui::EndPopup();
    });
    // This variant is not told whether the GUI is busy and finds the open popup through ImGui.
    ui_jobs_auto_prepare(m, &platform, jobs);
    EXPECT_EQ(f.count("prepare"), 0);
    // Frames that no longer submit the popup let it close, and the assert below confirms it before
    // the second try.
    gui.frame([] {});
    gui.frame([] {});
    ASSERT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
    ui_jobs_auto_prepare(m, &platform, jobs);
    EXPECT_EQ(f.count("prepare"), 1);
}

// The save-import provider the steps call.
struct Saves {
    int answer = 1;
    const char* error = nullptr;
    // Atomic, because the test clears it while the job's thread is polling it.
    std::atomic<bool> hold{false};
    std::vector<std::string> calls;
    RecompLauncherCSaveImportProvider p{this, nullptr, check, import, last_error};
    static int check(void* u, int source, const char* path) {
        auto* s = static_cast<Saves*>(u);
        // Written on the job's thread without a lock, so a test may read the list only after it
        // has seen the done flag.
        s->calls.push_back("check " + std::to_string(source) + " " + path);
        while (s->hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return s->answer;
    }
    static int import(void* u, int source, int slot) {
        static_cast<Saves*>(u)->calls.push_back("import " + std::to_string(source) + " " + std::to_string(slot));
        return static_cast<Saves*>(u)->answer;
    }
    static const char* last_error(void* u) { return static_cast<Saves*>(u)->error; }
};

TEST_F(Steps, SaveImportStartAndCompletion) {
    Saves s;
    make(nullptr);
    m->save_import_provider = &s.p;
    struct Case {
        // State 1 asks for the check of the picked file, state 2 for the import into a slot.
        int state;
        int answer;
        const char* error;
        const char* message;
        const char* call;
    } cases[] = {
        {1, 1, nullptr, "", "check 1 /s/picked.sav"},
        {2, 0, "wrong region", "wrong region", "import 1 5"},
        {2, 0, "", "The save operation failed.", "import 1 5"},
    };
    for (const Case& c : cases) {
        // Emptied here while no job runs, so each row compares its own call alone.
        s.calls.clear();
        s.answer = c.answer;
        s.error = c.error;
        m->save_import_state = c.state;
        m->save_import_source = 1;
        // The slot is looked up by source: with source 1 the 5 stored at index 1 gives "import 1
        // 5".
        m->save_import_slot[1] = 5;
        strcpy(m->save_import_path, "/s/picked.sav");
        strcpy(m->save_import_message, "old");
        ui_jobs_save_import_start(m, &platform, jobs);
        // The request is used up at the start, not at completion, so the next frame cannot start
        // the same run twice. From here the job's running flag stands for it.
        EXPECT_EQ(m->save_import_state, 0);
        EXPECT_EQ(save.import, c.state == 2);
        ASSERT_TRUE(wait_done(save.job));
        EXPECT_EQ(ui_jobs_complete(m, &platform, jobs), 0);
        EXPECT_FALSE(save.job.running);
        EXPECT_STREQ(m->save_import_message, c.message);
        EXPECT_EQ(s.calls, std::vector<std::string>{c.call});
    }

    // Without a check callback the run does not start.
    RecompLauncherCSaveImportProvider half = s.p;
    half.check = nullptr;
    m->save_import_provider = &half;
    m->save_import_state = 1;
    ui_jobs_save_import_start(m, &platform, jobs);
    // Cleared although nothing started, so a request that cannot run is not tried again on each
    // frame.
    EXPECT_EQ(m->save_import_state, 0);
    EXPECT_FALSE(save.job.running);
    EXPECT_STREQ(m->save_import_message, "The save operation could not start.");

    // Not while another job or the worker's prepare job runs.
    m->save_import_provider = &s.p;
    m->save_import_state = 1;
    m->prepare_running = 1;
    ui_jobs_save_import_start(m, &platform, jobs);
    // A blocked request stays, so a later frame can still start it. Compare the case above, where
    // it was dropped.
    EXPECT_EQ(m->save_import_state, 1);
    m->prepare_running = 0;
    m->save_import_state = 0;
}

TEST_F(Steps, CloseDuringASaveImportShutsDownOnceDone) {
    Saves s;
    s.hold = true;
    make(nullptr);
    m->save_import_provider = &s.p;
    m->save_import_state = 1;
    strcpy(m->save_import_path, "/s/a.sav");
    ui_jobs_save_import_start(m, &platform, jobs);
    ASSERT_TRUE(save.job.running);
    // Marks the close by hand. The save callbacks get no report function and so cannot be told to
    // cancel; the close has to wait for the check to return.
    jobs.save_close_pending = true;
    EXPECT_EQ(ui_jobs_complete(m, &platform, jobs), 0);
    s.hold = false;
    ASSERT_TRUE(wait_done(save.job));
    // The close takes effect at completion, which sets the quit flag itself and ends the run.
    EXPECT_EQ(ui_jobs_complete(m, &platform, jobs), 1);
    EXPECT_EQ(platform.quit_requested, 1);
    EXPECT_FALSE(save.job.running);
}

} // namespace

namespace {

// A script that pressed Play waits for the launch, but while a job
// withholds the model its commands without the model go on, so a close
// reaches the job's close-pending flag.
TEST_F(Steps, ScriptGoesOnDuringAJobAfterPlay) {
    FakeMods f("clb");
    make(&f.p);
    launcher_debug_set_play_handler(press_play);
    launcher_debug_init_script("play;wait:1;quit");
    // The first step runs the play command, which marks the launch and leaves it waiting.
    EXPECT_EQ(launcher_debug_step_impl(&platform, m), 0);
    EXPECT_EQ(m->launch_state, 1);
    EXPECT_EQ(launcher_debug_step_impl(&platform, m), 0); // waits for the launch
    // The variant without the model does not wait for the launch. Here wait:1 takes up two calls,
    // and the third reaches quit and answers 1.
    EXPECT_EQ(launcher_debug_step_pending(&platform), 0); // wait:1
    EXPECT_EQ(launcher_debug_step_pending(&platform), 0);
    EXPECT_EQ(launcher_debug_step_pending(&platform), 1); // quit
    // Script and handler outlive the fixture, so both are cleared or a later test in this process
    // would meet them.
    launcher_debug_init_script(nullptr);
    launcher_debug_set_play_handler(nullptr);
}

} // namespace

namespace {

// A close over a running game commits through the mod pages' commit; its
// failure is reported and the game resumes all the same.
TEST_F(Steps, CloseOverAGameWithAFailingCommit) {
    FakeMods f("cl");
    f.commit_result = 0;
    f.error_text = "mods locked";
    make(&f.p);
    m->opened_over_game = 1;
    platform.quit_requested = 1;
    // The failure is written to stderr as well, so the output is captured around the one call that
    // writes it and fetched before the checks.
    testing::internal::CaptureStderr();
    const int result = ui_run_result(&platform, m);
    const std::string err = testing::internal::GetCapturedStderr();
    // The failed commit does not hold up the close: the result and the exit request are those of a
    // normal return to the game, and the commit is not tried a second time.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m->exit_request, 1);
    EXPECT_EQ(f.count("commit"), 1);
    EXPECT_NE(err.find("[rui] mod commit failed on close: mods locked"), std::string::npos) << err;
}

} // namespace
