// Shared state of a ReplayWriter: the producer side (replay_writer.cpp) and
// the writer thread (replay_writer_thread.cpp).
#pragma once

#include "diagnostics/replay_writer.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace recomp::diagnostics {

constexpr uint64_t replay_header_bytes = sizeof(ReplayRecordHeader);
constexpr uint64_t replay_job_pointer_bytes = 8;

struct ReplayWriter::Impl {
    Format format;
    uint64_t capacity;
    std::vector<uint8_t> ring;
    // The writer thread publishes read_index (release) after a record is
    // completely handled; the producer publishes published_write_index
    // (release) after all bytes of a record are in the ring.
    std::atomic<uint64_t> read_index{0};
    std::atomic<uint64_t> published_write_index{0};
    std::atomic<uint32_t> status{0};
    std::atomic<uint64_t> needed{0};
    bool open = false;
    std::atomic<bool> stop{false};
    uint64_t write_index = 0;
    std::thread thread;
    bool joined = false;

    Impl(Format f, uint64_t cap);

    void run();

    // Moves the stored status from 0 to value; an earlier failure stays.
    void fail(uint32_t value) {
        uint32_t expected = 0;
        status.compare_exchange_strong(expected, value, std::memory_order_acq_rel);
    }

    void copy_out(uint64_t offset, void* dst, uint64_t size) const {
        uint64_t first = size < capacity - offset ? size : capacity - offset;
        std::memcpy(dst, ring.data() + offset, first);
        if (first < size) std::memcpy(static_cast<uint8_t*>(dst) + first, ring.data(), size - first);
    }

    uint64_t advance(uint64_t offset, uint64_t size) const { return (offset + size) % capacity; }

    // Destroys the callable of a queued job record without running it.
    void drop_job(uint64_t record_offset, const ReplayRecordHeader& h);
    // Drops every record from read_index to published_write_index.
    void discard_queued();
};

}  // namespace recomp::diagnostics
