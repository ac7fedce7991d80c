// The software renderer on small frames: refusals, the dim pass, the font,
// row colours, the status line's life and the toast box.
#include <gtest/gtest.h>

#include "launcher/model/launcher_theme.h"
#include "tests/launcher/runtime_render/render_menu.h"

namespace {

uint32_t rgb(const RezColor& c) {
    auto ch = [](float v) { return v <= 0 ? 0u : v >= 1 ? 255u : (uint32_t)(v * 255.0f); };
    return 0xFF000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

LauncherTheme cdi_theme() {
    LauncherTheme t;
    launcher_theme_for_game(&t, "cdi");
    return t;
}

// Pixels of `colour` in the box.
int count(const Frame& f, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    int n = 0;
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) n += f.at(i, j) == colour;
    return n;
}

TEST(RuntimeSoft, RefusalsLeaveTheFrameAlone) {
    RenderMenu m;
    recomp_runtime_ui_open(m.ui);
    Frame f(320, 240, 0x00123456u, 8);
    const std::vector<uint8_t> before = f.bytes;
    recomp_runtime_ui_render_argb8888(m.ui, f.pixels(), 320, 240, 4 * 320 - 1);
    recomp_runtime_ui_render_argb8888(m.ui, nullptr, 320, 240, f.stride);
    recomp_runtime_ui_render_argb8888(nullptr, f.pixels(), 320, 240, f.stride);
    recomp_runtime_ui_render_argb8888(m.ui, f.pixels(), 0, 240, f.stride);
    recomp_runtime_ui_render_argb8888(m.ui, f.pixels(), 320, -3, f.stride);
    EXPECT_EQ(before, f.bytes);

    recomp_runtime_ui_close(m.ui);
    f.render(m.ui); // closed, no toast
    EXPECT_EQ(before, f.bytes);

    // With padding after every row the spare bytes stay untouched.
    recomp_runtime_ui_open(m.ui);
    f.render(m.ui);
    for (int32_t y = 0; y < 240; ++y)
        for (int i = 0; i < 8; ++i) ASSERT_EQ(0xEE, f.bytes[(size_t)y * f.stride + 1280 + i]);
}

TEST(RuntimeSoft, DimAlpha) {
    // On white the dimmed channel is 255 - alpha; the alpha byte is 0xFF.
    struct {
        float dim;
        uint32_t alpha;
    } cases[] = {{0.0f, 0}, {0.5f, 110}, {1.0f, 220}, {150.0f / 255.0f, 130}};
    for (auto c : cases) {
        RenderMenu m;
        recomp_runtime_ui_set_backdrop(m.ui, c.dim, 1.0f);
        recomp_runtime_ui_open(m.ui);
        Frame white(320, 240, 0x00FFFFFFu), black(320, 240, 0x00000000u);
        white.render(m.ui);
        black.render(m.ui);
        const uint32_t v = 255 - c.alpha;
        EXPECT_EQ(0xFF000000u | v << 16 | v << 8 | v, white.at(5, 100)) << "dim " << c.dim;
        EXPECT_EQ(0xFF000000u, black.at(5, 100)) << "dim " << c.dim;
        EXPECT_EQ(0xFF000000u, black.at(319, 239));
    }
}

TEST(RuntimeSoft, PanelBlendAndOutline) {
    RenderMenu m;
    recomp_runtime_ui_open(m.ui);
    const LauncherTheme t = cdi_theme();
    const uint32_t old = 0x00C08040u;
    Frame f(320, 240, old);
    f.render(m.ui);
    auto dimmed = [](uint32_t c) { return c * 125 / 255; };
    const uint32_t panel = rgb(t.panel);
    uint32_t want = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        uint32_t d = dimmed((old >> shift) & 0xFF);
        want |= ((((panel >> shift) & 0xFF) * 238 + d * 17) / 255) << shift;
    }
    EXPECT_EQ(want, f.at(38 + 3, 120)); // a blank panel pixel left of the rows' band
    EXPECT_EQ(rgb(t.accent2), f.at(38, 100));
    EXPECT_EQ(rgb(t.accent2), f.at(38 + 243, 7));
}

TEST(RuntimeSoft, FontCasesAndWideBytes) {
    auto title_band = [](const char* title) {
        RenderMenu m(0, 0, title, "");
        recomp_runtime_ui_open(m.ui);
        Frame f(320, 240, 0x00404040u);
        f.render(m.ui);
        return f;
    };
    EXPECT_EQ(title_band("ABC XYZ").bytes, title_band("abc xyz").bytes);
    EXPECT_EQ(title_band("AB").bytes, title_band("A\xc3\xa9" "B").bytes);
    // A glyph's pixels as the table gives them: "H" rows 11 11 11 1f 11 11 11.
    Frame h = title_band("H");
    const uint32_t accent = rgb(cdi_theme().accent2);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c) {
            bool on = c < 5 && (c == 0 || c == 4 || r == 3);
            EXPECT_EQ(on, h.at(46 + c, 14 + r) == accent) << r << "," << c;
        }
    // A control code draws the question mark, not a gap.
    EXPECT_EQ(title_band("A\"").bytes, title_band("A\x01").bytes);
    EXPECT_EQ(title_band("A\"").bytes, title_band("A{").bytes);
    EXPECT_NE(title_band("A\"").bytes, title_band("A?").bytes);
}

