// Runs of the frame loop itself on a window, under Xvfb (tests/ui/xrun,
// started with a PATH that holds no dialog tool): a close request waits for a
// slow prepare job, one with an unsaved memory card is held by the card
// manager's guard until the cards are clean, and card-file picks go through
// the loop's pick step on both roads.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_picks.h"
#include "tests/support/fake_card_service.h"

namespace {

std::atomic<bool> g_prepared;

int slow_prepare(void*, const char* path, char* out, size_t size, char*, size_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    snprintf(out, size, "%s", path);
    g_prepared = true;
    return 1;
}

TEST(UiFrameLoopWindow, CloseWaitsForTheRunningPrepareJob) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ui_prepare_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string disc = (dir / "disc.cue").string();
    std::ofstream(disc) << "FILE \"disc.bin\" BINARY\n";

    LauncherPlatform p{};
    ASSERT_TRUE(launcher_platform_open(&p, "frame loop", 640, 480));
    static LauncherSettings settings;
    RecompLauncherCHost host{};
    host.title = "Prepare";
    host.console_id = "cdi";
    host.bios_prepare_offered = 1; // the build pipeline exists
    host.prepare_disc = slow_prepare;
    LauncherModel* m = (LauncherModel*)calloc(1, sizeof(LauncherModel));
    launcher_model_init(m, &settings, &host, nullptr);
    launcher_model_start_prepare_disc(m, disc.c_str());
    ASSERT_TRUE(m->prepare_running) << m->job_error;

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    LauncherTheme theme;
    launcher_theme_for_game(&theme, "cdi");
    const auto start = std::chrono::steady_clock::now();
    const int result = launcher_backend_run(&p, m, &theme);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result, 2);
    EXPECT_EQ(m->exit_request, 2);
    EXPECT_TRUE(g_prepared);
    EXPECT_FALSE(m->prepare_running);
    EXPECT_GE(took, std::chrono::milliseconds(450)) << "the loop waited for the job";
    while (lm_prep_worker_alive()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    launcher_model_release(m);
    free(m);
    launcher_platform_close(&p);
    fs::remove_all(dir);
}

struct GuardWatch {
    int frames = 0;
    bool held = false;
};

// From the second frame: the close is held (guard action 4, the window open,
// the close flag cleared); then the card is saved and the guard moves on.
void guard_hook(void* context, LauncherModel*, LauncherPlatform* p, int phase) {
    GuardWatch* w = (GuardWatch*)context;
    if (phase != 1 || ++w->frames != 2) return;
    w->held = card_manager_ui::open && card_manager_ui::guard.action == 4 && card_manager_ui::guard.slot == 1 &&
              !p->quit_requested;
    card_manager_ui::cards[1].dirty = false;
    card_manager_ui::continue_guard();
}

TEST(UiFrameLoopWindow, UnsavedCardHoldsTheClose) {
    LauncherPlatform p{};
    ASSERT_TRUE(launcher_platform_open(&p, "frame loop", 640, 480));
    static LauncherSettings settings;
    RecompLauncherCHost host{};
    host.title = "Cards";
    host.console_id = "cdi";
    LauncherModel* m = (LauncherModel*)calloc(1, sizeof(LauncherModel));
    launcher_model_init(m, &settings, &host, nullptr);
    card_manager_ui::cards[1].dirty = true;
    GuardWatch watch;
    recomp_launcher_set_host_frame_hook(guard_hook, &watch);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    LauncherTheme theme;
    launcher_theme_for_game(&theme, "cdi");
    EXPECT_EQ(launcher_backend_run(&p, m, &theme), 2);
    recomp_launcher_set_host_frame_hook(nullptr, nullptr);
    EXPECT_TRUE(watch.held);
    EXPECT_GE(watch.frames, 2);
    EXPECT_FALSE(card_manager_ui::exit_ready) << "the manager's shutdown resets it";
    launcher_model_release(m);
    free(m);
    launcher_platform_close(&p);
}

struct PickWatch {
    std::string tool_dir; // a fake zenity, put on PATH for the second pick
    int frames = 0;
    std::string second_pick_notice;
    bool browser_open = false;
    std::string browser_title;
    std::string browser_notice;
    std::string desktop_notice;
    bool quit_pushed = false;
};

