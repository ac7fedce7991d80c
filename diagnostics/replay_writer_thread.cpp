// The writer thread: takes records out of the ring in order and performs
// them on disk.
#include "diagnostics/replay_files.h"
#include "diagnostics/replay_hash.h"
#include "diagnostics/replay_writer_impl.h"

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <new>
#include <string>

namespace recomp::diagnostics {
namespace {

using Clock = std::chrono::steady_clock;
// Carries out queued records on the writer thread. The loop copies a header out of the ring, lets
// WriterState::handle perform the record on the replay and sidecar files, and only then publishes
// read_index, which gives the bytes back to the producer. Data passes through stdio buffers that
// are flushed on a timer, before a job and on close. The first failure sets status 3, drops what
// is still queued and ends the thread, so no record runs after a failed one.
constexpr size_t stdio_buffer_bytes = 65536;
constexpr size_t copy_chunk_bytes = 8192;
constexpr size_t rotation_name_limit = 1499;
constexpr const char* rotation_magic = "RIVERIRODEDIZ 1\n";
// Files that share a generation and are moved or removed together. rotate measures its longest
// name with .config.ini, so a longer suffix added here needs that check changed too.
constexpr const char* rotation_suffixes[5] = {"", ".sav", ".config.ini", ".mods.toml", ".mods.txt"};

// An unset, non-numeric, zero or negative value gives 0, which the callers take as no delay.
// Parsing stops at the first character that is not a digit, so "250us" gives 250.
uint64_t env_microseconds(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr) return 0;
    long long n = std::strtoll(v, nullptr, 10);
    return n > 0 ? static_cast<uint64_t>(n) : 0;
}

// Reads the append_string fields and counts of a Begin payload.
struct PayloadReader {
    // Held by reference, so the vector must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    // Once false it stays false, so a caller may do several reads and test it once afterwards.
    bool ok = true;

    uint32_t u32() {
        // at never passes the end, so the subtraction cannot wrap below zero.
        if (bytes.size() - at < 4) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        // Least significant byte first, whatever the host order: bytes 05 01 00 00 give 261.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        at += 4;
        return v;
    }

    std::string text() {
        uint32_t n = u32();
        // Compares n with the bytes left instead of adding it to at, so a huge length cannot
        // overflow the test.
        if (!ok || bytes.size() - at < n) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes.data() + at), n);
        at += n;
        return s;
    }
};

// Generation 0 is the current file. For path "a.rep" and suffix ".sav", generation 0 is
// "a.rep.sav" and generation 1 is "a.rep.previous-1.sav".
std::string generation_name(const std::string& path, int generation, const char* suffix) {
    if (generation == 0) return path + suffix;
    return path + ".previous-" + std::to_string(generation) + suffix;
}

enum class Generation { missing, valid, foreign };

// The first line of an existing generation must be the rotation line.
Generation generation_of(const std::string& name) {
    FILE* f = file_open(name, "rb");
    // Only a file that does not exist counts as missing. Another open error, such as denied
    // access, counts as foreign and so stops the rotation.
    if (f == nullptr) return errno == ENOENT ? Generation::missing : Generation::foreign;
    char first[64];
    // fgets keeps the newline, so the comparison covers the entire first line. An empty file
    // yields null and is foreign.
    bool ok = std::fgets(first, sizeof first, f) != nullptr && std::strcmp(first, rotation_magic) == 0;
    std::fclose(f);
    return ok ? Generation::valid : Generation::foreign;
}

// Format 1: generation 2 goes, 1 becomes 2, the current files become 1. Every
// existing generation is checked first, so a foreign file moves nothing; a
// generation whose replay file is missing is passed over with its suffixes.
bool rotate(const std::string& path) {
    // Tests the longest name the rotation can build before anything is touched. Both added pieces
    // are 11 characters, so path may have at most 1477.
    if (path.size() + std::strlen(".previous-2") + std::strlen(".config.ini") > rotation_name_limit) return false;
    bool present[3];
    for (int g = 2; g >= 0; --g) {
        const Generation state = generation_of(generation_name(path, g, ""));
        if (state == Generation::foreign) return false;
        present[g] = state == Generation::valid;
    }
    // Clears the names of generation 2 before generation 1 is renamed onto them. A suffix file
    // that does not exist is no error.
    if (present[2])
        for (const char* s : rotation_suffixes)
            if (file_remove(generation_name(path, 2, s)) != 0 && errno != ENOENT) return false;
    // Runs from old to new so that generation 1 has left its names before generation 0 takes them.
    // The other order would overwrite generation 1.
    for (int g = 1; g >= 0; --g) {
        if (!present[g]) continue;
        for (const char* s : rotation_suffixes)
            if (file_rename(generation_name(path, g, s), generation_name(path, g + 1, s)) != 0 && errno != ENOENT)
                return false;
    }
    return true;
}

