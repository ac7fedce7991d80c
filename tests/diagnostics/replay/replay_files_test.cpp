// What the writer thread puts on disk: replay files in each format, their
// sidecars, Format 1 generations, and the failures that stop it.
#include "diagnostics/replay_files.h"
#include "diagnostics/replay_hash.h"
#include "diagnostics/replay_writer.h"
#include "tests/diagnostics/support/diag_test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cinttypes>

using namespace recomp::diagnostics;
using namespace diag_test;
using Format = ReplayWriter::Format;

namespace {

// Text that shutdown() gives back once a disk operation has failed. A run without failure gives
// nullptr instead, so the tests check the two outcomes with EXPECT_STREQ and EXPECT_EQ.
constexpr const char* write_failed = "replay file write failed";

// Pads to a fixed 16 digits, so 0xAB becomes "00000000000000ab". The replay lines need the leading
// zeros, and 16 digits plus the terminator fit the 20 bytes.
std::string hex16(uint64_t v) {
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}

std::string hex8(uint32_t v) {
    char b[12];
    std::snprintf(b, sizeof b, "%08" PRIx32, v);
    return b;
}

// Starts from the basis, so an empty range returns the basis itself, which is the 811c9dc5
// expected for an empty part in Format 2.
uint32_t fnv(const void* d, size_t n) { return replay_fnv1a32(replay_fnv1a32_basis, d, n); }

// The "hashes" replay: frames 1 .. 64 with a sized part and a part that is
// flagged on odd frames, a frame of 12 parts, and three snapshots. Returns
// the expected file text.
std::string write_hashes_replay(ReplayWriter& w, const std::string& path, bool f2) {
    EXPECT_TRUE(w.begin(path, "R\n", {}, {}));
    std::string expect = "R\n";
    // The result carries its leading space, so a frame line is built by plain appending. Format 2
    // uses the 32-bit hash with 8 digits, Format 0 the 64-bit hash with 16.
    auto part_hash = [f2](const void* d, size_t n) {
        return f2 ? " " + hex8(fnv(d, n)) : " " + hex16(replay_hash(d, n));
    };
    // Keeps the space at index 0 and replaces the digits with zeros. Frame 1 is odd and so flagged
    // before part 1 was ever hashed, and its line must show an all-zero hash of the format's
    // width.
    std::string last_part1 = part_hash(nullptr, 0).replace(1, std::string::npos, f2 ? 8 : 16, '0');
    for (uint64_t f = 1; f <= 64; ++f) {
        // Frame f hashes f bytes of value f, for example 03 03 03 in frame 3, so both size and
        // content change from frame to frame.
        std::string p0(f, static_cast<char>(f));
        // A flagged part still passes its pointer and size here, but the line must repeat the last
        // hash written for that position: frame 3 shows the hash from frame 2.
        ReplayWriter::Part parts[2] = {{p0.data(), p0.size(), false}, {"abc", 3, (f & 1) != 0}};
        EXPECT_TRUE(w.frame(f, parts, 2));
        // Must come before the line is put together, because an even frame already shows its own
        // fresh hash.
        if ((f & 1) == 0) last_part1 = part_hash("abc", 3);
        expect += "H " + std::to_string(f) + part_hash(p0.data(), p0.size()) + last_part1 + "\n";
    }
    std::string twelve[12];
    ReplayWriter::Part parts[12];
    expect += "H 100";
    for (int i = 0; i < 12; ++i) {
        // Part i has i bytes, so part 0 is empty. data() is taken only after the assignment, since
        // parts holds bare pointers into these strings until frame() has been called.
        twelve[i] = std::string(i, static_cast<char>(0xA0 + i));
        parts[i] = {twelve[i].data(), twelve[i].size(), false};
        expect += part_hash(twelve[i].data(), twelve[i].size());
    }
    expect += "\n";
    // Frame numbers need not follow on from each other: 100 comes straight after 64 and is written
    // as given.
    EXPECT_TRUE(w.frame(100, parts, 12));
    uint8_t bytes[35];
    for (int i = 0; i < 35; ++i) bytes[i] = static_cast<uint8_t>(i);
    EXPECT_TRUE(w.snapshot(bytes, 10, 'K'));
    // The raw snapshot gets no "S" line but still moves the state offset on: 10 bytes, then 5 raw
    // ones, put the next snapshot at offset 15.
    EXPECT_TRUE(w.snapshot_raw(bytes + 10, 5));
    EXPECT_TRUE(w.snapshot(bytes + 15, 20, 'K'));
    if (f2) {
        // An "S" line holds offset, size and hash. Format 2 leaves out the 'K' tag that Format 0
        // appends.
        expect += "S 0 10 " + hex8(fnv(bytes, 10)) + "\n";
        expect += "S 15 20 " + hex8(fnv(bytes + 15, 20)) + "\n";
    } else {
        expect += "S 0 10 " + hex16(replay_hash(bytes, 10)) + " K\n";
        expect += "S 15 20 " + hex16(replay_hash(bytes + 15, 20)) + " K\n";
    }
    EXPECT_TRUE(w.end());
    return expect;
}

}  // namespace

