// The session log of a flat session folder.
#include "log_support.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <sstream>

using namespace log_test;
using namespace diag_test;

namespace {

std::vector<std::string> log_lines(const fs::path& p) {
    std::vector<std::string> out;
    std::istringstream in(read_file(p));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

// Header, then one stamped line per call: the first 4,096 bytes of the
// text; the stamp's two parts agree with each other and with the clock.
TEST(SessionLog, LinesAndStamps) {
    fs::path dir = scratch_dir("session_log_lines");
    auto o = DiagnosticSession::gb_profile(dir, "run");
    o.log_header = "LOG 1\n";
    DiagnosticSession s(o);
    const time_t before = time(nullptr);
    s.log("first");
    s.log(std::string(5000, 'x'));
    s.log("");
    s.drain();
    const time_t after = time(nullptr);
    auto lines = log_lines(dir / "session-run.log");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "LOG 1");
    const std::regex stamp("(\\d{8}-\\d{6})-(\\d+) (.*)");
    const std::string texts[] = {"first", std::string(4096, 'x'), ""};
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i + 1], m, stamp)) << lines[i + 1].substr(0, 80);
        EXPECT_EQ(m[3].str(), texts[i]);
        const time_t seconds = static_cast<time_t>(std::stoll(m[2].str()) / 1000000);
        EXPECT_GE(seconds, before);
        EXPECT_LE(seconds, after);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char expect[32];
        std::strftime(expect, sizeof expect, "%Y%m%d-%H%M%S", &utc);
        EXPECT_EQ(m[1].str(), expect);
    }
}

// No log without the flat layout; lines after a stop still reach the log;
// a deleted log comes back without its header; an existing log of the same
// name starts over.
TEST(SessionLog, Lifecycle) {
    fs::path dir = scratch_dir("session_log_lifecycle");
    {
        DiagnosticSession tree(DiagnosticSession::gba_profile(dir / "tree", "run"));
        tree.log("nothing");
        tree.drain();
        EXPECT_EQ(listing(dir / "tree").size(), 0u);
    }
    write_file(dir / "session-run.log", "old contents\n");
    auto o = DiagnosticSession::gb_profile(dir, "run");
    o.log_header = "H\n";
    DiagnosticSession s(o);
    EXPECT_EQ(read_file(dir / "session-run.log"), "H\n");
    testing::internal::CaptureStderr();
    s.stop("enough");
    testing::internal::GetCapturedStderr();
    s.log("after stop");
    s.drain();
    EXPECT_EQ(log_lines(dir / "session-run.log").size(), 2u);
    fs::remove(dir / "session-run.log");
    s.log("again");
    s.drain();
    auto lines = log_lines(dir / "session-run.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" again"), std::string::npos);
    EXPECT_EQ(s.message(), "Diagnostics stopped: enough");
}

// Appends stop once more than 1 MiB was written; the crossing line is whole.
TEST(SessionLog, OneMebibyteCap) {
    fs::path dir = scratch_dir("session_log_cap");
    DiagnosticSession s(DiagnosticSession::gb_profile(dir, "run"));
    const std::string text(4000, 'c');
    for (int i = 0; i < 300; ++i) s.log(text);
    s.drain();
    const std::string log = read_file(dir / "session-run.log");
    const size_t line = log.find('\n') + 1;
    ASSERT_GT(line, 4000u);
    EXPECT_EQ(log.size() % line, 0u);
    EXPECT_GT(log.size(), 1048576u);
    EXPECT_LE(log.size(), 1048576u + line);
}

// Logs are pruned to eight at start, and the new one stays even when its
// name sorts first.
TEST(SessionLog, PrunedToEight) {
    fs::path dir = scratch_dir("session_log_prune");
    for (int i = 1; i <= 9; ++i) write_file(dir / ("session-r" + std::to_string(i) + ".log"), "");
    write_file(dir / "session-other.txt", "");
    DiagnosticSession s(DiagnosticSession::gb_profile(dir, "a"));
    std::set<std::string> expect = {"session-a.log", "session-other.txt"};
    for (int i = 3; i <= 9; ++i) expect.insert("session-r" + std::to_string(i) + ".log");
    EXPECT_EQ(listing(dir), expect);
}

// A folder or a symbolic link at the log's name: the session stops, and a
// link's target is never written.
TEST(SessionLog, CannotCreateTheLog) {
    fs::path dir = scratch_dir("session_log_blocked");
    write_file(dir / "victim", "keep");
    fs::create_directories(dir / "folder" / "session-run.log");
    fs::create_directories(dir / "link");
    fs::create_symlink(dir / "victim", dir / "link" / "session-run.log");
    for (const char* sub : {"folder", "link"}) {
        SCOPED_TRACE(sub);
        testing::internal::CaptureStderr();
        DiagnosticSession s(DiagnosticSession::gb_profile(dir / sub, "run"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Diagnostics stopped: diagnostics storage write failed\n");
        EXPECT_EQ(s.status(), 3);
        EXPECT_STREQ(s.shutdown(""), "diagnostics storage write failed");
    }
    EXPECT_EQ(read_file(dir / "victim"), "keep");
}

// A link put at the log's name while the session runs fails the line's job.
TEST(SessionLog, LinkedLogIsNotAppendedTo) {
    fs::path dir = scratch_dir("session_log_linked");
    write_file(dir / "victim", "keep");
    DiagnosticSession s(DiagnosticSession::gb_profile(dir / "s", "run"));
    fs::remove(dir / "s" / "session-run.log");
    fs::create_symlink(dir / "victim", dir / "s" / "session-run.log");
    s.log("line");
    s.drain();
    EXPECT_EQ(s.message(), "Diagnostics stopped: replay file write failed");
    EXPECT_EQ(read_file(dir / "victim"), "keep");
}

// Two refusals in a row (a frame, then a log line) count two gaps; the open
// segment file gets one gap line.
TEST(SessionLog, TwoRefusalsOneGapLine) {
    fs::path dir = scratch_dir("session_log_two_gaps");
    EnvGuard hold("RECOMP_DIAGNOSTICS_TEST_WRITER_START_DELAY_US", "300000");
    auto o = DiagnosticSession::gba_profile(dir, "run");
    o.flat_layout = true;
    o.ring_capacity = 8192;
    DiagnosticSession s(o);
    ASSERT_TRUE(s.begin_segment(header("G"), {}, {}));
    const std::string bytes(100, 'f');
    ReplayWriter::Part part{bytes.data(), bytes.size(), false};
    for (uint64_t n = 0; s.frame(n, &part, 1); ++n) {
    }
    EXPECT_EQ(s.gaps(), 1u);
    s.log("refused too");
    EXPECT_EQ(s.gaps(), 2u);
    ASSERT_TRUE(wait_until([&] { return s.ready(); }));
    EXPECT_EQ(s.shutdown(""), nullptr);
    const std::string text = read_file(dir / "segment-run-000001.replay");
    EXPECT_EQ(text.substr(text.size() - 2), "G\n");
    EXPECT_EQ(text.find("G\n", 4), text.size() - 2);  // after the header "G 1\n", once
    EXPECT_EQ(read_file(dir / "session-run.log"), "");
}
