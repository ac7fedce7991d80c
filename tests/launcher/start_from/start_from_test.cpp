// Start-from scans over save folders built by the test, the model's list and
// selection, and the environment hand-over.
#include "launcher/model/psx_start_from.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"

namespace {

// Low byte first, whatever the byte order of the machine: 0x1234 becomes 34 12 00 00.
std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

// Scans sort by modification time, so each file gets a fixed one instead of the moment it was
// written.
void set_time(const std::string& path, time_t t) {
    struct utimbuf u = {t, t};
    utime(path.c_str(), &u);
}

// A save folder on disk that lives as long as the object. The constructor makes the subfolders
// first, because the helpers write files into them.
struct Saves {
    ScratchDir dir;
    Saves() {
        for (const char* d : {"scph1001", "openbios", "replays"}) mkdir(dir.file(d).c_str(), 0755);
    }
    // Writes the smallest header the scan accepts: the mark, 12 zero bytes, the build value at
    // offset 16 and 16 more zero bytes, 36 in all. The name is not checked here, so tests can pass
    // bad ones.
    std::string state(const std::string& bios, const std::string& name, time_t t, uint32_t build = 0x1234) {
        std::string bytes = "BXSP" + std::string(12, '\0') + le32(build) + std::string(16, '\0');
        std::string p = dir.write(bios + "/" + name, bytes);
        set_time(p, t);
        return p;
    }
    std::string file(const std::string& name, const std::string& bytes, time_t t) {
        std::string p = dir.write(name, bytes);
        set_time(p, t);
        return p;
    }
    // The buffer always has 48 entries, so the capacity passed in must not be larger. The result
    // is cut to the number the scan reports.
    std::vector<LauncherStartEntry> scan(const char* root, StartScanSummary* sum, int capacity = 48) {
        std::vector<LauncherStartEntry> out(48);
        int n = psx_start_scan(dir.path().c_str(), root, out.data(), capacity, sum);
        out.resize(n);
        return out;
    }
};

// Tag, payload length, payload, then zeros up to a multiple of four. The length leaves out the
// padding: "My run" is stored with length 6 but takes 8 + 8 = 16 bytes.
std::string chunk(uint32_t tag, const std::string& payload) {
    std::string c = le32(tag) + le32((uint32_t)payload.size()) + payload;
    c.resize((c.size() + 3) & ~size_t(3), '\0');
    return c;
}

// A 28-byte header, the chunks, then 12 zero bytes per frame. The header holds the 8-byte mark,
// whose final zero needs the explicit length, and five words: version at offset 8, the 12, the
// frame count, a zero and the total chunk size.
std::string replay(const std::string& chunks, uint32_t frames = 3) {
    return std::string("PSXRTI3\0", 8) + le32(3) + le32(12) + le32(frames) + le32(0) + le32((uint32_t)chunks.size()) +
           chunks + std::string(frames * 12, '\0');
}

TEST(StartScan, StateNamesSlotsAndDiscs) {
    Saves s;
    s.state("scph1001", "state_ABCD0123_slot03.pst", 1000);
    s.state("scph1001", "state_ABCD0123_disc2_slot4.pst", 999);
    // One fault per name: disc 0, text after the extension, slot 12 where 11 is the highest, a
    // disc number too large for an integer, nine digits in the id, no id, and no slot digit. The
    // header is good in each, so only the name can rule the file out.
    for (const char* bad : {"state_ABCD0123_disc0_slot1.pst", "state_ABCD0123_slot1.pst.bak", "state_ABCD0123_slot12.pst",
                            "state_ABCD0123_disc999999999999999999999999999999_slot1.pst", "state_ABCD01234_slot1.pst",
                            "state__slot1.pst", "state_ABCD0123_slot.pst"})
        s.state("scph1001", bad, 998);
    s.file("scph1001/state_ABCD0123_slot5.pst", "XXXX" + std::string(40, '\0'), 997); // not a state header
    s.file("scph1001/state_ABCD0123_slot6.pst", "BXSP", 997);                         // cut header
    s.file("scph1001/state_ABCD0123_slot7.pst", "", 997);                             // empty
    mkdir(s.dir.file("scph1001/state_ABCD0123_slot8.pst").c_str(), 0755);            // a folder
    symlink(s.dir.path().c_str(), s.dir.file("scph1001/state_ABCD0123_slot9.pst").c_str()); // link to a folder
    // 2 by 2 pixels at 4 bytes each make the 16 bytes a thumbnail must have after its sizes. This
    // one is complete but named slot3, the next is named correctly and has only 15.
    s.file("scph1001/state_ABCD0123_slot3.thumb", "PSTH" + le32(2) + le32(2) + std::string(16, 'p'), 1);
    s.file("scph1001/state_ABCD0123_disc2_slot4.thumb", "PSTH" + le32(2) + le32(2) + std::string(15, 'p'), 1);

    StartScanSummary sum;
    auto e = s.scan(nullptr, &sum);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].kind, 1);
    EXPECT_EQ(e[0].slot, 3);
    // Disc 0 means that the file name gives no disc, which is why "disc0" is not allowed in a
    // name.
    EXPECT_EQ(e[0].disc, 0);
    // Slots count from 0 in file names and from 1 in labels, so slot 3 reads "Slot 4".
    EXPECT_STREQ(e[0].label, "Slot 4");
    EXPECT_EQ(e[0].time, 1000);
    // 0 stands for unknown: no root folder was passed, so there is no build value to compare with.
    EXPECT_EQ(e[0].build_match, 0);
    EXPECT_EQ(std::string(e[0].path), s.dir.file("scph1001/state_ABCD0123_slot03.pst"));
    EXPECT_EQ(e[0].thumb_path[0], '\0'); // the thumbnail is named after the file: slot03
    EXPECT_EQ(e[1].slot, 4);
    EXPECT_EQ(e[1].disc, 2);
    EXPECT_EQ(e[1].thumb_path[0], '\0'); // one byte short
    EXPECT_EQ(sum.build_hash_found, 0u);
}

