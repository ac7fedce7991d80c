// Checkpoint blobs: captures collected in memory, encoded and written as a
// segment by the storage worker.
#include "log_support.h"

#include <gtest/gtest.h>

using namespace log_test;
using namespace diag_test;

namespace {

// Records what the encoder was given.
struct EncoderLog {
    // The encoder runs on the storage worker while the test reads the calls from its own thread,
    // so both take this lock.
    std::mutex m;
    // Index 2 holds the epoch, 3 the number of completed captures and 4 the final checkpoint,
    // which is empty when the blob was closed without one.
    std::vector<std::tuple<std::string, std::string, uint64_t, uint32_t, std::string>> calls;
    DiagnosticSession::Encoder encoder() {
        // The callable keeps a pointer to this object, so the log must outlive the sessions that
        // hold it. The tests declare it before the session, which is then destroyed first.
        return [this](const Bytes& a, const Bytes& b, uint64_t e, uint32_t c, const Bytes& f) {
            std::lock_guard<std::mutex> lock(m);
            calls.emplace_back(std::string(a.begin(), a.end()), std::string(b.begin(), b.end()), e, c,
                               std::string(f.begin(), f.end()));
            // Plain concatenation is returned, so a test can compare the written file with the
            // captured strings.
            return concat_encoder()(a, b, e, c, f);
        };
    }
};

DiagnosticSession::Options blob_options(const fs::path& dir, uint32_t frames = 600) {
    auto o = DiagnosticSession::gba_profile(dir, "run");
    o.ring_capacity = 1 << 20;
    // This is the number of completed captures that closes a blob.
    o.segment_frames = frames;
    return o;
}

// Makes one complete capture. The start state is kept only if this capture opens a blob, and the
// final state ends up in the file only if this capture closes one by count.
void capture(DiagnosticSession& s, uint64_t epoch, const std::string& input, const DiagnosticSession::Encoder& enc,
             const std::string& start = "S", const std::string& final_state = "F") {
    s.capture_begin(epoch, bytes_of(input), checkpoint_of(start), enc);
    s.capture_end(checkpoint_of(final_state));
}

}  // namespace

// The 600th capture closes the blob; the next starts a new one with the
// next number and a fresh start checkpoint.
TEST(SessionBlob, CountClosesTheBlob) {
    fs::path dir = scratch_dir("session_blob_count");
    EncoderLog enc;
    DiagnosticSession s(blob_options(dir));
    for (int i = 0; i < 599; ++i) capture(s, 7, "ab", enc.encoder());
    EXPECT_TRUE(s.segment_open());
    // An open blob has no number yet; it takes one when it closes, so 599 captures leave the count
    // at 0.
    EXPECT_EQ(s.segment(), 0u);
    capture(s, 7, "ab", enc.encoder());
    EXPECT_FALSE(s.segment_open());
    EXPECT_EQ(s.segment(), 1u);
    capture(s, 7, "cd", enc.encoder(), "S2");
    EXPECT_TRUE(s.segment_open());
    // The state passed here becomes the end of the blob, not the "F" that the capture ended with,
    // hence "S2cdF2" below.
    s.finish_blob(checkpoint_of("F2"));
    EXPECT_EQ(s.segment(), 2u);
    EXPECT_EQ(s.epoch(), 7u);
    s.drain();
    std::string first = "S";
    // The start state appears once and the final state once, around 600 records of two bytes: 1 +
    // 1,200 + 1 = 1,202 bytes.
    for (int i = 0; i < 600; ++i) first += "ab";
    EXPECT_EQ(read_file(dir / "run-000001.replay"), first + "F");
    EXPECT_EQ(read_file(dir / "run-000002.replay"), "S2cdF2");
    EXPECT_EQ(listing(dir), (std::set<std::string>{"run-000001.replay", "run-000002.replay"}));
}

// An epoch change closes the blob without a final checkpoint; finish_blob
// drops an open capture and its record; an empty blob uses no number.
TEST(SessionBlob, ClosingCases) {
    fs::path dir = scratch_dir("session_blob_closing");
    EncoderLog enc;
    DiagnosticSession s(blob_options(dir));
    for (int i = 0; i < 10; ++i) capture(s, 1, "x", enc.encoder());
    capture(s, 2, "y", enc.encoder(), "T");  // closes the ten, starts another
    // The blob of epoch 2 is already open, so this start state is ignored, and "z" is lost because
    // its capture never ends.
    s.capture_begin(2, bytes_of("z"), checkpoint_of("unused"), enc.encoder());
    s.finish_blob(checkpoint_of("never"));  // an open capture: no final state
    EXPECT_EQ(s.segment(), 2u);
    // This begin opens a blob for epoch 3 that holds no completed capture, so finishing it leaves
    // the number at 2 and calls no encoder.
    s.capture_begin(3, bytes_of("q"), checkpoint_of("U"), enc.encoder());
    s.finish_blob(checkpoint_of("F"));  // no completed capture
    EXPECT_EQ(s.segment(), 2u);
    EXPECT_FALSE(s.segment_open());
    s.drain();
    // The ten records have no "F" after them: the change to epoch 2 closed the blob before a final
    // state could be given.
    EXPECT_EQ(read_file(dir / "run-000001.replay"), "S" + std::string(10, 'x'));
    EXPECT_EQ(read_file(dir / "run-000002.replay"), "Ty");
    std::lock_guard<std::mutex> lock(enc.m);
    ASSERT_EQ(enc.calls.size(), 2u);
    EXPECT_EQ(std::get<2>(enc.calls[0]), 1u);
    EXPECT_EQ(std::get<3>(enc.calls[0]), 10u);
    EXPECT_EQ(std::get<3>(enc.calls[1]), 1u);
    EXPECT_EQ(std::get<4>(enc.calls[1]), "");
}

