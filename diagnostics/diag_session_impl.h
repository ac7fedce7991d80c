// The state of a DiagnosticSession, shared by its units.
#pragma once

#include "diagnostics/diag_session.h"

#include <deque>
#include <mutex>

namespace recomp::diagnostics {

struct DiagnosticSession::Impl {
    struct Entry {
        std::filesystem::path path;
        uint64_t bytes = 0;
        std::vector<std::filesystem::path> files;
        uint32_t number = 0;
    };

    struct Blob {
        std::vector<uint8_t> start_state;
        std::vector<uint8_t> inputs;
        uint64_t epoch = 0;
        uint32_t count = 0;
        uint64_t input_size = 0;
        bool capture_open = false;
        Encoder encode;
    };

    Options options;
    std::unique_ptr<ReplayWriter> storage_worker;
    std::deque<Entry> segments;
    uint64_t stored_bytes = 0;
    uint64_t open_segment_bytes = 0;
    uint32_t segment_number = 0;
    uint32_t segment_frame_count = 0;
    uint64_t accepted_epoch = 0;
    uint64_t gap_count = 0;
    uint64_t report_count = 0;
    bool segment_active = false;
    bool file_open = false;
    bool gap_pending = false;
    bool gap_marker_pending = false;
    bool recording_enabled = false;
    std::string error_text;
    std::unique_ptr<Blob> blob;
    std::filesystem::path log_path;
    uint64_t log_bytes = 0;
    mutable std::mutex mutex;
    std::string status_message = "Local diagnostics ready.";

    explicit Impl(Options o) : options(std::move(o)) {}

    bool post(std::function<void()> job, uint64_t reserve, bool force);
    void fail(const std::string& text);
    bool accepted(bool ok);
    bool evict(bool keep_newest);
    std::filesystem::path path(uint32_t n) const;
    void close_blob(std::vector<uint8_t> final_state);
    // Appends a new entry; one of the same path still queued is the file the
    // new segment rewrites, so it leaves uncounted and without a removal.
    void append_entry(Entry entry);
    void create_log();
    int worker_status() const { return storage_worker ? storage_worker->status() : 3; }
};

}  // namespace recomp::diagnostics
