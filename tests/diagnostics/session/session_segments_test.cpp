// Segments, epochs, gaps and eviction of a diagnostic session.
#include "diagnostics/replay_hash.h"
#include "session_support.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <optional>

using namespace session_test;
using namespace diag_test;

TEST(SessionSegments, NeedsSegment) {
    fs::path dir = scratch_dir("session_needs");
    auto o = small_options(dir, 1 << 20);
    o.max_segment_bytes = 10000;
    o.segment_frames = 3;
    DiagnosticSession s(o);
    EXPECT_TRUE(s.needs_segment(1, 100));  // nothing open
    ASSERT_TRUE(s.begin_segment(header("N"), {}, {}));
    std::string state(4000, 's');
    ASSERT_TRUE(s.snapshot(state.data(), state.size(), 'K'));
    s.accept_epoch(1);
    EXPECT_EQ(s.epoch(), 1u);
    EXPECT_FALSE(s.discontinuity(1));
    EXPECT_TRUE(s.discontinuity(2));
    const struct {
        uint64_t epoch, bytes;
        bool needs;
    } cases[] = {
        {1, 100000, false},  // the same epoch never asks for bytes
        {2, 10001, true},    // above the limit alone
        {2, 6000, false},    // 4,000 + 6,000 fit
        {2, 6001, true},     // one byte more does not
    };
    for (const auto& c : cases) EXPECT_EQ(s.needs_segment(c.epoch, c.bytes), c.needs) << c.epoch << " " << c.bytes;
    s.completed_frame();
    s.completed_frame();
    EXPECT_FALSE(s.needs_segment(1, 0));
    s.completed_frame();
    EXPECT_TRUE(s.needs_segment(1, 0));  // the frame count ends a segment whatever the epoch
    EXPECT_TRUE(s.end());
    EXPECT_TRUE(s.end());  // nothing open: nothing to do
    EXPECT_FALSE(s.segment_open());
    EXPECT_TRUE(s.needs_segment(1, 0));
}

TEST(SessionSegments, SegmentFramesLimits) {
    fs::path dir = scratch_dir("session_frames_limits");
    for (auto [asked, used] : {std::pair<uint32_t, uint32_t>{0, 1}, {601, 600}, {5, 5}}) {
        auto o = small_options(dir / std::to_string(asked));
        o.segment_frames = asked;
        DiagnosticSession s(o);
        ASSERT_TRUE(s.begin_segment(header("F"), {}, {}));
        for (uint32_t i = 1; i < used; ++i) s.completed_frame();
        EXPECT_FALSE(s.needs_segment(0, 0)) << asked;
        s.completed_frame();
        EXPECT_TRUE(s.needs_segment(0, 0)) << asked;
    }
}

// A checkpoint of half the ring stops the session; one byte less is taken.
TEST(SessionSegments, CheckpointOfHalfTheRing) {
    fs::path dir = scratch_dir("session_half");
    std::string state(2048, 'k');
    {
        DiagnosticSession s(small_options(dir / "less"));
        ASSERT_TRUE(s.begin_segment(header("H"), {}, {}));
        EXPECT_TRUE(s.snapshot(state.data(), 2047, 'K'));
        EXPECT_EQ(s.status(), 0);
    }
    DiagnosticSession s(small_options(dir / "half"));
    ASSERT_TRUE(s.begin_segment(header("H"), {}, {}));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.snapshot(state.data(), 2048, 'K'));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Diagnostics stopped: machine checkpoint exceeds the replay queue\n");
    EXPECT_EQ(s.status(), 3);
    EXPECT_FALSE(s.snapshot(state.data(), 10, 'K'));
}

