// A bounded, rolling history of recent play in one folder: numbered replay
// segments written by the session's own storage worker, evicted oldest first
// beyond a count limit and a byte budget.
#pragma once

#include "diagnostics/replay_writer.h"

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace recomp::diagnostics {

class DiagnosticSession {
public:
    struct Options {
        std::filesystem::path directory;
        std::string session_name;
        uint32_t segment_digits = 6;
        uint32_t first_segment = 1;
        uint32_t segment_frames = 600;
        uint32_t max_segments = 360;
        uint32_t report_segments = 6;
        uint64_t ring_capacity = 33554432;
        uint64_t storage_budget = 268435456;
        uint64_t max_segment_bytes = 16777216;
        uint32_t stop_on_full = 0;
        bool flat_layout = false;
        bool enabled = true;
        uint64_t blob_overhead = 0;
        std::string log_header;
    };

    static Options gba_profile(std::filesystem::path directory, std::string session_name);
    static Options gb_profile(std::filesystem::path directory, std::string session_name);

    explicit DiagnosticSession(Options options);
    ~DiagnosticSession();
    DiagnosticSession(const DiagnosticSession&) = delete;
    DiagnosticSession& operator=(const DiagnosticSession&) = delete;

    int status() const;
    const char* error() const;
    std::string message() const;
    bool recording() const;
    bool ready();
    uint64_t free_bytes() const;
    void drain();
    void stop(std::string_view reason);
    const char* shutdown(std::string_view final_line);

    // Streamed segments. Sidecar paths are suffixes placed after the
    // segment's file name.
    bool begin_segment(const std::function<std::string(uint32_t)>& header,
                       const std::vector<ReplayWriter::Sidecar>& file_sidecars,
                       const std::vector<ReplayWriter::Sidecar>& text_sidecars);
    bool line(std::string_view text);
    bool frame(uint64_t frame_number, const ReplayWriter::Part* parts, uint32_t count);
    bool snapshot(const void* bytes, uint64_t size, char kind);
    bool end();
    bool needs_segment(uint64_t epoch, uint64_t checkpoint_bytes) const;
    bool discontinuity(uint64_t epoch) const;
    void accept_epoch(uint64_t epoch);
    uint64_t epoch() const;
    void completed_frame();
    bool segment_open() const;
    uint32_t segment() const;
    uint32_t oldest_segment() const;
    std::string segment_path() const;
    uint64_t gaps() const;
    bool has_gap() const;

    // The session log (flat layout only): one time-stamped line per call.
    void log(std::string_view text);

    // Checkpoint blobs: a start checkpoint, one input record per captured
    // frame and a final checkpoint, encoded by the host on the storage worker.
    using Checkpoint = std::function<std::vector<uint8_t>()>;
    using Encoder = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& start_state,
                                                       const std::vector<uint8_t>& inputs, uint64_t epoch,
                                                       uint32_t count, const std::vector<uint8_t>& final_state)>;
    void capture_begin(uint64_t epoch, std::vector<uint8_t> input, const Checkpoint& checkpoint,
                       const Encoder& encoder);
    void capture_end(const Checkpoint& checkpoint);
    void finish_blob(const Checkpoint& checkpoint);

    // Queues a bug-report archive; its final path, or an empty path when the
    // request was refused. Pixels are 0x00RRGGBB words, row by row.
    std::filesystem::path report(std::vector<uint8_t> state, const uint32_t* pixels, uint64_t pixel_count,
                                 uint32_t width, uint32_t height, std::string text);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace recomp::diagnostics
