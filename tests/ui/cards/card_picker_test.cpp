// The card-file chooser with a recording fake dialog, and its desktop dialog
// on a fake zenity.
#include "launcher/ui/card_picker.h"
#include "launcher/model/launcher_pickers.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using cardpicker::Kind;

// What the fake dialog saw, and what it answers.
struct Seen {
    int calls = 0;
    // The text in name is copied out during the call, so later checks do not depend on the
    // dialog's own buffer.
    cardpicker::Dialog dialog;
    std::string name;
    size_t name_size = 0;
    bool zeroed_tail = false;
};
Seen g_seen;
// Both the fake's return value and its switch: 0 leaves the name field untouched, and nonzero
// writes g_fill into it.
int g_answer = 0;
// Must not exceed the dialog's name_size, because the fake copies it without a bound. The longest
// used here, 32,768 bytes, fills the field exactly.
std::string g_fill;
unsigned long g_code = 0;
int g_error_calls = 0;

// Records the request before answering, so the start values are still visible even when the answer
// then overwrites the name field.
int fake_dialog(cardpicker::Dialog& d) {
    ++g_seen.calls;
    g_seen.dialog = d;
    // strnlen stops at the field's size, so a name without a NUL cannot make the read run past the
    // end.
    g_seen.name = std::string(d.name, strnlen(d.name, d.name_size));
    g_seen.name_size = d.name_size;
    g_seen.zeroed_tail = true;
    // Starts at the first byte after the text and goes to the end of the field, so stale bytes
    // behind a short name clear the flag.
    for (size_t i = g_seen.name.size(); i < d.name_size; ++i) g_seen.zeroed_tail = g_seen.zeroed_tail && d.name[i] == 0;
    if (g_answer) {
        // Clearing first ends a shorter answer with a NUL. An answer as long as the field leaves
        // no NUL at all.
        std::memset(d.name, 0, d.name_size);
        std::memcpy(d.name, g_fill.data(), g_fill.size());
    }
    return g_answer;
}

// Counts its calls so that tests can tell whether choose asked for an error code, not just which
// code came back.
unsigned long fake_error() {
    ++g_error_calls;
    return g_code;
}

class CardChoose : public ::testing::Test {
protected:
    void SetUp() override {
        // The fakes keep their state in globals that outlive a fixture, so each test has to start
        // from a cancelled dialog with no error.
        g_seen = Seen{};
        g_answer = 0;
        g_fill.clear();
        g_code = 0;
        g_error_calls = 0;
    }
    cardpicker::Result choose(Kind kind, const std::filesystem::path& p) {
        return cardpicker::choose({kind, p}, fake_dialog, fake_error);
    }
    ScratchDir dir;
};

TEST_F(CardChoose, StartFolderAndName) {
    mkdir(dir.file("cards").c_str(), 0755);
    const std::string folder = dir.file("cards");
    // The field holds 32,768 bytes including the NUL, so a name may have 32,767. The last row
    // reaches that exactly: the folder, one slash, and 32767 - folder.size() - 1 letters. A longer
    // path loses its name but keeps its start folder.
    struct Case {
        std::filesystem::path path;
        std::string folder, name;
    } cases[] = {
        {folder, folder, ""},                                        // an existing folder
        {folder + "/a.mcd", folder, folder + "/a.mcd"},              // a file (not there) in it
        {"", "", ""},                                                // nothing suggested
        {folder + "/" + std::string(32768, 'x'), folder, ""},        // too long for the field
        {folder + "/" + std::string(32767 - folder.size() - 1, 'y'), folder,
         folder + "/" + std::string(32767 - folder.size() - 1, 'y')}, // the longest that fits
    };
    for (const Case& c : cases) {
        // Reset for each row, so the call count of 1 belongs to this row alone.
        g_seen = Seen{};
        choose(Kind::OpenCard, c.path);
        ASSERT_EQ(g_seen.calls, 1);
        // A failure prints the path's length instead of the path, which can be over 32,000
        // characters long.
        EXPECT_EQ(g_seen.dialog.initial_folder, c.folder) << c.path.native().size();
        EXPECT_EQ(g_seen.name, c.name) << c.path.native().size();
        EXPECT_EQ(g_seen.name_size, 32768u);
        EXPECT_TRUE(g_seen.zeroed_tail);
    }
}