TEST(StartScan, ThumbnailsBesideStates) {
    Saves s;
    s.state("scph1001", "state_00000001_slot1.pst", 10);
    // The pixels start after the mark and two size words, 4 + 8 = 12, and take 2 * 3 * 4 = 24
    // bytes.
    std::string thumb = s.file("scph1001/state_00000001_slot1.thumb", "PSTH" + le32(2) + le32(3) + std::string(24, 'p'), 1);
    auto e = s.scan(nullptr, nullptr);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(std::string(e[0].thumb_path), thumb);
    EXPECT_EQ(e[0].thumb_offset, 12u);
    EXPECT_EQ(e[0].thumb_width, 2u);
    EXPECT_EQ(e[0].thumb_height, 3u);
    // 513 * 1 * 4 = 2052, so the length is right and the file is turned down for its width alone.
    // It replaces the thumbnail accepted above, and the second scan must no longer report one.
    s.file("scph1001/state_00000001_slot1.thumb", "PSTH" + le32(513) + le32(1) + std::string(2052, 'p'), 1);
    EXPECT_EQ(s.scan(nullptr, nullptr)[0].thumb_path[0], '\0');
}

TEST(StartScan, OnlyTheNewestSetAndBuildMatches) {
    Saves s;
    ScratchDir root;
    // The first line defines a longer name that begins with the wanted one. A search that does not
    // check where the name ends would read the value 1 from it.
    root.write("overlay_codegen_hash.h", "#define PSX_OVERLAY_CODEGEN_HASHX 1\n#define PSX_OVERLAY_CODEGEN_HASH 0x00C0FFEE\n");
    // A set is a folder together with an id. The newest state, time 300, picks the set, so slot 0
    // stays with time 100 while the states of times 200 and 150 are only counted. The last one
    // shares the id but not the folder.
    s.state("scph1001", "state_AAAAAAAA_slot0.pst", 100, 0xC0FFEE);
    s.state("scph1001", "state_AAAAAAAA_slot1.pst", 300, 0x1);
    s.state("scph1001", "state_BBBBBBBB_slot0.pst", 200);
    s.state("openbios", "state_AAAAAAAA_slot2.pst", 150);
    StartScanSummary sum;
    auto e = s.scan(root.path().c_str(), &sum);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].slot, 1);
    // 1 means the state has the same build value as the header, 2 that it has another. A
    // difference marks the entry but does not remove it.
    EXPECT_EQ(e[0].build_match, 2);
    EXPECT_EQ(e[1].slot, 0);
    EXPECT_EQ(e[1].build_match, 1);
    EXPECT_EQ(sum.build_hash_found, 1u);
    EXPECT_EQ(sum.other_set, 2u);

    // The header in the toolchain folder comes first; a value needs more
    // than the blank.
    mkdir(root.file("overlay_toolchain").c_str(), 0755);
    mkdir(root.file("overlay_toolchain/include").c_str(), 0755);
    // A value of one digit is not accepted, and the search goes on to the header in the root
    // folder, which still gives 0xC0FFEE.
    root.write("overlay_toolchain/include/overlay_codegen_hash.h", "PSX_OVERLAY_CODEGEN_HASH 1\n");
    uint32_t h = 0;
    EXPECT_EQ(psx_start_codegen_hash(root.path().c_str(), &h), 1);
    EXPECT_EQ(h, 0xC0FFEEu);
    // With two digits the toolchain header wins. The value is read as hexadecimal even without a
    // prefix, so "12" is 0x12.
    root.write("overlay_toolchain/include/overlay_codegen_hash.h", "PSX_OVERLAY_CODEGEN_HASH 12\n");
    EXPECT_EQ(psx_start_codegen_hash(root.path().c_str(), &h), 1);
    EXPECT_EQ(h, 0x12u);
    EXPECT_EQ(psx_start_codegen_hash(s.dir.path().c_str(), &h), 0);
    EXPECT_EQ(psx_start_codegen_hash(nullptr, &h), 0);
}

