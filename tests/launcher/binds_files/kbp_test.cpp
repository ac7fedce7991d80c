// The keyboard-profile library over a test adapter whose keys live in a table
// in memory: names, listing, saving, loading, renaming, deleting, matching.
#include "launcher/bindings/rui_kbp.h"
#include "tests/launcher/binds_files/binds_test_util.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Four inputs, up to two slots, four players. Player p's default of input i
// slot s is 4 + 10 p + 2 i + s (scancodes of letters), so rows differ.
struct MemoryBackEnd {
    int keys[4][4][2];
    int applied = 0;      // apply calls
    int store = 1;        // what apply returns
    int save_hook_ok = 1; // what the save-file hook returns
};

const char* const kIds[] = {"up", "down", "fire", "jump"};

int def_of(int player, int input, int slot) {
    return 4 + 10 * player + 2 * input + slot;
}

MemoryBackEnd* back(const RuiKbpAdapter* a) {
    return static_cast<MemoryBackEnd*>(a->context);
}

int mem_get(const RuiKbpAdapter* a, const char*, int player, int input, int slot) {
    return back(a)->keys[player][input][slot];
}

int mem_default(const RuiKbpAdapter*, int player, int input, int slot) {
    return def_of(player, input, slot);
}

int mem_apply(const RuiKbpAdapter* a, const char*, int player, const int* values) {
    MemoryBackEnd* m = back(a);
    ++m->applied;
    if (!m->store) return 0;
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s) m->keys[player][i][s] = values[i * a->slots + s];
    return 1;
}

int failing_save(const RuiKbpAdapter*, const char*, int, const char* file) {
    std::ofstream(file) << "partial";
    return 0;
}

struct Fixture {
    MemoryBackEnd mem;
    RuiKbpAdapter a;
    ScratchDir scratch;
    std::string dir = scratch.path();

    explicit Fixture(const char* console = "generic", int slots = 1) {
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 4; ++i)
                for (int s = 0; s < 2; ++s) mem.keys[p][i][s] = s < slots ? def_of(p, i, s) : 0;
        a = {};
        a.console_id = console;
        a.context = &mem;
        a.players = 4;
        a.inputs = 4;
        a.slots = slots;
        a.input_ids = kIds;
        a.get = mem_get;
        a.default_key = mem_default;
        a.apply = mem_apply;
    }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::vector<std::string> list(int capacity = 200) const {
        std::vector<char> buf((size_t)capacity * RUI_KBP_NAME_SIZE);
        auto out = reinterpret_cast<char (*)[RUI_KBP_NAME_SIZE]>(buf.data());
        int n = rui_kbp_list(dir.c_str(), out, capacity);
        return std::vector<std::string>(out, out + n);
    }
};

TEST(Kbp, NameCheck) {
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"con", 1},     {"COM1.txt", 1}, {" a", 1},      {"a.", 1},       {"a/b", 1},         {".a", 1},
        {"a ", 1},      {"", 1},         {"nul.x", 1},   {"Lpt9", 1},     {"a\xc3\xa9", 1},   {"a,b", 1},
        {"default", 2}, {"DEFAULT", 2},  {"Fast (2)", 0}, {"com10", 0},   {"con_x", 0},       {"a+b-c_d.e", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, rui_kbp_check_name(c.name)) << c.name;
    EXPECT_EQ(1, rui_kbp_check_name(nullptr));
    EXPECT_EQ(0, rui_kbp_check_name(std::string(32, 'n').c_str()));
    EXPECT_EQ(1, rui_kbp_check_name(std::string(33, 'n').c_str()));
}

