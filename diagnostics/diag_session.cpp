// DiagnosticSession: options, construction, status and lifecycle.
#include "diagnostics/diag_session.h"

#include "diagnostics/diag_session_files.h"
#include "diagnostics/diag_session_impl.h"
#include "diagnostics/replay_files.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

namespace recomp::diagnostics {
namespace {

constexpr const char* worker_unavailable = "storage worker unavailable";
// Floor for the worker's ring, applied in the constructor when the options ask for less.
constexpr uint64_t min_worker_ring = 1024;

// The name becomes part of log and report file names, so it must be a single path component: "a/b"
// fails because its filename is only "b".
bool valid_session_name(const std::string& name) {
    if (name.empty()) return false;
    const fs::path p(name);
    return p == p.filename() && !p.has_root_path();
}

// Adopts the "segment-*.replay" files of a flat folder, each with its
// companions: the regular files whose names are the segment's name, a dot
// and more (its ".state" and sidecars), so eviction takes them along.
void adopt_flat_history(DiagnosticSession::Impl& s) {
    std::vector<fs::path> adopted;
    std::map<std::string, std::pair<fs::path, uint64_t>> others;  // name → path, size
    for (const fs::directory_entry& e : fs::directory_iterator(s.options.directory)) {
        if (session_files::owned(e, "segment-", ".replay")) {
            adopted.push_back(e.path());
        } else {
            // Links and entries that cannot be examined are left out, so they are neither counted
            // nor removed with a segment.
            std::error_code ec;
            if (!e.is_symlink(ec) && !ec && e.is_regular_file(ec) && !ec)
                others.emplace(e.path().filename().native(), std::make_pair(e.path(), uint64_t(0)));
        }
    }
    // Path order is byte order of the names here (UTF-16 order would differ
    // only between U+E000-U+FFFF and code points above U+FFFF).
    std::sort(adopted.begin(), adopted.end());
    for (const fs::path& p : adopted) {
        DiagnosticSession::Impl::Entry entry;
        entry.path = p;
        entry.bytes = fs::file_size(p);
        entry.files.push_back(p);
        // The map is sorted by name, so names sharing this prefix are adjacent and lower_bound()
        // finds the first. For "segment-000000000001.replay" the prefix ends in ".replay.", which
        // matches "segment-000000000001.replay.state" but not the segment itself.
        const std::string stem = p.filename().native() + ".";
        for (auto it = others.lower_bound(stem); it != others.end() && it->first.compare(0, stem.size(), stem) == 0;
             ++it) {
            entry.files.push_back(it->second.first);
            entry.bytes += fs::file_size(it->second.first);
        }
        s.stored_bytes += entry.bytes;
        s.segments.push_back(std::move(entry));
    }
    // Brings the adopted history within both limits, smallest name first. The files are removed
    // directly, as the storage worker does not exist yet at this point of the constructor.
    while (!s.segments.empty() &&
           (s.segments.size() > s.options.max_segments || s.stored_bytes > s.options.storage_budget)) {
        for (const fs::path& f : s.segments.front().files) fs::remove(f);
        s.stored_bytes -= s.segments.front().bytes;
        s.segments.pop_front();
    }
}

}  // namespace

DiagnosticSession::Options DiagnosticSession::gba_profile(fs::path directory, std::string session_name) {
    Options o;
    o.directory = std::move(directory);
    o.session_name = std::move(session_name);
    return o;
}

// Starts from the other profile, so options not set here keep the defaults. The ring is 16 MiB and
// the budget 64 MiB, and the flat layout turns on history adoption and the session log.
DiagnosticSession::Options DiagnosticSession::gb_profile(fs::path directory, std::string session_name) {
    Options o = gba_profile(std::move(directory), std::move(session_name));
    o.segment_digits = 12;
    o.first_segment = 0;
    o.ring_capacity = 16777216;
    o.storage_budget = 67108864;
    o.stop_on_full = 1;
    o.flat_layout = true;
    return o;
}

// Setup errors derived from std::exception do not leave the constructor. They end in fail(), so
// the object exists with recording off, and callers must look at status() or error().
DiagnosticSession::DiagnosticSession(Options options) : impl(std::make_unique<Impl>(std::move(options))) {
    Impl& s = *impl;
    // capture_end() closes a blob when its count reaches this value, so 0 is raised to 1 and 5000
    // is cut to 600.
    s.options.segment_frames = std::clamp<uint32_t>(s.options.segment_frames, 1, 600);
    // Numbers are incremented before use. With first_segment 0 this wraps to 4294967295, and the
    // next increment gives 0 as wanted.
    s.segment_number = s.options.first_segment - 1;
    try {
        if (!valid_session_name(s.options.session_name)) throw std::runtime_error("invalid diagnostic session name");
        fs::create_directories(s.options.directory);
        // Old segments are adopted and trimmed before the new log is made and before the worker
        // starts, so this runs on the constructing thread alone.
        if (s.options.flat_layout) {
            adopt_flat_history(s);
            s.create_log();
        }
        s.storage_worker = ReplayWriter::create_with_capacity(ReplayWriter::Format::Format0,
                                                              std::max(s.options.ring_capacity, min_worker_ring));
        if (!s.storage_worker) throw std::runtime_error("diagnostic storage worker unavailable");
        // Set last, so a failure in any step above leaves recording off.
        s.recording_enabled = s.options.enabled;
    } catch (const std::exception& e) {
        s.fail(e.what());
    }
}

DiagnosticSession::~DiagnosticSession() { shutdown(""); }

// An error recorded by the session, or a missing worker, reads as 3; otherwise the worker's own
// status is passed on.
int DiagnosticSession::status() const {
    if (!impl->error_text.empty() || !impl->storage_worker) return 3;
    return impl->storage_worker->status();
}

// The session's own error takes precedence over the worker's. The pointer may refer to error_text,
// so it must not be kept across a later fail().
const char* DiagnosticSession::error() const {
    if (!impl->error_text.empty()) return impl->error_text.c_str();
    if (impl->storage_worker) return impl->storage_worker->error();
    return worker_unavailable;
}

// A worker that stopped is reported ahead of the stored message. The lock is needed because
// run_report() sets status_message on the worker.
std::string DiagnosticSession::message() const {
    const Impl& s = *impl;
    if (s.storage_worker) {
        const int st = s.storage_worker->status();
        if (st == 2 || st == 3) return std::string("Diagnostics stopped: ") + s.storage_worker->error();
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.status_message;
}

bool DiagnosticSession::recording() const {
    const Impl& s = *impl;
    if (!s.recording_enabled || !s.storage_worker) return false;
    const int st = s.storage_worker->status();
    return st != 2 && st != 3;
}

// Decides whether new records may be offered. After a gap it holds them back until the ring has
// drained and the gap marker, if one is owed, has been accepted; until then each call tries again.
bool DiagnosticSession::ready() {
    Impl& s = *impl;
    if (!recording()) return false;
    if (!s.gap_pending) return true;
    // Waiting for half the ring avoids resuming into a buffer that is nearly full: with 33554432
    // bytes, recording resumes once 16777216 are free.
    if (s.storage_worker->free_bytes() < (s.options.ring_capacity >> 1)) return false;
    if (s.gap_marker_pending) {
        if (!s.accepted(s.storage_worker->line("G\n"))) return false;
        // Cleared only after the worker took the marker, so a refusal neither loses it nor writes
        // it twice.
        s.gap_marker_pending = false;
    }
    s.gap_pending = false;
    return true;
}

uint64_t DiagnosticSession::free_bytes() const {
    return impl->storage_worker ? impl->storage_worker->free_bytes() : 0;
}

void DiagnosticSession::drain() {
    if (impl->storage_worker) impl->storage_worker->drain();
}

// Recording is switched off first, so it stays off even if building the error text throws; the
// exception is swallowed.
void DiagnosticSession::stop(std::string_view reason) {
    impl->recording_enabled = false;
    try {
        impl->fail(std::string(reason));
    } catch (...) {
    }
}

namespace {

// Writes straight to the worker, retrying every 1 ms while it only lacks
// room; false when it refused for any other reason. A refusal for room reads
// as status 0 when the worker freed that room right after it, so only a
// failed or invalid worker (2 or 3) ends the retries.
bool write_through(ReplayWriter& w, const std::function<bool()>& op) {
    while (!op()) {
        if (w.status() >= 2) return false;
        replay_sleep_ns(1000000);
    }
    return true;
}

}  // namespace

// Closes an open file in the order gap marker, final line, end, and then shuts the worker down. A
// second call, such as the destructor's, finds file_open false and writes no second ending.
const char* DiagnosticSession::shutdown(std::string_view final_line) {
    Impl& s = *impl;
    if (!s.storage_worker) return s.error_text.empty() ? worker_unavailable : s.error_text.c_str();
    ReplayWriter& w = *s.storage_worker;
    if (s.file_open) {
        // Once one write is refused for good, the later ones are skipped, so no end is written
        // after a missing record.
        bool ok = true;
        if (s.gap_marker_pending) {
            ok = write_through(w, [&] { return w.line("G\n"); });
            s.gap_marker_pending = false;
        }
        if (ok && !final_line.empty()) ok = write_through(w, [&] { return w.line(final_line); });
        if (ok) write_through(w, [&] { return w.end(); });
        s.segment_active = false;
        s.file_open = false;
    }
    s.recording_enabled = false;
    return w.shutdown();
}

// Common entry for jobs on the storage worker. force admits a job while recording is off, which
// logs and reports use, but not without a worker.
bool DiagnosticSession::Impl::post(std::function<void()> job, uint64_t reserve, bool force) {
    if (!storage_worker) return false;
    if (!force && !recording_enabled) return false;
    // A reserve larger than the whole ring could never fit, so it counts as a refusal without
    // asking the worker: 40000000 bytes against a ring of 33554432, for example.
    if (reserve > options.ring_capacity) return accepted(false);
    return accepted(storage_worker->post(std::move(job), reserve));
}

// Ends recording and replaces any earlier error text. With a non-empty text, status() returns 3
// from here on. The lock guards status_message, which message() reads and run_report() also
// writes.
void DiagnosticSession::Impl::fail(const std::string& text) {
    recording_enabled = false;
    segment_active = false;
    gap_pending = false;
    error_text = text;
    std::lock_guard<std::mutex> lock(mutex);
    status_message = "Diagnostics stopped: " + text;
    std::fprintf(stderr, "%s\n", status_message.c_str());
}

}  // namespace recomp::diagnostics
