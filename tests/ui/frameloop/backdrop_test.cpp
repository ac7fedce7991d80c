// The CRT backdrop in the headless fixture: what each theme adds to the
// background and foreground lists, the scanline rows, the spiral's size, and
// no allocation per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/alloc_count.h"
#include "tests/ui/imgui_headless.h"

namespace {

// Vertices are copied by value, so they stay readable after the frame ends and Dear ImGui reuses
// its lists. The two counts are the sizes of bg and fg.
struct Added {
    int background = 0, foreground = 0; // vertices
    int rect_colours = 0;               // distinct colours of the first 12
    ImVector<ImDrawVert> bg, fg;
};

// One backdrop in a frame; the vertices it added to both lists.
Added paint(ImguiHeadless& gui, const LauncherTheme& theme, ImVec2 pos, ImVec2 size) {
    Added a;
    // The pointer stays set after the return, so the theme has to outlive any later draw that
    // reads g_th.
    g_th = &theme;
    gui.frame([&] {
        ImDrawList* bg = ImGui::GetBackgroundDrawList();
        ImDrawList* fg = ImGui::GetForegroundDrawList();
        // Start indexes are taken before the draw, so vertices already in either list are not
        // counted as the backdrop's.
        const int b0 = bg->VtxBuffer.Size, f0 = fg->VtxBuffer.Size;
        draw_crt_background(pos, size);
        for (int i = b0; i < bg->VtxBuffer.Size; ++i) a.bg.push_back(bg->VtxBuffer[i]);
        for (int i = f0; i < fg->VtxBuffer.Size; ++i) a.fg.push_back(fg->VtxBuffer[i]);
    });
    a.background = a.bg.Size;
    a.foreground = a.fg.Size;
    return a;
}

LauncherTheme theme_of(const char* id) {
    LauncherTheme t;
    launcher_theme_for_game(&t, id);
    return t;
}

// Vertices one line of this thickness takes.
int line_vertices(ImguiHeadless& gui, float thickness) {
    // Measured rather than fixed, because Dear ImGui chooses a line's vertex count from its
    // anti-aliasing flags and thickness.
    int n = 0;
    gui.frame([&] {
        ImDrawList* bg = ImGui::GetBackgroundDrawList();
        const int b0 = bg->VtxBuffer.Size;
        bg->AddLine(ImVec2(10, 10), ImVec2(60, 30), IM_COL32_WHITE, thickness);
        n = bg->VtxBuffer.Size - b0;
    });
    return n;
}

TEST(UiBackdrop, CdiGradientAndBandOnly) {
    ImguiHeadless gui;
    LauncherTheme t = theme_of("cdi");
    ASSERT_EQ(t.theme_style, 0);
    ASSERT_EQ(t.theme_variant, 0);
    Added a = paint(gui, t, ImVec2(0, 0), ImVec2(1100, 880));
    EXPECT_EQ(a.background, 12) << "three four-corner rectangles";
    EXPECT_EQ(a.foreground, 0);
    // Corner colours: background at top and bottom, background2 at 42 %.
    const ImU32 c0 = ImGui::ColorConvertFloat4ToU32(ImVec4(t.background.r, t.background.g, t.background.b, t.background.a));
    const ImU32 c1 =
        ImGui::ColorConvertFloat4ToU32(ImVec4(t.background2.r, t.background2.g, t.background2.b, t.background2.a));
    ASSERT_GE(a.bg.Size, 8);
    // A filled rectangle's four vertices run top left, top right, bottom right, bottom left. So
    // index 0 is the top of the first rectangle, 2 its bottom, 6 the bottom of the second and 10
    // the bottom of the third. In an 880 high window the first ends at 0.42 * 880 = 369.6.
    EXPECT_EQ(a.bg[0].col, c0);
    EXPECT_EQ(a.bg[2].col, c1);
    EXPECT_FLOAT_EQ(a.bg[2].pos.y, 0.42f * 880);
    EXPECT_EQ(a.bg[6].col, c0);
    EXPECT_FLOAT_EQ(a.bg[6].pos.y, 880);
    // The band: 90 high also in a shorter window.
    Added low = paint(gui, t, ImVec2(0, 0), ImVec2(300, 40));
    EXPECT_FLOAT_EQ(low.bg[10].pos.y, 90);
}

TEST(UiBackdrop, ScanlinesEveryThirdRow) {
    ImguiHeadless gui;
    LauncherTheme t = theme_of("nes");
    ASSERT_NE(t.theme_variant, 0);
    // A window 3 high has room for row 0 only, so its foreground count is the cost of one
    // scanline.
    const int per_line = paint(gui, t, ImVec2(0, 0), ImVec2(200, 3)).foreground;
    ASSERT_GT(per_line, 0);
    Added a = paint(gui, t, ImVec2(0, 0), ImVec2(200, 100));
    // Rows 0, 3, ..., 99 lie inside a height of 100, which makes 34 lines.
    EXPECT_EQ(a.foreground, 34 * per_line);
    // Each line centres on its row: 0, 3, ..., 99.
    for (int line = 0; line < 34; ++line) {
        float sum = 0.0f;
        // Averaging y over all of a line's vertices cancels its thickness and soft edge and leaves
        // the centre.
        for (int k = 0; k < per_line; ++k) sum += a.fg[line * per_line + k].pos.y;
        EXPECT_NEAR(sum / (float)per_line, 3.0f * (float)line + 0.5f, 0.01f) << line; // AddLine adds half a pixel
    }
    EXPECT_EQ(paint(gui, t, ImVec2(0, 0), ImVec2(200, 0)).foreground, 0);
    EXPECT_EQ(paint(gui, t, ImVec2(0, 0), ImVec2(200, NAN)).foreground, 0);
}

TEST(UiBackdrop, DreamcastSpiralFollowsTheWindow) {
    ImguiHeadless gui;
    LauncherTheme t = theme_of("dreamcast");
    ASSERT_EQ(t.theme_style, 3);
    const int per_segment = line_vertices(gui, 10.0f);
    ASSERT_EQ(line_vertices(gui, 6.0f), per_segment);
    struct {
        ImVec2 pos, size;
    } windows[] = {{ImVec2(0, 0), ImVec2(1000, 600)}, {ImVec2(20, 10), ImVec2(400, 800)}};
    for (const auto& w : windows) {
        Added a = paint(gui, t, w.pos, w.size);
        ASSERT_EQ(a.background, 12 + 480 * per_segment);
        // The shorter side sets the radius: 0.43 * 600 = 258 for the first window, 0.43 * 400 =
        // 172 for the second. The second window's offset also moves the centre, to (20 + 324, 10 +
        // 376) = (344, 386).
        const float radius = 0.43f * std::min(w.size.x, w.size.y);
        const ImVec2 centre(w.pos.x + 0.81f * w.size.x, w.pos.y + 0.47f * w.size.y);
        float far = 0.0f;
        // The first 12 vertices are the gradient and the band, so the search for the farthest
        // point starts after them.
        for (int i = 12; i < a.bg.Size; ++i)
            far = std::max(far, std::hypot(a.bg[i].pos.x - centre.x, a.bg[i].pos.y - centre.y));
        EXPECT_GE(far, radius);
        EXPECT_LE(far, radius + 7.0f) << "outer end: radius, half the widest line, half a pixel";
    }
    // Nothing of the spiral for an empty or undefined size.
    EXPECT_LE(paint(gui, t, ImVec2(0, 0), ImVec2(0, 0)).background, 12);
    EXPECT_LE(paint(gui, t, ImVec2(0, 0), ImVec2(NAN, 500)).background, 12);
}

TEST(UiBackdrop, InvisibleAccentKeepsTheGradient) {
    ImguiHeadless gui;
    for (const char* id : {"cdi", "dreamcast"}) {
        LauncherTheme t = theme_of(id);
        t.accent.a = 0.0f;
        // Eight vertices are the two gradient rectangles. The band and the dreamcast spiral take
        // the accent colour, so neither adds a vertex at zero alpha.
        EXPECT_EQ(paint(gui, t, ImVec2(0, 0), ImVec2(640, 480)).background, 8) << id;
    }
}

TEST(UiBackdrop, ConsoleScenesIgnoreScanlines) {
    ImguiHeadless gui;
    for (int kind : {1, 2}) {
        LauncherTheme t = theme_of("nes");
        // Only the style changes. The nes variant stays non-zero, so an empty foreground shows
        // that these styles leave the scanlines out.
        t.theme_style = kind;
        Added a = paint(gui, t, ImVec2(0, 0), ImVec2(640, 480));
        EXPECT_EQ(a.foreground, 0) << kind;
        EXPECT_GT(a.background, 12) << kind << ": the scene's own, not the gradient";
    }
    // The loop's themes are out of scope by now, so the pointer must be cleared before another
    // draw.
    g_th = nullptr;
    ImguiHeadless other;
    other.frame([] { draw_crt_background(ImVec2(0, 0), ImVec2(10, 10)); });
    EXPECT_TRUE(other.vertices().empty()) << "no theme, no backdrop";
}

TEST(UiBackdrop, NoAllocationPerFrame) {
    if (!alloc_count_available()) GTEST_SKIP() << "no allocation counter in this tree";
    ImguiHeadless gui;
    LauncherTheme t = theme_of("dreamcast");
    t.theme_variant = 1; // spiral and scanlines together
    g_th = &t;
    uint64_t after_first = 0;
    // Frame 0 lets the draw lists grow to their working size uncounted; frames 1 to 100 must then
    // reuse that memory.
    for (int frame = 0; frame < 101; ++frame) {
        gui.frame([&] {
            if (frame == 1) alloc_count_reset();
            // Read around the draw call alone, so allocations by the fixture or by the rest of the
            // frame do not count.
            const uint64_t before = alloc_count();
            draw_crt_background(ImVec2(0, 0), ImVec2(1100, 880));
            if (frame >= 1) after_first += alloc_count() - before;
        });
    }
    EXPECT_EQ(after_first, 0u);
}

} // namespace
