// "player.cfg": the strict reader, the writer, the default and sibling paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "player/shell/player_config.h"
#include "tests/support/scratch_dir.h"

namespace {

// Checks the preferences file in both directions: text through cdi_player_config_load into a
// record, and a record through cdi_player_config_save into text. Load answers 1 for a file it
// took, 0 for a missing one and -1 for a malformed or unreadable one, with the reason on stderr.
// The record built here is the baseline: accepted files are compared with it plus their expected
// changes, rejected ones with it alone. The last tests cover how the file's own path and its
// neighbours' paths are formed.
PlayerConfig defaults() {
    PlayerConfig c;
    cdi_player_config_defaults(&c);
    return c;
}

// Compares raw bytes, so padding and whatever follows a text's NUL count too. Both records must
// therefore come from the defaults call or a load, and a shorter text must not leave the tail of a
// longer one behind it.
bool same_record(const PlayerConfig& a, const PlayerConfig& b) { return memcmp(&a, &b, sizeof a) == 0; }

struct LoadResult {
    int result;
    PlayerConfig config;
    std::string err;
};

// Leaves the record unset before the load, so every value found afterwards was put there by the
// reader. Each call rewrites the same "player.cfg" in the folder, and only the load's own stderr
// output is captured.
LoadResult load_text(const ScratchDir& dir, const std::string& text) {
    std::string path = dir.write("player.cfg", text);
    LoadResult r;
    testing::internal::CaptureStderr();
    r.result = cdi_player_config_load(path.c_str(), &r.config);
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

}  // namespace

TEST(PlayerConfigDefaults, TableValues) {
    PlayerConfig c = defaults();
    EXPECT_EQ(c.capture_mouse, 0);
    EXPECT_EQ(c.enable_mouse, 1);
    EXPECT_EQ(c.sync_host_on_startup, 0);
    EXPECT_EQ(c.fit_to_screen, 1);
    EXPECT_EQ(c.window_width, 1024);
    EXPECT_EQ(c.fullscreen, 0);
    EXPECT_EQ(c.linear_filter, 0);
    EXPECT_EQ(c.volume, 100);
    EXPECT_EQ(c.audio_enabled, 1);
    EXPECT_EQ(c.skip_on_boot, 0);
    EXPECT_EQ(c.recording, 1);
    EXPECT_EQ(c.source, 1);
    const int32_t keys[6] = {80, 82, 79, 81, 29, 27}, pads[6] = {14, 12, 15, 13, 1, 2};
    EXPECT_EQ(memcmp(c.key, keys, sizeof keys), 0);
    EXPECT_EQ(memcmp(c.pad, pads, sizeof pads), 0);
    EXPECT_STREQ(c.gamepad_guid, "");
    EXPECT_STREQ(c.bios, "");
    EXPECT_EQ(c.preferred_controller, 0);
    // An exact comparison works only because the literal is a float too; 0.06 as a double has a
    // different value.
    EXPECT_EQ(c.sensitivity, 0.06f);
    EXPECT_EQ(c.bind[0], 4);
    EXPECT_EQ(c.bind[1], 5);
    EXPECT_EQ(c.bind[2], -1);
}

// Files the reader takes, each with what it must have set.
TEST(PlayerConfigLoad, AcceptedFiles) {
    // These two are the longest texts taken: a 511-byte path and a 31-byte section name.
    // MalformedLines tries each with one byte more.
    const std::string path511(511, 'p');
    const std::string name31(31, 's');
    struct Case {
        const char* what;
        std::string text;
        // A std::function and not a plain function pointer, because the row with the 511-byte path
        // captures that string.
        std::function<void(PlayerConfig&)> expect;  // applied to the defaults
    };
    // Rows fall into three groups: spellings and layouts that must be understood, values at the
    // ends of their ranges, and lines that must be skipped in silence, such as unknown keys,
    // unknown sections and pairs before the first header. Names are case-sensitive, so "[Audio]"
    // and "Volume" count as unknown. In the empty GUID row the second line wipes "abc" completely;
    // otherwise the byte comparison with the defaults would fail.
    const Case cases[] = {
        {"comments and empty lines only", "# a\n\n   ; b\n\t\n", [](PlayerConfig&) {}},
        {"inline comment", "[audio]\nvolume = 50 ; half\n", [](PlayerConfig& c) { c.volume = 50; }},
        {"inline hash comment", "[display]\nwindow_width=800# narrow\n", [](PlayerConfig& c) { c.window_width = 800; }},
        {"comment characters in [assets]", "[assets]\nbios = /roms/a;b#c.rom\ndisc = x # y ; z\n",
         [](PlayerConfig& c) {
             // Only [assets] keeps ';' and '#' as part of the value, since a path may contain
             // them. In other sections they start a comment even without a blank before them, as
             // "800# narrow" shows.
             strcpy(c.bios, "/roms/a;b#c.rom");
             strcpy(c.disc, "x # y ; z");
         }},
        {"every boolean spelling", "[input]\ncapture_mouse=yes\nenable_mouse=off\n[rtc]\nsync_host_on_startup=on\n"
                                   "[display]\nfit_to_screen=no\nlinear_filter=1\n[audio]\nenabled=0\n"
                                   "[launcher]\nskip_on_boot=true\n[diagnostics]\nrecording=false\n",
         [](PlayerConfig& c) {
             c.capture_mouse = 1, c.enable_mouse = 0, c.sync_host_on_startup = 1, c.fit_to_screen = 0;
             c.linear_filter = 1, c.audio_enabled = 0, c.skip_on_boot = 1, c.recording = 0;
         }},
        {"range ends", "[display]\nwindow_width=+320\nfullscreen=2\n[audio]\nvolume=0\n[input]\nsource=0\nkey0=511\n"
                       "pad5=999\nkey1=0\n[mouse]\nbind0=-1\nbind2=5\n",
         [](PlayerConfig& c) {
             // A leading plus sign is allowed, and -1 is valid for a mouse binding although
             // [input] source refuses it.
             c.window_width = 320, c.fullscreen = 2, c.volume = 0, c.source = 0, c.key[0] = 511, c.pad[5] = 999;
             c.key[1] = 0, c.bind[0] = -1, c.bind[2] = 5;
         }},
        {"sensitivity low end", "[mouse]\nsensitivity = 0.01\n", [](PlayerConfig& c) { c.sensitivity = 0.01f; }},
        {"sensitivity high end", "[mouse]\nsensitivity=0.5\n", [](PlayerConfig& c) { c.sensitivity = 0.5f; }},
        {"empty GUID", "[input]\ngamepad_guid = abc\ngamepad_guid =\n", [](PlayerConfig&) {}},
        {"39-byte GUID", "[input]\ngamepad_guid=" + std::string(39, 'g') + "\n",
         [](PlayerConfig& c) { memset(c.gamepad_guid, 'g', 39); }},
        {"pair before any header", "volume = 5\nwindow_width = 1\n", [](PlayerConfig&) {}},
        {"unknown keys and sections", "[input]\nkey6=1\nkey10=1\npadx=1\npad=1\nkeyboard=1\nsomething=1\n[mouse]\nbind3=1\n"
                                      "bind=1\n[video]\nvolume=1\n[Audio]\nvolume=1\n[audio]\nVolume=1\n",
         [](PlayerConfig&) {}},
        {"keys of the other section", "[mouse]\nkey0=1\n[input]\nbind0=9\n", [](PlayerConfig&) {}},
        {"repeated sections, later wins", "[input]\nsource=2\n[audio]\nvolume=7\n[input]\nsource=0\n",
         [](PlayerConfig& c) { c.source = 0, c.volume = 7; }},
        {"31-byte section name", "[" + name31 + "]\nx=1\n[audio]\nvolume=3\n", [](PlayerConfig& c) { c.volume = 3; }},
        {"blanks around header and pair", "  [  audio\t]  \n\t volume\t=\t 9 \r\n", [](PlayerConfig& c) { c.volume = 9; }},
        {"CRLF lines", "[audio]\r\nvolume = 42\r\nenabled = false\r\n",
         [](PlayerConfig& c) { c.volume = 42, c.audio_enabled = 0; }},
        {"value with '=' in it", "[assets]\nbios = a=b\n", [](PlayerConfig& c) { strcpy(c.bios, "a=b"); }},
        {"511-byte path read whole", "[assets]\nbios = " + path511 + "\n",
         [&](PlayerConfig& c) { strcpy(c.bios, path511.c_str()); }},
        {"no final line feed", "[audio]\nvolume=11", [](PlayerConfig& c) { c.volume = 11; }},
    };
    ScratchDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LoadResult r = load_text(dir, k.text);
        PlayerConfig want = defaults();
        // The expected record starts from the defaults and takes just the row's changes, so a
        // reader that touches an unrelated field fails as well.
        k.expect(want);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_record(r.config, want));
    }
}

