// The file pickers with a fake dialog tool first on PATH: it logs its
// arguments and answers as the test tells it.
#include "launcher/model/launcher_pickers.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Gives each test a scratch folder as current directory, a PATH that finds only fake tools, and a
// log of what they were started with. A test sets the answer, calls a picker, then compares
// runs(), which also empties the log for the next step.
class Pickers : public ::testing::Test {
protected:
    void SetUp() override {
        // The old directory is saved before the change, since TearDown must return to it. Relative
        // names such as "pwned" then fall in the scratch folder.
        ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        mkdir(dir.file("bin").c_str(), 0755);
        // No system folder is on this PATH, so a dialog tool installed on the machine cannot be
        // picked up, and the script below has to call /bin/cat by its full path.
        setenv("PATH", (dir.file("bin") + ":relative/bin").c_str(), 1);
        setenv("DISPLAY", ":99", 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("FAKE_LOG", dir.file("log").c_str(), 1);
        setenv("FAKE_ANSWER_FILE", dir.file("answer").c_str(), 1);
        unsetenv("FAKE_EXIT");
        unsetenv("FAKE_KILL");
        install("zenity");
    }
    void TearDown() override { ASSERT_EQ(chdir(old_cwd_), 0); }

    void install(const char* name) {
        const std::string path = dir.file(std::string("bin/") + name);
        // The arguments are logged before the script kills itself or exits, so failed runs are
        // recorded too. Each argument ends in a NUL byte, which no argument can contain, and each
        // run in byte 1; a title or path with line feeds therefore stays whole.
        ScratchDir::write_path(path,
                               "#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"$FAKE_LOG\"\n"
                               "printf '\\001' >> \"$FAKE_LOG\"\n"
                               "[ -n \"$FAKE_KILL\" ] && kill -9 $$\n"
                               "[ -f \"$FAKE_ANSWER_FILE\" ] && /bin/cat \"$FAKE_ANSWER_FILE\"\n"
                               "exit ${FAKE_EXIT:-0}\n");
        chmod(path.c_str(), 0755);
    }
    // The answer stays until it is replaced, so several picks in a row, and the warning dialog
    // after a refusal, get the same text.
    void answer(const std::string& text) { ScratchDir::write_path(dir.file("answer"), text); }
    // Each run of the tool, its arguments in order.
    std::vector<Args> runs() {
        std::vector<Args> all;
        const std::string log = read_file(dir.file("log"));
        if (log == "<missing>") return all;
        Args current;
        std::string arg;
        for (char c : log) {
            if (c == '\1') {
                all.push_back(current);
                current.clear();
            } else if (c == '\0') {
                current.push_back(arg);
                arg.clear();
            } else {
                arg += c;
            }
        }
        // Removing the log means the next call returns later runs only.
        remove(dir.file("log").c_str());
        return all;
    }

    ScratchDir dir;
    char old_cwd_[4096];
    char buf[1024];
};

TEST_F(Pickers, OpenFileFiltersAndExtensionCheck) {
    const char* cue_bin[] = {"*.CUE", "*.cue", "*.bin"};
    answer("/discs/game.Cue\n");
    EXPECT_EQ(launcher_try_pick_file("Select disc", cue_bin, 3, nullptr, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "/discs/game.Cue");
    // The shown list merges .CUE and .cue and keeps the first spelling, while the tool gets all
    // three patterns. The answer's .Cue passes because case is ignored, and its closing line feed
    // is not part of the path.
    EXPECT_EQ(runs(), (std::vector<Args>{{"--file-selection", "--title=Select disc",
                                          "--file-filter=.CUE, .bin | *.CUE *.cue *.bin"}}));

    const char* cue_any[] = {"*.cue", nullptr, "", "*"};
    answer("/x/readme\n");
    // The null and empty patterns are left out. "*" lifts the extension check, so a file without
    // one is accepted, and the label says other names are shown too.
    EXPECT_EQ(launcher_try_pick_file(nullptr, cue_any, 4, "CD-i disc", buf, sizeof buf), 1);
    EXPECT_EQ(runs(), (std::vector<Args>{{"--file-selection", "--title=Select file",
                                          "--file-filter=CD-i disc (.cue (other filenames also shown)) | *.cue *"}}));

    // Refused: no extension; a plain file name accepts nothing.
    const char* cue[] = {"*.cue"};
    const char* plain[] = {"game.cue"};
    struct Case {
        const char* const* patterns;
        const char* answer;
        const char* list;
    } refusals[] = {{cue, "/x/README", ".cue"}, {plain, "/x/game.cue", "game.cue"}};
    for (const Case& c : refusals) {
        answer(std::string(c.answer) + "\n");
        EXPECT_EQ(launcher_try_pick_file("Pick", c.patterns, 1, nullptr, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "");
        std::vector<Args> r = runs();
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[1], (Args{"--warning", "--no-markup", "--title=Pick",
                              std::string("--text=This file type is not supported here.\nChoose a file with one of "
                                          "these extensions: ") +
                                  c.list}));
    }
    char list[64];
    // Null patterns mean no filter, even with a count of 3.
    launcher_picker_extension_list(nullptr, 3, list, sizeof list);
    EXPECT_STREQ(list, "Any file");
}

TEST_F(Pickers, AnswersAndExitCodes) {
    // A name with quotes, blanks, a command substitution and an inner line feed
    // comes back byte for byte; the title is one argument and runs nothing.
    const std::string odd = "/tmp/a \"b\" 'c' $(touch pwned)\nd.bin";
    answer(odd + "\n");
    const char* title = "\"; touch X; $(touch Y)";
    EXPECT_EQ(launcher_try_pick_file(title, nullptr, 0, nullptr, buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), odd);
    EXPECT_EQ(runs(), (std::vector<Args>{{"--file-selection", std::string("--title=") + title}}));
    for (const char* name : {"X", "Y", "pwned"}) EXPECT_NE(access(name, F_OK), 0) << name;

    struct Case {
        const char* exit_code;
        bool kill;
        const char* text;
        int result;
    } cases[] = {{"1", false, "", 0}, {"0", false, "", 0}, {"3", false, "/x.bin\n", -1}, {"0", true, "", -1}};
    // Exit code 1, or 0 with no text, is a cancelled dialog and gives 0. Code 3 gives -1 although
    // a path was printed, and so does a killed tool. launcher_pick_file returns 0 for both, so
    // only the try form tells a cancel from a dialog that failed.
    for (const Case& c : cases) {
        setenv("FAKE_EXIT", c.exit_code, 1);
        if (c.kill) setenv("FAKE_KILL", "1", 1);
        answer(c.text);
        EXPECT_EQ(launcher_try_pick_file("T", nullptr, 0, nullptr, buf, sizeof buf), c.result) << c.exit_code;
        EXPECT_EQ(launcher_pick_file("T", nullptr, 0, nullptr, buf, sizeof buf), 0) << c.exit_code;
        EXPECT_STREQ(buf, "");
        unsetenv("FAKE_KILL");
    }
    unsetenv("FAKE_EXIT");
    // buf holds 1024 bytes: a slash and 1022 letters make 1023, which just fit with the
    // terminator. One letter more gives -1 and an empty buffer, not a cut path that would name
    // another file.
    answer("/" + std::string(1022, 'p') + "\n");
    EXPECT_EQ(launcher_try_pick_file("T", nullptr, 0, nullptr, buf, sizeof buf), 1);
    answer("/" + std::string(1023, 'p') + "\n");
    EXPECT_EQ(launcher_try_pick_file("T", nullptr, 0, nullptr, buf, sizeof buf), -1);
    EXPECT_STREQ(buf, "");
    answer(std::string(70000, 'z'));  // more than 64 KiB: the dialog could not run
    EXPECT_EQ(launcher_try_pick_file("T", nullptr, 0, nullptr, buf, sizeof buf), -1);
    // Empties the log, so that the last check proves these unusable buffers started no dialog.
    runs();
    EXPECT_EQ(launcher_try_pick_file("T", nullptr, 0, nullptr, nullptr, 10), -1);
    EXPECT_EQ(launcher_try_pick_file("T", nullptr, 0, nullptr, buf, 0), -1);
    EXPECT_EQ(launcher_pick_rom(nullptr, 0), 0);
    EXPECT_TRUE(runs().empty());
}

TEST_F(Pickers, SaveFolderAndTools) {
    answer("/out/x.sav\n");
    const char* sav[] = {"*.sav"};
    EXPECT_EQ(launcher_try_pick_save_file(nullptr, sav, 1, "Saves | all", buf, sizeof buf), 1);
    EXPECT_EQ(launcher_try_pick_folder_in("Cards", "/home/u", buf, sizeof buf), 1);
    EXPECT_EQ(launcher_try_pick_folder(nullptr, buf, sizeof buf), 1);
    // The bar in "Saves | all" turns into a slash, as zenity splits a filter's name from its
    // patterns at a bar. The start folder gains a closing slash, which makes zenity open inside
    // it.
    EXPECT_EQ(runs(), (std::vector<Args>{
                          {"--file-selection", "--save", "--confirm-overwrite", "--title=Save file",
                           "--file-filter=Saves / all | *.sav"},
                          {"--file-selection", "--directory", "--title=Cards", "--filename=/home/u/"},
                          {"--file-selection", "--directory", "--title=Select folder"},
                      }));
    EXPECT_EQ(launcher_native_file_picker_available(), 1);

    remove(dir.file("bin/zenity").c_str());
    install("kdialog");
    const char* cue[] = {"*.cue"};
    answer("/d/game.cue\n");
    // kdialog takes the patterns before the bar and the name after it, so a bar in the label is
    // replaced here as well. With no start folder it is given ".", the current directory.
    EXPECT_EQ(launcher_try_pick_file("Disc", cue, 1, "Disc|image", buf, sizeof buf), 1);
    EXPECT_EQ(launcher_try_pick_save_file("Save", cue, 1, "Disc", buf, sizeof buf), 1);
    EXPECT_EQ(launcher_try_pick_folder_in("F", nullptr, buf, sizeof buf), 1);
    answer("/d/readme\n");
    EXPECT_EQ(launcher_try_pick_file("Disc", cue, 1, nullptr, buf, sizeof buf), 0);
    EXPECT_EQ(runs(), (std::vector<Args>{
                          {"--title=Disc", "--getopenfilename", ".", "*.cue|Disc/image (.cue)"},
                          {"--title=Save", "--getsavefilename", ".", "*.cue|Disc"},
                          {"--title=F", "--getexistingdirectory", "."},
                          {"--title=Disc", "--getopenfilename", ".", "*.cue|.cue"},
                          {"--title=Disc", "--sorry",
                           "This file type is not supported here.\nChoose a file with one of these extensions: .cue"},
                      }));

    unsetenv("DISPLAY");
    EXPECT_EQ(launcher_native_file_picker_available(), 0);
    // kdialog is still on PATH, but without a display no dialog is started, and -1 tells the
    // caller so. Either display variable is enough, as the Wayland one shows next.
    EXPECT_EQ(launcher_try_pick_file("T", nullptr, 0, nullptr, buf, sizeof buf), -1);
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_EQ(launcher_native_file_picker_available(), 1);
    remove(dir.file("bin/kdialog").c_str());
    EXPECT_EQ(launcher_native_file_picker_available(), 0);
    EXPECT_EQ(launcher_try_pick_folder("T", buf, sizeof buf), -1);
    EXPECT_EQ(launcher_pick_folder("T", buf, sizeof buf), 0);
    EXPECT_TRUE(runs().size() == 0);
}

TEST_F(Pickers, SelfTest) {
    // An empty value, "0" and "false" all count as off, like an unset variable: nothing is printed
    // and 0 is returned.
    for (const char* off : {"", "0", "false"}) {
        setenv("RUVEVA_ZE_PICKER_SELFTEST", off, 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(launcher_file_picker_selftest(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    unsetenv("RUVEVA_ZE_PICKER_SELFTEST");
    EXPECT_EQ(launcher_file_picker_selftest(), 0);
    setenv("RUVEVA_ZE_PICKER_SELFTEST", "1", 1);
    answer("/games/orvane.cue\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(launcher_file_picker_selftest(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[picker-selftest] native_available=1\n[picker-selftest] result=1 path=[/games/orvane.cue]\n"
              "[picker-selftest] builtin_fallback=no\n");
    EXPECT_EQ(runs(), (std::vector<Args>{{"--file-selection", "--title=Select game file"}}));
    remove(dir.file("bin/zenity").c_str());
    testing::internal::CaptureStdout();
    // 1 means the self-test ran, not that a file was picked: with the tool gone it prints result
    // -1 and still returns 1.
    EXPECT_EQ(launcher_file_picker_selftest(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[picker-selftest] native_available=0\n[picker-selftest] result=-1 path=[]\n"
              "[picker-selftest] builtin_fallback=yes\n");
}

// The player started for its launcher runs the self-test and stops there.
TEST_F(Pickers, PlayerRunsTheSelfTest) {
    const std::string odd = "/tmp/a \"b\" 'c' $(touch pwned)";
    answer(odd + "\n");
    // The player inherits PATH and the FAKE_ variables from SetUp, so it finds the same tool and
    // answer. The two variables set in the command hold for this run only, and single quotes keep
    // the shell from changing the paths.
    std::string cmd = "RUVEVA_ZE_PICKER_SELFTEST=1 CDI_PLAYER_CONFIG_PATH='" + dir.file("player.cfg") + "' '" PLAYER
                      "' --launcher 2>/dev/null";
    auto run = [&]() {
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        char b[512];
        size_t n;
        while ((n = fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
        pclose(p);
        return out;
    };
    std::string out = run();
    // The lines are searched for, not compared whole, so other output of the player does not
    // matter.
    EXPECT_NE(out.find("[picker-selftest] native_available=1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[picker-selftest] result=1 path=[" + odd + "]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[picker-selftest] builtin_fallback=no\n"), std::string::npos) << out;
    EXPECT_EQ(runs(), (std::vector<Args>{{"--file-selection", "--title=Select game file"}}));
    EXPECT_NE(access("pwned", F_OK), 0);
    remove(dir.file("bin/zenity").c_str());
    out = run();
    EXPECT_NE(out.find("native_available=0\n[picker-selftest] result=-1 path=[]\n[picker-selftest] builtin_fallback=yes"),
              std::string::npos)
        << out;
}

}  // namespace
