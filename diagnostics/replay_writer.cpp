// ReplayWriter: creation, the producer operations and the status.
#include "diagnostics/replay_writer.h"

#include "diagnostics/replay_files.h"
#include "diagnostics/replay_writer_impl.h"

#include <system_error>

namespace recomp::diagnostics {
namespace {

uint64_t default_capacity(ReplayWriter::Format format) {
    return format == ReplayWriter::Format::Format0 ? 33554432u : 16777216u;
}

void append_u32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first, whatever the machine's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void append_string(std::vector<uint8_t>& out, std::string_view s) {
    append_u32(out, static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Adds one string field to a payload size; false once it passes limit.
bool add_string(uint64_t& size, std::string_view s, uint64_t limit) {
    // The order of tests keeps the subtractions from wrapping. With limit 100 and size 90, a
    // string of 6 bytes fits exactly (90 + 4 + 6) and one of 7 is refused.
    if (s.size() > limit || limit - s.size() < 4 || size > limit - 4 - s.size()) return false;
    size += 4 + s.size();
    return true;
}

}  // namespace

const char* replay_status_text(int status) {
    switch (status) {
    case 1: return "replay disk writer fell behind; bounded queue full";
    case 2: return "invalid or oversized replay write";
    case 3: return "replay file write failed";
    default: return nullptr;
    }
}

ReplayWriter::Impl::Impl(Format f, uint64_t cap)
    : format(f), capacity(cap == 0 ? default_capacity(f) : cap), ring(capacity, 0) {}

// A Job payload starts with a pointer to a heap-allocated std::function. Deleting it here frees
// the job without running it; records of other kinds own nothing.
void ReplayWriter::Impl::drop_job(uint64_t record_offset, const ReplayRecordHeader& h) {
    if (h.kind != static_cast<uint32_t>(ReplayRecordKind::Job) || h.payload_size < replay_job_pointer_bytes) return;
    std::function<void()>* cell = nullptr;
    copy_out(advance(record_offset, replay_header_bytes), &cell, sizeof cell);
    delete cell;
}

// Takes over the reading side of the ring, so it may run only once the writer thread has been
// joined.
void ReplayWriter::Impl::discard_queued() {
    uint64_t r = read_index.load(std::memory_order_relaxed);
    while (r != published_write_index.load(std::memory_order_acquire)) {
        ReplayRecordHeader h;
        copy_out(r, &h, sizeof h);
        drop_job(r, h);
        r = advance(r, replay_header_bytes + h.payload_size);
        read_index.store(r, std::memory_order_release);
    }
}

ReplayWriter::ReplayWriter(Format format, uint64_t capacity) : impl(std::make_unique<Impl>(format, capacity)) {}

ReplayWriter::~ReplayWriter() { shutdown(); }

std::unique_ptr<ReplayWriter> ReplayWriter::create(Format format) { return create_with_capacity(format, 0); }

std::unique_ptr<ReplayWriter> ReplayWriter::create_with_capacity(Format format, uint64_t capacity) {
    // 0 passes through and selects the format's default capacity.
    if (capacity != 0 && (capacity < min_capacity || capacity > max_capacity)) return nullptr;
    auto writer = std::make_unique<ReplayWriter>(format, capacity);
    Impl* impl = writer->impl.get();
    try {
        // Started after construction is complete, so run() sees a finished Impl. The raw pointer
        // stays valid because shutdown() joins the thread before the Impl is destroyed.
        impl->thread = std::thread([impl] { impl->run(); });
    } catch (const std::system_error&) {
        // No thread exists here, and shutdown() allows for that by testing joinable().
        writer->shutdown();
        return nullptr;
    }
    return writer;
}

uint64_t ReplayWriter::capacity() const { return impl->capacity; }

namespace {

// Steps 2 and 3 of queuing: a stopped or failed writer refuses everything,
// a full ring refuses this one record and remembers its size.
bool has_room(ReplayWriter::Impl& w, uint64_t record_bytes) {
    if (w.stop.load(std::memory_order_relaxed) || w.status.load(std::memory_order_acquire) != 0) return false;
    uint64_t r = w.read_index.load(std::memory_order_acquire);
    // One byte stays unused so that a full ring differs from an empty one. With capacity 100, read
    // 10 and write 90, 19 bytes are free; with equal indexes, 99 are.
    uint64_t free = (w.capacity + r - w.write_index - 1) % w.capacity;
    if (free < record_bytes) {
        // status() compares this size with the free space, so the writer reports 1 until the
        // refused record would fit.
        w.needed.store(record_bytes, std::memory_order_relaxed);
        return false;
    }
    return true;
}

// Copies bytes at *at, wrapping at the ring end, and moves *at past them.
void put(ReplayWriter::Impl& w, uint64_t& at, const void* src, uint64_t size) {
    if (size == 0) return;
    // Splits the copy at the ring's end: with capacity 100, at 95 and size 8, five bytes go to the
    // end, three to the start, and at becomes 3.
    uint64_t first = size < w.capacity - at ? size : w.capacity - at;
    std::memcpy(w.ring.data() + at, src, first);
    if (first < size) std::memcpy(w.ring.data(), static_cast<const uint8_t*>(src) + first, size - first);
    at = (at + size) % w.capacity;
}

// Writes the header, leaves the payload position in *at; publish() ends it.
uint64_t put_header(ReplayWriter::Impl& w, const ReplayRecordHeader& h) {
    // Works on a copy of write_index, so a record being built stays invisible to the reader until
    // publish().
    uint64_t at = w.write_index;
    put(w, at, &h, sizeof h);
    return at;
}

void publish(ReplayWriter::Impl& w, const ReplayRecordHeader& h) {
    // Must advance by exactly the header and payload size checked by has_room(), as the reader
    // steps by the same sum. Checking and publishing are separate steps, so producer calls on one
    // writer must not overlap.
    w.write_index = (w.write_index + replay_header_bytes + h.payload_size) % w.capacity;
    w.needed.store(0, std::memory_order_relaxed);
    // The release store comes after the bytes are in place; a reader that acquires this index sees
    // the complete record.
    w.published_write_index.store(w.write_index, std::memory_order_release);
}

ReplayRecordHeader header_of(ReplayRecordKind kind, uint64_t payload_size) {
    ReplayRecordHeader h{};
    h.kind = static_cast<uint32_t>(kind);
    h.payload_size = payload_size;
    return h;
}

// One record whose payload is a single block of bytes.
bool queue_block(ReplayWriter::Impl& w, ReplayRecordHeader h, const void* data) {
    if (!has_room(w, replay_header_bytes + h.payload_size)) return false;
    uint64_t at = put_header(w, h);
    put(w, at, data, h.payload_size);
    publish(w, h);
    return true;
}

bool invalid(ReplayWriter::Impl& w) {
    w.fail(2);
    return false;
}

bool stopped(const ReplayWriter::Impl& w) {
    return w.stop.load(std::memory_order_relaxed) || w.status.load(std::memory_order_acquire) != 0;
}

}  // namespace

bool ReplayWriter::begin(std::string_view path, std::string_view header, const std::vector<Sidecar>& file_sidecars,
                         const std::vector<Sidecar>& text_sidecars) {
    Impl& w = *impl;
    // Payloads are held min_capacity below the ring size. The subtraction relies on the capacity
    // being at least min_capacity, which create_with_capacity() enforces for explicit sizes.
    const uint64_t limit = w.capacity - min_capacity;
    if (file_sidecars.size() > UINT32_MAX || text_sidecars.size() > UINT32_MAX) return invalid(w);
    uint64_t size = 0;
    // The 8 bytes are the two 32-bit list counts that follow the path and header.
    bool fits = add_string(size, path, limit) && add_string(size, header, limit) && limit - size >= 8;
    if (fits) size += 8;
    for (const auto* list : {&file_sidecars, &text_sidecars})
        for (const Sidecar& s : *list) fits = fits && add_string(size, s.value, limit) && add_string(size, s.path, limit);
    if (!fits) return invalid(w);
    if (stopped(w)) return false;

    std::vector<uint8_t> payload;
    payload.reserve(size);
    // Payload layout: path, header, both counts, then a value and path pair for each file sidecar
    // and each text sidecar. Each string carries a 32-bit length. The size pass above must follow
    // any change made here.
    append_string(payload, path);
    append_string(payload, header);
    append_u32(payload, static_cast<uint32_t>(file_sidecars.size()));
    append_u32(payload, static_cast<uint32_t>(text_sidecars.size()));
    for (const auto* list : {&file_sidecars, &text_sidecars})
        for (const Sidecar& s : *list) {
            append_string(payload, s.value);
            append_string(payload, s.path);
        }
    if (!queue_block(w, header_of(ReplayRecordKind::Begin, payload.size()), payload.data())) return false;
    // Set once the record is queued, so after a refused begin on a closed writer, line() and
    // frame() still count as invalid.
    w.open = true;
    return true;
}

bool ReplayWriter::line(std::string_view text) {
    Impl& w = *impl;
    if (!w.open) return invalid(w);
    if (stopped(w)) return false;
    if (text.size() > w.capacity - min_capacity) return invalid(w);
    return queue_block(w, header_of(ReplayRecordKind::Line, text.size()), text.data());
}

bool ReplayWriter::frame(uint64_t frame_number, const Part* parts, uint32_t count) {
    Impl& w = *impl;
    const uint64_t limit = w.capacity - min_capacity;
    if (!w.open || count > max_parts || (count > 0 && parts == nullptr)) return invalid(w);
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // A flagged part adds no payload; the header records it as a bit instead.
        if (parts[i].flag) continue;
        // Compares with the room left rather than adding first, so huge sizes cannot wrap the
        // total.
        if (parts[i].size > limit - total) return invalid(w);
        total += parts[i].size;
    }
    if (stopped(w)) return false;
    ReplayRecordHeader h = header_of(ReplayRecordKind::Frame, total);
    h.part_count = count;
    h.frame_number = frame_number;
    for (uint32_t i = 0; i < count; ++i) {
        if (parts[i].flag) {
            // Bit i stands for part i: flags on parts 0 and 2 give a mask of 5. part_size stays 0
            // for them.
            h.flag_mask |= 1u << i;
        } else {
            if (parts[i].size > 0 && parts[i].data == nullptr) return invalid(w);
            h.part_size[i] = parts[i].size;
        }
    }
    // The room for the header and all parts is checked at once and published once, so a frame is
    // queued whole or not at all.
    if (!has_room(w, replay_header_bytes + total)) return false;
    uint64_t at = put_header(w, h);
    for (uint32_t i = 0; i < count; ++i)
        if (!parts[i].flag) put(w, at, parts[i].data, parts[i].size);
    publish(w, h);
    return true;
}

namespace {

bool queue_snapshot(ReplayWriter::Impl& w, ReplayRecordKind kind, const void* data, uint64_t size, char c) {
    if (!w.open) return invalid(w);
    if (stopped(w)) return false;
    if (size > w.capacity - ReplayWriter::min_capacity || (size > 0 && data == nullptr)) return invalid(w);
    ReplayRecordHeader h = header_of(kind, size);
    if (kind == ReplayRecordKind::Snapshot) h.snapshot_kind = static_cast<unsigned char>(c);
    return queue_block(w, h, data);
}

}  // namespace

bool ReplayWriter::snapshot(const void* data, uint64_t size, char kind) {
    return queue_snapshot(*impl, ReplayRecordKind::Snapshot, data, size, kind);
}

bool ReplayWriter::snapshot_raw(const void* data, uint64_t size) {
    return queue_snapshot(*impl, ReplayRecordKind::RawSnapshot, data, size, 0);
}

bool ReplayWriter::remove(std::string_view path) {
    Impl& w = *impl;
    // Unlike line() or frame(), this needs no open file, so old files can be removed between
    // segments.
    if (stopped(w)) return false;
    if (path.size() > w.capacity - min_capacity) return invalid(w);
    return queue_block(w, header_of(ReplayRecordKind::Remove, path.size()), path.data());
}

bool ReplayWriter::end() {
    Impl& w = *impl;
    if (!w.open) return invalid(w);
    if (!queue_block(w, header_of(ReplayRecordKind::End, 0), nullptr)) return false;
    // Cleared after the record is queued; if the ring was full, the file stays open and end() can
    // be tried again.
    w.open = false;
    return true;
}

bool ReplayWriter::post(std::function<void()> job, uint64_t reserve) {
    Impl& w = *impl;
    const uint64_t overhead = replay_header_bytes + replay_job_pointer_bytes;
    if (!job || w.capacity < overhead + 1 || reserve > w.capacity - overhead - 1) {
        // An empty or oversized job is refused without failing the writer. Free space is at most
        // capacity - 1, so status() reports 1 until a later record is published.
        w.needed.store(w.capacity, std::memory_order_relaxed);
        return false;
    }
    // reserve enlarges the record beyond the pointer. Those bytes are not written, but they occupy
    // ring space until the record is consumed.
    ReplayRecordHeader h = header_of(ReplayRecordKind::Job, reserve + replay_job_pointer_bytes);
    if (!has_room(w, replay_header_bytes + h.payload_size)) return false;
    // Allocated after the room check, so a refused job leaves nothing to free. Once published, the
    // cell belongs to the reading side, or to discard_queued() at shutdown.
    auto* cell = new std::function<void()>(std::move(job));
    uint64_t at = put_header(w, h);
    put(w, at, &cell, sizeof cell);
    publish(w, h);
    return true;
}

void ReplayWriter::drain() {
    Impl& w = *impl;
    while (w.read_index.load(std::memory_order_acquire) != w.published_write_index.load(std::memory_order_acquire)) {
        // A failed writer may leave records unread, so waiting for an empty ring could go on
        // forever.
        if (w.status.load(std::memory_order_acquire) != 0) return;
        replay_sleep_us(1000);
    }
}

uint64_t ReplayWriter::free_bytes() const {
    const Impl& w = *impl;
    uint64_t r = w.read_index.load(std::memory_order_acquire);
    uint64_t wi = w.published_write_index.load(std::memory_order_acquire);
    return (w.capacity + r - wi - 1) % w.capacity;
}

int ReplayWriter::status() const {
    uint32_t stored = impl->status.load(std::memory_order_acquire);
    // A stored failure outranks the full-queue state, which is worked out afresh on each call and
    // clears once enough space is free.
    if (stored != 0) return static_cast<int>(stored);
    return free_bytes() < impl->needed.load(std::memory_order_relaxed) ? 1 : 0;
}

const char* ReplayWriter::error() const { return replay_status_text(status()); }

const char* ReplayWriter::shutdown() {
    Impl& w = *impl;
    auto final_text = [&w] {
        uint32_t s = w.status.load(std::memory_order_acquire);
        // A full queue is a passing condition and is left out of the final text; stored failures
        // of 2 and above are reported.
        return s >= 2 ? replay_status_text(static_cast<int>(s)) : nullptr;
    };
    if (w.joined) return final_text();
    // Order matters: stop is set so the thread can finish, the join ends its use of the ring, and
    // then the remaining records are discarded. joined makes a repeated call, such as the
    // destructor's, return just the text.
    w.stop.store(true, std::memory_order_release);
    if (w.thread.joinable()) w.thread.join();
    w.discard_queued();
    w.joined = true;
    return final_text();
}

}  // namespace recomp::diagnostics
