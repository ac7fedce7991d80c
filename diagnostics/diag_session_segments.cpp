// DiagnosticSession: streamed segments, epochs, gaps and eviction.
#include "diagnostics/diag_session.h"

#include "diagnostics/diag_session_files.h"
#include "diagnostics/diag_session_impl.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace recomp::diagnostics {

// The name depends on the options and n alone, so the same number gives the same file. With
// session_name "run" it starts "run-", or "segment-run-" under flat_layout, and ends in ".replay".
fs::path DiagnosticSession::Impl::path(uint32_t n) const {
    std::string name = options.flat_layout ? "segment-" : "";
    name += options.session_name;
    name += '-';
    name += session_files::number(n, options.segment_digits);
    name += ".replay";
    return options.directory / name;
}

// A name used again in the same folder (an adopted segment of an earlier
// run, or one still queued) is the file the new segment rewrites.
void DiagnosticSession::Impl::append_entry(Entry entry) {
    auto same = std::find_if(segments.begin(), segments.end(), [&](const Entry& e) { return e.path == entry.path; });
    if (same != segments.end()) {
        // The old entry's bytes leave the total along with it. If it stayed in the list, a later
        // eviction would queue removal of files that now belong to the new segment.
        stored_bytes -= same->bytes;
        segments.erase(same);
    }
    stored_bytes += entry.bytes;
    segments.push_back(std::move(entry));
}

// Turns a refused writer call into session state and passes success straight through. A missing
// worker, a writer status of 2 or 3, or a set stop_on_full fails the session; anything else counts
// as a gap, and recording can resume with a new segment.
bool DiagnosticSession::Impl::accepted(bool ok) {
    if (ok) return true;
    if (!storage_worker) {
        fail("storage worker unavailable");
        return false;
    }
    // Read after the refusal, so the writer may have caught up and report 0 by now; 0 and 1 both
    // take the full-queue path.
    const int st = storage_worker->status();
    if (st == 2 || st == 3) {
        const char* text = storage_worker->error();
        fail(text != nullptr ? text : "storage worker unavailable");
    } else if (options.stop_on_full != 0) {
        fail("background writer queue is full.");
    } else {
        ++gap_count;
        gap_pending = true;
        if (file_open) gap_marker_pending = true;
        // line(), frame() and snapshot() now refuse until begin_segment() succeeds. file_open
        // stays set, because the old file still needs its end record.
        segment_active = false;
    }
    return false;
}

// Drops the oldest segments until both the count and the byte budget hold. With max_segments 3 and
// four entries, one goes. keep_newest protects the last entry even when it alone exceeds the
// budget.
bool DiagnosticSession::Impl::evict(bool keep_newest) {
    const size_t keep = keep_newest ? 1 : 0;
    while (segments.size() > keep &&
           (segments.size() > options.max_segments || stored_bytes > options.storage_budget)) {
        // Removals go through the writer's queue, behind the writes already accepted. If one is
        // refused, the entry stays in the list with its bytes counted, and the next eviction goes
        // through its whole file list again.
        for (const fs::path& f : segments.front().files)
            if (!accepted(storage_worker != nullptr && storage_worker->remove(session_files::utf8(f)))) return false;
        stored_bytes -= segments.front().bytes;
        segments.pop_front();
    }
    return true;
}

bool DiagnosticSession::begin_segment(const std::function<std::string(uint32_t)>& header,
                                      const std::vector<ReplayWriter::Sidecar>& file_sidecars,
                                      const std::vector<ReplayWriter::Sidecar>& text_sidecars) {
    Impl& s = *impl;
    if (!ready()) return false;
    // Tests file_open rather than segment_active, since after a gap the segment is inactive while
    // its file is still open.
    if (s.file_open) {
        if (!s.accepted(s.storage_worker->end())) return false;
        s.segment_active = false;
        s.file_open = false;
    }
    const uint32_t n = s.segment_number + 1;
    const fs::path p = s.path(n);
    const std::string t = session_files::utf8(p);
    // Lists every file that eviction has to remove with this segment: the replay, its ".state"
    // companion and, below, the sidecars.
    Impl::Entry entry{p, 0, {p, fs::path(t + ".state")}, n};
    std::vector<ReplayWriter::Sidecar> files, texts;
    for (const ReplayWriter::Sidecar& c : file_sidecars) {
        // The caller's sidecar path is a suffix here, appended to the full segment path.
        files.push_back({c.value, t + c.path});
        entry.files.emplace_back(files.back().path);
    }
    for (const ReplayWriter::Sidecar& c : text_sidecars) {
        texts.push_back({c.value, t + c.path});
        entry.files.emplace_back(texts.back().path);
    }
    if (!header) throw std::bad_function_call();
    const std::string header_text = header(n);
    // The number and counters change after this succeeds, so a refused begin leaves segment_number
    // alone and the next attempt uses the same n and path.
    if (!s.accepted(s.storage_worker->begin(t, header_text, files, texts))) return false;
    s.open_segment_bytes = 0;
    s.segment_active = true;
    s.file_open = true;
    s.segment_number = n;
    s.segment_frame_count = 0;
    s.append_entry(std::move(entry));
    return s.evict(true);
}

