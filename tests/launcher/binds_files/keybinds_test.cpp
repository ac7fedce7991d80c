// The generic key file: reading, writing back, the calls' bounds, and what a
// failed or impossible write leaves behind.
#include "launcher/bindings/recompui_keybinds.h"
#include "tests/launcher/binds_files/binds_test_util.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

// Runs in the folder while it lives.
struct InFolder {
    std::string old;
    explicit InFolder(const std::string& dir) {
        char buf[4096];
        old = getcwd(buf, sizeof buf) ? buf : "/";
        if (chdir(dir.c_str()) != 0) ADD_FAILURE() << dir;
    }
    ~InFolder() {
        if (chdir(old.c_str()) != 0) ADD_FAILURE() << old;
    }
};

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every player back to its defaults, then the file at path loaded.
std::string load(const std::string& path) {
    for (int p = 1; p <= RECOMPUI_KEYBINDS_PLAYERS; ++p) recompui_keybinds_reset_player(p);
    testing::internal::CaptureStdout();
    recompui_keybinds_init_path(path.c_str());
    return testing::internal::GetCapturedStdout();
}

// The lines of one section as the file holds them ("" when it is absent).
std::string section(const std::string& text, const std::string& name) {
    size_t at = text.find("[" + name + "]\n");
    if (at == std::string::npos) return "";
    size_t end = text.find("\n\n", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(Keybinds, ReadsNamesAliasesAndMouseButtons) {
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    std::string path = dir + "/keybinds.ini";
    write_file(path,
               "[player1]\n"
               "A = mouse3\n"
               "  Start =   Enter  \n"
               "select = Return\n"
               "up = lctrl\n"
               "down = Banana\n"
               "left =\n"
               "nokey = Q\n"
               "no equals sign\n"
               "[Player1]\n"
               "b = Q\n"
               "[player2]\r\n"
               "x = Tab\r\n"
               "; y = Q\n");
    EXPECT_NE(std::string::npos, load(path).find("[Keybinds] Loaded " + path));
    EXPECT_EQ(515, recompui_keybinds_get_button(1, 0));
    EXPECT_EQ(40, recompui_keybinds_get_button(1, 6));
    EXPECT_EQ(40, recompui_keybinds_get_button(1, 7));
    EXPECT_EQ(224, recompui_keybinds_get_button(1, 8));
    EXPECT_EQ(0, recompui_keybinds_get_button(1, 9));   // unknown name unbinds
    EXPECT_EQ(0, recompui_keybinds_get_button(1, 10));  // empty value unbinds
    EXPECT_EQ(29, recompui_keybinds_get_button(1, 1));  // [Player1] selects no one
    EXPECT_EQ(43, recompui_keybinds_get_button(2, 2));  // CRLF lines
    EXPECT_EQ(4, recompui_keybinds_get_button(2, 3));   // comment kept the default

    ASSERT_EQ(1, recompui_keybinds_save());
    std::string p1 = section(read_file(path), "player1");
    EXPECT_NE(std::string::npos, p1.find("\na       = Mouse3\n"));
    EXPECT_NE(std::string::npos, p1.find("\nstart   = Return\n"));
    EXPECT_NE(std::string::npos, p1.find("\ndown    = None\n"));
    EXPECT_NE(std::string::npos, section(read_file(path), "player2").find("\nx       = Tab\n"));
}

// A line longer than 255 bytes is read in pieces, each taken as a line.
TEST(Keybinds, LongLinesAreReadInPieces) {
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    std::string path = dir + "/keybinds.ini";
    std::string comment = "# " + std::string(253, 'x');  // 255 bytes: the first piece
    write_file(path, "[player1]\n" + comment + "b = Q\n" + "a = " + std::string(251, ' ') + "Z\n");
    load(path);
    EXPECT_EQ(20, recompui_keybinds_get_button(1, 1));  // the comment's tail was a line
    EXPECT_EQ(0, recompui_keybinds_get_button(1, 0));   // "a = " and blanks, then "Z" alone
}

TEST(Keybinds, ExtraPlayersAreWrittenWhenNamedOrBound) {
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    std::string path = dir + "/keybinds.ini";
    std::string none;
    for (const char* b : {"a", "b", "x", "y", "l", "r", "start", "select", "up", "down", "left", "right", "l2",
                          "r2", "l3", "r3"})
        none += std::string(b) + " = None\n";
    write_file(path, "[player5]\n" + none + "[player9]\na = Q\n[player03]\na = Q\n[player6x]\na = Q\n");
    load(path);
    for (int p = 3; p <= 8; ++p)
        for (int i = 0; i < 16; ++i) EXPECT_EQ(0, recompui_keybinds_get_button(p, i)) << p << " " << i;
    EXPECT_EQ(27, recompui_keybinds_get_button(1, 0));  // no header above selected player 1
    ASSERT_EQ(1, recompui_keybinds_save());
    std::string text = read_file(path);
    EXPECT_NE("", section(text, "player5"));
    EXPECT_EQ(std::string::npos, text.find("[player3]"));

    // Without its header and with all codes 0 the section goes; a bound
    // player 7 gets one.
    write_file(path, "[player1]\na = Q\n");
    load(path);
    recompui_keybinds_set_button(7, 15, 514);
    ASSERT_EQ(1, recompui_keybinds_save());
    text = read_file(path);
    EXPECT_EQ("", section(text, "player5"));
    EXPECT_NE(std::string::npos, section(text, "player7").find("\nr3      = Mouse2"));
    EXPECT_LT(text.find("[player2]"), text.find("[player7]"));
}

TEST(Keybinds, CallsKeepToTheirBounds) {
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    load(dir + "/keybinds.ini");
    EXPECT_EQ(16, recompui_keybinds_button_count());
    EXPECT_STREQ("r3", recompui_keybinds_button_name(15));
    EXPECT_STREQ("?", recompui_keybinds_button_name(16));
    EXPECT_STREQ("?", recompui_keybinds_button_name(-1));
    recompui_keybinds_set_button(1, 16, 99);
    recompui_keybinds_set_button(1, -1, 99);
    EXPECT_EQ(0, recompui_keybinds_get_button(1, 16));
    EXPECT_EQ(0, recompui_keybinds_default_button(1, 16));
    for (int i = 0; i < 16; ++i) EXPECT_NE(99, recompui_keybinds_get_button(1, i));
    // Players 0 and 9 address player 1.
    recompui_keybinds_set_button(0, 0, 98);
    EXPECT_EQ(98, recompui_keybinds_get_button(1, 0));
    recompui_keybinds_set_button(9, 1, 101);
    EXPECT_EQ(101, recompui_keybinds_get_button(1, 1));
    EXPECT_EQ(0, recompui_keybinds_default_button(3, 0));
    EXPECT_EQ(27, recompui_keybinds_default_button(2, 0));
    recompui_keybinds_reset_player(-5);
    EXPECT_EQ(27, recompui_keybinds_get_button(1, 0));
    EXPECT_EQ(27, recompui_keybinds_get()[1].keys[0]);
}

// SDL names neither 100 nor 248: a save writes "None", so the table keeps 0
// and a new load gives what the table held.
TEST(Keybinds, CodesWithoutANameAreKeptAsTheSaveWritesThem) {
    ScratchDir scratch;
    const std::string path = scratch.path() + "/keybinds.ini";
    load(path);
    recompui_keybinds_set_button(1, 0, 100);
    recompui_keybinds_set_button(2, 3, 248);
    recompui_keybinds_set_button(1, 1, 515);
    EXPECT_EQ(0, recompui_keybinds_get_button(1, 0));
    EXPECT_EQ(0, recompui_keybinds_get_button(2, 3));
    EXPECT_EQ(515, recompui_keybinds_get_button(1, 1));
    ASSERT_EQ(1, recompui_keybinds_save());
    RecompuiKeybindsPlayer held[RECOMPUI_KEYBINDS_PLAYERS];
    memcpy(held, recompui_keybinds_get(), sizeof held);
    load(path);
    EXPECT_EQ(0, memcmp(held, recompui_keybinds_get(), sizeof held));
}

TEST(Keybinds, InitFindsTheFolderOfAnyFile) {
    ScratchDir scratch;
    const std::string& cwd = scratch.path();
    InFolder in(cwd);
    struct Case {
        std::string arg, path;
    };
    std::string kept(4081, 'd');  // with the separator: 4,082 bytes
    std::string bare(4082, 'd');  // 4,083
    const Case cases[] = {
        {"a/b/c.txt", "a/b/keybinds.ini"},
        {"a\\b\\c.txt", "a\\b\\keybinds.ini"},
        {"c.txt", "keybinds.ini"},
        {kept + "/x", kept + "/keybinds.ini"},
        {bare + "/x", "keybinds.ini"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        recompui_keybinds_init(c.arg.c_str());
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.path, recompui_keybinds_path()) << c.arg.size();
        EXPECT_EQ(1, recompui_keybinds_path_valid());
    }
    testing::internal::CaptureStdout();
    recompui_keybinds_init(nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ("keybinds.ini", recompui_keybinds_path());
}

TEST(Keybinds, TooLongHostPathLoadsAndSavesNothing) {
    ScratchDir scratch;
    const std::string& cwd = scratch.path();
    InFolder in(cwd);
    recompui_keybinds_set_button(1, 0, 77);
    testing::internal::CaptureStderr();
    recompui_keybinds_init_path(std::string(4096, 'k').c_str());
    EXPECT_EQ("[Keybinds] Host keyboard-bind path is too long\n", testing::internal::GetCapturedStderr());
    EXPECT_STREQ("", recompui_keybinds_path());
    EXPECT_EQ(0, recompui_keybinds_path_valid());
    EXPECT_EQ(77, recompui_keybinds_get_button(1, 0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, recompui_keybinds_save());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(folder_entries(cwd).empty());
    // 4,095 bytes is a path (too long for the file system, so not loaded).
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    recompui_keybinds_init_path(std::string(4095, 'k').c_str());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, recompui_keybinds_path_valid());
}

TEST(Keybinds, PadWordReportsHeldKeys) {
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    load(dir + "/keybinds.ini");
    uint8_t state[512] = {};
    EXPECT_EQ(0, recompui_keybinds_read_player(nullptr, 1));
    state[40] = 1;  // Return: start
    state[82] = 1;  // Up
    EXPECT_EQ((1 << 8) | (1 << 7), recompui_keybinds_read_player(state, 1));
    EXPECT_EQ(0, recompui_keybinds_read_player(state, 3));  // unbound player
    // Every key held: the twelve reported buttons, never l2..r3; a mouse code
    // never counts as pressed.
    memset(state, 1, sizeof state);
    EXPECT_EQ(0xFFF, recompui_keybinds_read_player(state, 2));
    recompui_keybinds_set_button(2, 1, 513);  // b
    recompui_keybinds_set_button(2, 0, 0);    // a
    EXPECT_EQ(0xFFF & ~(1 << 11) & ~(1 << 3), recompui_keybinds_read_player(state, 2));
    // Single bits in their places.
    struct Bit {
        int button, bit;
    };
    const Bit bits[] = {{1, 11}, {3, 10}, {7, 9}, {6, 8}, {8, 7}, {9, 6},
                        {10, 5}, {11, 4}, {0, 3}, {2, 2}, {4, 1}, {5, 0}};
    for (const Bit& b : bits) {
        memset(state, 0, sizeof state);
        state[recompui_keybinds_default_button(1, b.button)] = 1;
        EXPECT_EQ(1 << b.bit, recompui_keybinds_read_player(state, 1)) << b.button;
    }
}

// A file that exists but cannot be read is never replaced, and a FIFO is
// not waited on.
TEST(Keybinds, UnreadableFilesAreLeftAlone) {
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    std::string fifo = dir + "/keybinds.ini";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    recompui_keybinds_set_button(1, 0, 55);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    recompui_keybinds_init_path(fifo.c_str());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ("[Keybinds] cannot read " + fifo + ": not a regular file\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(55, recompui_keybinds_get_button(1, 0));
    struct stat st;
    ASSERT_EQ(0, lstat(fifo.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A folder at the path: not loaded, and a save cannot replace it.
    std::string folder = dir + "/folder.ini";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    testing::internal::CaptureStderr();
    recompui_keybinds_init_path(folder.c_str());
    EXPECT_NE("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(0, recompui_keybinds_save());
    ASSERT_EQ(0, lstat(folder.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // A path that is not UTF-8 is refused by the store.
    testing::internal::CaptureStdout();
    recompui_keybinds_init_path((dir + "/k\xff.ini").c_str());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(0, recompui_keybinds_save());
    EXPECT_EQ(2u, folder_entries(dir).size());
}

// A save that cannot finish keeps the user's file whole and says nothing.
TEST(Keybinds, FailedSaveKeepsTheOldFile) {
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    std::string path = dir + "/keybinds.ini";
    std::string old = "[player1]\na = Q\n# " + std::string(4096, 'p') + "\n";
    write_file(path, old);
    std::string out = dir + "/out.txt";
    int code = run_size_limited(1024, [&] {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        recompui_keybinds_init_path(path.c_str());
        int saved = recompui_keybinds_save();
        fflush(stdout);
        return recompui_keybinds_get_button(1, 0) == 20 ? saved : 9;
    });
    EXPECT_EQ(0, code);
    EXPECT_EQ(old, read_file(path));
    EXPECT_EQ("[Keybinds] Loaded " + path + "\n", read_file(out));
    EXPECT_EQ(2u, folder_entries(dir).size());  // the file and out.txt: no temporary
}

} // namespace