// The replay files an outside check rebuilds byte for byte.
TEST(ReplayFiles, ExampleAndHashArtifacts) {
    fs::path dir = artifact_dir("replay");
    for (bool f2 : {false, true}) {
        SCOPED_TRACE(f2 ? "format 2" : "format 0");
        auto w = ReplayWriter::create(f2 ? Format::Format2 : Format::Format0);
        ASSERT_NE(w, nullptr);
        const std::string example = (dir / (f2 ? "example.f2.replay" : "example.replay")).string();
        ASSERT_TRUE(w->begin(example, "X\n", {}, {}));
        ASSERT_TRUE(w->line("a\n"));
        ASSERT_TRUE(w->line("b\n"));
        // A null pointer is accepted as long as the size is 0; the line then shows the hash of no
        // bytes.
        ReplayWriter::Part empty{nullptr, 0, false};
        ASSERT_TRUE(w->frame(7, &empty, 1));
        ASSERT_TRUE(w->end());
        const std::string hashes = (dir / (f2 ? "hashes.f2.replay" : "hashes.replay")).string();
        // The same writer is used again after end(), so this also covers a second replay from one
        // thread.
        const std::string expect = write_hashes_replay(*w, hashes, f2);
        // The files are read only after shutdown(), when everything queued has reached them.
        EXPECT_EQ(w->shutdown(), nullptr);

        const char* sidecar = f2 ? ".sav" : ".state";
        EXPECT_EQ(read_file(example), f2 ? "X\na\nb\nH 7 811c9dc5\n" : "X\na\nb\nH 7 b8cb396de59eab6a\n");
        EXPECT_TRUE(fs::exists(example + sidecar));
        // The example takes no snapshot, yet its state sidecar must exist, with no bytes in it.
        EXPECT_EQ(fs::file_size(example + sidecar), 0u);
        EXPECT_EQ(read_file(hashes), expect);
        // The sidecar is all three snapshots end to end, the raw one included: 10 + 5 + 20 = 35
        // bytes.
        std::string state;
        for (int i = 0; i < 35; ++i) state += static_cast<char>(i);
        EXPECT_EQ(read_file(hashes + sidecar), state);
    }
}

// File sidecars are copied (a missing or empty source is skipped), text
// sidecars written; a second begin on the same writer starts a new file.
TEST(ReplayFiles, SidecarsAndRestart) {
    fs::path dir = scratch_dir("replay_sidecars");
    std::string big;
    // The bytes run through all 256 values, zeros and line ends among them, so a copy that treats
    // the source as text would show up.
    for (int i = 0; i < 20000; ++i) big += static_cast<char>(i * 13);
    write_file(dir / "source.bin", big);
    const std::string p = (dir / "one.replay").string();
    auto w = ReplayWriter::create(Format::Format0);
    // The three file sidecars have a real source, a source that does not exist and an empty source
    // name; only the first may produce a file. An empty text sidecar differs from an empty source:
    // its file is created, with size 0.
    ASSERT_TRUE(w->begin(p, "ONE\n",
                         {{(dir / "source.bin").string(), p + ".copy"},
                          {(dir / "absent.bin").string(), p + ".absent"},
                          {"", p + ".none"}},
                         {{"text\n", p + ".text"}, {"", p + ".empty"}}));
    ASSERT_TRUE(w->line("1\n"));
    const std::string q = (dir / "two.replay").string();
    // There is no end() before this begin. It has to close the first replay by itself, so that
    // "2\n" lands in the second file only.
    ASSERT_TRUE(w->begin(q, "TWO\n", {}, {}));
    ASSERT_TRUE(w->line("2\n"));
    // Removal is a queued record like the others, so it runs after the begin that wrote this
    // sidecar.
    ASSERT_TRUE(w->remove(p + ".text"));
    // Removing a file that does not exist is no failure: shutdown() below still returns nullptr.
    ASSERT_TRUE(w->remove(p + ".never-was"));
    ASSERT_TRUE(w->end());
    EXPECT_EQ(w->shutdown(), nullptr);
    EXPECT_EQ(read_file(p), "ONE\n1\n");
    EXPECT_EQ(read_file(q), "TWO\n2\n");
    EXPECT_EQ(read_file(p + ".copy"), big);
    EXPECT_FALSE(fs::exists(p + ".absent"));
    EXPECT_FALSE(fs::exists(p + ".none"));
    EXPECT_FALSE(fs::exists(p + ".text"));
    EXPECT_TRUE(fs::exists(p + ".empty"));
    EXPECT_EQ(fs::file_size(p + ".empty"), 0u);
}