bool DiagnosticSession::line(std::string_view text) {
    Impl& s = *impl;
    if (!s.storage_worker || !s.recording_enabled || !s.segment_active) return false;
    return s.accepted(s.storage_worker->line(text));
}

bool DiagnosticSession::frame(uint64_t frame_number, const ReplayWriter::Part* parts, uint32_t count) {
    Impl& s = *impl;
    if (!s.storage_worker || !s.recording_enabled || !s.segment_active) return false;
    return s.accepted(s.storage_worker->frame(frame_number, parts, count));
}

bool DiagnosticSession::snapshot(const void* bytes, uint64_t size, char kind) {
    Impl& s = *impl;
    if (!s.storage_worker || !s.recording_enabled || !s.segment_active || s.segments.empty()) return false;
    // A checkpoint must be smaller than half the ring: with a capacity of 1000, 499 passes and 500
    // fails the session.
    if (size >= (s.options.ring_capacity >> 1)) {
        s.fail("machine checkpoint exceeds the replay queue");
        return false;
    }
    // Counted before eviction so that the budget already covers the incoming bytes. evict(true)
    // keeps the newest entry, so back() is still the same segment at the rollback below; older
    // segments evicted meanwhile stay gone.
    s.segments.back().bytes += size;
    s.stored_bytes += size;
    if (s.evict(true) && s.accepted(s.storage_worker->snapshot(bytes, size, kind))) {
        s.open_segment_bytes += size;
        return true;
    }
    s.segments.back().bytes -= size;
    s.stored_bytes -= size;
    return false;
}

bool DiagnosticSession::end() {
    Impl& s = *impl;
    if (!s.file_open) return true;
    if (!s.accepted(s.storage_worker->end())) return false;
    s.segment_active = false;
    s.file_open = false;
    return true;
}

// Says whether the caller should start a new segment before the next frame. The size test applies
// just when the epoch changes, as that is when checkpoint_bytes would be added.
bool DiagnosticSession::needs_segment(uint64_t epoch, uint64_t checkpoint_bytes) const {
    const Impl& s = *impl;
    if (!s.segment_active) return true;
    if (s.segment_frame_count >= s.options.segment_frames) return true;
    if (epoch == s.accepted_epoch) return false;
    const uint64_t limit = std::min(s.options.storage_budget, s.options.max_segment_bytes);
    if (checkpoint_bytes > limit) return true;
    // Subtracting from limit avoids overflow in a sum. With limit 100 and a checkpoint of 30, an
    // open segment of 70 bytes still fits and one of 71 needs a new file.
    return limit - checkpoint_bytes < s.open_segment_bytes;
}

bool DiagnosticSession::discontinuity(uint64_t epoch) const {
    return impl->segment_active && epoch != impl->accepted_epoch;
}

void DiagnosticSession::accept_epoch(uint64_t epoch) { impl->accepted_epoch = epoch; }
uint64_t DiagnosticSession::epoch() const { return impl->accepted_epoch; }
// frame() does not count frames itself, so the segment_frames limit works through this call.
void DiagnosticSession::completed_frame() { ++impl->segment_frame_count; }
bool DiagnosticSession::segment_open() const { return impl->segment_active; }
uint32_t DiagnosticSession::segment() const { return impl->segment_number; }

uint32_t DiagnosticSession::oldest_segment() const {
    // With no segments listed, this falls back to the current number.
    return impl->segments.empty() ? impl->segment_number : impl->segments.front().number;
}

std::string DiagnosticSession::segment_path() const { return session_files::utf8(impl->path(impl->segment_number)); }
uint64_t DiagnosticSession::gaps() const { return impl->gap_count; }
bool DiagnosticSession::has_gap() const { return impl->gap_pending; }

}  // namespace recomp::diagnostics