TEST(StartScan, ThirtyStatesKeepTheNewest24AndTiesGoByPath) {
    Saves s;
    // Twelve slots for each disc keep the names valid and distinct: i = 29 becomes disc 3, slot 5,
    // time 1029. Keeping 24 of the 30 leaves times 1029 down to 1006, and 6 are counted as
    // dropped.
    for (int i = 0; i < 30; ++i)
        s.state("scph1001", "state_12345678_disc" + std::to_string(i / 12 + 1) + "_slot" + std::to_string(i % 12) + ".pst",
                1000 + i);
    StartScanSummary sum;
    auto e = s.scan(nullptr, &sum);
    ASSERT_EQ(e.size(), 24u);
    EXPECT_EQ(e[0].time, 1029);
    EXPECT_EQ(e[23].time, 1006);
    EXPECT_EQ(sum.states_dropped, 6u);

    Saves tie;
    // Slot 2 is written first with the same time, so neither time nor order of creation can put
    // slot 1 ahead; the path does.
    tie.state("scph1001", "state_12345678_slot2.pst", 50);
    tie.state("scph1001", "state_12345678_slot1.pst", 50);
    auto t = tie.scan(nullptr, nullptr);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].slot, 1);
    EXPECT_EQ(t[1].slot, 2);
    EXPECT_EQ(s.scan(nullptr, nullptr, 5).size(), 5u);
}

TEST(StartScan, ReplayNamesAndFiles) {
    Saves s;
    const std::string power_on = chunk(0x306, "");
    const std::string good = replay(power_on);
    // The contents are the same good replay throughout, so the name alone decides. An added number
    // must be 1 to 99 without a leading zero: 7 and 42 pass, 0, 07 and 100 do not. The game part
    // may be neither empty nor contain a hyphen, and letter case counts.
    struct Name {
        const char* name;
        bool listed;
    } names[] = {
        {"Game_1-boot-20260101-120000Z.psxrpl", true},  {"Game_1-boot-20260101-120001Z-7.psxrpl", true},
        {"Game_1-boot-20260101-120002Z-42.psxrpl", true}, {"Game-boot-20260101-120000Z-0.psxrpl", false},
        {"Game-boot-20260101-120000Z-07.psxrpl", false}, {"Game-boot-20260101-120000Z-100.psxrpl", false},
        {"Game-boot-20260101-120000z.psxrpl", false},    {"Ga-me-boot-20260101-120000Z.psxrpl", false},
        {"-boot-20260101-120000Z.psxrpl", false},        {"Game-boot-20260101-120000Z.PSXRPL", false},
    };
    for (const Name& n : names) s.file(std::string("replays/") + n.name, good, 500);
    StartScanSummary sum;
    auto e = s.scan(nullptr, &sum);
    size_t listed = 0;
    for (const Name& n : names) {
        bool found = false;
        // Looked up by full path, because the files share one time and the table is not in the
        // order of the scan.
        for (auto& x : e) found = found || std::string(x.path) == s.dir.file(std::string("replays/") + n.name);
        EXPECT_EQ(found, n.listed) << n.name;
        listed += n.listed;
    }
    // Together with the lookups above, an equal count shows that nothing else was listed and
    // nothing twice.
    ASSERT_EQ(e.size(), listed);
    EXPECT_EQ(e[0].kind, 2);
    // A replay has no slot, and -1 keeps it apart from slot 0.
    EXPECT_EQ(e[0].slot, -1);
    EXPECT_EQ(e[0].from_power_on, 1);
    EXPECT_EQ(e[0].frames, 3);
    EXPECT_STREQ(e[0].label, "Replay from power-on");
}

