// mkart OUT_DIR: draws the launcher's pictures from shapes in the CD-i
// theme's colours and writes them into OUT_DIR:
//   orvane-pellin-title.png  the title picture (300 x 400)
//   boxart.tga               the fallback box art (32-bit RGBA)
//   verdict_ok/warn/bad/none.tga  the disc verdict icons (32-bit RGBA)
//   pad.tga                  the pad picture, 24-bit on a flat key colour
//   memcard.tga              the memory-card picture, 37:41 (32-bit RGBA)
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

// The CD-i theme's slots (launcher_theme.cpp), 0..255.
constexpr Rgba rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}
const Rgba kBackground = rgb(6, 11, 15);
const Rgba kBackground2 = rgb(11, 22, 27);
const Rgba kPanelHovered = rgb(19, 38, 45);
const Rgba kBorder = rgb(39, 68, 76);
const Rgba kAccent = rgb(74, 218, 200);
const Rgba kAccentDim = rgb(41, 165, 151);
const Rgba kAccent2 = rgb(240, 193, 99);
const Rgba kText = rgb(239, 244, 242);
const Rgba kGood = rgb(70, 227, 155);
const Rgba kWarn = rgb(245, 178, 60);
const Rgba kRed = rgb(241, 82, 82);
const Rgba kMuted = rgb(148, 177, 180);
const Rgba kKey = rgb(255, 0, 255);

struct Canvas {
    int w, h;
    std::vector<Rgba> px;
    Canvas(int width, int height, Rgba fill) : w(width), h(height), px((size_t)width * height, fill) {}

    // Blends `c` over the pixel by the coverage `k` (0..1).
    void blend(int x, int y, Rgba c, float k) {
        if (x < 0 || y < 0 || x >= w || y >= h || k <= 0) return;
        Rgba& d = px[(size_t)y * w + x];
        const float a = c.a * (k > 1 ? 1 : k);
        d.r += (c.r - d.r) * a;
        d.g += (c.g - d.g) * a;
        d.b += (c.b - d.b) * a;
        d.a = d.a + a * (1 - d.a);
    }
    // Every pixel whose centre's signed distance `sd` (negative inside) is
    // below half a pixel, with a one-pixel soft edge.
    template <typename F>
    void shape(F sd, Rgba c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) blend(x, y, c, 0.5f - sd(x + 0.5f, y + 0.5f));
    }
    void circle(float cx, float cy, float r, Rgba c) {
        shape([=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, c);
    }
    void ring(float cx, float cy, float r, float width, Rgba c) {
        shape([=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2; }, c);
    }
    void rect(float x0, float y0, float x1, float y1, Rgba c) {
        shape([=](float x, float y) { return std::fmax(std::fmax(x0 - x, x - x1), std::fmax(y0 - y, y - y1)); }, c);
    }
    // A line of the given width with round ends.
    void line(float ax, float ay, float bx, float by, float width, Rgba c) {
        shape(
            [=](float x, float y) {
                const float dx = bx - ax, dy = by - ay;
                float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - width / 2;
            },
            c);
    }
    void vertical_gradient(Rgba top, Rgba bottom) {
        for (int y = 0; y < h; ++y) {
            const float t = (float)y / (float)(h - 1);
            const Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                         top.b + (bottom.b - top.b) * t, 1};
            for (int x = 0; x < w; ++x) px[(size_t)y * w + x] = c;
        }
    }

    std::vector<unsigned char> bytes(int channels) const {
        std::vector<unsigned char> out;
        out.reserve(px.size() * channels);
        for (const Rgba& p : px) {
            const float v[4] = {p.r, p.g, p.b, p.a};
            for (int i = 0; i < channels; ++i) out.push_back((unsigned char)std::lround(v[i] * 255.0f));
        }
        return out;
    }
};

bool write_png(const std::string& path, const Canvas& c) {
    const std::vector<unsigned char> b = c.bytes(3);
    return stbi_write_png(path.c_str(), c.w, c.h, 3, b.data(), c.w * 3) != 0;
}

bool write_tga(const std::string& path, const Canvas& c, int channels) {
    const std::vector<unsigned char> b = c.bytes(channels);
    return stbi_write_tga(path.c_str(), c.w, c.h, channels, b.data()) != 0;
}