// Only regular files with a usable name and ".ini" in any case are listed,
// at most 128, sorted with A-Z folded and then by bytes; "Default" first.
TEST(Kbp, ListingSortsAndCuts) {
    Fixture f;
    std::vector<std::string> names;
    for (int i = 0; i < 126; ++i) {
        char n[16];
        snprintf(n, sizeof n, "p%03d", 129 - i);  // p004 .. p129
        names.push_back(n);
    }
    for (const char* n : {"b", "B", "a_"}) names.push_back(n);
    names.push_back("A");  // 130 valid names in all
    for (const std::string& n : names) f.write(n + (n == "A" ? ".INI" : ".ini"), "");
    f.write("con.ini", "");
    f.write(std::string(33, 'x') + ".ini", "");
    f.write("note.txt", "");
    f.write(".ini", "");
    ASSERT_EQ(0, mkdir(f.file("folder.ini").c_str(), 0755));
    ASSERT_EQ(0, mkfifo(f.file("x.ini").c_str(), 0644));
    ASSERT_EQ(0, symlink(f.file("b.ini").c_str(), f.file("linked.ini").c_str()));

    std::vector<std::string> got = f.list();
    ASSERT_EQ(129u, got.size());
    EXPECT_EQ("Default", got[0]);
    // Folded first ("A" and "a_" before "B"), then bytes ("B" before "b").
    const std::vector<std::string> head = {"Default", "A", "a_", "B", "b", "linked", "p004"};
    EXPECT_EQ(head, std::vector<std::string>(got.begin(), got.begin() + 7));
    EXPECT_EQ("p126", got.back());  // with the link 131 were valid: p127..p129 did not fit
    EXPECT_EQ(3u, f.list(3).size());
    EXPECT_EQ(0, rui_kbp_list(f.dir.c_str(), nullptr, 5));
    EXPECT_EQ(0u, f.list(0).size());

    // A missing folder lists only "Default".
    char one[2][RUI_KBP_NAME_SIZE];
    EXPECT_EQ(1, rui_kbp_list((f.dir + "/none").c_str(), one, 2));
    EXPECT_STREQ("Default", one[0]);
}

TEST(Kbp, SaveWritesTheProfileFormat) {
    Fixture f("snes", 2);
    f.mem.keys[1][0][0] = 514;  // Mouse2
    f.mem.keys[1][0][1] = 40;
    f.mem.keys[1][1][1] = 0;
    f.mem.keys[1][2][0] = 0;
    f.mem.keys[1][2][1] = 600;  // no name
    ASSERT_EQ(0, rui_kbp_save_as(&f.a, (f.dir + "/new/deep").c_str(), "Fast", "", 1, 0));
    EXPECT_EQ(
        "# snes keyboard profile: one player's keys. The file name is the\n"
        "# profile's name. Values are SDL key names, which name a key by its\n"
        "# place on the keyboard; \"None\" leaves an input unbound; a second name after a comma is the "
        "alternate key.\n"
        "\n"
        "[player1]\n"
        "up        = Mouse2, Return\n"
        "down      = M\n"
        "fire      = None, None\n"
        "jump      = Q, R\n",
        read_file(f.dir + "/new/deep/Fast.ini"));

    // Another console: 514 has no name, and one slot has no alternate text.
    Fixture g("nes", 1);
    g.mem.keys[0][0][0] = 514;
    ASSERT_EQ(0, rui_kbp_save_as(&g.a, g.dir.c_str(), "x", "", 0, 0));
    std::string text = read_file(g.file("x.ini"));
    EXPECT_NE(std::string::npos, text.find("unbound.\n\n[player1]\nup        = None\n"));
    EXPECT_EQ(0, g.mem.applied);
}

