// Rebuilding a card view from the card service's record.
#include "launcher/ui/card_view.h"

#include <algorithm>
#include <system_error>

namespace cardview {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF are refused).
size_t utf8_sequence(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n;
    // These limits apply to the second byte only, where the special cases show. ED A0 80 would be
    // the surrogate U+D800; A0 is above the 9F allowed after ED, so it is refused.
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else
        return 0;
    // Checked before any following byte is read, so a sequence cut off at the end of the string is
    // refused.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

// Building a std::string from a null pointer is undefined, so null becomes empty text.
std::string text(const char* s) { return s ? s : ""; }

} // namespace

// Returns the path's bytes unchanged or throws at the first invalid one; nothing is replaced, so
// callers that must show something need a fallback.
std::string utf8_bytes(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8_sequence(bytes, i);
        if (n == 0)
            throw std::filesystem::filesystem_error("Cannot convert character sequence", path,
                                                    std::make_error_code(std::errc::illegal_byte_sequence));
        i += n;
    }
    return bytes;
}

void rebuild(View& view, const RecompLauncherCCardState* state) {
    // A null record leaves the view exactly as it was.
    if (!state) return;
    view.path = std::filesystem::path(text(state->path));
    view.read_only = state->writable == 0;
    view.unavailable = text(state->unavailable);
    Card& card = view.card;
    card.saves.clear();
    card.messages.clear();
    view.loaded = state->loaded != 0;
    view.writable = state->writable != 0;
    view.dirty = state->dirty != 0;
    card.valid = state->valid != 0;
    card.structure_ok = state->structure_ok != 0;
    card.free_blocks = state->free_blocks;
    view.revision = state->revision;
    // Bit 0 is the first block: a mask of 0x5 marks the blocks the strip labels 1 and 3.
    for (int i = 0; i < 15; ++i) card.block_used[i] = ((state->used_mask >> i) & 1u) != 0;
    if (state->message && *state->message) card.messages.emplace_back(state->message);
    if (state->saves) {
        for (uint64_t i = 0; i < state->save_count; ++i) {
            const RecompLauncherCCardSave& in = state->saves[i];
            Save out;
            out.file_name = text(in.file_name);
            out.title = text(in.title);
            out.region = text(in.region);
            out.game_id = text(in.game_id);
            out.raw_title = text(in.raw_title);
            out.size_bytes = in.size_bytes;
            // Only the number of blocks is carried over; the entries are all zero, and the table
            // uses just the size.
            out.blocks.assign(in.block_count, 0u);
            // The record holds three frames; a larger count is not read past them.
            const uint32_t frames = std::min<uint32_t>(in.icon_frame_count, 3);
            out.icon_frames.assign(in.icon_frames, in.icon_frames + frames);
            card.saves.push_back(std::move(out));
        }
    }
    // The selection survives a rebuild by position, not by name. With index 4 selected and four
    // saves left it is dropped to -1.
    if (view.selected >= 0 && static_cast<size_t>(view.selected) >= card.saves.size()) view.selected = -1;
}

} // namespace cardview