// The title picture: a disc over a dark gradient, a gold band and two rows
// of title bars, about 3:4.
Canvas title_picture() {
    Canvas c(300, 400, kBackground);
    c.vertical_gradient(kBackground2, kBackground);
    c.rect(10, 10, 290, 390, kPanelHovered);
    c.rect(14, 14, 286, 386, kBackground2);
    c.circle(150, 165, 112, kAccent);
    c.ring(150, 165, 86, 3, kAccentDim);
    c.ring(150, 165, 60, 2, kAccentDim);
    c.circle(150, 165, 24, kBackground);
    c.ring(150, 165, 24, 3, kBorder);
    c.rect(34, 298, 266, 330, kAccent2);
    c.rect(60, 346, 240, 354, kText);
    c.rect(90, 364, 210, 370, kMuted);
    return c;
}

// The fallback box art: a case outline with a disc.
Canvas box_art() {
    Canvas c(240, 320, {0, 0, 0, 0});
    c.rect(4, 4, 236, 316, kPanelHovered);
    c.rect(4, 4, 20, 316, kBorder);
    c.circle(128, 150, 80, kAccentDim);
    c.circle(128, 150, 18, kBackground);
    c.rect(40, 262, 216, 276, kMuted);
    return c;
}

Canvas icon_base(Rgba colour) {
    Canvas c(64, 64, {0, 0, 0, 0});
    c.circle(32, 32, 30, colour);
    c.circle(32, 32, 26, kBackground);
    return c;
}

Canvas icon_ok() {
    Canvas c = icon_base(kGood);
    c.line(19, 33, 28, 42, 6, kGood);
    c.line(28, 42, 45, 23, 6, kGood);
    return c;
}

Canvas icon_warn() {
    Canvas c = icon_base(kWarn);
    c.line(32, 16, 32, 36, 6, kWarn);
    c.circle(32, 46, 4, kWarn);
    return c;
}

Canvas icon_bad() {
    Canvas c = icon_base(kRed);
    c.line(21, 21, 43, 43, 6, kRed);
    c.line(43, 21, 21, 43, 6, kRed);
    return c;
}

Canvas icon_none() {
    Canvas c = icon_base(kMuted);
    c.line(20, 32, 44, 32, 6, kMuted);
    return c;
}

// A pad on the magenta key colour; the loader keys the corner colour out.
Canvas pad() {
    Canvas c(256, 160, kKey);
    c.circle(64, 80, 56, kPanelHovered);
    c.circle(192, 80, 56, kPanelHovered);
    c.rect(64, 24, 192, 136, kPanelHovered);
    c.rect(40, 72, 88, 88, kMuted);
    c.rect(56, 56, 72, 104, kMuted);
    c.circle(180, 92, 12, kAccent);
    c.circle(208, 68, 12, kAccent2);
    return c;
}

// A memory card upright: body, label, text lines and the contact row.
Canvas memcard() {
    Canvas c(148, 164, {0, 0, 0, 0});
    c.rect(6, 4, 142, 160, kBorder);
    c.rect(10, 8, 138, 156, kPanelHovered);
    c.rect(24, 22, 124, 86, kAccentDim);
    c.rect(36, 34, 112, 40, kBackground);
    c.rect(30, 100, 118, 106, kMuted);
    c.rect(30, 114, 96, 120, kMuted);
    for (int i = 0; i < 8; ++i) c.rect(20 + i * 14, 134, 28 + i * 14, 150, kAccent2);
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: mkart OUT_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    stbi_write_tga_with_rle = 0;
    bool ok = write_png(dir + "orvane-pellin-title.png", title_picture());
    ok = write_tga(dir + "boxart.tga", box_art(), 4) && ok;
    ok = write_tga(dir + "verdict_ok.tga", icon_ok(), 4) && ok;
    ok = write_tga(dir + "verdict_warn.tga", icon_warn(), 4) && ok;
    ok = write_tga(dir + "verdict_bad.tga", icon_bad(), 4) && ok;
    ok = write_tga(dir + "verdict_none.tga", icon_none(), 4) && ok;
    ok = write_tga(dir + "pad.tga", pad(), 3) && ok;
    ok = write_tga(dir + "memcard.tga", memcard(), 4) && ok;
    if (!ok) {
        fprintf(stderr, "mkart: could not write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