TEST(Kbp, SaveOverAnExistingProfile) {
    Fixture f;
    f.write("fast.ini", "old");
    EXPECT_EQ(3, rui_kbp_save_as(&f.a, f.dir.c_str(), "Fast", "", 0, 0));
    EXPECT_EQ("old", read_file(f.file("fast.ini")));
    EXPECT_EQ(0, rui_kbp_save_as(&f.a, f.dir.c_str(), "Fast", "", 0, 1));
    EXPECT_EQ((std::vector<std::string>{"fast.ini"}), folder_entries(f.dir));
    EXPECT_NE("old", read_file(f.file("fast.ini")));
    // Name and argument failures.
    EXPECT_EQ(1, rui_kbp_save_as(&f.a, f.dir.c_str(), "a/b", "", 0, 0));
    EXPECT_EQ(2, rui_kbp_save_as(&f.a, f.dir.c_str(), "default", "", 0, 0));
    EXPECT_EQ(6, rui_kbp_save_as(nullptr, f.dir.c_str(), "n", "", 0, 0));
    EXPECT_EQ(6, rui_kbp_save_as(&f.a, f.dir.c_str(), "n", "", 4, 0));
    EXPECT_EQ(6, rui_kbp_save_as(&f.a, f.dir.c_str(), "n", "", -1, 0));
    EXPECT_EQ(6, rui_kbp_save_as(&f.a, "", "n", "", 0, 0));
    RuiKbpAdapter bad = f.a;
    bad.inputs = 33;
    EXPECT_EQ(6, rui_kbp_save_as(&bad, f.dir.c_str(), "n", "", 0, 0));
    std::string deep = "/tmp/" + std::string(1014, 'd');  // + "/n.ini" = 1,025
    EXPECT_EQ(6, rui_kbp_save_as(&f.a, deep.c_str(), "n", "", 0, 0));
}

TEST(Kbp, FailedSavesLeaveNoTemporary) {
    Fixture f;
    f.a.save_file = failing_save;
    EXPECT_EQ(6, rui_kbp_save_as(&f.a, f.dir.c_str(), "hook", "", 0, 0));
    EXPECT_TRUE(folder_entries(f.dir).empty());

    Fixture g;
    std::string big(4096, 'o');
    g.write("big.ini", big);
    // Long names make the profile larger than the limit.
    static std::string long_ids[4];
    static const char* ids[4];
    for (int i = 0; i < 4; ++i) {
        long_ids[i] = std::string(400, (char)('a' + i));
        ids[i] = long_ids[i].c_str();
    }
    g.a.input_ids = ids;
    EXPECT_EQ(6, run_size_limited(1024, [&] { return rui_kbp_save_as(&g.a, g.dir.c_str(), "big", "", 0, 1); }));
    EXPECT_EQ(big, read_file(g.file("big.ini")));
    EXPECT_EQ((std::vector<std::string>{"big.ini"}), folder_entries(g.dir));
}

TEST(Kbp, RenameAndDelete) {
    Fixture f;
    f.write("fast.ini", "");
    f.write("Slow.ini", "");
    const char* d = f.dir.c_str();
    EXPECT_EQ(3, rui_kbp_rename(d, "fast", "slow"));
    EXPECT_EQ(0, rui_kbp_rename(d, "fast", "Fast"));
    EXPECT_EQ((std::vector<std::string>{"Default", "Fast", "Slow"}), f.list());
    EXPECT_EQ(0, rui_kbp_rename(d, "fast", "Fast"));  // the same path
    EXPECT_EQ(2, rui_kbp_rename(d, "Default", "x"));
    EXPECT_EQ(2, rui_kbp_rename(d, "Fast", "DEFAULT"));
    EXPECT_EQ(1, rui_kbp_rename(d, "Fast", "a/b"));
    EXPECT_EQ(1, rui_kbp_rename(d, "a/b", "x"));
    EXPECT_EQ(4, rui_kbp_rename(d, "none", "x"));
    EXPECT_EQ(0, rui_kbp_rename(d, "slow", "Quick (1)"));
    EXPECT_EQ((std::vector<std::string>{"Default", "Fast", "Quick (1)"}), f.list());
    // A file in the new name's place is never replaced: "Fast" and "fast"
    // are two files here.
    f.write("fast.ini", "other");
    EXPECT_EQ(6, rui_kbp_rename(d, "Fast", "fast"));
    EXPECT_EQ("other", read_file(f.file("fast.ini")));
    ASSERT_EQ(0, mkdir(f.file("dir.ini").c_str(), 0755));
    EXPECT_EQ(6, rui_kbp_rename(d, "fast", "dir"));
    ASSERT_EQ(0, unlink(f.file("fast.ini").c_str()));
    ASSERT_EQ(0, rmdir(f.file("dir.ini").c_str()));

    EXPECT_EQ(2, rui_kbp_delete(d, "default"));
    EXPECT_EQ(1, rui_kbp_delete(d, "con"));
    EXPECT_EQ(4, rui_kbp_delete(d, "none"));
    EXPECT_EQ(4, rui_kbp_delete((f.dir + "/missing").c_str(), "Fast"));
    EXPECT_EQ(0, rui_kbp_delete(d, "FAST"));
    EXPECT_EQ((std::vector<std::string>{"Quick (1).ini"}), folder_entries(f.dir));
}

