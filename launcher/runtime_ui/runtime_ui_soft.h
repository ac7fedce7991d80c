// Drawing into the host's ARGB8888 frame: the software renderer's
// primitives, all clipped to the frame and writing alpha 0xFF.
#pragma once

#include "launcher/runtime_ui/runtime_ui_internal.h"

struct RuntimeUiFrame {
    uint8_t* pixels; // row y starts at pixels + y * stride
    int32_t width;
    int32_t height;
    int32_t stride; // bytes
};

// Opaque at alpha 255; otherwise every channel becomes
// (colour * alpha + old * (255 - alpha)) / 255, truncated.
void rect(RuntimeUiFrame* f, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t alpha);
// Opaque bands t thick along the inside of the four edges.
void outline(RuntimeUiFrame* f, int32_t x, int32_t y, int32_t w, int32_t h, int32_t t, uint32_t colour);
// Glyphs as s x s blocks, 6 * s apart; stops at the first glyph whose cell
// would pass `limit`. Bytes of 128 and above are skipped.
void draw_text(RuntimeUiFrame* f, int32_t x, int32_t y, int32_t s, uint32_t colour, const char* text, int32_t limit);
// The toast box at the top of the frame.
void render_toast_argb(const RecompRuntimeUi* ui, RuntimeUiFrame* f, int32_t s);

// A theme colour as 0x00RRGGBB, each channel truncated from channel * 255.
struct RezColor;
uint32_t runtime_ui_rgb(const RezColor& c);
