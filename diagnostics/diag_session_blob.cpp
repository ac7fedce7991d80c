// DiagnosticSession: checkpoint blobs.
#include "diagnostics/diag_session.h"

#include "diagnostics/diag_session_files.h"
#include "diagnostics/diag_session_impl.h"

#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace recomp::diagnostics {
namespace {

constexpr const char* boundary_error = "invalid diagnostic input boundary";

// An empty callback raises an exception, which the callers' handlers turn into fail().
std::vector<uint8_t> take(const DiagnosticSession::Checkpoint& checkpoint) {
    if (!checkpoint) throw std::bad_function_call();
    return checkpoint();
}

}  // namespace

// Opens one frame and must be paired with capture_end(). The first call without a blob takes the
// start checkpoint; later ones only append their input. A new epoch closes the old blob with an
// empty final state, since its inputs cannot continue into the new one.
void DiagnosticSession::capture_begin(uint64_t epoch, std::vector<uint8_t> input, const Checkpoint& checkpoint,
                                      const Encoder& encoder) {
    Impl& s = *impl;
    if (!recording()) return;
    try {
        if (s.blob && s.blob->epoch != epoch) s.close_blob({});
        // Asked again because recording may have ended while the old blob was being closed.
        if (!recording()) return;
        if (!s.blob) {
            // Built aside and stored only when complete, so a checkpoint that throws leaves no
            // half-made blob behind.
            auto blob = std::make_unique<Impl::Blob>();
            blob->start_state = take(checkpoint);
            blob->epoch = epoch;
            blob->encode = encoder;
            // The first input fixes the record size for the whole blob, which lets close_blob()
            // compute the input length as count times input_size.
            blob->input_size = input.size();
            s.blob = std::move(blob);
            s.segment_frame_count = 0;
            s.segment_active = true;
        }
        // Refuses an input of another size, and a second begin without an end between.
        if (input.size() != s.blob->input_size || s.blob->capture_open) throw std::runtime_error(boundary_error);
        s.blob->capture_open = true;
        s.blob->inputs.insert(s.blob->inputs.end(), input.begin(), input.end());
        s.accepted_epoch = epoch;
    } catch (const std::exception& e) {
        s.fail(e.what());
    }
}

void DiagnosticSession::capture_end(const Checkpoint& checkpoint) {
    Impl& s = *impl;
    if (!recording()) return;
    try {
        // An end without its begin would count input that never happened.
        if (!s.blob || !s.blob->capture_open) throw std::runtime_error(boundary_error);
        // A frame counts only once it has ended. With segment_frames at 600, the 600th end takes
        // the final checkpoint and closes the blob.
        ++s.blob->count;
        s.blob->capture_open = false;
        ++s.segment_frame_count;
        if (s.blob->count < s.options.segment_frames) return;
        s.close_blob(take(checkpoint));
    } catch (const std::exception& e) {
        s.fail(e.what());
    }
}

// Closes a blob before it is full. The checkpoint is not called when there is no blob.
void DiagnosticSession::finish_blob(const Checkpoint& checkpoint) {
    Impl& s = *impl;
    if (!s.blob) return;
    try {
        s.close_blob(take(checkpoint));
    } catch (const std::exception& e) {
        s.fail(e.what());
    }
}

void DiagnosticSession::Impl::close_blob(std::vector<uint8_t> final_state) {
    if (!blob) return;
    // Empties the member at once, so the next capture starts afresh whatever happens below. Shared
    // ownership is needed because std::function requires a copyable job.
    std::shared_ptr<Blob> b(std::move(blob));
    if (b->count == 0) {
        // Nothing was captured: no number is used, and the session is left
        // without a segment rather than one that takes records nowhere.
        if (!file_open) segment_active = false;
        return;
    }
    // With a capture still open, the final state does not belong to the last completed frame, so
    // it is dropped.
    if (b->capture_open) final_state.clear();
    const uint32_t n = ++segment_number;
    const fs::path p = path(n);
    // Computed before final_state is moved away below.
    const uint64_t reserve =
        options.blob_overhead + 1024 + final_state.size() + b->start_state.size() + b->inputs.size();
    // Cuts off the input of a frame that never ended: with 3 completed frames of 4 bytes and one
    // open, 16 bytes shrink to 12.
    b->inputs.resize(static_cast<size_t>(b->count) * b->input_size, 0);
    // The entry needs a size now, before the worker has encoded the file, so it is worked out from
    // the parts.
    const uint64_t bytes = options.blob_overhead + b->start_state.size() + b->inputs.size();
    auto final_bytes = std::make_shared<std::vector<uint8_t>>(std::move(final_state));
    const bool queued = post(
        [b, final_bytes, p] {
            if (!b->encode) throw std::bad_function_call();
            const std::vector<uint8_t> file = b->encode(b->start_state, b->inputs, b->epoch, b->count, *final_bytes);
            session_files::write(p, file.data(), file.size());
        },
        reserve, false);
    if (!queued) return;  // the blob is lost; its number stays used
    append_entry({p, bytes, {p}, n});
    evict(false);
    segment_active = false;
    segment_frame_count = 0;
}

}  // namespace recomp::diagnostics
