/*
 * Stands in for the emoji rasteriser behind the sprite cache. The scan and render callbacks go
 * into a backend table at reset, take their behaviour from one shared global and leave their
 * render counts in it. A test resets first, since that wipes both the global and the cache, and
 * sets a size, a mode or failing keys afterwards.
 */
#include "tests/ui/fonts/fake_emoji.h"

#include <cstdlib>
#include <cstring>

FakeEmoji g_fake;

namespace {

int fake_scan(const char* text, size_t length, size_t from, size_t* start, size_t* n) {
    // Takes any lead byte 0xF0 to 0xF7 without checking the bytes after it; one with fewer than
    // three bytes behind it is passed over.
    for (size_t i = from; i < length; ++i) {
        if (((unsigned char)text[i] & 0xF8) == 0xF0 && i + 4 <= length) {
            *start = i;
            *n = 4;
            return 1;
        }
    }
    return 0;
}

int fake_render(const char* text, size_t length, int px, RecompEmojiImage* out) {
    *out = RecompEmojiImage{0, 0, nullptr};
    // Counted before the failure check, so failed renders show in the count too.
    ++g_fake.renders;
    g_fake.last_px = px;
    if (g_fake.mode == FakeEmoji::kFail || g_fake.failing.count(std::string(text, length))) return 0;
    int side = g_fake.side > 0 ? g_fake.side : px;
    out->width = out->height = g_fake.mode == FakeEmoji::kZeroSize ? 0 : side;
    if (g_fake.mode == FakeEmoji::kNullPixels) return 1;
    size_t bytes = (size_t)side * (size_t)side * 4;
    // The buffer passes to the caller, to be released through the table's recomp_emoji_free entry.
    out->rgba = (uint8_t*)malloc(bytes ? bytes : 1);
    for (size_t i = 0; i < bytes; i += 4) {
        out->rgba[i] = 250;
        out->rgba[i + 1] = 20;
        out->rgba[i + 2] = 30;
        out->rgba[i + 3] = 255;
    }
    return 1;
}

const char* fake_name() {
    return "fake";
}

int fake_flags() {
    return g_fake.flags ? 1 : 0;
}

} // namespace

void fake_emoji_reset(int px, bool real_scan) {
    g_fake = FakeEmoji{};
    g_emoji_sprites.clear();
    g_emoji_lookup.clear();
    g_emoji_px = px;
    g_emoji_sprite_bytes = 0;
    g_emoji_atlas_dirty = false;
    UiEmojiBackend b{real_scan ? recomp_emoji_scan : fake_scan, fake_render, recomp_emoji_free, fake_name,
                     fake_flags};
    ui_emoji_set_backend(&b);
}

std::string utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += (char)cp;
    } else if (cp < 0x800) {
        s += (char)(0xC0 | (cp >> 6));
        s += (char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += (char)(0xE0 | (cp >> 12));
        s += (char)(0x80 | ((cp >> 6) & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    } else {
        // 0x1F600 gives F0 9F 98 80.
        s += (char)(0xF0 | (cp >> 18));
        s += (char)(0x80 | ((cp >> 12) & 0x3F));
        s += (char)(0x80 | ((cp >> 6) & 0x3F));
        s += (char)(0x80 | (cp & 0x3F));
    }
    return s;
}
