// Construction, status, stop and shutdown of a diagnostic session.
#include "session_support.h"

#include <gtest/gtest.h>

using namespace session_test;
using namespace diag_test;

// Takes a DiagnosticSession through refused construction, healthy states, a stop by the host and a
// failure of its worker, checking what it reports and what reaches the disk. A stopped session has
// status 3, refuses records and gives its reason through error() and message(), and on stderr.
// Construction does not throw on bad options; it yields a session that is already stopped.
// shutdown() returns null after a stop by the host, but the reason after a failed construction or
// a failed worker.
TEST(DiagnosticSession, ConstructionStops) {
    fs::path dir = scratch_dir("session_construction");
    // A plain file where a folder is needed makes the two folder cases fail in the file system
    // itself.
    write_file(dir / "plain-file", "x");
    const struct {
        const char* name;
        fs::path directory;
        std::string session;
        uint64_t ring;
        std::string error;  // empty: the file system's text
    } cases[] = {
        {"empty name", dir / "a", "", 4096, "invalid diagnostic session name"},
        {"folder and name", dir / "b", "a/b", 4096, "invalid diagnostic session name"},
        {"rooted name", dir / "c", "/x", 4096, "invalid diagnostic session name"},
        {"folder is a file", dir / "plain-file", "run", 4096, ""},
        {"folder under a file", dir / "plain-file" / "sub", "run", 4096, ""},
        {"ring too large", dir / "d", "run", 33554433, "diagnostic storage worker unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = DiagnosticSession::gba_profile(c.directory, c.session);
        o.ring_capacity = c.ring;
        // The constructor itself prints the stop line, so capturing has to begin before the
        // session exists.
        testing::internal::CaptureStderr();
        DiagnosticSession s(o);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.status(), 3);
        EXPECT_FALSE(s.recording());
        EXPECT_FALSE(s.ready());
        EXPECT_EQ(s.free_bytes(), 0u);
        const std::string reason = s.error();
        // The file system's wording varies with the cause and the path, so only its common part is
        // compared.
        if (c.error.empty()) {
            EXPECT_NE(reason.find("filesystem error"), std::string::npos) << reason;
        } else {
            EXPECT_EQ(reason, c.error);
        }
        EXPECT_EQ(err, "Diagnostics stopped: " + reason + "\n");
        EXPECT_EQ(s.message(), "Diagnostics stopped: " + reason);
        EXPECT_FALSE(s.begin_segment(header("X"), {}, {}));
        EXPECT_STREQ(s.shutdown("END\n"), reason.c_str());
    }
    // Nothing was made for the refused names.
    EXPECT_EQ(listing(dir), (std::set<std::string>{"d", "plain-file"}));
}

TEST(DiagnosticSession, HealthyStates) {
    fs::path dir = scratch_dir("session_healthy");
    {
        DiagnosticSession s(small_options(dir / "on"));
        EXPECT_EQ(s.status(), 0);
        EXPECT_EQ(s.error(), nullptr);
        EXPECT_EQ(s.message(), "Local diagnostics ready.");
        EXPECT_TRUE(s.recording());
        EXPECT_TRUE(s.ready());
        // One byte of the ring is never available: 4,096 gives 4,095 free.
        EXPECT_EQ(s.free_bytes(), 4095u);
        EXPECT_EQ(s.segment(), 0u);  // first_segment 1, so 0 before the first
    }
    {
        auto o = small_options(dir / "off");
        o.enabled = false;
        DiagnosticSession s(o);
        // Being switched off is not a failure: the status stays 0, and recording() is what tells
        // the two apart.
        EXPECT_EQ(s.status(), 0);
        EXPECT_FALSE(s.recording());
        EXPECT_FALSE(s.ready());
        EXPECT_FALSE(s.begin_segment(header("X"), {}, {}));
    }
    {
        auto o = small_options(dir / "zero", 0);  // a 1,024-byte worker; every checkpoint is too big
        DiagnosticSession s(o);
        EXPECT_EQ(s.free_bytes(), 1023u);
        ASSERT_TRUE(s.begin_segment(header("Z"), {}, {}));
        testing::internal::CaptureStderr();
        // Checkpoints must be smaller than half the configured ring. Half of 0 is 0, so even an
        // empty one is refused, although the worker's own ring has 1,024 bytes.
        EXPECT_FALSE(s.snapshot("", 0, 'K'));
        testing::internal::GetCapturedStderr();
        EXPECT_STREQ(s.error(), "machine checkpoint exceeds the replay queue");
    }
    {
        auto o = DiagnosticSession::gb_profile(dir / "gb", "run");
        DiagnosticSession s(o);
        // This profile numbers from 0, so the value before the first segment is 0 - 1, which wraps
        // to 4294967295; beginning a segment wraps it back to 0.
        EXPECT_EQ(s.segment(), 4294967295u);
        EXPECT_EQ(s.oldest_segment(), 4294967295u);
        ASSERT_TRUE(s.begin_segment(header("G"), {}, {}));
        EXPECT_EQ(s.segment(), 0u);
        EXPECT_EQ(s.oldest_segment(), 0u);
        EXPECT_EQ(s.segment_path(), (dir / "gb" / "segment-run-000000000000.replay").string());
    }
}

// A stop keeps the open file: shutdown still writes its final line and end.
TEST(DiagnosticSession, StopThenShutdown) {
    fs::path dir = scratch_dir("session_stop");
    DiagnosticSession s(small_options(dir));
    ASSERT_TRUE(s.begin_segment(header("S"), {}, {}));
    ASSERT_TRUE(s.line("one\n"));
    testing::internal::CaptureStderr();
    s.stop("host gave up");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Diagnostics stopped: host gave up\n");
    EXPECT_EQ(s.status(), 3);
    EXPECT_STREQ(s.error(), "host gave up");
    EXPECT_EQ(s.message(), "Diagnostics stopped: host gave up");
    EXPECT_FALSE(s.recording());
    EXPECT_FALSE(s.line("two\n"));
    EXPECT_EQ(s.shutdown("END\n"), nullptr);  // the worker itself is healthy
    // "two" came after the stop and is missing, while the final line still follows "one".
    EXPECT_EQ(read_file(dir / "run-000001.replay"), "S 1\none\nEND\n");
    EXPECT_FALSE(s.line("three\n"));
}

// A failed storage write shows in the message at once; the session stops
// at its next refused record with the worker's text.
TEST(DiagnosticSession, WorkerFailureStops) {
    fs::path dir = scratch_dir("session_worker_failure");
    DiagnosticSession s(small_options(dir));
    // The suffix is appended to the replay file's path, which gives a path through folders that do
    // not exist. The call still succeeds, because the sidecar is written later by the worker.
    ASSERT_TRUE(s.begin_segment(header("W"), {}, {{"x", "/../no/such/folder/sidecar"}}));
    // The failure can be relied on only once the worker has tried the write, so the checks wait
    // for it.
    s.drain();
    EXPECT_EQ(s.status(), 3);
    EXPECT_EQ(s.message(), "Diagnostics stopped: replay file write failed");
    EXPECT_FALSE(s.recording());
    testing::internal::CaptureStderr();
    // The worker's failure is already visible in status(), but the stop line is printed only by
    // this refused call.
    EXPECT_FALSE(s.end());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Diagnostics stopped: replay file write failed\n");
    EXPECT_STREQ(s.shutdown(""), "replay file write failed");
}