TEST(StartScan, ReplayContents) {
    // Inside a replay the sizes are 16-bit, not 32-bit as in a thumbnail file; the pixels are
    // again 4 bytes each, 2 * 2 * 4 = 16.
    std::string thumb = le16(2) + le16(2) + std::string(16, 't');
    // Damage in an optional chunk, such as a control character in the label or a spare thumbnail
    // byte, costs only that extra. A fault in the structure drops the whole file, as does a
    // missing or second start chunk. In the oversized case byte 32 is the length of the first
    // chunk, and 9 is more than the bytes left.
    struct Case {
        const char* name;
        std::string bytes;
        bool listed;
        const char* label;
        int build_match;
        uint32_t thumb_width;
    } cases[] = {
        {"plain", replay(chunk(0x301, "s")), true, "Replay", 0, 0},
        {"labelled", replay(chunk(0x306, "") + chunk(0x80000305, "My run") + chunk(0x80000101, "x")), true, "My run", 0, 0},
        {"bad label ignored", replay(chunk(0x306, "") + chunk(0x80000305, std::string("a\x01", 2))), true,
         "Replay from power-on", 0, 0},
        {"thumbnail", replay(chunk(0x301, "") + chunk(0x80000304, thumb)), true, "Replay", 0, 2},
        {"bad thumbnail ignored", replay(chunk(0x301, "") + chunk(0x80000304, thumb + "x")), true, "Replay", 0, 0},
        {"this build", replay(chunk(0x301, "") + chunk(0x80000308, "tool=x\ncodegen=c0ffee\n")), true, "Replay", 1, 0},
        {"other build", replay(chunk(0x301, "") + chunk(0x80000308, "codegen=1\n")), true, "Replay", 2, 0},
        {"two starts", replay(chunk(0x301, "") + chunk(0x306, "")), false, "", 0, 0},
        {"no start", replay(chunk(0x302, "")), false, "", 0, 0},
        {"unknown low tag", replay(chunk(0x301, "") + chunk(0x304, "")), false, "", 0, 0},
        {"unknown reserved tag", replay(chunk(0x301, "") + chunk(0x80000106, "")), false, "", 0, 0},
        {"one byte short", replay(chunk(0x301, "")).substr(1), false, "", 0, 0},
        {"one byte long", replay(chunk(0x301, "")) + "x", false, "", 0, 0},
        {"oversized chunk", [] { std::string r = replay(chunk(0x301, "abcd")); r[32] = 9; return r; }(), false, "", 0, 0},
        {"wrong version", [] { std::string r = replay(chunk(0x301, "")); r[8] = 2; return r; }(), false, "", 0, 0},
    };
    ScratchDir root;
    // This value gives the build column its meaning: "codegen=c0ffee" yields 1, "codegen=1" yields
    // 2, and a replay without the entry yields 0.
    root.write("overlay_codegen_hash.h", "#define PSX_OVERLAY_CODEGEN_HASH c0ffee\n");
    for (const Case& c : cases) {
        // A new folder for each case, so that a file accepted earlier cannot be counted again.
        Saves s;
        std::string p = s.file("replays/T-boot-20260101-120000Z.psxrpl", c.bytes, 77);
        auto e = s.scan(root.path().c_str(), nullptr);
        ASSERT_EQ(e.size(), c.listed ? 1u : 0u) << c.name;
        if (!c.listed) continue;
        EXPECT_STREQ(e[0].label, c.label) << c.name;
        EXPECT_EQ(e[0].build_match, c.build_match) << c.name;
        EXPECT_EQ(e[0].thumb_width, c.thumb_width) << c.name;
        if (c.thumb_width) {
            // The thumbnail lies inside the replay, so both paths are the same and the offset, 48
            // here, leads straight to the pixels.
            EXPECT_EQ(std::string(e[0].thumb_path), std::string(e[0].path));
            EXPECT_EQ(e[0].thumb_offset, 28u + 8 + 8 + 4); // after the start chunk, the chunk header and the size words
        }
    }
}