TEST_F(CardChoose, Outcomes) {
    // Cancel: nothing, and the error query was asked once.
    cardpicker::Result r = choose(Kind::SaveCard, "/x/a.mcd");
    EXPECT_TRUE(r.path.empty());
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(g_error_calls, 1);

    // The dialog still returns 0 here. Only the nonzero code turns the same outcome from a silent
    // cancel into an error text.
    g_code = 7;
    r = choose(Kind::SaveCard, "/x/a.mcd");
    EXPECT_TRUE(r.path.empty());
    EXPECT_EQ(r.error, "The desktop file dialog failed (code 7). No card was changed.");

    // A chosen path is the buffer's text for every kind; the error query is
    // not asked then.
    g_answer = 1;
    // Holds UTF-8 bytes, a space, quotes and shell syntax, all of which must come back byte for
    // byte.
    g_fill = "/home/u/K\xC3\xA4rtchen $(touch X) \"'.mcd";
    for (Kind k : {Kind::OpenCard, Kind::SaveCard, Kind::ExportSave, Kind::ImportSave}) {
        // g_code is still 7 from the failure above, so the empty error below also shows that a
        // successful choice ignores it.
        g_error_calls = 0;
        r = choose(k, "");
        EXPECT_EQ(r.path.native(), g_fill);
        EXPECT_TRUE(r.error.empty());
        EXPECT_EQ(g_error_calls, 0);
    }
    // A dialog that fills the whole field without a NUL gives 32,768 bytes.
    g_fill = std::string(32768, 'z');
    // The length has to come from the field's size here, since searching for a NUL would read
    // beyond the buffer.
    r = choose(Kind::OpenCard, "");
    EXPECT_EQ(r.path.native().size(), 32768u);
}

TEST_F(CardChoose, DialogSettingsByKind) {
    // Kind is held as an int so that 9, which matches none of the four kinds, can be cast in. It
    // must get the same settings as kind 0. The open and save flags share 0x80808; opening adds
    // 0x1000 and saving adds 0x2.
    struct Case {
        int kind;
        bool save;
        const char* title;
        const char* filter;
        const char* ext;
        uint32_t flags;
    } cases[] = {
        {0, false, "Open Card", cardpicker::card_filter, "mcd", 0x81808},
        {1, true, "Save Card As", cardpicker::card_filter, "mcd", 0x8080A},
        {2, true, "Export PS1 save", cardpicker::save_filter, "mcs", 0x8080A},
        {3, false, "Import PS1 save", cardpicker::save_filter, "mcs", 0x81808},
        {9, false, "Open Card", cardpicker::card_filter, "mcd", 0x81808},
    };
    for (const Case& c : cases) {
        g_seen = Seen{};
        choose(static_cast<Kind>(c.kind), "");
        EXPECT_EQ(g_seen.dialog.save, c.save) << c.kind;
        EXPECT_STREQ(g_seen.dialog.title, c.title) << c.kind;
        EXPECT_EQ(g_seen.dialog.filter, c.filter) << c.kind;
        EXPECT_STREQ(g_seen.dialog.default_extension, c.ext) << c.kind;
        EXPECT_EQ(g_seen.dialog.flags, c.flags) << c.kind;
    }
    // Labels and patterns alternate, each ended by a NUL. The literal's own terminator follows the
    // written one, which gives the double NUL that closes the list.
    static const char card[] = "PS1 memory cards\0*.mcd;*.mcr;*.mc;*.srm\0All files\0*.*\0";
    static const char saves[] = "PS1 single saves\0*.mcs\0All files\0*.*\0";
    // Built with explicit sizes because a plain C string comparison would stop at the first NUL,
    // after the first label.
    EXPECT_EQ(std::string(cardpicker::card_filter, sizeof cardpicker::card_filter), std::string(card, sizeof card));
    EXPECT_EQ(std::string(cardpicker::save_filter, sizeof cardpicker::save_filter), std::string(saves, sizeof saves));
    EXPECT_EQ(std::string(cardpicker::card_filter + sizeof card - 2, 2), std::string("\0\0", 2)); // the list's end
}

// The desktop dialog on a fake zenity first on PATH: it logs each argument
// NUL-separated and prints the answer file; it never hands text to a shell.
class CardDesktopDialog : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(dir.file("bin").c_str(), 0755);
        old_path_ = getenv("PATH") ? getenv("PATH") : "";
        // PATH holds only this folder, so a real dialog tool on the machine cannot be started. The
        // script therefore calls cat by its full path.
        setenv("PATH", dir.file("bin").c_str(), 1);
        setenv("DISPLAY", ":99", 1);
        setenv("FAKE_LOG", dir.file("log").c_str(), 1);
        // The answer file is not created here. Until a test writes it, the script logs its
        // arguments and exits 1, as a cancel does.
        setenv("FAKE_ANSWER_FILE", dir.file("answer").c_str(), 1);
        const std::string tool = dir.file("bin/zenity");
        ScratchDir::write_path(tool,
                               "#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"$FAKE_LOG\"\n"
                               "[ -f \"$FAKE_ANSWER_FILE\" ] || exit 1\n"
                               "/bin/cat \"$FAKE_ANSWER_FILE\"\n"
                               "exit 0\n");
        chmod(tool.c_str(), 0755);
        ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
        // A stray "touch X" run from here would leave X in the scratch folder, where the tests
        // look for it.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        // Fixture members are destroyed after TearDown, so the process has left the scratch folder
        // before dir goes away.
        ASSERT_EQ(chdir(old_cwd_), 0);
    }
    // Returns the arguments logged since the last call and deletes the log. The script appends, so
    // skipping a call would mix the arguments of two dialogs.
    std::vector<std::string> args() {
        const std::string log = read_file(dir.file("log"));
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i] == '\0') out.push_back(log.substr(start, i - start)), start = i + 1;
        remove(dir.file("log").c_str());
        return out;
    }
    // Compares whole arguments, so a path that was split at a space or gained quotes does not
    // match.
    static bool has(const std::vector<std::string>& a, const std::string& s) {
        for (const std::string& x : a)
            if (x == s) return true;
        return false;
    }
    ScratchDir dir;
    std::string old_path_;
    char old_cwd_[4096];
};

