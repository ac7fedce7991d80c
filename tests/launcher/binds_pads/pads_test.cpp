// The mapping store's process-wide cases (a fifth layout, in a child so the
// stores start free), the pad front ends and their helpers, and the
// PlayStation key file's checks and adapters in memory.
#include "launcher/bindings/rui_pad_consoles.h"
#include "launcher/bindings/rui_psx_binds.h"
#include "tests/launcher/binds_files/binds_test_util.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives "", the same as an empty one, so tests that need the
// difference check for existence separately. Binary mode keeps line endings as they are, which the
// byte-for-byte comparisons below depend on.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs body in a child with a fresh copy of the stores; its exit code.
int in_child(const std::function<int()>& body) {
    // RLIM_INFINITY sets no file size cap, so only the separate process of run_size_limited
    // matters here: stores claimed by the body are gone when it exits.
    return run_size_limited(RLIM_INFINITY, body);
}

const char* const kOneKey[] = {"fire"};
const char* const kOneDefault[] = {"a"};
// A one-input layout that exists only to be the one too many. Its 33 is what
// rui_pad_binds_deadzone must still answer when the layout has no store.
const RuiPadSpec kFifthLayout = {kOneKey, kOneDefault, 1, 0, 33, 0, "; fifth\n", nullptr, 0};

// The child returns a different code for each failing step, 10 to 16, so the exit code checked in
// the parent tells which call went wrong.
TEST(PadStore, AFifthLayoutGetsNoStoreAndSaysSoEachTime) {
    ScratchDir dir;
    std::string err = dir.file("stderr.txt");
    std::string file = dir.file("fifth.ini");
    int code = in_child([&] {
        // Descriptor 2 is redirected inside the child only. The parent reads the messages from the
        // file once the child has ended, and its own stderr is untouched.
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
        const RuiPadSpec* four[] = {&kPsxPadSpec, &kSnesPadSpec, &kN64PadSpec, &kRuiGbaPadSpec};
        // All four stores must be taken before the fifth layout is tried. The files are named by
        // index, so 1.ini belongs to the SNES layout and is used again at the end of the child.
        for (int i = 0; i < 4; ++i)
            if (!rui_pad_binds_init(four[i], dir.file(std::to_string(i) + ".ini").c_str())) return 10;
        // The buffer starts as "x", so finding "(unbound)" proves that the call wrote a label even
        // without a store.
        char label[16] = "x";
        rui_pad_binds_label(&kFifthLayout, file.c_str(), "", 0, label, sizeof label);
        if (strcmp(label, "(unbound)") != 0) return 11;
        if (rui_pad_binds_init(&kFifthLayout, file.c_str()) != 0) return 12;
        if (rui_pad_binds_remember(&kFifthLayout, file.c_str(), "abc", "Pad", 5) != 0) return 13;
        if (rui_pad_binds_known_count(&kFifthLayout, file.c_str()) != 0) return 14;
        if (rui_pad_binds_deadzone(&kFifthLayout, file.c_str(), "abc") != 33) return 15;
        // the four bound stores still work
        if (rui_pad_binds_remember(&kSnesPadSpec, dir.file("1.ini").c_str(), "abc", "Pad", 5) != 1) return 16;
        return 0;
    });
    EXPECT_EQ(code, 0);
    char line[128];
    // The child is a copy of this process, so kFifthLayout has the same address in both and %p
    // prints the same text. The escaped bytes are a dash in UTF-8.
    snprintf(line, sizeof line, "[pad_binds] no free store for spec %p \xE2\x80\x94 raise RUI_PAD_MAX_STORES\n",
             (const void*)&kFifthLayout);
    std::string want;
    // The five lines come from label, init, remember, known_count and deadzone, one each. Another
    // call on the fifth layout in the child needs this count raised.
    for (int i = 0; i < 5; ++i) want += line;  // every call on the fifth layout asks again
    EXPECT_EQ(slurp(err), want);
    // Neither init nor remember may create the file when no store was free.
    EXPECT_FALSE(std::ifstream(file).good());
}