// Holds the model with the settings and the disc table it is set up from, so that these live as
// long as the model does. Without numbers the test host's own disc fields are left as they are.
struct Model {
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    std::unique_ptr<LauncherSettings> settings{new LauncherSettings()};
    std::vector<RecompLauncherCDisc> discs;
    std::vector<std::string> paths;
    LauncherModel* m = model.get();
    explicit Model(std::vector<int> numbers = {}) {
        RecompLauncherCHost host;
        launcher_test_host_psx(&host, "");
        // Distinct names: making a disc current loads its image, which is
        // matched back to its row by name.
        for (size_t i = 0; i < numbers.size(); ++i) paths.push_back("disc" + std::to_string(i + 1) + ".cue");
        // Needs its own loop: the rows keep pointers into the strings, and adding to paths may
        // move the strings. All names must be in place before the first pointer is taken.
        for (size_t i = 0; i < numbers.size(); ++i) discs.push_back({numbers[i], nullptr, paths[i].c_str()});
        if (!discs.empty()) {
            // The host is gone when the constructor returns, but the table it points to is a
            // member and stays.
            host.disc_table = discs.data();
            host.disc_table_count = (int32_t)discs.size();
        }
        launcher_model_init(m, settings.get(), &host, nullptr);
    }
};

TEST(StartModel, NotOfferedBehavesAsEmpty) {
    Model md;
    EXPECT_EQ(md.m->start_from_offered, 0); // no profile offers the list
    Saves s;
    s.state("scph1001", "state_12345678_slot1.pst", 10);
    // The folder has a valid state, so the empty list comes from the list not being offered.
    // Entries handed over directly below are turned away in the same way.
    psx_start_from_load(md.m, nullptr, s.dir.path().c_str());
    EXPECT_EQ(launcher_model_start_count(md.m), 0);
    LauncherStartEntry e{};
    e.kind = 1;
    launcher_model_set_start_entries(md.m, &e, 1, nullptr);
    EXPECT_EQ(launcher_model_start_count(md.m), 0);
    EXPECT_EQ(launcher_model_start_entry(md.m, 0), nullptr);
    launcher_model_select_start(md.m, 0);
    EXPECT_EQ(launcher_model_start_selected(md.m), -1);
    // Both start with values that cannot be the result, which shows that they are reset even when
    // there is no model.
    int slot = 7;
    const char* path = "x";
    EXPECT_EQ(launcher_model_start_handover(nullptr, &slot, &path), 0);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(launcher_model_start_count(nullptr), 0);
    EXPECT_EQ(launcher_model_start_selected(nullptr), -1);
}

