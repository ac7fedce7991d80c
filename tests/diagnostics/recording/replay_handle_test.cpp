// The flat replay interface: creation profiles, argument errors, the sticky
// first error and the sidecar lists of the begin functions.
#include "diagnostics/replay_handle.h"
#include "diagnostics/replay_handle_impl.h"
#include "tests/diagnostics/support/diag_test_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace diag_test;

namespace {

constexpr const char* fell_behind = "replay disk writer fell behind; bounded queue full";

// Destroys the handle on every way out of a test, including the early return of a failed ASSERT.
// It may hold null, which destroy accepts.
struct Handle {
    RecompReplay* h;
    explicit Handle(RecompReplay* r) : h(r) {}
    ~Handle() { recomp_replay_destroy(h); }
};

}  // namespace

// Capacity 0 selects the format's own default: 32 MiB for format 0, 16 MiB for formats 1 and 2. An
// explicit capacity is taken exactly, as 137 is, while 136 is too small and format 3 does not
// exist.
TEST(ReplayHandle, CreateProfiles) {
    const struct {
        uint32_t format;
        uint64_t capacity;
        uint64_t expect;  // 0: refused
    } cases[] = {{3, 0, 0}, {0, 136, 0}, {0, 0, 33554432}, {1, 0, 16777216}, {2, 0, 16777216}, {2, 137, 137}};
    for (const auto& c : cases) {
        Handle r(recomp_replay_create_profile(c.format, c.capacity));
        if (c.expect == 0) {
            EXPECT_EQ(r.h, nullptr) << c.format << " " << c.capacity;
            // A refused creation has no writer to look at, so the checks below must be skipped.
            continue;
        }
        ASSERT_NE(r.h, nullptr);
        EXPECT_EQ(r.h->writer->capacity(), c.expect);
        EXPECT_EQ(recomp_replay_error(r.h), nullptr);
    }
    // The call without arguments matches the 16 MiB default of formats 1 and 2, not the 32 MiB of
    // format 0.
    Handle def(recomp_replay_create());
    ASSERT_NE(def.h, nullptr);
    EXPECT_EQ(def.h->writer->capacity(), 16777216u);
    EXPECT_EQ(recomp_replay_destroy(nullptr), nullptr);
    EXPECT_EQ(recomp_replay_error(nullptr), nullptr);
    EXPECT_EQ(recomp_replay_line(nullptr, "x"), 0);
}