TEST(RuntimeSoft, LongTitleStopsAtTheLastWholeGlyph) {
    const std::string title(60, 'W'); // the menu keeps the host's pointer
    RenderMenu m(0, 0, title.c_str(), "");
    recomp_runtime_ui_open(m.ui);
    Frame f(320, 240, 0x00404040u);
    f.render(m.ui);
    const uint32_t accent = rgb(cdi_theme().accent2);
    // Cells start at 46 + 6k; the right limit is 274, so the 38th glyph
    // (268..272) is the last one drawn.
    EXPECT_GT(count(f, 268, 14, 5, 7, accent), 0);
    EXPECT_EQ(0, count(f, 273, 14, 281 - 273, 7, accent));
}

TEST(RuntimeSoft, SelectedDisabledRowIsMuted) {
    RenderMenu m;
    recomp_runtime_ui_open_section(m.ui, "Video");
    m.ui->selected = 4; // Gamma, disabled
    Frame f(320, 240, 0x00000000u);
    f.render(m.ui);
    const LauncherTheme t = cdi_theme();
    const int32_t y = 38 + 4 * 15;
    const int32_t band_x = 38 + 4, band_w = 244 - 8;
    EXPECT_GT(count(f, band_x, y - 3, band_w, 15, rgb(t.control_hovered)), 0);
    EXPECT_GT(count(f, band_x, y, band_w, 7, rgb(t.text_muted)), 0);
    EXPECT_EQ(0, count(f, band_x, y, band_w, 7, rgb(t.text)));
    EXPECT_EQ(0, count(f, band_x, y, band_w, 7, rgb(t.accent2)));
    // The enabled choice above, selected, has its label in text and value in accent2.
    m.ui->selected = 1;
    f.render(m.ui);
    EXPECT_GT(count(f, band_x, 38 + 15, band_w, 7, rgb(t.text)), 0);
    EXPECT_GT(count(f, band_x, 38 + 15, band_w, 7, rgb(t.accent2)), 0);
}

TEST(RuntimeSoft, StatusLivesRenderedOpenFrames) {
    RenderMenu m;
    recomp_runtime_ui_set_status(m.ui, "HELLO");
    Frame f(320, 240);
    for (int i = 0; i < 5; ++i) f.render(m.ui);
    EXPECT_EQ(180, m.ui->status_ticks);
    recomp_runtime_ui_open(m.ui);
    f.render(m.ui);
    EXPECT_EQ(179, m.ui->status_ticks);
    const uint32_t accent = rgb(cdi_theme().accent2);
    // "HELLO" ends at the right limit 274, at y 234 - 12.
    EXPECT_GT(count(f, 274 - 30, 222, 30, 7, accent), 0);
    m.ui->status_ticks = 1;
    f.render(m.ui);
    Frame g(320, 240);
    g.render(m.ui);
    EXPECT_EQ(0, m.ui->status_ticks);
    EXPECT_EQ(0, count(g, 274 - 30, 222, 30, 7, accent));
}

TEST(RuntimeSoft, ToastLinesAndBox) {
    const LauncherTheme t = cdi_theme();
    const uint32_t accent = rgb(t.accent2);
    struct Case {
        const char* title;
        const char* body;
        int lines;
        int32_t height;
    } cases[] = {
        {"Saved", "a\n\nb\n", 4, 240},
        {"Saved", "a\n\nb\n", 4, 480},
        {"", "one", 1, 240},
        {"T", "1\n2\n3\n4\n5\n6\n7\n8\n9", 8, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " at " + std::to_string(c.height));
        RenderMenu m;
        recomp_runtime_ui_set_toast(m.ui, c.title, c.body);
        Frame f(320, c.height, 0x00000000u);
        f.render(m.ui); // closed: the toast alone
        const int32_t s = c.height / 224, h = 9 * s * c.lines + 6 * s;
        const int32_t top = 4 * s;
        EXPECT_EQ(accent, f.at(160, top));
        EXPECT_EQ(accent, f.at(160, top + h - 1));
        EXPECT_NE(accent, f.at(160, top + h));
        EXPECT_NE(accent, f.at(160, top - 1));
    }
    RenderMenu m;
    recomp_runtime_ui_set_toast(m.ui, "T", "x\ny");
    Frame f(320, 240);
    f.render(m.ui);
    EXPECT_STREQ("x\ny", m.ui->toast_body); // split in a copy
}

} // namespace
