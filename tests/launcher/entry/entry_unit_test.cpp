// The launcher entry without a window: the window-size values and the
// netplay hand-off with its status answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/model/launcher_entry.h"

namespace {

std::string temp_dir() {
    char tmpl[] = "/tmp/launcher_entry_XXXXXX";
    return mkdtemp(tmpl);
}

std::string read_file(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    std::string data;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    fclose(f);
    return data;
}

void write_file(const std::string& path, const std::string& data) {
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

const char* g_refusal;
int np_launch_record(void*, const char*, char* reason, size_t size) {
    if (!g_refusal) return 0;
    snprintf(reason, size, "%s", g_refusal);
    return 1;
}
int np_match(void*, void* record, size_t) {
    uint8_t* m = (uint8_t*)record;
    m[0] = 1;
    int32_t seat = 3;
    uint32_t session = 77;
    memcpy(m + 4, &seat, 4);
    memcpy(m + 140, &session, 4);
    return 1;
}

int handoff(const std::string& record, LauncherSettings* settings, const RecompLauncherCHost* host, std::string* err,
            char* out = nullptr, size_t out_size = 0) {
    setenv("RECOMP_NETPLAY_LAUNCH", record.c_str(), 1);
    testing::internal::CaptureStderr();
    int r = recomp_launcher_run_window("t", settings, host, nullptr, "/g/game.cue", out, out_size);
    *err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ("", getenv("RECOMP_NETPLAY_LAUNCH"));
    return r;
}

} // namespace

TEST(Entry, WindowDimension) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"1280", 1280}, {"1280 \t\r\n", 1280}, {"1280px", 0}, {"150", 0}, {"200", 200},
                 {"16384", 16384}, {"16385", 0}, {"", 0},  {"-300", 0}, {"99999999999999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(c.value, launcher_window_dimension(c.text)) << c.text;
    EXPECT_EQ(0, launcher_window_dimension(nullptr));
}

TEST(Entry, NetplayHandOffAnswers) {
    std::string dir = temp_dir(), record = dir + "/match.rec", status = record + ".status";
    LauncherSettings settings{};
    std::string err;

    write_file(record, "");
    RecompLauncherCNetplayCallbacks np{};
    np.launch_record = np_launch_record;
    np.match = np_match;
    RecompLauncherCHost host{};
    host.netplay_callbacks = &np;
    EXPECT_EQ(1, handoff(record, &settings, &host, &err));
    EXPECT_EQ("{\"ok\":false,\"why\":\"the launch record " + record + " is empty or too large\"}\n", read_file(status));
    EXPECT_EQ("netplay handoff: the launch record " + record + " is empty or too large\n", err);

    write_file(record, "lobby 1");
    g_refusal = "no\nway \"out\" \\ \xff!";
    EXPECT_EQ(1, handoff(record, &settings, &host, &err));
    EXPECT_EQ("{\"ok\":false,\"why\":\"no way \\\"out\\\" \\\\ \\ufffd!\"}\n", read_file(status));

    g_refusal = nullptr;
    char out[64];
    EXPECT_EQ(0, handoff(record, &settings, &host, &err, out, sizeof out));
    EXPECT_EQ("{\"ok\":true}\n", read_file(status));
    EXPECT_EQ("netplay handoff: " + record + " -> session 77, slot 3\n", err);
    EXPECT_EQ(1, settings.netplay_match[0]);
    EXPECT_STREQ("/g/game.cue", out);

    EXPECT_EQ(1, handoff(record, &settings, nullptr, &err));
    EXPECT_NE(std::string::npos, read_file(status).find("cannot start a match it did not negotiate itself"));
    unsetenv("RECOMP_NETPLAY_LAUNCH");
}

TEST(Entry, RelaunchExe) {
    char buf[16] = "x";
    EXPECT_EQ(0, recomp_launcher_relaunch_exe(buf, sizeof buf));
    EXPECT_EQ(0, recomp_launcher_relaunch_exe(nullptr, 4));
}