// Disk failures end the writer with status 3; what was written stays.
TEST(ReplayFiles, FailuresStopTheWriter) {
    fs::path dir = scratch_dir("replay_failures");
    // On Linux /dev/full can be opened but fails each write with "no space left", so this case
    // gets past the open and fails later.
    fs::create_symlink("/dev/full", dir / "full.replay");
    const std::string ok_path = (dir / "ok.replay").string();
    const struct {
        const char* name;
        std::string path;
        std::vector<ReplayWriter::Sidecar> files, texts;
    } cases[] = {
        {"path not UTF-8", (dir / "bad\xff.replay").string(), {}, {}},
        {"missing folder", (dir / "no" / "r.replay").string(), {}, {}},
        {"disk full", (dir / "full.replay").string(), {}, {}},
        {"text sidecar in missing folder", (dir / "t.replay").string(), {}, {{"x", (dir / "no" / "t").string()}}},
        {"file sidecar in missing folder", (dir / "f.replay").string(), {{ok_path, (dir / "no" / "f").string()}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = ReplayWriter::create(Format::Format0);
        // Each case first finishes a good replay with the same writer, to show that a later
        // failure leaves it whole. The file also serves as the source in the last case, which must
        // exist there because a missing source would be skipped without an error.
        ASSERT_TRUE(w->begin(ok_path, "kept\n", {}, {}));
        ASSERT_TRUE(w->line("line\n"));
        ASSERT_TRUE(w->end());
        ASSERT_TRUE(w->begin(c.path, "H\n", c.files, c.texts));
        ASSERT_TRUE(w->line(std::string(100, 'x')));
        ASSERT_TRUE(w->end());
        EXPECT_STREQ(w->shutdown(), write_failed);
        EXPECT_EQ(w->status(), 3);
        EXPECT_EQ(read_file(ok_path), "kept\nline\n");
    }
    EXPECT_EQ(file_open((dir / "bad\xff").string(), "wb"), nullptr);
    EXPECT_EQ(errno, EINVAL);
    // The length argument keeps the zero byte in the string; without it the name would end at "a".
    // A name with an embedded zero is refused with EINVAL, not cut short.
    EXPECT_EQ(file_remove(std::string("a\0b", 3)), -1);
    EXPECT_EQ(errno, EINVAL);
}

namespace {

// Rotation takes a file as one of its own replays by this first line, line end included.
constexpr const char* magic = "RIVERIRODEDIZ 1\n";
// The empty suffix stands for the replay file itself; make_generations finds it by testing for an
// empty string.
const char* const suffixes[] = {"", ".sav", ".config.ini", ".mods.toml", ".mods.txt"};

// Generation 0 has no infix: gen(p, 0, ".sav") is p + ".sav", while gen(p, 2, ".sav") is p +
// ".previous-2.sav".
std::string gen(const std::string& p, int g, const char* s) {
    return g == 0 ? p + s : p + ".previous-" + std::to_string(g) + s;
}

// Three generations, each file holding "<first line><g><suffix>".
void make_generations(const std::string& p, const std::string& first_of_current) {
    // Only the current replay file gets first_of_current. The number and suffix in each file tell
    // later where it came from: "1.sav" after the first line was generation 1's ".sav".
    for (int g = 0; g < 3; ++g)
        for (const char* s : suffixes)
            write_file(gen(p, g, s), std::string(g == 0 && *s == 0 ? first_of_current : magic) + std::to_string(g) + s);
}

}  // namespace

// Begin moves generation 1 to 2 and the current files to 1, and the old generation 2 is dropped.
// The digit inside each file is therefore one lower than the generation it is found in afterwards.
TEST(ReplayFiles, Format1Rotation) {
    fs::path dir = scratch_dir("replay_rotation");
    const std::string p = (dir / "r.replay").string();
    make_generations(p, magic);
    // Generation 2 must then end up without this suffix too. Its old file may not stay behind
    // among the files that came from generation 1.
    fs::remove(gen(p, 1, ".mods.toml"));  // a suffix missing in one generation
    auto w = ReplayWriter::create(Format::Format1);
    ASSERT_TRUE(w->begin(p, std::string(magic) + "new\n", {}, {}));
    ASSERT_TRUE(w->end());
    EXPECT_EQ(w->shutdown(), nullptr);
    EXPECT_EQ(read_file(p), std::string(magic) + "new\n");
    EXPECT_EQ(fs::file_size(p + ".sav"), 0u);
    for (const char* s : suffixes) {
        EXPECT_EQ(read_file(gen(p, 1, s)), std::string(magic) + "0" + s) << s;
        if (std::string(s) == ".mods.toml")
            EXPECT_FALSE(fs::exists(gen(p, 2, s)));
        else
            EXPECT_EQ(read_file(gen(p, 2, s)), std::string(magic) + "1" + s) << s;
    }
}

// A generation whose replay file is missing is passed over whole: files
// left with its name (here P's and generation 2's sidecars) are neither
// moved nor deleted; the new begin only truncates the current ".sav".
TEST(ReplayFiles, Format1RotationPassesOverMissingGenerations) {
    fs::path dir = scratch_dir("replay_rotation_missing");
    const std::string p = (dir / "r.replay").string();
    write_file(p + ".sav", "old sav");
    write_file(p + ".config.ini", "old ini");
    write_file(gen(p, 1, ""), std::string(magic) + "1");
    write_file(gen(p, 1, ".sav"), "1.sav");
    write_file(gen(p, 2, ".config.ini"), "2.ini");
    auto w = ReplayWriter::create(Format::Format1);
    ASSERT_TRUE(w->begin(p, "N\n", {}, {}));
    ASSERT_TRUE(w->end());
    EXPECT_EQ(w->shutdown(), nullptr);
    // The new header does not start with the magic line and is still accepted; the first-line
    // check concerns the files already on disk.
    EXPECT_EQ(read_file(p), "N\n");
    EXPECT_EQ(read_file(p + ".sav"), "");
    EXPECT_EQ(read_file(p + ".config.ini"), "old ini");
    // Generation 1 moved on to 2, and nothing takes its place because there was no current replay
    // file to move.
    for (const char* s : suffixes) EXPECT_FALSE(fs::exists(gen(p, 1, s))) << s;
    EXPECT_EQ(read_file(gen(p, 2, "")), std::string(magic) + "1");
    EXPECT_EQ(read_file(gen(p, 2, ".sav")), "1.sav");
    // Generation 2 now mixes the two files moved from generation 1 with its own leftover
    // ".config.ini", which nothing overwrote.
    EXPECT_EQ(read_file(gen(p, 2, ".config.ini")), "2.ini");
}

// A generation that is no replay of ours fails the begin before anything
// moves; an over-long name fails it too.
TEST(ReplayFiles, Format1RotationRefusals) {
    fs::path dir = scratch_dir("replay_rotation_refused");
    const struct {
        const char* name;
        int foreign_generation;  // -1: none
        size_t name_length;      // 0: short
    } cases[] = {
        {"foreign current", 0, 0},
        {"foreign generation 2", 2, 0},
        {"empty generation 1", 1, 0},
        {"name too long", -1, 1480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array is the case's index, which gives each case a
        // folder of its own, "0" to "3".
        fs::path sub = dir / std::to_string(&c - cases);
        fs::create_directories(sub);
        std::string p = (sub / "r.replay").string();
        // Fills up the name so that the whole path has name_length characters: with a folder of
        // 40, the name gets 1480 - 40 - 1 = 1439. The folder path must be shorter than that total,
        // or the unsigned subtraction wraps.
        if (c.name_length != 0) p = (sub / std::string(c.name_length - sub.string().size() - 1, 'n')).string();
        if (c.name_length == 0) make_generations(p, magic);
        // Generation 1 is made empty instead of foreign. An empty replay file is refused, whereas
        // a missing one would be passed over.
        if (c.foreign_generation >= 0) write_file(gen(p, c.foreign_generation, ""), c.foreign_generation == 1 ? "" : "OTHER\n");
        std::vector<std::pair<std::string, std::string>> before;
        for (const auto& e : fs::directory_iterator(sub)) before.emplace_back(e.path().string(), read_file(e.path()));
        // Directory order is unspecified, so both listings are sorted before they are compared by
        // path and content.
        std::sort(before.begin(), before.end());

        auto w = ReplayWriter::create(Format::Format1);
        ASSERT_TRUE(w->begin(p, magic, {}, {}));
        // begin() only queues the request and returns true; the refusal happens on the writer
        // thread and shows up here.
        EXPECT_STREQ(w->shutdown(), write_failed);
        std::vector<std::pair<std::string, std::string>> after;
        for (const auto& e : fs::directory_iterator(sub)) after.emplace_back(e.path().string(), read_file(e.path()));
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}
