// The ring, the producer operations and the status of ReplayWriter.
#include "diagnostics/replay_hash.h"
#include "diagnostics/replay_writer.h"
#include "tests/diagnostics/support/diag_test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cinttypes>
#include <memory>
#include <optional>

using namespace recomp::diagnostics;
using namespace diag_test;
using Format = ReplayWriter::Format;

namespace {

// Goes with status 1, which passes once there is room again. The next two texts go with status 2
// and 3, which are final.
constexpr const char* fell_behind = "replay disk writer fell behind; bounded queue full";
constexpr const char* invalid_write = "invalid or oversized replay write";
constexpr const char* write_failed = "replay file write failed";
// Ring space each record takes on top of its payload; the exact sizes in these tests are built on
// it.
constexpr uint64_t header_bytes = 136;

// Payload of a begin without sidecars: 4 bytes beside each of the two strings and 8 more. For path
// "x" and an empty header that is 4 + 1 + 4 + 0 + 8 = 17, or 153 with the record header.
uint64_t begin_payload(const std::string& path, const std::string& header) {
    return 4 + path.size() + 4 + header.size() + 8;
}

// A writer whose thread sleeps for a while before it takes any record, so
// the ring geometry can be watched exactly.
struct HeldWriter {
    // Must be declared before w. Members are initialised in this order, and the delay has to be in
    // the environment before the writer's thread starts.
    EnvGuard hold;
    std::unique_ptr<ReplayWriter> w;
    // The variable is in microseconds, so the default 300 ms becomes "300000". Exact checks of
    // free space have to be done within that time.
    HeldWriter(Format f, uint64_t capacity, int hold_ms = 300)
        : hold("RECOMP_DIAGNOSTICS_TEST_WRITER_START_DELAY_US", std::to_string(hold_ms * 1000)),
          w(ReplayWriter::create_with_capacity(f, capacity)) {}
    ~HeldWriter() { w.reset(); }
};

// Repeats a refused operation while the refusal is only for room. Status 2 or 3 would never clear
// and the loop would not end, hence the assertion. It returns from this helper only; the calling
// test goes on.
void retry_until_accepted(ReplayWriter& w, const std::function<bool()>& op) {
    while (!op()) {
        ASSERT_LE(w.status(), 1) << w.error();  // the writer may have freed room already
        std::this_thread::yield();
    }
}

}  // namespace

// A ring needs 137 bytes at least, one record header plus the byte that stays unused, and may have
// 32 MiB at most. Capacity 0 selects the default: 32 MiB for Format 0, 16 MiB for the other two.
TEST(ReplayRing, CapacityLimitsAndDefaults) {
    const struct {
        Format format;
        uint64_t capacity;
        uint64_t expect;  // 0: refused
    } cases[] = {
        {Format::Format0, 136, 0},
        {Format::Format0, 33554433, 0},
        {Format::Format0, 137, 137},
        {Format::Format0, 33554432, 33554432},
        {Format::Format0, 0, 33554432},
        {Format::Format1, 0, 16777216},
        {Format::Format2, 0, 16777216},
    };
    for (const auto& c : cases) {
        auto w = ReplayWriter::create_with_capacity(c.format, c.capacity);
        if (c.expect == 0) {
            EXPECT_EQ(w, nullptr) << c.capacity;
            continue;
        }
        ASSERT_NE(w, nullptr) << c.capacity;
        EXPECT_EQ(w->capacity(), c.expect);
        // One byte is never available, so an empty ring reports one less than its capacity.
        EXPECT_EQ(w->free_bytes(), c.expect - 1);
        EXPECT_EQ(w->status(), 0);
    }
    auto w = ReplayWriter::create(Format::Format1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->capacity(), 16777216u);
}