// Each file is malformed at the given line; the record returns to the
// defaults although earlier lines were valid.
TEST(PlayerConfigLoad, MalformedLines) {
    struct Case {
        const char* text;
        unsigned line;
    };
    const std::string long_name = "[" + std::string(32, 's') + "]\n";
    const std::string guid40 = "[input]\ngamepad_guid=" + std::string(40, 'g') + "\n";
    const std::string path512 = "[assets]\nbios=" + std::string(512, 'p') + "\n";
    // The valid volume of 20 differs from the default 100, so a reader that stopped at the bad
    // line without resetting the record would be noticed.
    const std::string ok = "# prefs\n\n[audio]\nvolume=20\n";  // lines 1-4
    // Many rows sit one step outside a range, such as 319 and 7681 for the width. Others have an
    // acceptable value in a refused spelling: 0x1p-4 is 0.0625, inside 0.01 to 0.5, but
    // hexadecimal. "nan" needs its own row because NaN compares false with both limits, so a check
    // that only asks "below or above?" would let it pass. In "; nothing" the comment is cut first,
    // which leaves an empty number.
    const std::string cases_text[] = {
        ok + "[display]\nwindow_width = 7681\n",
        ok + "[display]\nwindow_width = 319\n",
        ok + "[display]\nfullscreen = 3\n",
        ok + "[input]\nsource = -1\n",
        ok + "[input]\nkey0 = 512\n",
        ok + "[input]\npad5 = 1000\n",
        ok + "[mouse]\nbind0 = 6\n",
        ok + "[mouse]\nbind1 = -2\n",
        ok + "[mouse]\nsensitivity = 0.6\n",
        ok + "[mouse]\nsensitivity = 0.009\n",
        ok + "[mouse]\nsensitivity = nan\n",
        ok + "[mouse]\nsensitivity = 0x1p-4\n",
        ok + "[mouse]\nsensitivity = 0.1x\n",
        ok + "[mouse]\nsensitivity =\n",
        ok + "[input]\ncapture_mouse = TRUE\n",
        ok + "[input]\ncapture_mouse = y\n",
        ok + "[audio]\nvolume = 50x\n",
        ok + "[audio]\nvolume =\n",
        ok + "[audio]\nvolume = ; nothing\n",
        ok + "[audio]\nvolume = -\n",
        ok + "[audio]\nvolume = 99999999999999999999\n",
        ok + "[audio]\nvolume = 5 0\n",
        ok + "[audio\n",
        ok + "[audio] x\n",
        ok + "[audio] # comment\n",
        ok + "[]\n",
        ok + "[   ]\n",
        ok + long_name,
        ok + "[audio]\nvolume 50\n",
        ok + guid40,
        ok + path512,
        // A carriage return inside a text could not be written back on one line.
        ok + "[assets]\ndisc = a\rb\n",
        ok + "[input]\ngamepad_guid = 03\r00\n",
    };
    const unsigned lines[] = {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
                              5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6};
    // A new row needs its line number at the same position in the list, and this count raised with
    // it.
    static_assert(std::size(lines) == 33);
    ScratchDir dir;
    for (size_t i = 0; i < std::size(cases_text); ++i) {
        // Skips the common prefix and cuts the rest to 60 characters, which keeps the 512-byte
        // path out of the failure message.
        SCOPED_TRACE(cases_text[i].substr(ok.size(), 60));
        LoadResult r = load_text(dir, cases_text[i]);
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.err, "[config] malformed " + dir.file("player.cfg") + " at line " + std::to_string(lines[i]) + "\n");
        EXPECT_TRUE(same_record(r.config, defaults()));
    }
}