// The worked sequence on a small ring whose worker takes nothing at first:
// a refusal is a gap (the segment takes no records, a "G" line is owed);
// recording resumes once half the ring is free; the gap line goes into the
// old file before it is ended. Under stop_on_full the refusal stops instead.
TEST(SessionSegments, GapAndResume) {
    fs::path dir = scratch_dir("session_gap");
    EnvGuard hold("RECOMP_DIAGNOSTICS_TEST_WRITER_START_DELAY_US", "300000");
    DiagnosticSession s(small_options(dir, 8192));
    ASSERT_TRUE(s.needs_segment(1, 100));
    ASSERT_TRUE(s.begin_segment(header("run"), {}, {{"cfg\n", ".config.ini"}}));
    std::string state(100, 's');
    ASSERT_TRUE(s.snapshot(state.data(), state.size(), 'K'));
    s.accept_epoch(1);
    uint64_t n = 0;
    while (one_frame(s, n)) {
        s.completed_frame();
        ++n;
    }
    EXPECT_EQ(s.gaps(), 1u);
    EXPECT_TRUE(s.has_gap());
    EXPECT_FALSE(s.segment_open());
    EXPECT_FALSE(one_frame(s, n));  // no records, no second gap
    EXPECT_FALSE(s.snapshot(state.data(), state.size(), 'K'));
    EXPECT_EQ(s.gaps(), 1u);
    EXPECT_TRUE(s.needs_segment(1, 100));
    EXPECT_EQ(s.status(), 1);
    EXPECT_TRUE(s.recording());  // momentarily full still counts as recording
    EXPECT_FALSE(s.ready());
    ASSERT_TRUE(wait_until([&] { return s.ready(); }));
    EXPECT_FALSE(s.has_gap());
    EXPECT_TRUE(s.ready());
    ASSERT_TRUE(s.begin_segment(header("run"), {}, {}));
    ASSERT_TRUE(one_frame(s, n));
    EXPECT_EQ(s.shutdown("END\n"), nullptr);

    std::string first = read_file(dir / "run-000001.replay");
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first.substr(first.size() - 2), "G\n");
    EXPECT_EQ(first.find("G\n"), first.size() - 2);  // once
    EXPECT_EQ(read_file(dir / "run-000001.replay.config.ini"), "cfg\n");
    std::string second = read_file(dir / "run-000002.replay");
    EXPECT_EQ(second.substr(0, 6), "run 2\n");
    EXPECT_EQ(second.substr(second.size() - 4), "END\n");

    // The same refusal with stop_on_full set.
    fs::path dir2 = scratch_dir("session_gap_stop");
    auto o = small_options(dir2, 8192);
    o.stop_on_full = 1;
    DiagnosticSession t(o);
    ASSERT_TRUE(t.begin_segment(header("run"), {}, {}));
    testing::internal::CaptureStderr();
    while (one_frame(t, n)) {
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Diagnostics stopped: background writer queue is full.\n");
    EXPECT_EQ(t.status(), 3);
    EXPECT_EQ(t.gaps(), 0u);
}

// An owed gap line is written by shutdown itself.
TEST(SessionSegments, ShutdownWritesTheOwedGapLine) {
    fs::path dir = scratch_dir("session_gap_shutdown");
    EnvGuard hold("RECOMP_DIAGNOSTICS_TEST_WRITER_START_DELAY_US", "200000");
    DiagnosticSession s(small_options(dir, 4096));
    ASSERT_TRUE(s.begin_segment(header("run"), {}, {}));
    for (uint64_t n = 0; one_frame(s, n); ++n) {
    }
    ASSERT_EQ(s.gaps(), 1u);
    EXPECT_EQ(s.shutdown("END\n"), nullptr);
    const std::string text = read_file(dir / "run-000001.replay");
    EXPECT_EQ(text.substr(text.size() - 6), "G\nEND\n");
}

// Beyond max_segments the oldest entry goes with every file it owns; the
// newest entry survives even when it alone is over the budget.
TEST(SessionSegments, Eviction) {
    fs::path dir = scratch_dir("session_evict");
    {
        auto o = small_options(dir / "count", 1 << 20);
        DiagnosticSession s(o);
        for (int i = 1; i <= 361; ++i) ASSERT_TRUE(s.begin_segment(header("E"), {}, {{"t", ".txt"}})) << i;
        EXPECT_EQ(s.oldest_segment(), 2u);
        EXPECT_EQ(s.segment(), 361u);
        s.drain();
        auto names = listing(dir / "count");
        EXPECT_EQ(names.size(), 360u * 3);
        EXPECT_FALSE(names.count("run-000001.replay") || names.count("run-000001.replay.state") ||
                     names.count("run-000001.replay.txt"));
        EXPECT_TRUE(names.count("run-000361.replay.txt"));
    }
    auto o = small_options(dir / "budget", 1 << 20);
    o.storage_budget = 1000;
    DiagnosticSession s(o);
    std::string state(3000, 's');
    ASSERT_TRUE(s.begin_segment(header("B"), {}, {}));
    ASSERT_TRUE(s.snapshot(state.data(), state.size(), 'K'));  // alone over the budget, kept
    ASSERT_TRUE(s.snapshot(state.data(), 10, 'K'));
    EXPECT_EQ(s.oldest_segment(), 1u);
    ASSERT_TRUE(s.begin_segment(header("B"), {}, {}));
    EXPECT_EQ(s.oldest_segment(), 2u);
    s.drain();
    EXPECT_EQ(listing(dir / "budget"), (std::set<std::string>{"run-000002.replay", "run-000002.replay.state"}));
}