TEST(PadStore, ArgumentsThatAddressNothing) {
    ScratchDir dir;
    std::string f = dir.file("input.ini");
    const char* p = f.c_str();
    ASSERT_EQ(rui_pad_binds_init(&kSnesPadSpec, p), 1);
    // Taken after init, so the comparison further down shows that the refused and read-only calls
    // did not change a byte.
    std::string before = slurp(f);
    EXPECT_EQ(rui_pad_binds_remember(&kSnesPadSpec, p, nullptr, "Pad", 5), 0);
    EXPECT_EQ(rui_pad_binds_set(&kSnesPadSpec, p, "", 0, 1, 0, 0), 0);
    EXPECT_EQ(rui_pad_binds_reset(&kSnesPadSpec, p, nullptr), 0);
    // Valid inputs run from 0 to 11, so 12 is the first one refused.
    EXPECT_EQ(rui_pad_binds_set(&kSnesPadSpec, p, "abc", 12, 1, 0, 0), 0);  // SNES has 12 inputs
    EXPECT_EQ(rui_pad_binds_known_at(&kSnesPadSpec, p, 0, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(rui_pad_binds_known_at(&kSnesPadSpec, p, -1, nullptr, 0, nullptr, 0), 0);
    // A size of 0 or -1 leaves the buffer as it was. A size of 4 holds three characters and the
    // terminator, so the label is cut to "sta".
    char out[8] = "keep";
    rui_pad_binds_label(&kSnesPadSpec, p, "", 0, out, 0);
    rui_pad_binds_name(&kSnesPadSpec, p, "abc", out, -1);
    EXPECT_STREQ(out, "keep");
    rui_pad_binds_label(&kSnesPadSpec, p, "", 5, out, 4);
    EXPECT_STREQ(out, "sta");
    EXPECT_EQ(slurp(f), before);

    // No pad is known up to here; renaming an unknown one adds it, and known_at(0) then succeeds.
    ASSERT_EQ(rui_pad_binds_rename(&kSnesPadSpec, p, "0123456789abcdef", "A long pad name"), 1);
    // Both buffers are too small on purpose. The 8 bytes keep seven characters of the guid, and
    // the 12 bytes keep eleven of the name, including the blank after "pad".
    char guid[8], name[12];
    ASSERT_EQ(rui_pad_binds_known_at(&kSnesPadSpec, p, 0, guid, sizeof guid, name, sizeof name), 1);
    EXPECT_STREQ(guid, "0123456");
    EXPECT_STREQ(name, "A long pad ");
    EXPECT_EQ(rui_pad_binds_known_at(&kSnesPadSpec, p, 1, guid, sizeof guid, name, sizeof name), 0);
    rui_pad_binds_name(&kSnesPadSpec, p, "0123456789abcdef", name, sizeof name);
    EXPECT_STREQ(name, "A long pad ");
    // The buffer still holds the previous name, so "" shows that an unknown guid clears it.
    rui_pad_binds_name(&kSnesPadSpec, p, "nobody", name, sizeof name);
    EXPECT_STREQ(name, "");
}

TEST(PadStore, SiblingPaths) {
    // The base is cut after its last separator, whichever of the two kinds that is, and the name
    // is appended: "a/b\c" with "x" gives "a/b\x". A null or empty name gives an empty string and
    // not the folder.
    struct Case {
        const char* base;
        const char* name;
        int size;
        const char* want;
    } cases[] = {
        {"a/b/k.ini", "input.ini", 64, "a/b/input.ini"},
        {"a\\b/c", "input.ini", 64, "a\\b/input.ini"},
        {"a/b\\c", "x", 64, "a/b\\x"},
        {nullptr, "input.ini", 64, "input.ini"},
        {"keybinds.ini", "input.ini", 64, "input.ini"},
        {"a/b/", "input.ini", 64, "a/b/input.ini"},
        {"a/b/k.ini", "", 64, ""},
        {"a/b/k.ini", nullptr, 64, ""},
        {"a/b/k.ini", "input.ini", 6, "a/b/i"},
    };
    for (const Case& c : cases) {
        // The junk shows that the empty results were written and not just left over.
        char out[64] = "junk";
        rui_pad_binds_sibling_path(c.base, c.name, out, c.size);
        EXPECT_STREQ(out, c.want) << (c.base ? c.base : "(null)") << " + " << (c.name ? c.name : "(null)");
    }
    char out[64];
    // Only the folder of the given file is kept; its own name and extension give way to input.ini.
    // Without a folder the result is relative.
    rui_n64_pad_binds_path("/games/n64/input.cfg", out, sizeof out);
    EXPECT_STREQ(out, "/games/n64/input.ini");
    rui_n64_pad_binds_path("", out, sizeof out);
    EXPECT_STREQ(out, "input.ini");
    rui_n64_pad_binds_path(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "input.ini");
}

TEST(PadConsoles, SnesNamesAndPositions) {
    // A null want means that the name has no token. Case is ignored but the whole name must match,
    // so "lbx" fails, and so does "dpup", which is a result and not an accepted name.
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {{"LB", "leftshoulder"}, {"lb", "leftshoulder"}, {"DPadUp", "dpup"}, {"R3", "rightstick"},
                 {"Guide", "guide"},     {"dpup", nullptr},       {"", nullptr},      {nullptr, nullptr},
                 {"lbx", nullptr},       {"aaaaaaaaaaaaaaaaaaaaaaaa", nullptr}};
    for (const Case& c : cases) {
        const char* got = rui_snes_pad_binds_legacy_token(c.name);
        if (c.want) EXPECT_STREQ(got, c.want) << c.name;
        else EXPECT_EQ(got, nullptr) << (c.name ? c.name : "(null)");
    }
    // Indexed by UI position, holding the layout's input index. Position 4 gives input 6, while
    // inputs 5 and 4 come last, at positions 10 and 11.
    const int want[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rui_snes_pad_binds_index_from_ui(i), want[i]);
    EXPECT_EQ(rui_snes_pad_binds_index_from_ui(10), 5);
    EXPECT_EQ(rui_snes_pad_binds_index_from_ui(12), -1);
    EXPECT_EQ(rui_snes_pad_binds_index_from_ui(-1), -1);
}

TEST(PadConsoles, FrontEndsAddressTheirOwnLayout) {
    ScratchDir dir;
    std::string psx = dir.file("psx.ini"), snes = dir.file("snes.ini"), f = dir.file("n64.ini");
    const char* p = f.c_str();
    char label[32];
    // No init call comes first; asking for a label is enough to get the defaults. Input 6 is "a"
    // here and "b" for SNES, which shows that each front end passes its own layout.
    rui_psx_pad_binds_label(psx.c_str(), "", 6, label, sizeof label);
    EXPECT_STREQ(label, "a");
    rui_snes_pad_binds_label(snes.c_str(), "", 6, label, sizeof label);
    EXPECT_STREQ(label, "b");
    rui_n64_pad_binds_source(p, "", 2, label, sizeof label);
    EXPECT_STREQ(label, "lefttrigger+");
    // Input 2 gets an axis: 5 is the right trigger in SDL's numbering, and -1 becomes the minus
    // sign in "righttrigger-".
    EXPECT_EQ(rui_n64_pad_binds_set(p, "abc", 2, 2, 5, -1), 1);
    rui_n64_pad_binds_source(p, "abc", 2, label, sizeof label);
    EXPECT_STREQ(label, "righttrigger-");
    EXPECT_EQ(rui_n64_pad_binds_deadzone(p, "abc"), 15);
    EXPECT_EQ(rui_snes_pad_binds_deadzone(snes.c_str(), "abc"), 10);
    EXPECT_EQ(rui_n64_pad_binds_known_count(p), 1);
    EXPECT_EQ(rui_n64_pad_binds_delete(p, "abc"), 1);
    EXPECT_EQ(rui_n64_pad_binds_known_count(p), 0);
}

// --- PlayStation keys ---------------------------------------------------------

struct PsxFile {
    // Must stay declared before path, whose initializer uses it.
    ScratchDir dir;
    std::string path = dir.file("keybinds.ini");
    explicit PsxFile(const int32_t* host_rows = nullptr, int host = 0) {
        // The host rows go in before init, so that the new file and the keys start from them. They
        // are process-wide, which is why the destructor clears them for the next test.
        rui_psx_binds_host_defaults(host_rows, host);
        rui_psx_binds_init(path.c_str());
    }
    ~PsxFile() { rui_psx_binds_host_defaults(nullptr, 0); }
    const char* p() const { return path.c_str(); }
    // Replaces the first occurrence of from in the file.
    void edit(const std::string& from, const std::string& to) const {
        std::string text = slurp(path);
        size_t at = text.find(from);
        // ASSERT_NE returns from edit alone, so the calling test carries on after a failure here.
        ASSERT_NE(at, std::string::npos) << from;
        ScratchDir::write_path(path, text.replace(at, from.size(), to));
    }
};

TEST(PsxKeys, CheckSavedComparesEveryCountedPrimary) {
    PsxFile f;
    EXPECT_EQ(rui_psx_binds_check_saved(f.p()), 1);
    // This changes the file but not the keys in memory, which still hold X. The search text must
    // match the writer's column padding exactly.
    f.edit("cross     = X", "cross     = Z");
    EXPECT_EQ(rui_psx_binds_check_saved(f.p()), 0);
    // Saving writes the keys in memory over the edit, so "cross     = X" is there again for the
    // next edit to find.
    ASSERT_EQ(rui_psx_binds_save(f.p()), 1);
    EXPECT_EQ(rui_psx_binds_check_saved(f.p()), 1);
    f.edit("cross     = X", "cross     = X, Space");  // alternates are not compared
    EXPECT_EQ(rui_psx_binds_check_saved(f.p()), 1);
    f.edit("r3        = Y\n", "");  // a missing input counts as different
    EXPECT_EQ(rui_psx_binds_check_saved(f.p()), 0);
}

TEST(PsxKeys, HostRowsAndDefaults) {
    // One row of RUI_PSX_INPUTS codes per player: the first is for player 0, the second for player
    // 1.
    int32_t rows[2 * RUI_PSX_INPUTS] = {};
    rows[0] = 600;  // out of range: unbound
    rows[1] = 4;
    rows[RUI_PSX_INPUTS] = 511;  // no SDL name: written "None", so set a named key below
    rows[RUI_PSX_INPUTS + 1] = 224;
    PsxFile f(rows, 2);
    EXPECT_EQ(rui_psx_binds_default_key(0, 0, 0), 0);
    EXPECT_EQ(rui_psx_binds_default_key(0, 1, 0), 4);
    EXPECT_EQ(rui_psx_binds_default_key(1, 0, 0), 511);
    // Input 1 of this player already holds 224. Giving the same key to input 0 does not take it
    // away, as the next check shows.
    ASSERT_EQ(rui_psx_binds_set(f.p(), 1, 0, 224), 1);
    EXPECT_EQ(rui_psx_binds_get(f.p(), 1, 1), 224);
    // Player 2 is past the two host rows and falls back to the built-in key. Player 5 does not
    // exist, as players run from 0 to 4, and gets 0.
    EXPECT_EQ(rui_psx_binds_default_key(2, 0, 0), 82);
    EXPECT_EQ(rui_psx_binds_default_key(2, 0, 1), 0);
    EXPECT_EQ(rui_psx_binds_default_key(5, 0, 0), 0);
    EXPECT_EQ(rui_psx_binds_get(f.p(), 0, 1), 4);
    EXPECT_EQ(rui_psx_binds_is_default(f.p(), 0), 1);
    EXPECT_EQ(rui_psx_binds_check_saved(f.p()), 1);  // only the host's two players count
    // An alternate key alone makes a player differ from its defaults. The reset goes back to the
    // host's row, not to the built-in keys.
    ASSERT_EQ(rui_psx_binds_set_slot(f.p(), 0, 1, 1, 44), 1);
    EXPECT_EQ(rui_psx_binds_is_default(f.p(), 0), 0);
    EXPECT_EQ(rui_psx_binds_reset(f.p(), 0), 1);
    EXPECT_EQ(rui_psx_binds_is_default(f.p(), 0), 1);
    // A refused call also drops the rows set before it: input 1 goes from the host's 4 to the
    // built-in 81.
    rui_psx_binds_host_defaults(rows, 6);  // too many: none
    EXPECT_EQ(rui_psx_binds_default_key(0, 1, 0), 81);
    rui_psx_binds_host_defaults(nullptr, 1);
    EXPECT_EQ(rui_psx_binds_default_key(0, 1, 0), 81);
}

TEST(PsxKeys, AdaptersAndTheirHooks) {
    EXPECT_EQ(rui_psx_kb_adapter("psx"), &kPsxAdapter);
    EXPECT_EQ(rui_psx_kb_adapter("ps2"), &kPs2Adapter);
    EXPECT_EQ(rui_psx_kb_adapter("PSX"), nullptr);
    EXPECT_EQ(rui_psx_kb_adapter(nullptr), nullptr);
    EXPECT_STREQ(kPsxAdapter.override_var, "KESTRUNE_KEYBOARD_PROFILES_DIR");
    EXPECT_STREQ(kPsxAdapter.private_dir, "kestrune/keyboard-profiles");
    EXPECT_EQ(kPs2Adapter.override_var, nullptr);
    EXPECT_EQ(kPs2Adapter.private_dir, nullptr);
    for (const RuiKbpAdapter* a : {&kPsxAdapter, &kPs2Adapter}) {
        EXPECT_EQ(a->players, 5);
        EXPECT_EQ(a->inputs, 24);
        EXPECT_EQ(a->slots, 2);
        EXPECT_EQ(a->input_ids, kPsxKbpIds);
    }
    EXPECT_STREQ(kPsxKbpIds[19], "ls_right");

    // A profile saved through the library loads back into another player.
    PsxFile f;
    std::string folder = f.dir.file("profiles");
    // Two slots for each of the 24 inputs, with input i, slot s at 2 * i + s.
    int values[48];
    for (int i = 0; i < 24; ++i) {
        values[2 * i] = 4 + i;
        // Input 3 gets 7 in both slots. The alternate stays and the primary becomes 0, as the two
        // checks after apply show.
        values[2 * i + 1] = i == 3 ? 4 + i : 0;  // equal to the primary: the primary is cleared
    }
    ASSERT_EQ(kPsxAdapter.apply(&kPsxAdapter, f.p(), 1, values), 1);
    EXPECT_EQ(rui_psx_binds_get_slot(f.p(), 1, 3, 0), 0);
    EXPECT_EQ(rui_psx_binds_get_slot(f.p(), 1, 3, 1), 7);
    EXPECT_EQ(rui_psx_binds_check_saved(f.p()), 1);
    ASSERT_EQ(rui_kbp_save_as(&kPsxAdapter, folder.c_str(), "Mine", f.p(), 1, 0), RUI_KBP_OK);
    ASSERT_EQ(rui_kbp_load(&kPsxAdapter, folder.c_str(), "Mine", f.p(), 4), RUI_KBP_OK);
    for (int i = 0; i < 24; ++i)
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(rui_psx_binds_get_slot(f.p(), 4, i, s), rui_psx_binds_get_slot(f.p(), 1, i, s));
    char in_use[40];
    EXPECT_EQ(rui_kbp_in_use(&kPsxAdapter, folder.c_str(), f.p(), 4, in_use, sizeof in_use), 1);
    EXPECT_STREQ(in_use, "Mine");
    // No profile called "Default" was saved in this folder, yet the name loads and gives the
    // player its default keys.
    EXPECT_EQ(rui_kbp_load(&kPsxAdapter, folder.c_str(), "Default", f.p(), 4), RUI_KBP_OK);
    EXPECT_EQ(rui_psx_binds_is_default(f.p(), 4), 1);
}

TEST(PsxKeys, FailedWritesPutTheKeysBack) {
    PsxFile f;
    std::string profile = f.dir.file("one.ini");
    ASSERT_EQ(rui_psx_binds_set(f.p(), 0, 6, 44), 1);
    ASSERT_EQ(rui_psx_binds_save_profile(f.p(), 0, profile.c_str()), 1);
    // The reset comes after the profile is saved, so the profile holds 44 for input 6 while player
    // 0 does not. The mismatch check after the child relies on this.
    ASSERT_EQ(rui_psx_binds_reset(f.p(), 0), 1);
    std::string before = slurp(f.path);
    // The key file does not fit in 1024 bytes, so each change in the child fails on writing and
    // must be undone in memory. Those calls return 0, and the getters must then show player 2's
    // default keys.
    int code = run_size_limited(1024, [&] {
        if (rui_psx_binds_load_profile(f.p(), 2, profile.c_str()) != 0) return 1;
        if (rui_psx_binds_get(f.p(), 2, 6) != 27) return 2;
        int values[48] = {};
        if (kPsxAdapter.apply(&kPsxAdapter, f.p(), 2, values) != 0) return 3;
        if (rui_psx_binds_get(f.p(), 2, 0) != 82) return 4;
        // 27 is already the primary of this input, so a successful call would move it to the
        // alternate slot. After the failure both slots must be back, at 27 and 0.
        if (rui_psx_binds_set_slot(f.p(), 2, 6, 1, 27) != 0) return 5;
        if (rui_psx_binds_get_slot(f.p(), 2, 6, 0) != 27 || rui_psx_binds_get_slot(f.p(), 2, 6, 1) != 0) return 6;
        if (rui_psx_binds_save_profile(f.p(), 2, f.dir.file("big.ini").c_str()) != 1) return 7;  // small file
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(slurp(f.path), before);
    // The child's changes in memory never reach this process, so player 0 is still as the reset
    // left it until the profile is loaded.
    EXPECT_EQ(rui_psx_binds_matches_profile(f.p(), 0, profile.c_str()), 0);
    ASSERT_EQ(rui_psx_binds_load_profile(f.p(), 0, profile.c_str()), 1);
    EXPECT_EQ(rui_psx_binds_matches_profile(f.p(), 0, profile.c_str()), 1);
    EXPECT_EQ(rui_psx_binds_matches_profile(f.p(), 0, f.dir.file("none.ini").c_str()), 0);
    // Missing folders are not created for a profile, and an empty path is refused.
    EXPECT_EQ(rui_psx_binds_save_profile(f.p(), 0, f.dir.file("no/such/dir.ini").c_str()), 0);
    EXPECT_EQ(rui_psx_binds_save_profile(f.p(), 0, ""), 0);
}

} // namespace