TEST(PlayerConfigLoad, MissingAndUnreadable) {
    ScratchDir dir;
    PlayerConfig c;
    // Fills the record with a pattern first, so the comparison after the load proves that a
    // missing file still sets the whole record to the defaults.
    memset(&c, 0x5A, sizeof c);
    // A missing file is the one case that returns 0, so a caller can tell a first run from a file
    // that exists but cannot be used.
    EXPECT_EQ(cdi_player_config_load(dir.file("absent.cfg").c_str(), &c), 0);
    EXPECT_TRUE(same_record(c, defaults()));

    // A folder opens on Linux but does not read.
    testing::internal::CaptureStderr();
    EXPECT_EQ(cdi_player_config_load(dir.path().c_str(), &c), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[config] cannot read " + dir.path() + ": Is a directory\n");

    // Under a regular file: not "missing", so an error with its reason.
    dir.write("file", "x");
    std::string below = dir.file("file") + "/player.cfg";
    testing::internal::CaptureStderr();
    EXPECT_EQ(cdi_player_config_load(below.c_str(), &c), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[config] cannot read " + below + ": Not a directory\n");
}

// Gives each stored field a value other than its default, so one that the writer drops or the
// reader ignores comes back as the default and fails the comparison. A new preference belongs here
// as well. preferred_controller stays at its default because it is not stored.
static PlayerConfig every_field_changed() {
    PlayerConfig c;
    cdi_player_config_defaults(&c);
    c.capture_mouse = 1;
    c.enable_mouse = 0;
    c.sync_host_on_startup = 1;
    c.fit_to_screen = 0;
    c.window_width = 1920;
    c.fullscreen = 2;
    c.linear_filter = 1;
    c.volume = 37;
    c.audio_enabled = 0;
    c.skip_on_boot = 1;
    c.recording = 0;
    c.source = 2;
    // Keys run 4, 104, up to 504 and pads 990, 879, down to 435. All twelve differ and stay within
    // the limits of 511 and 999, so swapped entries cannot go unnoticed.
    for (int i = 0; i < 6; ++i) c.key[i] = 4 + i * 100, c.pad[i] = 990 - i * 111;
    strcpy(c.gamepad_guid, "03000000de280000ff11000001000000");
    // Comment characters and '=' stay in [assets] paths; so does a
    // 511-byte path.
    std::string bios = "/home/u/roms/cd;i#1 = a.rom";
    // Pads the path to 511 bytes, the longest that reads back; the copy below needs one more byte
    // for the NUL.
    bios += std::string(511 - bios.size(), 'b');
    strcpy(c.bios, bios.c_str());
    strcpy(c.disc, "/discs/Orvane Pellin (1993).cue");
    // Six decimal places are all the file holds, so this value survives the trip unchanged; one
    // with more digits could come back rounded and fail the byte comparison.
    c.sensitivity = 0.123457f;
    c.invert_x = 1;
    c.invert_y = 1;
    c.bind[0] = -1;
    c.bind[1] = 0;
    c.bind[2] = 3;
    return c;
}

TEST(PlayerConfigSave, EveryFieldReadsBack) {
    ScratchDir dir;
    std::string path = dir.file("player.cfg");
    PlayerConfig saved = every_field_changed();
    saved.preferred_controller = 7;
    ASSERT_EQ(cdi_player_config_save(path.c_str(), &saved), 1);
    PlayerConfig back;
    ASSERT_EQ(cdi_player_config_load(path.c_str(), &back), 1);
    // The saved record held 7, but the load starts from the defaults and finds no line for it, so
    // 0 is the expected value.
    saved.preferred_controller = 0;  // never stored
    EXPECT_TRUE(same_record(back, saved));

    std::string text = read_file(path);
    EXPECT_EQ(text.find("preferred"), std::string::npos);
    // The writer emits two [input] sections, the mouse switches in the first and the source, GUID
    // and bindings in the second. The reader has to merge them, not let the second replace the
    // first.
    size_t first = text.find("[input]\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("[input]\n", first + 1), std::string::npos);
}

// The layout line by line for the defaults.
TEST(PlayerConfigSave, DefaultLayout) {
    ScratchDir dir;
    std::string path = dir.file("player.cfg");
    PlayerConfig c = defaults();
    ASSERT_EQ(cdi_player_config_save(path.c_str(), &c), 1);
    // Compares every byte, so a change in the order of sections, the blank lines or the number
    // format shows here. Empty texts keep the blank after '=', and the sensitivity is written with
    // six decimals.
    EXPECT_EQ(read_file(path),
              "# zantrope player preferences (persistent, not per-title)\n"
              "[input]\ncapture_mouse = false\nenable_mouse = true\n\n"
              "[rtc]\nsync_host_on_startup = false\n\n"
              "[display]\nfit_to_screen = true\nwindow_width = 1024\nfullscreen = 0\nlinear_filter = false\n\n"
              "[audio]\nvolume = 100\nenabled = true\n\n"
              "[input]\nsource = 1\ngamepad_guid = \n"
              "key0 = 80\npad0 = 14\nkey1 = 82\npad1 = 12\nkey2 = 79\npad2 = 15\n"
              "key3 = 81\npad3 = 13\nkey4 = 29\npad4 = 1\nkey5 = 27\npad5 = 2\n\n"
              "[mouse]\nsensitivity = 0.060000\ninvert_x = false\ninvert_y = false\nbind0 = 4\nbind1 = 5\nbind2 = -1\n\n"
              "[launcher]\nskip_on_boot = false\n\n"
              "[assets]\nbios = \ndisc = \n\n"
              "[diagnostics]\nrecording = true\n");
}

// An independent INI reader (python's configparser, strict off, no
// interpolation) finds the same values in the written file.
TEST(PlayerConfigSave, ConfigparserReadsTheSameValues) {
    ScratchDir dir;
    std::string path = dir.file("player.cfg");
    PlayerConfig c = every_field_changed();
    ASSERT_EQ(cdi_player_config_save(path.c_str(), &c), 1);
    // In strict mode configparser raises an error on the second [input] section, and with
    // interpolation on it would treat '%' in a path specially. By default it does not cut inline
    // comments, so the ';' and '#' in the bios path survive.
    std::string script = dir.write("read.py",
                                   "import configparser, sys\n"
                                   "p = configparser.ConfigParser(strict=False, interpolation=None)\n"
                                   "p.read(sys.argv[1])\n"
                                   "i, m = p['input'], p['mouse']\n"
                                   "print(i.getboolean('capture_mouse'), i.getboolean('enable_mouse'),\n"
                                   "      p['rtc'].getboolean('sync_host_on_startup'))\n"
                                   "d = p['display']\n"
                                   "print(d.getboolean('fit_to_screen'), d.getint('window_width'), d.getint('fullscreen'),\n"
                                   "      d.getboolean('linear_filter'))\n"
                                   "print(p['audio'].getint('volume'), p['audio'].getboolean('enabled'),\n"
                                   "      p['launcher'].getboolean('skip_on_boot'), p['diagnostics'].getboolean('recording'))\n"
                                   "print(i.getint('source'), i['gamepad_guid'])\n"
                                   "print(*[i.getint('key%d' % n) for n in range(6)], *[i.getint('pad%d' % n) for n in range(6)])\n"
                                   "print(m.getfloat('sensitivity'), m.getboolean('invert_x'), m.getboolean('invert_y'),\n"
                                   "      *[m.getint('bind%d' % n) for n in range(3)])\n"
                                   "print(p['assets']['bios'])\n"
                                   "print(p['assets']['disc'])\n");
    std::string out_path = dir.file("out.txt");
    std::string cmd = std::string(PYTHON3) + " " + script + " " + path + " > " + out_path;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The lines follow the script's print calls, with booleans as Python spells them. The third,
    // for example, is volume 37, sound off, skip_on_boot on and recording off.
    std::string want = "True False True\n"
                       "False 1920 2 True\n"
                       "37 False True False\n"
                       "2 03000000de280000ff11000001000000\n"
                       "4 104 204 304 404 504 990 879 768 657 546 435\n"
                       "0.123457 True True -1 0 3\n" +
                       std::string(c.bios) + "\n" + c.disc + "\n";
    EXPECT_EQ(read_file(out_path), want);
}

TEST(PlayerConfigSave, Failures) {
    ScratchDir dir;
    PlayerConfig c = defaults();
    // A full disk: every byte buffered fails at the flush; before, the close
    // alone decided and a short write passed as saved.
    EXPECT_EQ(cdi_player_config_save("/dev/full", &c), 0);
    EXPECT_EQ(cdi_player_config_save(dir.file("no/such/folder.cfg").c_str(), &c), 0);

    // A line break in a text would inject a line: refused before the file is
    // opened, so the file stays as it was.
    std::string path = dir.write("player.cfg", "kept\n");
    // The getter returns a pointer into the record it is given, so the strcpy below changes that
    // record's own field.
    struct TextField {
        char* (*get)(PlayerConfig&);
        const char* text;
    };
    // The first text would open a new section and the second would add a pair. The lone carriage
    // return at the end of "/d" matters as well, because the reader takes CRLF line ends and could
    // not tell it from one.
    const TextField texts[] = {
        {[](PlayerConfig& p) { return p.gamepad_guid; }, "abc\n[input]"},
        {[](PlayerConfig& p) { return p.bios; }, "/a\nsource = 0"},
        {[](PlayerConfig& p) { return p.disc; }, "/d\r"},
        {[](PlayerConfig& p) { return p.bios; }, "\r\n"},
    };
    for (const TextField& t : texts) {
        SCOPED_TRACE(t.text);
        // A new record for each row keeps the bad text of an earlier row from causing the refusal.
        PlayerConfig bad = defaults();
        strcpy(t.get(bad), t.text);
        EXPECT_EQ(cdi_player_config_save(path.c_str(), &bad), 0);
        EXPECT_EQ(read_file(path), "kept\n");
    }
}

// The new text goes to a temporary that replaces the file in one rename: a
// crash or a full disk during the save leaves the old file whole. A second
// name of the old file still holds the old text, and nothing else is left.
TEST(PlayerConfigSave, ReplacesTheFileWhole) {
    ScratchDir dir;
    std::string path = dir.write("player.cfg", "old\n");
    // The hard link gives the old file a second name. Writing in place would change the text under
    // both names, while a rename moves only "player.cfg" to the new file.
    ASSERT_EQ(link(path.c_str(), dir.file("old.cfg").c_str()), 0);
    PlayerConfig c = defaults();
    ASSERT_EQ(cdi_player_config_save(path.c_str(), &c), 1);
    EXPECT_EQ(read_file(dir.file("old.cfg")), "old\n");
    PlayerConfig back = defaults();
    // Differs from the saved volume of 100, so the check after the load cannot pass on a value
    // left over from before.
    back.volume = 3;
    EXPECT_EQ(cdi_player_config_load(path.c_str(), &back), 1);
    EXPECT_EQ(back.volume, c.volume);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
    // The two files are "player.cfg" and "old.cfg"; a temporary left behind would make three.
    EXPECT_EQ(entries, 2);
}

TEST(PlayerConfigPath, DefaultUnderXdgDataHome) {
    ScratchDir dir;
    const char* old = getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    char buf[1024];
    EXPECT_EQ(cdi_player_config_default_path(buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), dir.path() + "/zantrope/player/player.cfg");
    std::string want = dir.path() + "/zantrope/player/player.cfg";
    // The size counts the terminating NUL: the length plus one just fits, and the bare length is
    // one byte short and must be refused.
    EXPECT_EQ(cdi_player_config_default_path(buf, want.size() + 1), 1);
    EXPECT_EQ(cdi_player_config_default_path(buf, want.size()), 0);
    // An unset variable and an empty one are restored differently. The checks above use EXPECT,
    // not ASSERT, so a failure still reaches this restore and later tests see the original
    // environment.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(PlayerConfigPath, Sibling) {
    struct Case {
        const char* config;
        const char* name;
        size_t size;
        int result;
        const char* out;
    };
    // The name replaces whatever follows the last '/' or '\\', whichever comes later, and stands
    // alone when there is neither. Sizes include the NUL: "nvram.bin" has 9 characters and needs
    // 10, "/p/nvram.bin" has 12 and needs 13. An empty name is refused even when there is room.
    const Case cases[] = {
        {"/home/u/.local/share/zantrope/player/player.cfg", "nvram.bin", 64, 1,
         "/home/u/.local/share/zantrope/player/nvram.bin"},
        {"C:\\Users\\u/prefs\\player.cfg", "nvram.bin", 64, 1, "C:\\Users\\u/prefs\\nvram.bin"},
        {"dir\\sub/player.cfg", "nvram.bin", 64, 1, "dir\\sub/nvram.bin"},
        {"/a//b/", "nvram.bin", 64, 1, "/a//b/nvram.bin"},
        {"player.cfg", "nvram.bin", 64, 1, "nvram.bin"},
        {"player.cfg", "nvram.bin", 10, 1, "nvram.bin"},
        {"player.cfg", "nvram.bin", 9, 0, nullptr},
        {"/p/player.cfg", "nvram.bin", 13, 1, "/p/nvram.bin"},
        {"/p/player.cfg", "nvram.bin", 12, 0, nullptr},
        {"/p/player.cfg", "", 64, 0, nullptr},
        {"player.cfg", "", 64, 0, nullptr},
        {"/p/player.cfg", "diagnostics-input.log", 64, 1, "/p/diagnostics-input.log"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.config) + " + " + k.name);
        char out[64];
        // Filling the buffer with a visible character means the terminator must come from the call
        // itself and not from memory that happened to be zero.
        memset(out, '#', sizeof out);
        EXPECT_EQ(cdi_player_config_sibling_path(k.config, k.name, out, k.size), k.result);
        // Rows that must fail have no expected text, so only their result is checked and the
        // buffer's content is left open.
        if (k.out) {
            EXPECT_STREQ(out, k.out);
        }
    }
}
