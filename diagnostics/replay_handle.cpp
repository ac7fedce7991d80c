/*
 * Wraps a ReplayWriter in a C-style handle whose calls return 1 or 0 and do not let exceptions
 * out. Each queuing call first checks that the handle is usable, then its arguments, then runs the
 * writer operation through queue(), which turns a refusal or an exception into error text on the
 * handle. Once that text is set, later queuing calls return 0 without reaching the writer, so the
 * first error is the one reported. Destroying the handle shuts the writer down and hands back the
 * final text.
 */
#include "diagnostics/replay_handle.h"

#include "diagnostics/replay_handle_impl.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

using recomp::diagnostics::ReplayWriter;

namespace {

constexpr uint64_t max_sidecars = 64;
constexpr const char* fell_behind = "replay disk writer fell behind; bounded queue full";
constexpr const char* allocation_failed = "replay writer allocation failed";

// Stores the pointer without copying, so text must have static lifetime. Callers check usable()
// first, which keeps an earlier error from being overwritten.
int refuse(RecompReplay* r, const char* text) {
    r->error = text;
    return 0;
}

// Steps 5 and 6 of every queuing call: a refusal keeps the writer's text.
int result_of(RecompReplay* r, bool queued) {
    if (queued) return 1;
    // This can be null: the writer may have freed enough room since the refusal that its status is
    // back to 0. The fallback text keeps the handle's error set even then.
    const char* text = r->writer->error();
    return refuse(r, text != nullptr ? text : fell_behind);
}

// Runs one writer operation; an exception becomes the allocation text.
template <class Op>
int queue(RecompReplay* r, Op op) {
    // Covers op() itself, where the writer may allocate, for instance when it builds a begin
    // payload or grows a vector.
    try {
        return result_of(r, op());
    } catch (...) {
        return refuse(r, allocation_failed);
    }
}

bool usable(const RecompReplay* r) { return r != nullptr && r->error == nullptr; }

int begin_lists(RecompReplay* r, const char* path, const char* header, std::vector<ReplayWriter::Sidecar> files,
                std::vector<ReplayWriter::Sidecar> texts) {
    return queue(r, [&] { return r->writer->begin(path, header, files, texts); });
}

}  // namespace

RecompReplay* recomp_replay_create() { return recomp_replay_create_profile(1, 0); }

RecompReplay* recomp_replay_create_profile(uint32_t format, uint64_t capacity) {
    // Valid formats are 0 to 2; checking first keeps the cast below within them.
    if (format >= 3) return nullptr;
    try {
        auto writer = ReplayWriter::create_with_capacity(static_cast<ReplayWriter::Format>(format), capacity);
        if (!writer) return nullptr;
        // If this allocation throws, the local writer is destroyed on the way out, and its
        // destructor joins the thread already running.
        auto* r = new RecompReplay;
        r->writer = std::move(writer);
        return r;
    } catch (...) {
        return nullptr;
    }
}

const char* recomp_replay_error(const RecompReplay* r) {
    if (r == nullptr) return nullptr;
    // The handle's own error comes first; otherwise the writer's live status is given, which can
    // return to null once a full queue drains.
    return r->error != nullptr ? r->error : r->writer->error();
}

const char* recomp_replay_destroy(RecompReplay* r) {
    if (r == nullptr) return nullptr;
    const char* text = r->writer->shutdown();
    // Fetched before the delete. The sticky error wins over the shutdown text because it came
    // first.
    const char* sticky = r->error;
    delete r;
    return sticky != nullptr ? sticky : text;
}

int recomp_replay_begin(RecompReplay* r, const char* path, const char* header, const char* config_text,
                        const char* mods_file, const char* mods_text) {
    if (!usable(r)) return 0;
    // A null argument is sticky too: it disables the handle for later queuing calls, not just this
    // one.
    if (!path || !header || !config_text || !mods_file || !mods_text) return refuse(r, "invalid replay begin");
    // The path strings and sidecar lists are built before queue() is entered, so their allocations
    // need a guard of their own.
    try {
        const std::string p = path;
        return begin_lists(r, path, header, {{mods_file, p + ".mods.toml"}},
                           {{config_text, p + ".config.ini"}, {mods_text, p + ".mods.txt"}});
    } catch (...) {
        return refuse(r, allocation_failed);
    }
}