TEST(StartModel, SelectionDiscsReplayRecordingAndHandOver) {
    // Rows 1 and 2 are both disc 2 and row 0 is disc 1. By time the list becomes: the disc 2 state
    // at 0, the state without a disc at 1 and the replay at 2. The indexes below rely on this.
    Model md({1, 2, 2});
    md.m->start_from_offered = 1;
    Saves s;
    s.state("scph1001", "state_12345678_disc2_slot5.pst", 30);
    s.state("scph1001", "state_12345678_slot1.pst", 20);
    std::string rp = s.file("replays/T-boot-20260101-120000Z.psxrpl", replay(chunk(0x301, "")), 10);
    psx_start_from_load(md.m, nullptr, s.dir.path().c_str());
    ASSERT_EQ(launcher_model_start_count(md.m), 3);

    // Both variables must be absent at the start, since a value that was already there would be
    // treated as inherited and left alone.
    unsetenv("PSX_LOAD_SLOT");
    unsetenv("PSX_REPLAY_FILE");
    // Switched on first to show that choosing a start turns recording off again.
    md.m->settings.record_replay = 1;
    launcher_model_select_start(md.m, 0); // disc 2: the last matching row becomes current
    EXPECT_EQ(launcher_model_start_selected(md.m), 0);
    EXPECT_EQ(md.m->disc_selected, 2);
    EXPECT_EQ(md.m->settings.record_replay, 0);
    // 0 puts the choice into the environment, 1 takes back what an earlier call put there.
    psx_start_from_apply(md.m, 0);
    EXPECT_STREQ(getenv("PSX_LOAD_SLOT"), "5");
    EXPECT_EQ(getenv("PSX_REPLAY_FILE"), nullptr);
    PsxStartFromVars vars;
    // Gives the same changes as a list of names and values; a variable that is to be removed has
    // an empty value.
    psx_start_from_vars(md.m, 0, &vars);
    EXPECT_STREQ(vars.vars[0].name, "PSX_LOAD_SLOT");
    EXPECT_STREQ(vars.vars[0].value, "5");
    psx_start_from_vars(md.m, 1, &vars);
    EXPECT_STREQ(vars.vars[0].value, "");
    psx_start_from_apply(md.m, 1);
    EXPECT_EQ(getenv("PSX_LOAD_SLOT"), nullptr);

    // Another disc made current drops a state of disc 2; the same disc keeps it.
    launcher_model_select_disc(md.m, 1);
    // Row 1 is another row with the same disc number, so the state still fits.
    EXPECT_EQ(launcher_model_start_selected(md.m), 0);
    // Row 0 is disc 1, which does not fit a state of disc 2, and the choice is dropped.
    launcher_model_select_disc(md.m, 0);
    EXPECT_EQ(launcher_model_start_selected(md.m), -1);

    launcher_model_select_start(md.m, 2);
    int slot = 0;
    const char* path = nullptr;
    // The result is the kind of the entry, 2 for a replay. Only the path is filled in, and the
    // slot is -1.
    EXPECT_EQ(launcher_model_start_handover(md.m, &slot, &path), 2);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(std::string(path), rp);
    psx_start_from_apply(md.m, 0);
    EXPECT_EQ(std::string(getenv("PSX_REPLAY_FILE")), rp);
    launcher_model_select_disc(md.m, 2);
    EXPECT_EQ(launcher_model_start_selected(md.m), 2); // a replay stays
    // The flag is written directly, so the model learns of it only through the sync call, which
    // then drops the replay: recording and a chosen start exclude each other in both directions.
    md.m->settings.record_replay = 1;
    launcher_model_start_sync(md.m);
    EXPECT_EQ(launcher_model_start_selected(md.m), -1);
    // Nothing is chosen now, so applying removes the variable that the earlier call had set.
    psx_start_from_apply(md.m, 0);
    EXPECT_EQ(getenv("PSX_REPLAY_FILE"), nullptr);

    // An inherited value is never taken away.
    setenv("PSX_LOAD_SLOT", "9", 1);
    // Neither applying without a choice nor taking back touches this value, because it was not set
    // by these calls.
    psx_start_from_apply(md.m, 0);
    psx_start_from_apply(md.m, 1);
    EXPECT_STREQ(getenv("PSX_LOAD_SLOT"), "9");
    // The environment belongs to the whole process, so the value is removed before other tests
    // run.
    unsetenv("PSX_LOAD_SLOT");

    // With three entries, 3 is the first index past the end. It chooses nothing, just as -1 does.
    launcher_model_select_start(md.m, 3);
    EXPECT_EQ(launcher_model_start_selected(md.m), -1);
    launcher_model_select_start(md.m, -1);
    EXPECT_EQ(launcher_model_start_selected(md.m), -1);
}

TEST(StartModel, SetEntriesCopiesAtMost48) {
    Model md;
    md.m->start_from_offered = 1;
    std::vector<LauncherStartEntry> many(60);
    // Each slot equals its index, so slot 47 at position 47 shows that the first 48 of the 60 are
    // kept, in order.
    for (int i = 0; i < 60; ++i) {
        many[i].kind = 1;
        many[i].slot = i;
    }
    StartScanSummary sum = {1, 2, 3, 4};
    launcher_model_set_start_entries(md.m, many.data(), 60, &sum);
    EXPECT_EQ(launcher_model_start_count(md.m), 48);
    EXPECT_EQ(launcher_model_start_entry(md.m, 47)->slot, 47);
    EXPECT_EQ(md.m->start_summary.replays_dropped, 4u);
    // Made so that the next call has a choice to drop: a negative count empties the list, clears
    // the selection, and with a null summary resets the old one to zeros.
    launcher_model_select_start(md.m, 3);
    launcher_model_set_start_entries(md.m, many.data(), -1, nullptr);
    EXPECT_EQ(launcher_model_start_count(md.m), 0);
    EXPECT_EQ(launcher_model_start_selected(md.m), -1);
    EXPECT_EQ(md.m->start_summary.build_hash_found, 0u);
}

} // namespace
