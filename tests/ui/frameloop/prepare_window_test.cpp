// A window run of the frame loop with a slow prepare job: a close request
// keeps the loop going until the job ends, and the run then reports closed.
// Runs under Xvfb (tests/ui/xrun).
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
#include "launcher/ui/launcher_backend.h"

namespace {

// Atomic because the job's thread sets it while the test's thread reads it.
std::atomic<bool> g_prepared;

// The sleep keeps the job running while the loop meets the close request. The input path is handed
// back as the prepared one, and 1 reports success.
int slow_prepare(void*, const char* path, char* out, size_t size, char*, size_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    snprintf(out, size, "%s", path);
    g_prepared = true;
    return 1;
}

TEST(UiFrameLoopWindow, CloseWaitsForTheRunningPrepareJob) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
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
    // Without a running job the close would have nothing to wait for, and the checks below would
    // prove nothing.
    ASSERT_TRUE(m->prepare_running) << m->job_error;

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before the run, so the request is already waiting when the loop first polls for
    // events.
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
    // The job started before the clock did, so part of its 500 ms may have passed already; 450
    // allows for that.
    EXPECT_GE(took, std::chrono::milliseconds(450)) << "the loop waited for the job";
    while (lm_prep_worker_alive()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Released only once no worker is alive, then freed with free to match the calloc.
    launcher_model_release(m);
    free(m);
    launcher_platform_close(&p);
    fs::remove_all(dir);
}

} // namespace