int recomp_replay_begin_files(RecompReplay* r, const char* path, const char* header, const char* config_file,
                              const char* mods_file, const char* mods_text) {
    if (!usable(r)) return 0;
    if (!path || !header || !config_file || !mods_file || !mods_text) return refuse(r, "invalid replay begin");
    try {
        const std::string p = path;
        return begin_lists(r, path, header, {{config_file, p + ".config.ini"}, {mods_file, p + ".mods.toml"}},
                           {{mods_text, p + ".mods.txt"}});
    } catch (...) {
        return refuse(r, allocation_failed);
    }
}

int recomp_replay_begin_with_sidecars(RecompReplay* r, const char* path, const char* header,
                                      const RecompReplaySidecar* file_sidecars, uint64_t file_count,
                                      const RecompReplaySidecar* text_sidecars, uint64_t text_count) {
    if (!usable(r)) return 0;
    // The counts are bounded before any loop reads the arrays. A null array is accepted when its
    // count is 0.
    if (!path || !header || file_count > max_sidecars || text_count > max_sidecars ||
        (file_count > 0 && !file_sidecars) || (text_count > 0 && !text_sidecars))
        return refuse(r, "invalid replay begin");
    // Each entry is checked before being copied, because building a string from a null pointer is
    // undefined.
    for (uint64_t i = 0; i < file_count; ++i)
        if (!file_sidecars[i].value || !file_sidecars[i].path) return refuse(r, "invalid replay sidecar");
    for (uint64_t i = 0; i < text_count; ++i)
        if (!text_sidecars[i].value || !text_sidecars[i].path) return refuse(r, "invalid replay inline text");
    try {
        std::vector<ReplayWriter::Sidecar> files, texts;
        for (uint64_t i = 0; i < file_count; ++i) files.push_back({file_sidecars[i].value, file_sidecars[i].path});
        for (uint64_t i = 0; i < text_count; ++i) texts.push_back({text_sidecars[i].value, text_sidecars[i].path});
        return begin_lists(r, path, header, std::move(files), std::move(texts));
    } catch (...) {
        return refuse(r, allocation_failed);
    }
}

int recomp_replay_line(RecompReplay* r, const char* text) {
    if (!usable(r)) return 0;
    if (!text) return refuse(r, "invalid replay line");
    return queue(r, [&] { return r->writer->line(text); });
}

int recomp_replay_frame_parts(RecompReplay* r, uint64_t frame, const RecompReplayPart* parts, uint64_t count) {
    if (!usable(r)) return 0;
    // This check also bounds the fixed copy array below and makes the narrowing of count to 32
    // bits lossless.
    if (count > ReplayWriter::max_parts || (count > 0 && !parts)) return refuse(r, "invalid replay frame parts");
    ReplayWriter::Part copy[ReplayWriter::max_parts];
    // The flat struct and the writer's Part are separate types, so the fields are converted one by
    // one. The data pointers are shared; the bytes are copied when the writer queues the frame.
    for (uint64_t i = 0; i < count; ++i) copy[i] = {parts[i].data, parts[i].size, parts[i].flag};
    return queue(r, [&] { return r->writer->frame(frame, copy, static_cast<uint32_t>(count)); });
}

int recomp_replay_hashes(RecompReplay* r, uint32_t frame, const uint32_t* hashes) {
    if (!usable(r)) return 0;
    if (!hashes) return refuse(r, "invalid replay hashes");
    char text[80];
    // At most 49 characters: "H ", ten digits for the frame, four groups of a space and eight hex
    // digits, and the newline. hashes must point to four values.
    int n = std::snprintf(text, sizeof text, "H %u %08x %08x %08x %08x\n", frame, hashes[0], hashes[1], hashes[2],
                          hashes[3]);
    if (n < 1 || n > 79) return result_of(r, false);
    return queue(r, [&] { return r->writer->line(std::string_view(text, static_cast<size_t>(n))); });
}

int recomp_replay_snapshot(RecompReplay* r, const void* data, uint64_t size) {
    if (!usable(r)) return 0;
    return queue(r, [&] { return r->writer->snapshot(data, size, 'K'); });
}

int recomp_replay_snapshot_raw(RecompReplay* r, const void* data, uint64_t size) {
    if (!usable(r)) return 0;
    return queue(r, [&] { return r->writer->snapshot_raw(data, size); });
}

int recomp_replay_remove(RecompReplay* r, const char* path) {
    if (!usable(r)) return 0;
    if (!path) return refuse(r, "invalid replay path");
    return queue(r, [&] { return r->writer->remove(path); });
}

int recomp_replay_end(RecompReplay* r) {
    // After a sticky error no end record is queued here; recomp_replay_destroy() still shuts the
    // writer down.
    if (!usable(r)) return 0;
    return queue(r, [&] { return r->writer->end(); });
}