// The hook runs after each frame's drawing and before its pick step.
void pick_hook(void* context, LauncherModel*, LauncherPlatform*, int phase) {
    namespace cm = card_manager_ui;
    PickWatch* w = (PickWatch*)context;
    if (phase != 1) return;
    switch (++w->frames) {
    case 1:
        // The import asked before the run is still pending: a second pick
        // is refused.
        cm::request_open(1, nullptr);
        w->second_pick_notice = cm::notice;
        break;
    case 2:
        // No dialog tool: the pick step handed the import to the browser.
        w->browser_open = g_picker.open;
        w->browser_title = g_picker.title;
        fake_cards::fake().failures.push_back({RECOMP_CARD_OP_IMPORT, "import refused in the browser"});
        builtin_picker_finish("/c/save.mcs");
        w->browser_notice = cm::notice;
        // Next the desktop road: a fake zenity answers, the completion throws
        // inside the loop's pick step.
        setenv("PATH", w->tool_dir.c_str(), 1);
        fake_cards::fake().failures.push_back({RECOMP_CARD_OP_IMPORT, "import refused on the desktop road"});
        cm::request_import(0);
        break;
    case 3: {
        w->desktop_notice = cm::notice;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        w->quit_pushed = true;
        break;
    }
    default:
        break;
    }
}

TEST(UiFrameLoopWindow, CardPicksOnBothRoadsAndThrowingCompletions) {
    namespace cm = card_manager_ui;
    namespace fs = std::filesystem;
    const char* path = getenv("PATH");
    const std::string old_path = path ? path : "";
    const fs::path dir = fs::temp_directory_path() / ("ui_card_picks_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string tool = (dir / "zenity").string();
    std::ofstream(tool) << "#!/bin/sh\nprintf '%s\\n' /c/other.mcs\nexit 0\n";
    chmod(tool.c_str(), 0755);

    LauncherPlatform p{};
    ASSERT_TRUE(launcher_platform_open(&p, "frame loop", 640, 480));
    static LauncherSettings settings;
    fake_cards::reset();
    fake_cards::fake().files["/c/one.mcd"] = {fake_cards::Save{"BESLES-1", "One"}};
    RecompLauncherCHost host{};
    host.title = "Card picks";
    host.console_id = "cdi";
    host.card_service = fake_cards::service();
    LauncherModel* m = (LauncherModel*)calloc(1, sizeof(LauncherModel));
    launcher_model_init(m, &settings, &host, nullptr);
    strcpy(m->settings.card_path[0], "/c/one.mcd");
    cm::start(m);
    ASSERT_TRUE(cm::open) << cm::notice;
    cm::request_import(0);
    ASSERT_TRUE(cm::picker.pending);

    PickWatch watch;
    watch.tool_dir = dir.string();
    recomp_launcher_set_host_frame_hook(pick_hook, &watch);
    LauncherTheme theme;
    launcher_theme_for_game(&theme, "cdi");
    const int result = launcher_backend_run(&p, m, &theme);
    recomp_launcher_set_host_frame_hook(nullptr, nullptr);
    setenv("PATH", old_path.c_str(), 1);

    // Neither throwing completion left the loop: the run ended on the close.
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(watch.quit_pushed);
    EXPECT_EQ(watch.second_pick_notice, "A file selection is already pending");
    EXPECT_TRUE(watch.browser_open);
    EXPECT_EQ(watch.browser_title, cardpicker::dialog_for(cardpicker::Kind::ImportSave).title);
    EXPECT_EQ(watch.browser_notice, "import refused in the browser");
    EXPECT_EQ(watch.desktop_notice, "import refused on the desktop road");
    std::vector<std::string> imported;
    for (const fake_cards::Call& c : fake_cards::fake().log)
        if (c.request.op == RECOMP_CARD_OP_IMPORT) imported.push_back(c.path);
    EXPECT_EQ(imported, (std::vector<std::string>{"/c/save.mcs", "/c/other.mcs"}));
    EXPECT_EQ(fake_cards::fake().destroyed, 1) << "the run's end shut the manager down";
    launcher_model_release(m);
    free(m);
    launcher_platform_close(&p);
    fs::remove_all(dir);
}

} // namespace
