// launcher_ini_kv_write: exact bytes for each (file, call), and a failed
// write that leaves the old file whole.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "launcher/bindings/launcher_ini.h"
#include "launcher/model/launcher_settings.h"
#include "tests/support/launcher_hosts.h"

namespace {

std::string temp_dir() {
    char tmpl[] = "/tmp/launcher_ini_XXXXXX";
    return mkdtemp(tmpl);
}

void write_file(const std::string& path, const std::string& data) {
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

std::string read_file(const std::string& path) {
    std::string data;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    fclose(f);
    return data;
}

int entries(const std::string& dir) {
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n;
}

struct WriteCase {
    const char* name;
    const char* before; // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

} // namespace

TEST(IniWrite, ExactBytes) {
    const std::string long_value(800, 'v');
    const WriteCase cases[] = {
        {"case folded, CR dropped", "[A]\r\nx=1\r\n", "a", "X", "2", "[A]\nX = 2\n"},
        {"commented key uncommented", "[KeyMap]\n# Reset = Ctrl+R\n", "KeyMap", "Reset", "F2", "[KeyMap]\nReset = F2\n"},
        {"uncommented line wins", "[A]\n#k = 1\nk = 2\n", "A", "k", "9", "[A]\n#k = 1\nk = 9\n"},
        {"new key before blank lines", "[A]\nx = 1\n\n\n[B]\ny = 2\n", "A", "z", "3",
         "[A]\nx = 1\nz = 3\n\n\n[B]\ny = 2\n"},
        {"only blank lines in section", "[A]\n\n\n[B]\n", "A", "k", "v", "[A]\nk = v\n\n\n[B]\n"},
        {"longer key is another key", "[KeyMap]\nResetAll = 1\n", "KeyMap", "Reset", "2",
         "[KeyMap]\nResetAll = 1\nReset = 2\n"},
        {"blanks and tabs before =", "[A]\n\tK \t= 1\n", "A", "k", "5", "[A]\nk = 5\n"},
        {"indented header", "  [A]\nx=1\n", "A", "x", "5", "  [A]\nx = 5\n"},
        {"blanks inside brackets", "[ A ]\nx=1\n", "A", "x", "5", "[ A ]\nx=1\n\n[A]\nx = 5\n"},
        {"header without ]", "[A\nx=1\n", "A", "x", "5", "[A\nx = 5\n"},
        {"first of two sections", "[A]\nx=1\n[A]\nx=2\n", "A", "x", "5", "[A]\nx = 5\n[A]\nx=2\n"},
        {"missing section appended", "[A]\nx=1", "B", "y", "1", "[A]\nx=1\n\n[B]\ny = 1\n"},
        {"last line already empty", "[A]\nx=1\n\n", "B", "y", "1", "[A]\nx=1\n\n[B]\ny = 1\n"},
        {"header on last line", "[A]", "A", "k", "v", "[A]\nk = v\n"},
        {"CR at the very end", "[A]\nx=1\r", "A", "x", "2", "[A]\nx = 2\n"},
        {"empty file", "", "S", "k", "v", "[S]\nk = v\n"},
        {"missing file, null value", nullptr, "KeyMap", "Pause", nullptr, "[KeyMap]\nPause = \n"},
        {"key line cut at 767 bytes", nullptr, "A", "k", long_value.c_str(),
         "[A]\nk = " + long_value.substr(0, 763) + "\n"},
    };
    std::string dir = temp_dir();
    for (const WriteCase& c : cases) {
        std::string path = dir + "/config.ini";
        unlink(path.c_str());
        if (c.before) write_file(path, c.before);
        launcher_ini_kv_write(path.c_str(), c.section, c.key, c.value);
        EXPECT_EQ(c.after, read_file(path)) << c.name;
        EXPECT_EQ(1, entries(dir)) << c.name;
    }
}

// A write that fails part-way (here: the file-size limit) leaves the old file
// byte for byte and no temporary beside it.
TEST(IniWrite, FailedWriteKeepsTheOldFile) {
    std::string dir = temp_dir();
    std::string path = dir + "/config.ini";
    std::string before = "[KeyMap]\n";
    while (before.size() < 4096) before += "Key" + std::to_string(before.size()) + " = value\n";
    write_file(path, before);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {2048, 2048};
        setrlimit(RLIMIT_FSIZE, &limit);
        launcher_ini_kv_write(path.c_str(), "KeyMap", "Pause", "P");
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(before, read_file(path));
    EXPECT_EQ(1, entries(dir));
}

// A folder where the file should be: nothing happens, nothing is left.
TEST(IniWrite, UnwritableTargetIsLeftAlone) {
    std::string dir = temp_dir();
    std::string path = dir + "/config.ini";
    ASSERT_EQ(0, mkdir(path.c_str(), 0755));
    launcher_ini_kv_write(path.c_str(), "A", "k", "v");
    EXPECT_EQ(1, entries(dir));
    launcher_ini_kv_write((dir + "/missing/config.ini").c_str(), "A", "k", "v");
    EXPECT_EQ(1, entries(dir));
}

// The status form: 1 once the file holds the text; a FIFO or an unreadable
// target is never read to its end or replaced, a missing one is created.
TEST(IniWrite, StatusSaysWhetherTheFileHoldsTheText) {
    std::string dir = temp_dir();
    std::string path = dir + "/keys.ini";
    EXPECT_EQ(1, launcher_ini_kv_write_status(path.c_str(), "A", "k", "v"));
    EXPECT_EQ("[A]\nk = v\n", read_file(path));
    std::string fifo = dir + "/input.ini";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    EXPECT_EQ(0, launcher_ini_kv_write_status(fifo.c_str(), "A", "k", "v"));
    struct stat st;
    ASSERT_EQ(0, lstat(fifo.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(0, launcher_ini_kv_write_status((dir + "/missing/x.ini").c_str(), "A", "k", "v"));
    EXPECT_EQ(0, launcher_ini_kv_write_status(nullptr, "A", "k", "v"));
}

namespace {

// The settings load at a start: a FIFO named as config.ini is passed over
// (before, the open blocked until a writer came), and a temporary a killed
// save left goes.
TEST(SettingsLoad, PassesOverAFifoAndSweepsDeadSavesTemporaries) {
    std::string dir = temp_dir();
    std::string path = dir + "/config.ini";
    ASSERT_EQ(0, mkfifo(path.c_str(), 0644));
    RecompLauncherCHost host;
    launcher_test_host_snes(&host, path.c_str());
    LauncherSettings s;
    memset(&s, 0, sizeof s);
    launcher_settings_load(&s, &host);
    EXPECT_EQ(s.Volume, 0);
    unlink(path.c_str());

    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    std::string stale = path + ".tmp-" + std::to_string(dead) + "-0x5600-0";
    FILE* f = fopen(stale.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("[Sound]\nVol", f);
    fclose(f);
    FILE* g = fopen(path.c_str(), "w");
    ASSERT_NE(g, nullptr);
    fputs("[Sound]\nVolume = 40\n", g);
    fclose(g);
    launcher_settings_load(&s, &host);
    EXPECT_EQ(s.Volume, 40);
    EXPECT_EQ(1, entries(dir));
}

}  // namespace
