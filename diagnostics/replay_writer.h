// A replay recorder whose own thread does the disk work. The producer queues
// records into a fixed single-producer single-consumer byte ring and never
// waits; the writer thread performs them in order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace recomp::diagnostics {

enum class ReplayRecordKind : uint32_t {
    Begin = 1,
    Snapshot = 2,
    Line = 3,
    Frame = 4,
    Remove = 5,
    End = 6,
    RawSnapshot = 7,
    Job = 8,
};

// 17 little-endian 64-bit words in front of every record in the ring.
struct ReplayRecordHeader {
    uint32_t kind;
    uint32_t part_count;
    uint64_t payload_size;
    uint64_t frame_number;
    uint32_t snapshot_kind;
    uint32_t zero3;
    uint64_t part_size[12];
    uint32_t flag_mask;
    uint32_t zero16;
};
static_assert(sizeof(ReplayRecordHeader) == 136);

class ReplayWriter {
public:
    enum class Format : uint32_t { Format0 = 0, Format1 = 1, Format2 = 2 };

    struct Sidecar {
        std::string value;
        std::string path;
    };

    struct Part {
        const void* data = nullptr;
        uint64_t size = 0;
        bool flag = false;
    };

    static constexpr uint64_t min_capacity = 137;
    static constexpr uint64_t max_capacity = 33554432;
    static constexpr uint32_t max_parts = 12;

    static std::unique_ptr<ReplayWriter> create(Format format);
    static std::unique_ptr<ReplayWriter> create_with_capacity(Format format, uint64_t capacity);

    // Builds the ring; starts no thread.
    ReplayWriter(Format format, uint64_t capacity);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    bool begin(std::string_view path, std::string_view header, const std::vector<Sidecar>& file_sidecars,
               const std::vector<Sidecar>& text_sidecars);
    bool line(std::string_view text);
    bool frame(uint64_t frame_number, const Part* parts, uint32_t count);
    bool snapshot(const void* data, uint64_t size, char kind);
    bool snapshot_raw(const void* data, uint64_t size);
    bool remove(std::string_view path);
    bool end();
    bool post(std::function<void()> job, uint64_t reserve);

    void drain();
    int status() const;
    const char* error() const;
    uint64_t free_bytes() const;
    const char* shutdown();

    uint64_t capacity() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

const char* replay_status_text(int status);

}  // namespace recomp::diagnostics