TEST_F(CardDesktopDialog, StartPathOverwriteAndAnswerBytes) {
    mkdir(dir.file("cards").c_str(), 0755);
    const std::string weird = dir.path() + "/cards/a $(touch X) \"q\" 'r'.mcd";
    // The tool ends its answer with a newline, which must not become part of the path.
    ScratchDir::write_path(dir.file("answer"), weird + "\n");

    // With null for both functions, choose goes to the desktop dialog instead of a supplied one.
    cardpicker::Result r = cardpicker::choose({Kind::SaveCard, weird}, nullptr, nullptr);
    EXPECT_EQ(r.path.native(), weird);
    EXPECT_TRUE(r.error.empty());
    std::vector<std::string> a = args();
    EXPECT_TRUE(has(a, "--filename=" + weird));
    EXPECT_TRUE(has(a, "--save"));
    EXPECT_TRUE(has(a, "--confirm-overwrite"));
    EXPECT_TRUE(has(a, "--title=Save Card As"));

    r = cardpicker::choose({Kind::ExportSave, dir.file("cards")}, nullptr, nullptr);
    a = args();
    // A folder is passed with a trailing slash, unlike the file paths in the other calls.
    EXPECT_TRUE(has(a, "--filename=" + dir.file("cards") + "/"));
    EXPECT_TRUE(has(a, "--confirm-overwrite"));

    r = cardpicker::choose({Kind::OpenCard, dir.file("cards/b.mcd")}, nullptr, nullptr);
    EXPECT_EQ(r.path.native(), weird);
    a = args();
    EXPECT_TRUE(has(a, "--filename=" + dir.file("cards/b.mcd")));
    EXPECT_FALSE(has(a, "--save") || has(a, "--confirm-overwrite"));
    EXPECT_TRUE(has(a, "--title=Open Card"));

    r = cardpicker::choose({Kind::ImportSave, ""}, nullptr, nullptr);
    a = args();
    // rfind with position 0 tests only the start of the string, so 0 would mean that a start path
    // was passed although none was suggested.
    for (const std::string& x : a) EXPECT_NE(x.rfind("--filename=", 0), 0u) << x;
    EXPECT_TRUE(has(a, "--title=Import PS1 save"));

    // kdialog takes the start path as the argument after its mode.
    rename(dir.file("bin/zenity").c_str(), dir.file("bin/kdialog").c_str());
    r = cardpicker::choose({Kind::SaveCard, dir.file("cards/c.mcd")}, nullptr, nullptr);
    EXPECT_EQ(r.path.native(), weird);
    a = args();
    // Stops the test before a[1] and a[2] could be read out of range.
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a[1], "--getsavefilename");
    EXPECT_EQ(a[2], dir.file("cards/c.mcd"));

    // Nothing in the answer or the start path ran as a command.
    EXPECT_NE(access(dir.file("X").c_str(), F_OK), 0);
    EXPECT_NE(access(dir.file("cards/X").c_str(), F_OK), 0);
}

TEST_F(CardDesktopDialog, CancelFailureAndNoTool) {
    // Exit 1 without an answer is a cancel.
    cardpicker::Result r = cardpicker::choose({Kind::OpenCard, ""}, nullptr, nullptr);
    EXPECT_TRUE(r.path.empty());
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(launcher_picker_last_error(), 0u);

    // A tool that ran and failed: code 2.
    ScratchDir::write_path(dir.file("bin/zenity"), "#!/bin/sh\nexit 5\n");
    // The script's exit status 5 is not passed on; the message carries the picker's own code 2.
    r = cardpicker::choose({Kind::OpenCard, ""}, nullptr, nullptr);
    EXPECT_EQ(r.error, "The desktop file dialog failed (code 2). No card was changed.");

    // No tool at all: code 1.
    remove(dir.file("bin/zenity").c_str());
    r = cardpicker::choose({Kind::SaveCard, ""}, nullptr, nullptr);
    EXPECT_EQ(r.error, "The desktop file dialog failed (code 1). No card was changed.");
    // The code can still be read after choose has returned its message.
    EXPECT_EQ(launcher_picker_last_error(), 1u);
}

} // namespace