TEST(SessionBlob, BoundaryErrors) {
    fs::path dir = scratch_dir("session_blob_boundary");
    EncoderLog enc;
    const struct {
        const char* name;
        std::function<void(DiagnosticSession&)> calls;
    } cases[] = {
        {"record of another length",
         [&](DiagnosticSession& s) {
             capture(s, 1, "ab", enc.encoder());
             // Records of one blob must have equal length. The first had two bytes, so three are
             // refused.
             s.capture_begin(1, bytes_of("abc"), checkpoint_of("S"), enc.encoder());
         }},
        {"begin twice",
         [&](DiagnosticSession& s) {
             s.capture_begin(1, bytes_of("ab"), checkpoint_of("S"), enc.encoder());
             s.capture_begin(1, bytes_of("ab"), checkpoint_of("S"), enc.encoder());
         }},
        {"end alone", [&](DiagnosticSession& s) { s.capture_end(checkpoint_of("F")); }},
        {"end twice",
         [&](DiagnosticSession& s) {
             capture(s, 1, "ab", enc.encoder());
             // The helper has already ended its capture, so this second end has nothing open to
             // close.
             s.capture_end(checkpoint_of("F"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index in the table names its folder, which keeps the sessions apart although
        // they all use the name "run".
        fs::path sub = dir / std::to_string(&c - cases);
        DiagnosticSession s(blob_options(sub));
        testing::internal::CaptureStderr();
        c.calls(s);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Diagnostics stopped: invalid diagnostic input boundary\n");
        EXPECT_STREQ(s.error(), "invalid diagnostic input boundary");
        s.finish_blob(checkpoint_of("F"));  // refused without accounting: nothing written
        // Waiting for the worker first makes the empty listing meaningful; otherwise a late write
        // could go unseen.
        s.drain();
        EXPECT_EQ(listing(sub).size(), 0u);
    }
}

// After a stop captures do nothing; finish_blob closes, the job is refused
// and the number is used. Shutdown with an open blob writes nothing.
TEST(SessionBlob, StopAndShutdown) {
    fs::path dir = scratch_dir("session_blob_stop");
    EncoderLog enc;
    {
        DiagnosticSession s(blob_options(dir / "stop"));
        capture(s, 1, "a", enc.encoder());
        testing::internal::CaptureStderr();
        s.stop("halt");
        testing::internal::GetCapturedStderr();
        capture(s, 1, "b", enc.encoder());
        s.finish_blob(checkpoint_of("F"));
        EXPECT_EQ(s.segment(), 1u);
        // A job refused after a stop is not counted as a gap, although its blob did use up a
        // number.
        EXPECT_EQ(s.gaps(), 0u);
        s.drain();
        EXPECT_EQ(listing(dir / "stop").size(), 0u);
    }
    {
        DiagnosticSession s(blob_options(dir / "open"));
        capture(s, 1, "a", enc.encoder());
        // The completed capture is dropped without an error, so a caller that wants to keep it
        // must call finish_blob before shutdown.
        EXPECT_EQ(s.shutdown(""), nullptr);
    }
    EXPECT_EQ(listing(dir / "open").size(), 0u);
    std::lock_guard<std::mutex> lock(enc.m);
    // Neither session got as far as encoding: one refused the job, the other never closed its
    // blob.
    EXPECT_TRUE(enc.calls.empty());
}

// A failing encoder fails the storage worker.
TEST(SessionBlob, EncoderFailure) {
    fs::path dir = scratch_dir("session_blob_encoder");
    DiagnosticSession s(blob_options(dir));
    // The body only throws, so the return type has to be spelled out; it would otherwise be
    // deduced as void.
    capture(s, 1, "a", [](const Bytes&, const Bytes&, uint64_t, uint32_t, const Bytes&) -> Bytes {
        throw std::runtime_error("encoder broke");
    });
    // Closing the blob hands the job to the worker, so the exception is raised there and does not
    // reach this call.
    s.finish_blob(checkpoint_of("F"));
    s.drain();
    // The message is the worker's general text for a failed write; the encoder's own words do not
    // appear in it.
    EXPECT_EQ(s.message(), "Diagnostics stopped: replay file write failed");
    // A failed encode leaves no file behind, not even an empty one.
    EXPECT_EQ(listing(dir).size(), 0u);
}
