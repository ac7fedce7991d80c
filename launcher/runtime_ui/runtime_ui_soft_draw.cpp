// Rectangles, borders and the bitmap font on the host's frame.
#include <cstring>

#include "launcher/model/launcher_theme.h"
#include "launcher/runtime_ui/runtime_ui_soft.h"

// Paints into the frame by reducing every shape to rect: an outline is four of them and a glyph is
// one for each lit dot. rect clips first and then works row by row, either storing the finished
// pixel or mixing it with the old one, so the row helpers rely on a span that already lies inside
// the frame. Theme colours come through runtime_ui_rgb with each channel held to 0 .. 255. Nothing
// is kept between calls.
static uint32_t channel(float v) {
    if (!(v > 0)) return 0; // NaN included
    return v >= 1 ? 255 : (uint32_t)(v * 255.0f);
}

uint32_t runtime_ui_rgb(const RezColor& c) {
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// x / 255 truncated, exact for 0 .. 65535.
static inline uint32_t div255(uint32_t x) {
    // The largest sum blend makes, 65025, gives (65025 + 1 + 254) >> 8 = 255, while 254 gives 255
    // >> 8 = 0.
    return (x + 1 + (x >> 8)) >> 8;
}

// Red and blue share one multiply (two 16-bit lanes: 255 * 255 fits), green
// takes another; both lanes divide by 255 exactly as div255 does.
static inline uint32_t blend(uint32_t old, uint32_t rb, uint32_t g, uint32_t keep) {
    uint32_t x = (old & 0x00FF00FFu) * keep + rb;
    x = ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    const uint32_t ng = div255(((old >> 8) & 0xFF) * keep + g);
    return 0xFF000000u | x | ng << 8;
}

// Clips the rectangle to the frame; false when nothing is left.
static bool clip(const RuntimeUiFrame* f, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    // The far edges are summed in 64 bits so that a position near the int32_t limit cannot wrap. A
    // negative size puts the end before the start and is rejected below.
    int64_t x0 = *x, y0 = *y, x1 = (int64_t)*x + *w, y1 = (int64_t)*y + *h;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > f->width) x1 = f->width;
    if (y1 > f->height) y1 = f->height;
    if (x0 >= x1 || y0 >= y1) return false;
    *x = (int32_t)x0;
    *y = (int32_t)y0;
    *w = (int32_t)(x1 - x0);
    *h = (int32_t)(y1 - y0);
    return true;
}

static void fill_row(uint8_t* row, int32_t n, uint32_t value) {
    uint32_t four[4] = {value, value, value, value};
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) memcpy(row + 4 * (size_t)i, four, sizeof four);
    for (; i < n; ++i) memcpy(row + 4 * (size_t)i, &value, 4);
}

static void blend_row(uint8_t* row, int32_t n, uint32_t colour, uint32_t a) {
    // Needs a in 0 .. 255, which rect ensures: a and keep then add up to 255 and neither lane can
    // carry into the other.
    const uint32_t keep = 255 - a;
    const uint32_t rb = (colour & 0x00FF00FFu) * a, g = ((colour >> 8) & 0xFF) * a;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t px[4];
        memcpy(px, row + 4 * (size_t)i, sizeof px);
        px[0] = blend(px[0], rb, g, keep);
        px[1] = blend(px[1], rb, g, keep);
        px[2] = blend(px[2], rb, g, keep);
        px[3] = blend(px[3], rb, g, keep);
        memcpy(row + 4 * (size_t)i, px, sizeof px);
    }
    for (; i < n; ++i) {
        uint32_t p;
        memcpy(&p, row + 4 * (size_t)i, 4);
        p = blend(p, rb, g, keep);
        memcpy(row + 4 * (size_t)i, &p, 4);
    }
}

void rect(RuntimeUiFrame* f, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t alpha) {
    if (!clip(f, &x, &y, &w, &h)) return;
    if (alpha < 0) alpha = 0;
    for (int32_t j = 0; j < h; ++j) {
        uint8_t* row = f->pixels + (size_t)(y + j) * (size_t)f->stride + 4 * (size_t)x;
        if (alpha >= 255) fill_row(row, w, 0xFF000000u | (colour & 0xFFFFFF));
        else blend_row(row, w, colour, (uint32_t)alpha);
    }
}

void outline(RuntimeUiFrame* f, int32_t x, int32_t y, int32_t w, int32_t h, int32_t t, uint32_t colour) {
    rect(f, x, y, w, t, colour, 255);
    rect(f, x, y + h - t, w, t, colour, 255);
    rect(f, x, y, t, h, colour, 255);
    rect(f, x + w - t, y, t, h, colour, 255);
}

void draw_text(RuntimeUiFrame* f, int32_t x, int32_t y, int32_t s, uint32_t colour, const char* text, int32_t limit) {
    if (!text) return;
    int64_t at = x;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (*p >= 128) continue;
        // With s = 2, x = 10 and limit = 30 the first glyph ends at 20 and is drawn; the next
        // would end at 32, so the text stops. The blank column after a glyph does not count.
        if (at + 5 * (int64_t)s > limit) return;
        const uint8_t* rows = runtime_ui_glyph(*p);
        // Bit 4 of a row is its leftmost dot.
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (rows[r] & (0x10 >> c)) rect(f, (int32_t)at + c * s, y + r * s, s, s, colour, 255);
        at += 6 * (int64_t)s;
    }
}
