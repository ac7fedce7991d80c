// Colour emoji in display texts: each emoji sequence that renders becomes one
// sprite code point (kUiSpriteBase + its record's index) whose glyph in the
// font atlas is the emoji's colour picture. Records are cached for the life
// of the process; the font builder (ui_fonts.h) turns them into glyphs.
// UI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "launcher/model/recomp_emoji.h"

struct EmojiSprite {
    std::string key;           // the sequence's bytes as found in the text
    int codepoint = 0;         // kUiSpriteBase + the record's index
    int width = 0, height = 0; // pixels, 0 until rendered
    std::vector<uint8_t> rgba; // width x height x 4, rows top to bottom
    bool ok = false;           // the last rendering succeeded
    int atlas_rect = -1;       // the atlas's custom rectangle, -1 for none
};

extern std::vector<EmojiSprite> g_emoji_sprites;
// Looked up by the text's bytes without making a string.
struct UiEmojiKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
extern std::unordered_map<std::string, int, UiEmojiKeyHash, std::equal_to<>> g_emoji_lookup;
// Pixel height the sprites are rendered at; no emoji is replaced while it
// is not positive.
extern int g_emoji_px;
extern size_t g_emoji_sprite_bytes;
// A new sprite waits for the font atlas.
extern bool g_emoji_atlas_dirty;

constexpr size_t kEmojiSpriteBudget = 8u * 1024u * 1024u;

// The rasteriser calls; tests put fakes in.
struct UiEmojiBackend {
    int (*scan)(const char* text, size_t length, size_t from, size_t* out_start, size_t* out_length);
    int (*render)(const char* text, size_t length, int pixel_height, RecompEmojiImage* out);
    void (*free_image)(RecompEmojiImage* image);
    const char* (*backend_name)(void);
    int (*flags_available)(void);
};
// Null puts the real calls back.
void ui_emoji_set_backend(const UiEmojiBackend* backend);
const UiEmojiBackend& ui_emoji_backend();

// Renders one sequence at px into the record: true with its pixels; false
// leaves it without pixels. A zero size, missing pixels or a side above
// 480 pixels is a failure.
bool ui_emoji_render_sprite(EmojiSprite& sprite, int px);

// Writes text's display form into out (cap bytes, always terminated when
// cap > 0). Cap 0 or a null out writes nothing; a null text gives "".
void emoji_display(const char* text, char* out, size_t cap);

// The key of the record a sprite code point stands for; "" for a code point
// that names no record.
std::string emoji_key_for(unsigned codepoint);