TEST(Kbp, LoadDefaultsAndProfiles) {
    Fixture f;
    const char* d = f.dir.c_str();
    f.mem.keys[2][0][0] = 99;
    EXPECT_EQ(0, rui_kbp_load(&f.a, d, "default", "", 2));
    EXPECT_EQ(def_of(2, 0, 0), f.mem.keys[2][0][0]);
    // A back end that does not take the keys: the defaults do not read back.
    f.mem.store = 0;
    f.mem.keys[2][0][0] = 99;
    EXPECT_EQ(6, rui_kbp_load(&f.a, d, "Default", "", 2));
    f.mem.store = 1;

    // Only [player1]: loads into any player; unnamed inputs take player 1's defaults.
    f.write("one.ini", "[player1]\nUP = Z\n");
    EXPECT_EQ(0, rui_kbp_load(&f.a, d, "ONE", "", 2));
    EXPECT_EQ(29, f.mem.keys[2][0][0]);
    EXPECT_EQ(def_of(0, 1, 0), f.mem.keys[2][1][0]);
    // The player's own section: the rest from its own defaults.
    f.write("own.ini", "[player1]\nup = A\n[player3]\r\nfire = Tab ; c\nbogus = Q\n");
    EXPECT_EQ(0, rui_kbp_load(&f.a, d, "own", "", 2));
    EXPECT_EQ(def_of(2, 0, 0), f.mem.keys[2][0][0]);
    EXPECT_EQ(0, f.mem.keys[2][2][0]);  // "Tab ; c" is no key name
    EXPECT_EQ(0, rui_kbp_load(&f.a, d, "own", "", 1));  // player 2: its section is absent
    EXPECT_EQ(4, f.mem.keys[1][0][0]);

    f.write("none.ini", "[player1]\nbogus = Q\n");
    f.write("nosection.ini", "up = Q\n[keys]\nup = Q\n");
    EXPECT_EQ(5, rui_kbp_load(&f.a, d, "none", "", 0));
    EXPECT_EQ(5, rui_kbp_load(&f.a, d, "nosection", "", 0));
    EXPECT_EQ(1, rui_kbp_load(&f.a, d, "a/b", "", 0));
    EXPECT_EQ(4, rui_kbp_load(&f.a, d, "missing", "", 0));
    EXPECT_EQ(6, rui_kbp_load(&f.a, d, "one", "", 4));
    // A back end that does not store the keys.
    f.mem.store = 0;
    EXPECT_EQ(6, rui_kbp_load(&f.a, d, "one", "", 0));
    EXPECT_EQ(0, rui_kbp_load_file(&f.a, "", 0, f.file("one.ini").c_str()));
    f.mem.store = 1;
    EXPECT_EQ(1, rui_kbp_load_file(&f.a, "", 3, f.file("one.ini").c_str()));
    EXPECT_EQ(29, f.mem.keys[3][0][0]);
    EXPECT_EQ(0, rui_kbp_load_file(&f.a, "", 3, ""));
    EXPECT_EQ(0, rui_kbp_load_file(&f.a, "", 3, f.file("none.ini").c_str()));
    EXPECT_EQ(0, rui_kbp_load_file(nullptr, "", 0, f.file("one.ini").c_str()));
}

