// The launcher entry with its window on a private X server: what a run
// leaves in the host's settings record.
#include "tests/launcher/window/window_test_util.h"

#include <cstring>
#include <unistd.h>

#include "launcher/model/launcher_entry.h"
#include "tests/support/launcher_hosts.h"

namespace {

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new XvfbDisplay);

int took_over(const char*, RecompLauncherCDiscCheck* out) {
    memset(out, 0, sizeof *out);
    out->host_took_over = 1;
    return 1;
}

} // namespace

TEST(EntryWindow, ClosingClearsTheMatchRecord) {
    IN_CHILD("", {
        setenv("REZ_SCRIPT", "quit", 1);
        setenv("REZ_TEST_HIDDEN", "1", 1);
        RecompLauncherCHost host;
        LauncherTestPrefs prefs{};
        launcher_test_host_cdi(&host, "", &prefs);
        LauncherSettings settings{};
        settings.netplay_match[0] = 9;
        settings.Volume = 40;
        char out[64] = "untouched";
        CHILD_CHECK(recomp_launcher_run_window("Orvane Pellin", &settings, &host, nullptr, nullptr, out, sizeof out) ==
                    LAUNCHER_RESULT_CLOSED);
        CHILD_CHECK(settings.netplay_match[0] == 0);
        CHILD_CHECK(settings.Volume == 40);
        CHILD_CHECK(strcmp(out, "untouched") == 0);
    });
}

TEST(EntryWindow, HostDiscCheckTakingOverLeavesTheRecord) {
    std::string dir = window_test_dir();
    std::string image = dir + "/game.cue";
    FILE* f = fopen(image.c_str(), "w");
    fputs("FILE \"game.bin\" BINARY\n", f);
    fclose(f);
    IN_CHILD("", {
        setenv("REZ_TEST_HIDDEN", "1", 1);
        // A frame of the launcher would take this shot.
        std::string shot = dir + "/frame.png";
        setenv("REZ_SCRIPT", ("shot:" + shot).c_str(), 1);
        RecompLauncherCHost host;
        LauncherTestPrefs prefs{};
        launcher_test_host_cdi(&host, "", &prefs);
        host.verify_disc = took_over;
        LauncherSettings settings{};
        settings.netplay_match[0] = 9;
        settings.Volume = 40;
        LauncherSettings before = settings;
        char out[64] = "";
        CHILD_CHECK(recomp_launcher_run_window("Orvane Pellin", &settings, &host, nullptr, image.c_str(), out,
                                               sizeof out) == LAUNCHER_RESULT_DISC_CHECK);
        CHILD_CHECK(memcmp(&settings, &before, sizeof settings) == 0);
        CHILD_CHECK(access(shot.c_str(), F_OK) != 0);
    });
}