// A flat folder's segments of earlier runs are adopted with their
// companions, and evicted with them at start; other files stay.
TEST(SessionSegments, AdoptionAtStart) {
    fs::path dir = scratch_dir("session_adopt");
    for (const char* n : {"segment-old-000001.replay", "segment-old-000001.replay.state",
                          "segment-old-000001.replay.config.ini", "segment-old-000002.replay",
                          "segment-old-000002.replay.state", "notes.txt", "segment-old-000003.replayx"})
        write_file(dir / n, "1234");
    auto o = DiagnosticSession::gb_profile(dir, "new");
    o.max_segments = 1;
    DiagnosticSession s(o);
    EXPECT_EQ(s.status(), 0);
    EXPECT_EQ(listing(dir), (std::set<std::string>{"segment-old-000002.replay", "segment-old-000002.replay.state",
                                                   "notes.txt", "segment-old-000003.replayx", "session-new.log"}));
    EXPECT_EQ(s.oldest_segment(), 0u);  // adopted entries carry number 0
    ASSERT_TRUE(s.begin_segment(header("new"), {}, {}));
    s.drain();
    EXPECT_EQ(listing(dir), (std::set<std::string>{"segment-new-000000000000.replay",
                                                   "segment-new-000000000000.replay.state", "notes.txt",
                                                   "segment-old-000003.replayx", "session-new.log"}));
    EXPECT_EQ(s.oldest_segment(), 0u);
}

// Three runs in turn in one flat folder, left for an outside check.
TEST(SessionSegments, RollingRunsArtifact) {
    fs::path dir = artifact_dir("diag_session");
    const struct {
        const char* run;
        uint32_t max_segments;
        uint32_t segments;
    } runs[] = {{"A", 3, 5}, {"B", 3, 3}, {"C", 4, 2}};
    for (const auto& r : runs) {
        auto o = DiagnosticSession::gb_profile(dir, "run");
        o.max_segments = r.max_segments;
        DiagnosticSession s(o);
        ASSERT_EQ(s.status(), 0) << s.error();
        for (uint32_t n = 0; n < r.segments; ++n) {
            const std::string text = std::string(r.run) + " " + std::to_string(n) + "\n";
            ASSERT_TRUE(s.begin_segment(header(r.run), {}, {{text, ".config.ini"}}));
            ASSERT_TRUE(one_frame(s, 1));
        }
        EXPECT_EQ(s.shutdown("END\n"), nullptr);
    }
    std::set<std::string> expect = {"session-run.log"};
    const std::pair<const char*, int> kept[] = {{"C", 0}, {"C", 1}, {"B", 2}};
    for (const auto& [run, n] : kept) {
        const std::string base = "segment-run-00000000000" + std::to_string(n) + ".replay";
        for (const char* suffix : {"", ".state", ".config.ini"}) expect.insert(base + suffix);
        const std::string text = read_file(dir / base);
        char h[40];
        std::snprintf(h, sizeof h, "H 1 %016" PRIx64 "\n", recomp::diagnostics::replay_hash("abcd", 4));
        const std::string first = std::string(run) + " " + std::to_string(n) + "\n";
        const bool last = (run[0] == 'C' && n == 1) || run[0] == 'B';
        EXPECT_EQ(text, first + h + (last ? "END\n" : "")) << base;
        EXPECT_EQ(read_file(dir / (base + ".config.ini")), first) << base;
    }
    EXPECT_EQ(listing(dir), expect);
}
