// Emoji sequences of a display text replaced by sprite code points.
#include "launcher/ui/ui_emoji.h"

#include <cstring>

#include "launcher/model/recomp_emoji_flags.h"
#include "launcher/ui/imgui_compat.h"

std::vector<EmojiSprite> g_emoji_sprites;
std::unordered_map<std::string, int, UiEmojiKeyHash, std::equal_to<>> g_emoji_lookup;
int g_emoji_px;
size_t g_emoji_sprite_bytes;
bool g_emoji_atlas_dirty;

namespace {

constexpr UiEmojiBackend kRealBackend = {recomp_emoji_scan, recomp_emoji_render, recomp_emoji_free,
                                         recomp_emoji_backend_name, recomp_emoji_flags_available};
UiEmojiBackend g_backend = kRealBackend;

// The atlas is at least 512 pixels wide: a larger bitmap could not be
// packed (ImGui asserts), so it counts as a failed render.
constexpr int kMaxSpriteSide = 480;

bool continuation(char c) {
    return ((unsigned char)c & 0xC0) == 0x80;
}

struct Writer {
    char* out;
    size_t cap;
    size_t written = 0;
    bool cut = false; // the buffer filled: nothing more goes in

    size_t room() const { return cap - 1 - written; }

    // A cut falls between characters: it backs up over the continuation
    // bytes of the character it would split (three at most).
    void copy(const char* src, size_t n) {
        if (n > room()) {
            size_t k = room();
            for (int back = 0; back < 3 && k > 0 && continuation(src[k]); ++back) --k;
            if (continuation(src[k])) k = room(); // no character start near: bytes as they come
            n = k;
            cut = true;
        }
        memcpy(out + written, src, n);
        written += n;
    }
};

// The sprite code point for a sequence, or -1 to show its own bytes.
int sprite_for(const char* seq, size_t n) {
    if (g_emoji_px <= 0) return -1;
    auto it = g_emoji_lookup.find(std::string_view(seq, n));
    if (it != g_emoji_lookup.end()) {
        const EmojiSprite& s = g_emoji_sprites[(size_t)it->second];
        return s.ok ? s.codepoint : -1;
    }
    if (g_emoji_sprites.size() >= (size_t)kUiSpriteCount || g_emoji_sprite_bytes >= kEmojiSpriteBudget) return -1;
    int index = (int)g_emoji_sprites.size();
    EmojiSprite s;
    s.key.assign(seq, n);
    s.codepoint = (int)kUiSpriteBase + index;
    if (ui_emoji_render_sprite(s, g_emoji_px)) {
        g_emoji_atlas_dirty = true;
        g_emoji_sprite_bytes += s.rgba.size();
    }
    int cp = s.ok ? s.codepoint : -1;
    g_emoji_lookup.emplace(s.key, index);
    g_emoji_sprites.push_back(std::move(s));
    return cp;
}

} // namespace

void ui_emoji_set_backend(const UiEmojiBackend* backend) {
    g_backend = backend ? *backend : kRealBackend;
}

const UiEmojiBackend& ui_emoji_backend() {
    return g_backend;
}

bool ui_emoji_render_sprite(EmojiSprite& sprite, int px) {
    sprite.rgba.clear();
    sprite.width = sprite.height = 0;
    sprite.ok = false;
    RecompEmojiImage image{0, 0, nullptr};
    int rendered = g_backend.render(sprite.key.data(), sprite.key.size(), px, &image);
    if (rendered && image.rgba && image.width > 0 && image.height > 0 && image.width <= kMaxSpriteSide &&
        image.height <= kMaxSpriteSide) {
        sprite.rgba.assign(image.rgba, image.rgba + (size_t)image.width * (size_t)image.height * 4u);
        sprite.width = image.width;
        sprite.height = image.height;
        sprite.ok = true;
    }
    g_backend.free_image(&image);
    return sprite.ok;
}

void emoji_display(const char* text, char* out, size_t cap) {
    if (!out || cap == 0) return;
    out[0] = '\0';
    if (!text) return;
    Writer w{out, cap};
    const size_t len = strlen(text);
    size_t pos = 0;
    while (pos < len && w.written + 1 < cap && !w.cut) {
        size_t start = 0, n = 0;
        if (!g_backend.scan(text, len, pos, &start, &n) || start < pos || start >= len || n == 0) {
            w.copy(text + pos, len - pos);
            break;
        }
        if (n > len - start) n = len - start;
        w.copy(text + pos, start - pos);
        if (w.cut) break;
        int cp = sprite_for(text + start, n);
        if (cp >= 0) {
            if (w.written + 3 >= cap) break;
            ui_sprite_utf8(cp - (int)kUiSpriteBase, out + w.written);
            w.written += 3;
        } else {
            w.copy(text + start, n);
        }
        pos = start + n;
    }
    out[w.written] = '\0';
}

std::string emoji_key_for(unsigned codepoint) {
    if (codepoint < kUiSpriteBase || codepoint - kUiSpriteBase >= g_emoji_sprites.size()) return std::string();
    return g_emoji_sprites[codepoint - kUiSpriteBase].key;
}
