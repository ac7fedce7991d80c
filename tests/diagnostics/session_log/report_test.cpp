// Bug-report archives, checked with Python's zipfile.
#include "diagnostics/diag_report_zip.h"
#include "log_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace log_test;
using namespace diag_test;

namespace {

// Six pixels for a 3 x 2 picture. The first two differ in their top byte alone and must both come
// out as 10 20 30, which shows that this byte is dropped.
const uint32_t kPixels[6] = {0xFF102030, 0x00102030, 0x00FFFFFF, 0, 0x12345678, 0x00ABCDEF};

// The values start with a zero byte, so a comparison also notices data cut at the first NUL. Above
// 256 values the cast would wrap back to 0.
Bytes zero_to(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
}

// A failed ASSERT leaves this helper but not the calling test, which goes on with its own checks.
// The segment is left open; callers that need it closed call end themselves.
void one_segment(DiagnosticSession& s, const std::string& head) {
    ASSERT_TRUE(s.begin_segment(header(head), {}, {}));
    ReplayWriter::Part part{"abcd", 4, false};
    ASSERT_TRUE(s.frame(1, &part, 1));
}

// An empty result means that nothing was thrown, so comparing with an expected message fails both
// for a missing exception and for a wrong one. Exceptions not derived from std::exception pass
// through.
std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// The two folders an outside check reads afterwards.
TEST(SessionReport, FlatArtifact) {
    fs::path dir = artifact_dir("diag_log/flat");
    fs::path last;
    {
        auto o = DiagnosticSession::gb_profile(dir, "run");
        // The header has to be in the options before the session is built, because the log file is
        // started by the constructor.
        o.log_header = "LOG 1\n";
        DiagnosticSession s(o);
        s.log("first");
        s.log(std::string(5000, 'x'));
        s.log("");
        one_segment(s, "SEG");
        one_segment(s, "SEG");
        // Three reports are numbered 1 to 3, and last keeps the path of the third. The early ones
        // matter to the check of remaining archives at the end of the test.
        for (int i = 0; i < 3; ++i) last = s.report(zero_to(100), kPixels, 6, 3, 2, "report text");
        // A report returns its path before the archive has to exist. Draining first makes both the
        // message and the file ready to be checked.
        s.drain();
        EXPECT_EQ(s.message(), "Saved bug report: bug-report-run-000000000003.zip");
    }
    EXPECT_EQ(last, dir / "bug-report-run-000000000003.zip");
    bool ok = false;
    auto members = zip_members(last, &ok);
    ASSERT_TRUE(ok);
    // The order is part of the check: text, state, screenshot and log come first, then the
    // segments from oldest to newest.
    EXPECT_EQ(names_of(members),
              (std::vector<std::string>{"report.txt", "current.state", "screenshot.ppm", "session.log",
                                        "replays/segment-run-000000000000.replay",
                                        "replays/segment-run-000000000001.replay"}));
    EXPECT_EQ(members[0].bytes, "report text");
    const Bytes state = zero_to(100);
    EXPECT_EQ(members[1].bytes, std::string(state.begin(), state.end()));
    // The fourth pixel is black, three zero bytes. They are added as a counted string because a
    // NUL inside the literal would end it early.
    EXPECT_EQ(members[2].bytes, std::string("P6\n3 2\n255\n") +
                                    "\x10\x20\x30\x10\x20\x30\xFF\xFF\xFF" + std::string(3, '\0') +
                                    "\x34\x56\x78\xAB\xCD\xEF");
    EXPECT_EQ(members[3].bytes.substr(0, 6), "LOG 1\n");
    EXPECT_EQ(members[4].bytes.substr(0, 6), "SEG 0\n");
    for (const auto& m : members) EXPECT_EQ(m.flags, 0u) << m.name;

    {
        // A second session in the same folder, with a two-byte UTF-8 letter in its name, shows
        // what it takes over from the first and how such a name is stored.
        auto o = DiagnosticSession::gb_profile(dir, "a\xc3\xa9");
        o.log_header = "LOG 1\n";
        DiagnosticSession s(o);
        one_segment(s, "SEG");
        last = s.report({}, nullptr, 0, 0, 0, "");
        s.drain();
    }
    members = zip_members(last, &ok);
    ASSERT_TRUE(ok);
    // Without state and pixels those two members are missing, while the log is present although
    // nothing was logged. Segments of the earlier session are included ahead of the new one.
    EXPECT_EQ(names_of(members),
              (std::vector<std::string>{"report.txt", "session.log", "replays/segment-run-000000000000.replay",
                                        "replays/segment-run-000000000001.replay",
                                        "replays/segment-a\xc3\xa9-000000000000.replay"}));
    // An empty report text still gives a report.txt, with size 0.
    EXPECT_EQ(members[0].size, 0u);
    // Bit 11 of the ZIP flags, 0x800, says that the member name is UTF-8. It is set for the
    // accented name and stays clear for a plain ASCII one.
    EXPECT_EQ(members.back().flags, 0x800u);
    EXPECT_EQ(members[0].flags, 0u);
    std::set<std::string> archives;
    for (const auto& name : listing(dir))
        if (name.rfind("bug-report-", 0) == 0) archives.insert(name);
    // Four archives were made in this folder and two remain: numbers 1 and 2 of the first session
    // are gone. Numbering starts again at 1 under the new session name.
    EXPECT_EQ(archives, (std::set<std::string>{"bug-report-run-000000000003.zip",
                                               "bug-report-a\xc3\xa9-000000000001.zip"}));
}

TEST(SessionReport, TreeArtifact) {
    fs::path dir = artifact_dir("diag_log/tree");
    fs::path archive;
    {
        DiagnosticSession s(DiagnosticSession::gba_profile(dir, "run"));
        ASSERT_TRUE(s.begin_segment(header("TREE"), {}, {}));
        ReplayWriter::Part part{"abcd", 4, false};
        ASSERT_TRUE(s.frame(1, &part, 1));
        ASSERT_TRUE(s.frame(2, &part, 1));
        ASSERT_TRUE(s.end());
        // All three captures share id 5 and land in one replay. The start state shows up once and
        // the end checkpoints not at all, hence "STARTi1i2i3FINAL" below.
        for (const char* input : {"i1", "i2", "i3"}) {
            s.capture_begin(5, bytes_of(input), checkpoint_of("START"), concat_encoder());
            s.capture_end(checkpoint_of("unused"));
        }
        // The final state is added here, so this must come before the report for the archive to
        // hold the complete capture.
        s.finish_blob(checkpoint_of("FINAL"));
        archive = s.report({}, nullptr, 0, 0, 0, "");
        s.drain();
        EXPECT_EQ(s.status(), 0) << s.error();
    }
    EXPECT_EQ(archive, dir / "bug-report-run-000000000001.zip");
    bool ok = false;
    auto members = zip_members(archive, &ok);
    ASSERT_TRUE(ok);
    // Segment and capture share one counter: the segment is 1 and the capture is 2. The segment
    // brings a .state companion, the capture does not, and this profile adds no session log.
    EXPECT_EQ(names_of(members), (std::vector<std::string>{"report.txt", "replays/run-000001.replay",
                                                           "replays/run-000001.replay.state",
                                                           "replays/run-000002.replay"}));
    EXPECT_EQ(members[3].bytes, "STARTi1i2i3FINAL");
}

// Screenshot arguments outside their bounds give no screenshot member; the
// top byte of a pixel never shows. A 4,096 square never fits the ring.
TEST(SessionReport, ScreenshotBounds) {
    fs::path dir = scratch_dir("session_report_screens");
    auto o = DiagnosticSession::gba_profile(dir, "run");
    // With no segments in the report, the member count depends on the screenshot alone.
    o.report_segments = 0;
    DiagnosticSession s(o);
    const uint32_t one = 0x7F010203;
    const struct {
        const char* name;
        const uint32_t* pixels;
        uint64_t count;
        uint32_t w, h;
        bool shot;
    } cases[] = {
        {"1 x 1", &one, 1, 1, 1, true},       {"zero wide", &one, 0, 0, 1, false},
        {"zero high", &one, 0, 1, 0, false},  {"4097 wide", &one, 4097, 4097, 1, false},
        {"4097 high", &one, 4097, 1, 4097, false}, {"null pixels", nullptr, 1, 1, 1, false},
        {"count differs", &one, 2, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path archive = s.report({}, c.pixels, c.count, c.w, c.h, "t");
        ASSERT_FALSE(archive.empty());
        s.drain();
        bool ok = false;
        auto members = zip_members(archive, &ok);
        ASSERT_TRUE(ok);
        // Bad screenshot arguments cost the report its picture but not the archive: report.txt is
        // still there, alone.
        ASSERT_EQ(members.size(), c.shot ? 2u : 1u);
        if (c.shot) {
            EXPECT_EQ(members[1].bytes, "P6\n1 1\n255\n\x01\x02\x03");
        }
    }
    // Both sides are within bounds here, but 4,096 x 4,096 x 3 = 50,331,648 bytes exceed the 32
    // MiB ring. The whole report is refused, with an empty path and one gap.
    std::vector<uint32_t> big(4096u * 4096u, 0);
    EXPECT_TRUE(s.report({}, big.data(), big.size(), 4096, 4096, "").empty());
    EXPECT_EQ(s.gaps(), 1u);  // a refusal like any other
    // The seven cases took numbers 1 to 7 and the refused report used up 8, so this one is 9.
    EXPECT_EQ(s.report({}, nullptr, 0, 0, 0, "").filename(), "bug-report-run-000000000009.zip");
}

// Failures of the job leave no archive and no partial file and fail the
// storage worker.
TEST(SessionReport, JobFailures) {
    fs::path dir = scratch_dir("session_report_failures");
    // Each case damages a finished session folder in one way just before the report. The order
    // matters, since the checks after the loop find cases 4 and 5 by their folder names.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> arrange;
    } cases[] = {
        {"log is a symlink",
         [](const fs::path& d) {
             fs::rename(d / "session-run.log", d / "real.log");
             fs::create_symlink(d / "real.log", d / "session-run.log");
         }},
        {"history is a symlink",
         [](const fs::path& d) {
             fs::rename(d / "segment-run-000000000000.replay", d / "real.replay");
             fs::create_symlink(d / "real.replay", d / "segment-run-000000000000.replay");
         }},
        {"history file gone", [](const fs::path& d) { fs::remove(d / "segment-run-000000000000.replay"); }},
        {"history is a FIFO",
         [](const fs::path& d) {
             // Opening a FIFO for reading normally blocks until a writer appears, and none does
             // here. The job has to fail instead of hanging in the drain.
             fs::remove(d / "segment-run-000000000000.replay");
             ASSERT_EQ(mkfifo((d / "segment-run-000000000000.replay").c_str(), 0600), 0);
         }},
        {"folder in the partial's way",
         [](const fs::path& d) { fs::create_directory(d / "bug-report-run-000000000001.zip.partial"); }},
        {"partial is a symlink",
         [](const fs::path& d) {
             // The link's target lies in the parent folder, outside the session's own, so a write
             // through the link would show up as a changed file there.
             write_file(d / ".." / "victim", "keep");
             fs::create_symlink(d / ".." / "victim", d / "bug-report-run-000000000001.zip.partial");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array is the case's index, used as its folder name:
        // "0" for the first case, "5" for the last.
        fs::path sub = dir / std::to_string(&c - cases);
        DiagnosticSession s(DiagnosticSession::gb_profile(sub, "run"));
        one_segment(s, "SEG");
        // The segment is closed and written out first, so the files that arrange renames or
        // removes are really on disk.
        ASSERT_TRUE(s.end());
        s.drain();
        c.arrange(sub);
        // The call itself succeeds, as the damage is met later by the queued job. The failure
        // shows in the message once the queue is drained.
        EXPECT_FALSE(s.report({}, nullptr, 0, 0, 0, "x").empty());
        s.drain();
        EXPECT_EQ(s.message(), "Diagnostics stopped: replay file write failed");
        EXPECT_FALSE(fs::exists(sub / "bug-report-run-000000000001.zip"));
        // A plain existence check would fail for the case whose folder legitimately stays. Because
        // links are followed, a leftover link to the victim file would still be noticed.
        EXPECT_FALSE(fs::is_regular_file(sub / "bug-report-run-000000000001.zip.partial"));
        EXPECT_FALSE(s.ready());
    }
    EXPECT_TRUE(fs::is_directory(dir / "4" / "bug-report-run-000000000001.zip.partial"));
    // The link's target outside the folder is untouched, and the link is gone.
    EXPECT_EQ(read_file(dir / "victim"), "keep");
    EXPECT_FALSE(fs::is_symlink(dir / "5" / "bug-report-run-000000000001.zip.partial"));
}

// A report after a stop still goes through a healthy worker; a session
// without a worker refuses it.
TEST(SessionReport, AfterStopAndWithoutWorker) {
    fs::path dir = scratch_dir("session_report_stop");
    DiagnosticSession s(DiagnosticSession::gba_profile(dir / "a", "run"));
    testing::internal::CaptureStderr();
    s.stop("done");
    auto o = DiagnosticSession::gba_profile(dir / "b", "run");
    // One byte more than 32 MiB (33,554,432), a capacity with which the session gets no worker.
    o.ring_capacity = 33554433;
    DiagnosticSession none(o);
    testing::internal::GetCapturedStderr();
    const fs::path archive = s.report({}, nullptr, 0, 0, 0, "late");
    s.drain();
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_TRUE(none.report({}, nullptr, 0, 0, 0, "x").empty());
}

TEST(SessionReport, ZipLimits) {
    fs::path dir = scratch_dir("session_report_zip");
    using recomp::diagnostics::Zip;
    // The standard check value of CRC-32: any correct implementation gives it for these nine
    // digits.
    EXPECT_EQ(recomp::diagnostics::report_crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(recomp::diagnostics::report_crc32(nullptr, 0), 0u);
    Zip zip(std::fopen((dir / "z.zip").c_str(), "wb"));
    // One byte over 128 MiB (134,217,728).
    Bytes too_big(134217729, 0);
    EXPECT_EQ(error_of([&] { zip.put("big", too_big); }), "diagnostic entry too large");
    // Clearing alone would keep the capacity; shrinking asks for the 128 MiB back before the test
    // goes on.
    too_big.clear();
    too_big.shrink_to_fit();
    // ZIP stores a name's length in 16 bits, so 65,535 bytes is the longest name it can express.
    EXPECT_EQ(error_of([&] { zip.put(std::string(65536, 'n'), {}); }), "diagnostic entry too large");
    // The archive is still usable after both refusals. Finding this one member later shows that
    // the refused entries left nothing behind.
    zip.put("ok", bytes_of("fine"));
    zip.finish();
    bool ok = false;
    auto members = zip_members(dir / "z.zip", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].bytes, "fine");
    // Every write that reaches /dev/full fails for lack of space. The small entry is buffered, so
    // the error surfaces when finish flushes the stream.
    Zip full(std::fopen("/dev/full", "wb"));
    full.put("a", bytes_of("x"));  // stays in the stream's buffer
    EXPECT_EQ(error_of([&] { full.finish(); }), "diagnostic ZIP finalization failed");
}