// With 137 bytes at most 136 are free: an empty remove fits, no begin does.
TEST(ReplayRing, SmallestRing) {
    auto w = ReplayWriter::create_with_capacity(Format::Format0, 137);
    ASSERT_NE(w, nullptr);
    // An empty remove is a header without payload: exactly the 136 bytes that are free.
    EXPECT_TRUE(w->remove(""));
    // Empties the ring first, so the refusal that follows is due to the record's size and not to a
    // lack of room at that moment.
    w->drain();
    EXPECT_EQ(w->status(), 0);
    // This begin needs 136 + 17 = 153 bytes and could not fit even an empty ring. That makes it
    // invalid, status 2, and not a case for trying again.
    EXPECT_FALSE(w->begin("x", "", {}, {}));
    EXPECT_EQ(w->status(), 2);
    EXPECT_STREQ(w->error(), invalid_write);
}

// Every invalid request leaves status 2, and the writer refuses everything
// after it, also records that would be valid.
TEST(ReplayRing, InvalidRequestsStopTheWriter) {
    fs::path dir = scratch_dir("replay_invalid");
    const std::string path = (dir / "r.replay").string();
    const char bytes[4] = {1, 2, 3, 4};
    // All parts are null with size 0, which is valid for each of them, so only the count of 13 can
    // be the reason for the refusal; 12 are accepted elsewhere.
    ReplayWriter::Part thirteen[13] = {};
    // The "too long" cases each come to 4096 bytes with their header, one more than a ring of 4096
    // can hold. The line, for example, has 3960 characters plus 136.
    const struct {
        const char* name;
        // Set where the call needs an open replay, so that the refusal comes from the argument and
        // not from the missing begin.
        bool open_first;
        std::function<bool(ReplayWriter&)> op;
    } cases[] = {
        {"line before begin", false, [](ReplayWriter& w) { return w.line("a\n"); }},
        {"frame before begin", false, [](ReplayWriter& w) { return w.frame(1, nullptr, 0); }},
        {"snapshot before begin", false, [&](ReplayWriter& w) { return w.snapshot(bytes, 4, 'K'); }},
        {"raw snapshot before begin", false, [&](ReplayWriter& w) { return w.snapshot_raw(bytes, 4); }},
        {"end before begin", false, [](ReplayWriter& w) { return w.end(); }},
        {"13 parts", true, [&](ReplayWriter& w) { return w.frame(1, thirteen, 13); }},
        {"parts missing", true, [](ReplayWriter& w) { return w.frame(1, nullptr, 1); }},
        {"part without data", true,
         [](ReplayWriter& w) {
             ReplayWriter::Part p{nullptr, 4, false};
             return w.frame(1, &p, 1);
         }},
        {"snapshot without data", true, [](ReplayWriter& w) { return w.snapshot(nullptr, 1, 'K'); }},
        {"line too long", true, [](ReplayWriter& w) { return w.line(std::string(w.capacity() - 136, 'x')); }},
        {"frame too long", true,
         [](ReplayWriter& w) {
             // 3896 + 64 bytes of parts and the 136 of the header make 4096, one over the limit,
             // although each part alone would fit.
             std::string big(w.capacity() - 200, 'x');
             ReplayWriter::Part p[2] = {{big.data(), big.size(), false}, {big.data(), 64, false}};
             return w.frame(1, p, 2);
         }},
        {"remove too long", false, [](ReplayWriter& w) { return w.remove(std::string(w.capacity() - 136, 'x')); }},
        {"begin too long", false,
         [&](ReplayWriter& w) { return w.begin(path, std::string(w.capacity() - 136 - 16 - path.size(), 'x'), {}, {}); }},
        {"end after end", true, [](ReplayWriter& w) { return w.end() && w.end(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = ReplayWriter::create_with_capacity(Format::Format0, 4096);
        ASSERT_NE(w, nullptr);
        if (c.open_first) {
            ASSERT_TRUE(w->begin(path, "", {}, {}));
        }
        EXPECT_FALSE(c.op(*w));
        EXPECT_EQ(w->status(), 2);
        EXPECT_STREQ(w->error(), invalid_write);
        // A remove needs no open replay and would be accepted on a fresh writer, so this refusal
        // can only come from the earlier error.
        EXPECT_FALSE(w->remove("x"));
        EXPECT_FALSE(w->begin(path, "", {}, {}));
        EXPECT_STREQ(w->shutdown(), invalid_write);
    }
}

// Exact space accounting against a writer that takes nothing yet; a refusal
// for room reports status 1 until the writer has freed enough, by itself.
TEST(ReplayRing, RefusalForRoomClearsByItself) {
    fs::path dir = scratch_dir("replay_room");
    const std::string path = (dir / "r.replay").string();
    HeldWriter h(Format::Format0, 1000);
    ReplayWriter& w = *h.w;
    ASSERT_TRUE(w.begin(path, "H\n", {}, {}));
    // Of the 999 usable bytes, the begin takes its header and payload. The writer is still asleep,
    // so the count can be compared exactly.
    uint64_t free = 999 - header_bytes - begin_payload(path, "H\n");
    EXPECT_EQ(w.free_bytes(), free);

    ReplayWriter::Part flagged[12];
    for (auto& p : flagged) p.flag = true;
    ASSERT_TRUE(w.frame(3, flagged, 12));  // twelve flagged parts: a header and no payload
    free -= header_bytes;
    EXPECT_EQ(w.free_bytes(), free);

    // Sized to leave nothing: its header and text together use all that is free. The scratch path
    // must be short enough for this subtraction not to wrap.
    const std::string fill(free - header_bytes, 'f');
    ASSERT_TRUE(w.line(fill));
    EXPECT_EQ(w.free_bytes(), 0u);
    // Needs 137 bytes with none free. The line would fit an emptier ring, so this is status 1 and
    // not the final status 2.
    EXPECT_FALSE(w.line("x"));
    EXPECT_EQ(w.status(), 1);
    EXPECT_STREQ(w.error(), fell_behind);
    // No producer call is made while waiting, so the status can only change because the writer
    // freed room.
    EXPECT_TRUE(wait_until([&] { return w.status() == 0; }));
    EXPECT_EQ(w.error(), nullptr);
    ASSERT_TRUE(w.end());
    EXPECT_EQ(w.shutdown(), nullptr);
    // The flagged parts had no earlier hash to repeat, so each is written as 16 zeros.
    std::string zeros;
    for (int i = 0; i < 12; ++i) zeros += " 0000000000000000";
    // The refused "x" is missing from the file: a refused record is dropped, not kept for later.
    EXPECT_EQ(read_file(path), "H\nH 3" + zeros + "\n" + fill);
}

// A job's reserve counts as occupied; the largest reserve fits only an empty
// ring, and an unusable job is refused like a record without room.
TEST(ReplayRing, JobReserve) {
    {
        HeldWriter h(Format::Format0, 1000);
        // A job takes 144 bytes beside its reserve, so a reserve of 855 fills all 999 usable
        // bytes.
        EXPECT_TRUE(h.w->post([] {}, 1000 - 145));
        EXPECT_EQ(h.w->free_bytes(), 0u);
    }
    {
        HeldWriter h(Format::Format0, 1000);
        ASSERT_TRUE(h.w->remove(""));
        // The empty remove holds 136 bytes, which leaves 863, too few for the 999 this job needs.
        EXPECT_FALSE(h.w->post([] {}, 1000 - 145));
        EXPECT_EQ(h.w->status(), 1);
        // One byte more of reserve needs 1000 bytes, which even an empty ring of this size cannot
        // give.
        EXPECT_FALSE(h.w->post([] {}, 1000 - 144));
    }
    auto w = ReplayWriter::create_with_capacity(Format::Format0, 1000);
    EXPECT_FALSE(w->post(std::function<void()>(), 0));
    EXPECT_EQ(w->status(), 1);
    EXPECT_STREQ(w->error(), fell_behind);
    // Nothing was queued, so draining frees nothing and cannot clear the status.
    w->drain();
    EXPECT_EQ(w->status(), 1);  // stays until a record is accepted
    EXPECT_TRUE(w->remove(""));
    EXPECT_EQ(w->status(), 0);
    // 143 usable bytes are one short of the 144 a job takes even with no reserve. Unlike an
    // oversized record, this gives status 1, not 2.
    auto tiny = ReplayWriter::create_with_capacity(Format::Format0, 144);
    EXPECT_FALSE(tiny->post([] {}, 0));
    EXPECT_EQ(tiny->status(), 1);
}

// Records of every length through a small ring put headers, payloads and
// frame parts across the ring end at every offset; the file must come out
// exactly as queued.
TEST(ReplayRing, WrapsAtEveryOffset) {
    fs::path dir = scratch_dir("replay_wrap");
    const std::string path = (dir / "w.replay").string();
    // At most 300 bytes are usable. The longest line takes 136 + 163 = 299 and the longest frame
    // 136 + 70 + 82 = 288, so each record fits once the ring has emptied.
    const uint64_t capacity = 301;
    auto w = ReplayWriter::create_with_capacity(Format::Format0, capacity);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->begin(path, "WRAP\n", {}, {}));
    std::string expect = "WRAP\n";
    std::string part_a(96, 0), part_b(96, 0);
    char buf[64];
    for (int k = 0; k < 700; ++k) {
        if (k % 3 == 2) {
            // The buffers are overwritten for every frame while earlier ones may still be queued,
            // so frame() has to take the bytes before it returns.
            for (size_t i = 0; i < part_a.size(); ++i) {
                part_a[i] = static_cast<char>(k + i);
                part_b[i] = static_cast<char>(k * 3 + i);
            }
            const uint64_t na = k % 71, nb = (k * 7) % 83;
            // The middle part is flagged in each frame and so has no earlier hash; its column is
            // always zero.
            ReplayWriter::Part parts[3] = {{part_a.data(), na, false}, {nullptr, 0, true}, {part_b.data(), nb, false}};
            retry_until_accepted(*w, [&] { return w->frame(k, parts, 3); });
            std::snprintf(buf, sizeof buf, "H %d %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", k,
                          replay_hash(part_a.data(), na), uint64_t{0}, replay_hash(part_b.data(), nb));
            expect += buf;
        } else {
            // Lengths run from 0 to 163. The empty line at k = 0 is a valid record that adds
            // nothing to the file.
            std::string text(k % (capacity - 137), static_cast<char>('a' + k % 26));
            retry_until_accepted(*w, [&] { return w->line(text); });
            expect += text;
        }
    }
    retry_until_accepted(*w, [&] { return w->end(); });
    EXPECT_EQ(w->shutdown(), nullptr);
    EXPECT_EQ(read_file(path), expect);
}

// A record that ends exactly at the ring end leaves the next one at offset 0.
TEST(ReplayRing, RecordEndingAtRingEnd) {
    fs::path dir = scratch_dir("replay_exact");
    const std::string path = (dir / "e.replay").string();
    const uint64_t capacity = 600;
    auto w = ReplayWriter::create_with_capacity(Format::Format0, capacity);
    ASSERT_TRUE(w->begin(path, "", {}, {}));
    const uint64_t first_end = header_bytes + begin_payload(path, "");
    // The ring is empty after this, but the next record still starts where the begin ended, at
    // first_end.
    w->drain();
    // Header and text fill the stretch from first_end to offset 600 exactly, so nothing wraps.
    const std::string exact(capacity - first_end - header_bytes, 'e');
    ASSERT_TRUE(w->line(exact));
    w->drain();
    EXPECT_EQ(w->free_bytes(), capacity - 1);
    ASSERT_TRUE(w->line("next\n"));
    ASSERT_TRUE(w->end());
    EXPECT_EQ(w->shutdown(), nullptr);
    EXPECT_EQ(read_file(path), exact + "next\n");
}

// Jobs run on the writer thread in ring order, after what came before them
// is flushed to the file.
TEST(ReplayRing, JobsSeeEarlierRecordsOnDisk) {
    fs::path dir = scratch_dir("replay_job");
    const std::string path = (dir / "j.replay").string();
    auto w = ReplayWriter::create_with_capacity(Format::Format0, 4096);
    // Written on the writer thread and read here only after shutdown(), when the job has run.
    std::string seen;
    ASSERT_TRUE(w->begin(path, "J\n", {}, {}));
    ASSERT_TRUE(w->line("a\n"));
    // The job must find "a\n" already flushed, and not "b\n", which is queued behind it.
    ASSERT_TRUE(w->post([&] { seen = read_file(path); }, 100));
    ASSERT_TRUE(w->line("b\n"));
    ASSERT_TRUE(w->end());
    ASSERT_TRUE(w->post([] {}, 0));  // accepted with no replay open
    EXPECT_EQ(w->shutdown(), nullptr);
    EXPECT_EQ(seen, "J\na\n");
    EXPECT_EQ(read_file(path), "J\na\nb\n");
}

// Jobs behind a failure, and jobs still queued in a writer without a thread,
// are destroyed without running.
TEST(ReplayRing, QueuedJobsAfterFailureNeverRun) {
    fs::path dir = scratch_dir("replay_job_fail");
    struct Case {
        const char* name;
        // The failed begin needs the delay: the job then gets into the ring before the thread
        // reaches the failure, and is dropped from the queue.
        int hold_ms;
        // The last case constructs the writer directly, which starts no thread. Its job stays
        // queued until shutdown() and nothing fails, so the expected text is nullptr.
        std::function<std::unique_ptr<ReplayWriter>()> make;
        std::function<void(ReplayWriter&)> before;
        const char* text;
    } cases[] = {
        {"throwing job", 0, [] { return ReplayWriter::create_with_capacity(Format::Format0, 4096); },
         [](ReplayWriter& w) { ASSERT_TRUE(w.post([] { throw std::runtime_error("no"); }, 0)); }, write_failed},
        {"failed begin", 200, [] { return ReplayWriter::create_with_capacity(Format::Format0, 4096); },
         [&](ReplayWriter& w) { ASSERT_TRUE(w.begin((dir / "missing" / "r.replay").string(), "", {}, {})); },
         write_failed},
        {"no thread", 0, [] { return std::make_unique<ReplayWriter>(Format::Format0, 4096); }, [](ReplayWriter&) {},
         nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<EnvGuard> hold;
        if (c.hold_ms > 0) hold.emplace("RECOMP_DIAGNOSTICS_TEST_WRITER_START_DELAY_US", std::to_string(c.hold_ms * 1000));
        auto w = c.make();
        c.before(*w);
        // The lambda holds a copy of the token. A use count of 1 after shutdown() proves that the
        // queued job was destroyed and not just left unrun.
        auto token = std::make_shared<int>(0);
        std::atomic<bool> ran{false};
        bool queued = w->post([token, &ran] { ran = true; }, 0);
        // With a failing writer the post may be accepted or refused, depending on how far the
        // thread has got. Only the case without a thread has a fixed answer.
        if (c.text == nullptr) {
            EXPECT_TRUE(queued);
        }
        const char* text = w->shutdown();
        EXPECT_EQ(text == nullptr ? std::string() : std::string(text), c.text == nullptr ? "" : c.text);
        EXPECT_FALSE(ran);
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_FALSE(w->remove(""));
        EXPECT_FALSE(w->post([] {}, 0));
        // Compares pointers, so the second call must return the very same text, or nullptr again.
        EXPECT_EQ(w->shutdown(), text);  // a second shutdown only answers
    }
}

// A writer slowed down per frame fills its ring; the producer is refused
// and never waits.
TEST(ReplayRing, SlowWriterFillsTheRing) {
    fs::path dir = scratch_dir("replay_slow");
    EnvGuard slow("RECOMP_DIAGNOSTICS_TEST_WRITER_DELAY_US", "1000");
    auto w = ReplayWriter::create_with_capacity(Format::Format0, 4096);
    ASSERT_TRUE(w->begin((dir / "s.replay").string(), "", {}, {}));
    std::string bytes(100, 's');
    ReplayWriter::Part part{bytes.data(), bytes.size(), false};
    // The count also serves as the frame number. The loop ends at the first refusal.
    int accepted = 0;
    while (w->frame(accepted, &part, 1)) ++accepted;
    EXPECT_EQ(w->status(), 1);
    // A frame takes 136 + 100 = 236 bytes, so 17 fit into 4096. The bound of 19 leaves some slack
    // for a frame the writer finishes in the meantime.
    EXPECT_LT(accepted, 4096 / 236 + 2);
    w->drain();
    EXPECT_EQ(w->status(), 0);
}
