// Runs of the frame loop itself on a window, under Xvfb (tests/ui/xrun): a
// close request waits for a slow prepare job, and one with an unsaved memory
// card is held by the card manager's guard until the cards are clean.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/launcher_backend.h"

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

} // namespace