// Each bad call sets its text; the handle then refuses everything, also a
// call that would be valid, and destroy reports the first failure.
TEST(ReplayHandle, ArgumentErrorsAreSticky) {
    fs::path dir = scratch_dir("replay_handle_errors");
    const std::string p = (dir / "r.replay").string();
    // No entry has a null pointer, so only the count of 65 can be at fault; that gives the text
    // for a bad begin, not the one for a bad entry.
    std::vector<RecompReplaySidecar> many(65, RecompReplaySidecar{"", "x"});
    // The value comes first and the path second. The same kind of mistake is reported with a
    // different text in the file list than in the inline text list.
    RecompReplaySidecar null_value{nullptr, "x"}, null_path{"x", nullptr};
    RecompReplayPart parts[13] = {};
    const struct {
        const char* name;
        // Set for record calls that need a running replay, so that the bad argument is what fails.
        // Writing with no replay open is a separate case with its own text.
        bool open_first;
        std::function<int(RecompReplay*)> call;
        const char* text;
    } cases[] = {
        {"begin null text", false, [&](RecompReplay* h) { return recomp_replay_begin(h, p.c_str(), "", "", nullptr, ""); },
         "invalid replay begin"},
        {"begin_files null path", false,
         [](RecompReplay* h) { return recomp_replay_begin_files(h, nullptr, "", "", "", ""); }, "invalid replay begin"},
        {"65 file sidecars", false,
         [&](RecompReplay* h) { return recomp_replay_begin_with_sidecars(h, p.c_str(), "", many.data(), 65, nullptr, 0); },
         "invalid replay begin"},
        {"65 text sidecars", false,
         [&](RecompReplay* h) { return recomp_replay_begin_with_sidecars(h, p.c_str(), "", nullptr, 0, many.data(), 65); },
         "invalid replay begin"},
        {"null list with a count", false,
         [&](RecompReplay* h) { return recomp_replay_begin_with_sidecars(h, p.c_str(), "", nullptr, 1, nullptr, 0); },
         "invalid replay begin"},
        {"file sidecar null value", false,
         [&](RecompReplay* h) { return recomp_replay_begin_with_sidecars(h, p.c_str(), "", &null_value, 1, nullptr, 0); },
         "invalid replay sidecar"},
        {"text sidecar null path", false,
         [&](RecompReplay* h) { return recomp_replay_begin_with_sidecars(h, p.c_str(), "", nullptr, 0, &null_path, 1); },
         "invalid replay inline text"},
        {"null line", true, [](RecompReplay* h) { return recomp_replay_line(h, nullptr); }, "invalid replay line"},
        {"13 parts", true, [&](RecompReplay* h) { return recomp_replay_frame_parts(h, 1, parts, 13); },
         "invalid replay frame parts"},
        {"null parts", true, [](RecompReplay* h) { return recomp_replay_frame_parts(h, 1, nullptr, 1); },
         "invalid replay frame parts"},
        {"null hashes", true, [](RecompReplay* h) { return recomp_replay_hashes(h, 1, nullptr); },
         "invalid replay hashes"},
        {"null remove path", false, [](RecompReplay* h) { return recomp_replay_remove(h, nullptr); },
         "invalid replay path"},
        {"line before begin", false, [](RecompReplay* h) { return recomp_replay_line(h, "x\n"); },
         "invalid or oversized replay write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first error stays for the life of a handle, so each case needs a new one. It is a
        // bare pointer because the result of destroy is checked too.
        RecompReplay* h = recomp_replay_create_profile(0, 4096);
        ASSERT_NE(h, nullptr);
        if (c.open_first) {
            ASSERT_EQ(recomp_replay_begin_with_sidecars(h, p.c_str(), "", nullptr, 0, nullptr, 0), 1);
        }
        EXPECT_EQ(c.call(h), 0);
        EXPECT_STREQ(recomp_replay_error(h), c.text);
        // This path is valid, and so is the end call after it; both return 0 only because the
        // handle has already failed. The text is then compared again to show that they did not
        // replace the first error.
        EXPECT_EQ(recomp_replay_remove(h, p.c_str()), 0);
        EXPECT_EQ(recomp_replay_end(h), 0);
        EXPECT_STREQ(recomp_replay_error(h), c.text);
        // The text is read after the handle is gone, so an error string must not live in memory
        // that destroy frees.
        EXPECT_STREQ(recomp_replay_destroy(h), c.text);
    }
}

// The fixed sidecar lists, a second begin, hashes and the other records.
TEST(ReplayHandle, BeginListsAndRecords) {
    fs::path dir = scratch_dir("replay_handle_records");
    write_file(dir / "mods.toml", "[mods]\n");
    write_file(dir / "player.cfg", "[video]\n");
    const std::string a = (dir / "a.replay").string(), b = (dir / "b.replay").string();
    const std::string c = (dir / "c.replay").string();
    // One handle writes all four replays in turn. The files are compared only after destroy, which
    // has to finish the queued work first.
    Handle r(recomp_replay_create_profile(0, 0));
    // No mods file and a configuration that names no file: only .mods.txt.
    ASSERT_EQ(recomp_replay_begin_files(r.h, a.c_str(), "A\n", (dir / "none.cfg").c_str(), "", "mods a\n"), 1);
    const uint32_t hashes[4] = {1, 2, 3, 4};
    ASSERT_EQ(recomp_replay_hashes(r.h, 5, hashes), 1);
    // A second begin closes the first replay.
    ASSERT_EQ(recomp_replay_begin(r.h, b.c_str(), "B\n", "config text\n", (dir / "mods.toml").c_str(), ""), 1);
    // The expected output for this record is checked only up to "H 9 ", so the test does not fix
    // the hash values computed from the part.
    RecompReplayPart part{"abc", 3, false};
    ASSERT_EQ(recomp_replay_frame_parts(r.h, 9, &part, 1), 1);
    // Both snapshot calls append to b's .state file in call order: 10 bytes, then 3, make the 13
    // bytes expected below.
    ASSERT_EQ(recomp_replay_snapshot(r.h, "0123456789", 10), 1);
    ASSERT_EQ(recomp_replay_snapshot_raw(r.h, "xyz", 3), 1);
    // The removal must take effect after the earlier begin has copied this file to b's .mods.toml.
    // If it overtook the copy, the sidecar checked below would be lost.
    ASSERT_EQ(recomp_replay_remove(r.h, (dir / "mods.toml").c_str()), 1);
    // Here the configuration argument is a path whose contents are copied, whereas
    // recomp_replay_begin above took the configuration text itself.
    ASSERT_EQ(recomp_replay_begin_files(r.h, c.c_str(), "C\n", (dir / "player.cfg").c_str(), "", ""), 1);
    ASSERT_EQ(recomp_replay_begin_with_sidecars(r.h, (dir / "d.replay").c_str(), "D\n", nullptr, 0, nullptr, 0), 1);
    ASSERT_EQ(recomp_replay_end(r.h), 1);
    EXPECT_EQ(recomp_replay_destroy(r.h), nullptr);
    // Already destroyed by hand to check the result; null keeps the Handle destructor from
    // destroying it again.
    r.h = nullptr;

    EXPECT_EQ(read_file(a), "A\nH 5 00000001 00000002 00000003 00000004\n");
    // A source that is absent or not named produces no sidecar at all, and it is not an error: the
    // begin returned 1.
    EXPECT_FALSE(fs::exists(a + ".config.ini"));
    EXPECT_FALSE(fs::exists(a + ".mods.toml"));
    EXPECT_EQ(read_file(a + ".mods.txt"), "mods a\n");
    EXPECT_EQ(read_file(b).substr(0, 6), "B\nH 9 ");
    EXPECT_EQ(read_file(b + ".mods.toml"), "[mods]\n");
    EXPECT_EQ(read_file(b + ".config.ini"), "config text\n");
    EXPECT_EQ(read_file(b + ".mods.txt"), "");
    EXPECT_EQ(read_file(b + ".state"), "0123456789xyz");
    EXPECT_FALSE(fs::exists(dir / "mods.toml"));
    EXPECT_EQ(read_file(c + ".config.ini"), "[video]\n");
    EXPECT_EQ(read_file(dir / "d.replay"), "D\n");
}

// One refusal for room ends the handle, although the writer catches up.
TEST(ReplayHandle, RefusalForRoomIsPermanent) {
    fs::path dir = scratch_dir("replay_handle_full");
    // The writer starts 200 ms late, which leaves the loop time to fill the small ring. The guard
    // comes first so that the delay is set before the handle exists.
    EnvGuard hold("RECOMP_DIAGNOSTICS_TEST_WRITER_START_DELAY_US", "200000");
    Handle r(recomp_replay_create_profile(0, 1000));
    ASSERT_EQ(recomp_replay_begin_files(r.h, (dir / "f.replay").c_str(), "", "", "", ""), 1);
    // With 11 bytes a line, at most 90 lines fit into 999 bytes, so the loop soon meets a refusal
    // while the writer is held back.
    int accepted = 0;
    while (recomp_replay_line(r.h, "0123456789\n")) ++accepted;
    EXPECT_GT(accepted, 0);
    EXPECT_STREQ(recomp_replay_error(r.h), fell_behind);
    // A drained ring of capacity 1,000 reports 999 free bytes. Waiting for that proves there is
    // room again, so the refusal of the two-byte line below comes from the stored error and not
    // from a full ring.
    ASSERT_TRUE(wait_until([&] { return r.h->writer->free_bytes() == 999; }));
    // The writer itself has not failed; the error belongs to the handle alone.
    EXPECT_EQ(r.h->writer->status(), 0);
    EXPECT_EQ(recomp_replay_line(r.h, "x\n"), 0);
    EXPECT_STREQ(recomp_replay_error(r.h), fell_behind);
}

// A disk failure after the last call is still reported at destroy.
TEST(ReplayHandle, LateWriterFailureReportedAtDestroy) {
    fs::path dir = scratch_dir("replay_handle_late");
    RecompReplay* h = recomp_replay_create_profile(0, 0);
    // The directory "missing" is never created, yet begin returns 1: it only queues the work, and
    // the file cannot be opened until the writer gets to it.
    ASSERT_EQ(recomp_replay_begin_files(h, (dir / "missing" / "r.log").c_str(), "", "", "", ""), 1);
    // Destroy has to let the writer finish before it picks up the error, or this failure would go
    // unreported.
    EXPECT_STREQ(recomp_replay_destroy(h), "replay file write failed");
}