TEST(Kbp, KeyNamesAndAlternates) {
    Fixture snes("snes", 2);
    Fixture nes("nes", 2);
    for (Fixture* f : {&snes, &nes})
        f->write("m.ini", "[player1]\nup = Mouse2, lalt\ndown = Return,\nfire = , ,\njump = Banana\n");
    ASSERT_EQ(0, rui_kbp_load(&snes.a, snes.dir.c_str(), "m", "", 0));
    ASSERT_EQ(0, rui_kbp_load(&nes.a, nes.dir.c_str(), "m", "", 0));
    EXPECT_EQ(514, snes.mem.keys[0][0][0]);
    EXPECT_EQ(0, nes.mem.keys[0][0][0]);
    EXPECT_EQ(226, nes.mem.keys[0][0][1]);
    EXPECT_EQ(40, nes.mem.keys[0][1][0]);
    EXPECT_EQ(0, nes.mem.keys[0][1][1]);
    EXPECT_EQ(0, nes.mem.keys[0][2][0]);  // the "," key cannot be written in two slots
    EXPECT_EQ(0, nes.mem.keys[0][3][0]);
    EXPECT_EQ(0, nes.mem.keys[0][3][1]);  // no comma: no alternate
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {{"", 0},        {"Left Shift", 225}, {"enter", 40}, {"ESC", 41},
                          {"ralt", 230},  {"rctrl", 228},      {"mouse6", 0}, {"Mouse1", 0}};
    for (const Case& c : cases) EXPECT_EQ(c.code, kbp_scancode_of(&nes.a, c.name)) << c.name;
    EXPECT_EQ(513, kbp_scancode_of(&snes.a, "MOUSE1"));
    EXPECT_EQ(0, kbp_scancode_of(&snes.a, "mouse12"));
}

TEST(Kbp, InUseFollowsTheKeys) {
    Fixture f;
    const char* d = f.dir.c_str();
    char name[RUI_KBP_NAME_SIZE] = "junk";
    EXPECT_EQ(1, rui_kbp_in_use(&f.a, d, "", 0, name, sizeof name));
    EXPECT_STREQ("Default", name);
    f.mem.keys[0][0][0] = 29;  // a change the library does not see
    EXPECT_EQ(0, rui_kbp_in_use(&f.a, d, "", 0, name, sizeof name));
    EXPECT_STREQ("", name);
    ASSERT_EQ(0, rui_kbp_save_as(&f.a, d, "Zed", "", 0, 0));
    EXPECT_EQ(1, rui_kbp_in_use(&f.a, d, "", 0, name, sizeof name));
    EXPECT_STREQ("Zed", name);
    // A profile written by hand with the same keys, listed first, wins.
    std::string copy = read_file(f.file("Zed.ini"));
    f.write("alpha.ini", copy);
    rui_kbp_invalidate();
    EXPECT_EQ(1, rui_kbp_in_use(&f.a, d, "", 0, name, sizeof name));
    EXPECT_STREQ("alpha", name);
    f.mem.keys[0][0][0] = def_of(0, 0, 0);
    EXPECT_EQ(1, rui_kbp_in_use(&f.a, d, "", 0, name, 4));
    EXPECT_STREQ("Def", name);
    EXPECT_EQ(0, rui_kbp_in_use(&f.a, d, "", 5, name, sizeof name));
    EXPECT_EQ(0, rui_kbp_in_use(nullptr, d, "", 0, name, sizeof name));
    EXPECT_STREQ("", name);
}

// A FIFO named like a profile is never opened: listing and matching return
// at once.
TEST(Kbp, FifoIsSkipped) {
    Fixture f;
    ASSERT_EQ(0, mkfifo(f.file("x.ini").c_str(), 0644));
    f.mem.keys[0][0][0] = 1;
    EXPECT_EQ((std::vector<std::string>{"Default"}), f.list());
    char name[RUI_KBP_NAME_SIZE];
    EXPECT_EQ(0, rui_kbp_in_use(&f.a, f.dir.c_str(), "", 0, name, sizeof name));
    EXPECT_EQ(0, rui_kbp_load_file(&f.a, "", 0, f.file("x.ini").c_str()));
    EXPECT_EQ(4, rui_kbp_load(&f.a, f.dir.c_str(), "x", "", 0));
}

} // namespace