bool copy_file(const std::string& from, const std::string& to, uint8_t* chunk) {
    FILE* in = file_open(from, "rb");
    // A source that does not exist counts as success, and the target is then neither created nor
    // truncated.
    if (in == nullptr) return errno == ENOENT;
    FILE* out = file_open(to, "wb");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    bool ok = true;
    size_t n;
    // chunk must hold copy_chunk_bytes bytes.
    while ((n = std::fread(chunk, 1, copy_chunk_bytes, in)) != 0)
        if (std::fwrite(chunk, 1, n, out) != n) {
            ok = false;
            break;
        }
    // fread returns 0 both at the end and on an error, and only ferror tells them apart.
    if (std::ferror(in)) ok = false;
    if (std::fclose(in) != 0) ok = false;
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

bool write_text(const std::string& path, const std::string& text) {
    FILE* out = file_open(path, "wb");
    if (out == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

// Everything one writer thread keeps for itself.
struct WriterState {
    ReplayWriter::Impl& w;
    FILE* replay = nullptr;
    FILE* sidecar = nullptr;
    // Handed to setvbuf, so both buffers must live until the streams are closed.
    std::vector<uint8_t> replay_buffer;
    std::vector<uint8_t> sidecar_buffer;
    // Last hash of each part. A frame that flags a part prints this value again, and Begin sets
    // them all to zero.
    uint64_t part_hash[12] = {};
    // Where the next snapshot starts in the sidecar, raw snapshots included.
    uint64_t snapshot_offset = 0;
    // Set when a record may have left unflushed data, and cleared by a timed flush or by End.
    bool dirty = false;
    Clock::time_point last_flush = Clock::now();
    uint64_t frame_delay_us = 0;

    explicit WriterState(ReplayWriter::Impl& impl)
        : w(impl), replay_buffer(stdio_buffer_bytes, 0), sidecar_buffer(stdio_buffer_bytes, 0) {}

    // Closes the sidecar, then the replay file; both are dropped either way.
    bool close_files() {
        bool ok = true;
        if (sidecar != nullptr && std::fclose(sidecar) != 0) ok = false;
        sidecar = nullptr;
        if (replay != nullptr && std::fclose(replay) != 0) ok = false;
        replay = nullptr;
        return ok;
    }

    bool flush_files() {
        // Tries both streams even if the first one fails.
        bool ok = true;
        if (replay != nullptr && std::fflush(replay) != 0) ok = false;
        if (sidecar != nullptr && std::fflush(sidecar) != 0) ok = false;
        return ok;
    }

    bool timed_flush() {
        if (!dirty) return true;
        auto now = Clock::now();
        // Flushes once at least 100 ms have passed since the last timed flush. last_flush does not
        // move while nothing is dirty, so the first record after a quiet spell is flushed at once.
        if (now - last_flush <= std::chrono::nanoseconds(99999999)) return true;
        if (!flush_files()) return false;
        last_flush = now;
        dirty = false;
        return true;
    }

    // Writes ring bytes [offset, offset + size) to f, in two spans when
    // they wrap.
    bool write_ring(FILE* f, uint64_t offset, uint64_t size) {
        // With capacity 1000, offset 900 and size 250, the first span is 100 bytes and the other
        // 150 come from the start of the ring.
        uint64_t first = size < w.capacity - offset ? size : w.capacity - offset;
        if (first != 0 && std::fwrite(w.ring.data() + offset, 1, first, f) != first) return false;
        uint64_t rest = size - first;
        return rest == 0 || std::fwrite(w.ring.data(), 1, rest, f) == rest;
    }

    uint64_t hash_ring(uint64_t offset, uint64_t size, bool fnv) const {
        uint64_t first = size < w.capacity - offset ? size : w.capacity - offset;
        const uint8_t* a = w.ring.data() + offset;
        if (fnv) {
            // The first span's result seeds the second, so the hash does not depend on where the
            // ring wraps.
            uint32_t h = replay_fnv1a32(replay_fnv1a32_basis, a, first);
            return replay_fnv1a32(h, w.ring.data(), size - first);
        }
        ReplayHash h;
        h.update(a, first);
        h.update(w.ring.data(), size - first);
        return h.finish();
    }

    bool begin(uint64_t payload, uint64_t size);
    bool snapshot(const ReplayRecordHeader& h, uint64_t payload, bool raw);
    bool frame(const ReplayRecordHeader& h, uint64_t payload);
    bool job(uint64_t payload);
    bool handle(const ReplayRecordHeader& h, uint64_t payload);
};

bool WriterState::begin(uint64_t payload, uint64_t size) {
    // A linear copy lets the reader ignore the wrap. Its order is path, header, file count, text
    // count, then a value and a target for each entry.
    std::vector<uint8_t> bytes(size);
    w.copy_out(payload, bytes.data(), size);
    PayloadReader in{bytes};
    std::string path = in.text();
    std::string header = in.text();
    // The previous session's files must be closed before rotate renames them or the same path is
    // opened again.
    if (!close_files()) return false;
    for (uint64_t& v : part_hash) v = 0;
    if (!in.ok) return false;
    if (w.format == ReplayWriter::Format::Format1 && !rotate(path)) return false;
    replay = file_open(path, "wb");
    if (replay == nullptr) return false;
    sidecar = file_open(path + (w.format == ReplayWriter::Format::Format0 ? ".state" : ".sav"), "wb");
    if (sidecar == nullptr) return false;
    // setvbuf is only valid before any other operation on the stream, so it precedes the header.
    if (std::setvbuf(replay, reinterpret_cast<char*>(replay_buffer.data()), _IOFBF, stdio_buffer_bytes) != 0 ||
        std::setvbuf(sidecar, reinterpret_cast<char*>(sidecar_buffer.data()), _IOFBF, stdio_buffer_bytes) != 0)
        return false;
    if (std::fputs(header.c_str(), replay) < 0) return false;
    uint32_t files = in.u32();
    uint32_t texts = in.u32();
    if (!in.ok) return false;
    std::vector<uint8_t> chunk;
    for (uint32_t i = 0; i < files; ++i) {
        std::string value = in.text();
        std::string target = in.text();
        if (!in.ok) return false;
        // The target has already been read, which keeps the reader aligned on the next entry.
        if (value.empty()) continue;
        if (chunk.empty()) chunk.resize(copy_chunk_bytes);
        if (!copy_file(value, target, chunk.data())) return false;
    }
    for (uint32_t i = 0; i < texts; ++i) {
        std::string value = in.text();
        std::string target = in.text();
        if (!in.ok || !write_text(target, value)) return false;
    }
    snapshot_offset = 0;
    return true;
}

bool WriterState::snapshot(const ReplayRecordHeader& h, uint64_t payload, bool raw) {
    // The bytes go to the sidecar before the replay gets the line that refers to them.
    if (sidecar == nullptr || !write_ring(sidecar, payload, h.payload_size)) return false;
    if (!raw) {
        if (replay == nullptr) return false;
        int n;
        // Format 0 writes a 64-bit hash and the kind character, the others a 32-bit FNV hash.
        // Snapshots of 100 and 50 bytes give lines starting "S 0 100" and "S 100 50".
        if (w.format == ReplayWriter::Format::Format0)
            n = std::fprintf(replay, "S %" PRIu64 " %" PRIu64 " %016" PRIx64 " %c\n", snapshot_offset, h.payload_size,
                             hash_ring(payload, h.payload_size, false), static_cast<char>(h.snapshot_kind));
        else
            n = std::fprintf(replay, "S %" PRIu64 " %" PRIu64 " %08" PRIx32 "\n", snapshot_offset, h.payload_size,
                             static_cast<uint32_t>(hash_ring(payload, h.payload_size, true)));
        if (n < 0) return false;
    }
    // Raw snapshots get no line but still take up sidecar space, so the offset moves for them too.
    snapshot_offset += h.payload_size;
    return true;
}

bool WriterState::frame(const ReplayRecordHeader& h, uint64_t payload) {
    if (frame_delay_us > 0) replay_sleep_us(frame_delay_us);
    if (replay == nullptr) return false;
    // Keeps i within part_hash and part_size.
    if (h.part_count > ReplayWriter::max_parts) return false;
    const bool fnv = w.format == ReplayWriter::Format::Format2;
    if (std::fprintf(replay, "H %" PRIu64, h.frame_number) < 0) return false;
    uint64_t at = payload;
    for (uint32_t i = 0; i < h.part_count; ++i) {
        // A flagged part has no bytes in the ring, so at stays put and its stored hash is printed.
        // With three parts and mask 2, parts 0 and 2 lie back to back and part 1 repeats its last
        // hash.
        if ((h.flag_mask >> i & 1u) == 0) {
            part_hash[i] = hash_ring(at, h.part_size[i], fnv);
            at = w.advance(at, h.part_size[i]);
        }
        int n = fnv ? std::fprintf(replay, " %08" PRIx32, static_cast<uint32_t>(part_hash[i]))
                    : std::fprintf(replay, " %016" PRIx64, part_hash[i]);
        if (n < 0) return false;
    }
    return std::fputc('\n', replay) != EOF;
}

bool WriterState::job(uint64_t payload) {
    // The payload is a pointer to a heap callable that this method now owns and must delete on
    // each path.
    std::function<void()>* cell = nullptr;
    w.copy_out(payload, &cell, sizeof cell);
    // Flushed first so that the job finds the earlier records in the files.
    if (!flush_files()) {
        delete cell;
        return false;
    }
    bool ok = true;
    try {
        (*cell)();
    } catch (...) {
        ok = false;
    }
    delete cell;
    return ok;
}

bool WriterState::handle(const ReplayRecordHeader& h, uint64_t payload) {
    switch (static_cast<ReplayRecordKind>(h.kind)) {
    case ReplayRecordKind::Begin:
        if (!begin(payload, h.payload_size)) return false;
        dirty = replay != nullptr;
        return true;
    case ReplayRecordKind::Snapshot:
    case ReplayRecordKind::RawSnapshot:
        if (!snapshot(h, payload, h.kind == static_cast<uint32_t>(ReplayRecordKind::RawSnapshot))) return false;
        dirty = replay != nullptr;
        return true;
    case ReplayRecordKind::Line:
        if (replay == nullptr || !write_ring(replay, payload, h.payload_size)) return false;
        dirty = true;
        return true;
    case ReplayRecordKind::Frame:
        if (!frame(h, payload)) return false;
        dirty = true;
        return true;
    case ReplayRecordKind::Remove: {
        std::string path(h.payload_size, '\0');
        w.copy_out(payload, path.data(), h.payload_size);
        if (file_remove(path) != 0 && errno != ENOENT) return false;
        dirty = replay != nullptr;
        return true;
    }
    case ReplayRecordKind::End:
        // Closing flushes, so nothing is left for the timer.
        dirty = false;
        return close_files();
    case ReplayRecordKind::Job:
        if (!job(payload)) return false;
        dirty = replay != nullptr;
        return true;
    }
    return false;
}

}  // namespace

void ReplayWriter::Impl::run() {
    WriterState* state = nullptr;
    try {
        state = new WriterState(*this);
    } catch (const std::bad_alloc&) {
        fail(3);
        discard_queued();
        return;
    }
    WriterState& s = *state;
    s.frame_delay_us = env_microseconds("RECOMP_DIAGNOSTICS_TEST_WRITER_DELAY_US");
    if (uint64_t start_delay = env_microseconds("RECOMP_DIAGNOSTICS_TEST_WRITER_START_DELAY_US"); start_delay > 0)
        replay_sleep_us(start_delay);

    uint64_t r = 0;
    bool failed = false;
    while (!failed) {
        if (r == published_write_index.load(std::memory_order_acquire)) {
            // The index is read again once stop is seen, so a record published after the first
            // check is still handled before the thread ends.
            if (stop.load(std::memory_order_acquire) && r == published_write_index.load(std::memory_order_acquire))
                break;
            replay_sleep_ns(2000000);
            failed = !s.timed_flush();
            continue;
        }
        ReplayRecordHeader h;
        copy_out(r, &h, sizeof h);
        // The header may wrap as well: with capacity 1000 and r at 900, the payload starts at 36.
        const uint64_t payload = advance(r, replay_header_bytes);
        bool ok;
        try {
            ok = s.handle(h, payload);
        } catch (const std::bad_alloc&) {
            // Copying a begin payload or building a name ran out of memory.
            ok = false;
        }
        // Steps past the record even when it failed. Otherwise discard_queued would meet it again
        // and free a job's callable twice.
        r = advance(payload, h.payload_size);
        failed = !ok || !s.timed_flush();
        // The failure is stored before the record counts as read, so a
        // drain that sees the ring empty also sees why it stopped.
        if (failed) fail(3);
        read_index.store(r, std::memory_order_release);
    }
    if (failed) {
        // Covers a failed flush in the idle branch; a status already stored is kept.
        fail(3);
        discard_queued();
    }
    // Must come before the delete, because the streams still use the buffers inside state.
    if (!s.close_files()) fail(3);
    delete state;
}

}  // namespace recomp::diagnostics
