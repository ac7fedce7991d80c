// The shared widgets and text helpers in the headless fixture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/alloc_count.h"
#include "tests/ui/imgui_headless.h"

namespace {

LauncherTheme cdi_theme() {
    LauncherTheme t;
    launcher_theme_for_game(&t, "cdi");
    return t;
}

TEST(Widgets, ElideLeft) {
    ImguiHeadless gui;
    // Text can only be measured inside a frame, where ImGui has a current font.
    gui.frame([] {
        char out[320];
        elide_left("short", 1000, out, sizeof out);
        EXPECT_STREQ(out, "short");
        // Nothing fits in one pixel, so the ellipsis alone is left, even though it is wider than
        // the limit.
        elide_left("some/long/path.cue", 1, out, sizeof out);
        EXPECT_STREQ(out, "\xE2\x80\xA6");
        // Japanese: every start tried is a character start.
        const char* jp = "/home/\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC/"
                         "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0/disc.cue";
        // Leaves 20 pixels beyond the file name, so the cut falls inside the path. The literal is
        // split because the d of disc would otherwise be read as another digit of the hex escape.
        const float w = ImGui::CalcTextSize("\xE2\x80\xA6" "disc.cue").x + 20;
        elide_left(jp, w, out, sizeof out);
        ASSERT_EQ(strncmp(out, "\xE2\x80\xA6", 3), 0);
        // Behind the three bytes of the ellipsis there must be an unbroken piece of the path, and
        // its first byte must not be a continuation byte, which would mean a character cut in
        // half.
        EXPECT_NE(strstr(jp, out + 3), nullptr);
        EXPECT_NE(((unsigned char)out[3] & 0xC0), 0x80u);
        EXPECT_LE(ImGui::CalcTextSize(out).x, w);
    });
}

TEST(Widgets, EmojiRestore) {
    // The sprite list is global and shared by the cases of a process, so it is emptied here and
    // again at the end.
    g_emoji_sprites.clear();
    for (int i = 0; i < 255; ++i) {
        EmojiSprite s;
        s.key = "\xF0\x9F\x98\x80"; // 4 bytes for each 3-byte code
        s.codepoint = (int)kUiSpriteBase + i;
        g_emoji_sprites.push_back(s);
    }
    std::string text;
    for (int i = 0; i < 255; ++i) {
        char b[3];
        ASSERT_TRUE(ui_sprite_utf8(i, b));
        text.append(b, 3);
    }
    char* out = new char[640];
    emoji_restore(text.c_str(), out, 640);
    // The full text would need 255 x 4 = 1020 bytes. Of the 640 one is for the terminator, and 639
    // hold 159 keys of 4 bytes, 636 in all; the 3 bytes left over stay unused rather than take
    // part of a key.
    EXPECT_EQ(strlen(out), 636u); // 159 whole replacements
    delete[] out;

    char small[64];
    char beyond[4] = {};
    // A valid sprite code, but past the 255 records, so it is copied through unchanged.
    ASSERT_TRUE(ui_sprite_utf8(300, beyond));
    emoji_restore(beyond, small, sizeof small);
    EXPECT_STREQ(small, beyond); // no record 300
    // Only two of a sprite code's three bytes before the end: they are copied as they are, and the
    // third must not be read past the terminator.
    emoji_restore("ab\xEE\x80", small, sizeof small);
    EXPECT_STREQ(small, "ab\xEE\x80");
    emoji_restore("", small, sizeof small);
    EXPECT_STREQ(small, "");
    small[0] = 'x';
    // With a size of 0 not even a terminator may be written, so the marker byte survives.
    emoji_restore("abc", small, 0);
    EXPECT_EQ(small[0], 'x');
    g_emoji_sprites.clear();
}

TEST(Widgets, CaseInsensitiveTests) {
    EXPECT_EQ(lps_streq_ci(".BIN", ".bin"), 1);
    EXPECT_EQ(lps_streq_ci(".bin", ".bi"), 0);
    // The second bytes, 0x89 and 0xA9, differ by 0x20 just as ASCII letters do, so folding has to
    // be limited to A to Z.
    EXPECT_EQ(lps_streq_ci("\xC3\x89", "\xC3\xA9"), 0); // É is not folded
    EXPECT_EQ(setup_plat_contains_ci("Sony PlayStation 2", "PLAYSTATION"), 1);
    EXPECT_EQ(setup_plat_contains_ci("PlayStation", ""), 1);
    // An empty text contains nothing, not even the empty string, while a text with content does
    // contain it.
    EXPECT_EQ(setup_plat_contains_ci("", ""), 0);
    EXPECT_EQ(setup_plat_contains_ci("", "x"), 0);
    EXPECT_EQ(setup_plat_contains_ci("Saturn", "PLAYSTATION"), 0);
}

bool yes(const LauncherModel*) {
    return true;
}
bool no(const LauncherModel*) {
    return false;
}

TEST(Widgets, FindComposed) {
    // The fourth field is the panel's availability test, and a null one means the panel is
    // available. The entry without a name ends the table.
    const LauncherPanel reg[] = {{"controller_config", 2, 0, yes, nullptr},
                                 {"failing", 2, 0, no, nullptr},
                                 {"plain", 2, 0, nullptr, nullptr},
                                 {nullptr, 0, 0, nullptr, nullptr}};
    const char* list[] = {"controller_config", "failing", "plain", "unknown", nullptr};
    const char* other[] = {"plain", nullptr};
    LauncherModel m{};
    // A panel is found only when it is in the table, in the list, and passes its test. The cases
    // below take away one of these at a time, and a null list finds nothing.
    EXPECT_EQ(find_composed(reg, list, "controller_config", &m), &reg[0]);
    EXPECT_EQ(find_composed(reg, list, "plain", &m), &reg[2]);
    EXPECT_EQ(find_composed(reg, list, "failing", &m), nullptr);
    EXPECT_EQ(find_composed(reg, other, "controller_config", &m), nullptr);
    EXPECT_EQ(find_composed(reg, list, "unknown", &m), nullptr);
    EXPECT_EQ(find_composed(reg, nullptr, "plain", &m), nullptr);
}

TEST(Widgets, NeonCtaDisabledNeverClicksAndCentresTheSame) {
    ImguiHeadless gui;
    const LauncherTheme th = cdi_theme();
    g_th = &th;
    bool clicked[2] = {};
    ImRect label[2];
    ImU32 text = 0;
    for (int enabled = 0; enabled < 2; ++enabled) {
        // Inside the button, which covers x 50 to 260 and y 40 to 86.
        gui.mouse_move(100, 60);
        for (int f = 0; f < 4; ++f) {
            // Held in frame 1 only: frame 0 hovers, 1 presses, 2 releases, and 3 is drawn with the
            // mouse up again.
            gui.mouse_button(0, f == 1);
            gui.frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(400, 200));
                ImGui::Begin("w");
                ImGui::SetCursorScreenPos(ImVec2(50, 40));
                if (neon_cta("##play", "PLAY", ImVec2(210, 46), enabled != 0, true)) clicked[enabled] = true;
                // The label's colour as the button draws it (a disabled block fades it).
                if (!enabled) ImGui::BeginDisabled();
                text = ui_col(enabled ? th.accent_text : th.text_muted);
                if (!enabled) ImGui::EndDisabled();
                ImGui::End();
            });
        }
        ASSERT_TRUE(gui.colour_bounds(text, &label[enabled]));
    }
    EXPECT_FALSE(clicked[0]);
    EXPECT_TRUE(clicked[1]);
    EXPECT_NEAR(label[0].GetCenter().x, label[1].GetCenter().x, 0.5f);
    // Half of the button's width of 210 added to its left edge at 50.
    EXPECT_NEAR(label[0].GetCenter().x, 50 + 105, 2.0f);
}

TEST(Widgets, MemcardStripAndTabsLook) {
    ImguiHeadless gui;
    const LauncherTheme th = cdi_theme();
    ImRect full, all, one;
    // Draws one frame with the given block mask and measures the extent of the accent colour,
    // which marks the used blocks.
    auto strip = [&](uint16_t mask, ImRect* r) {
        gui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 200));
            ImGui::Begin("w");
            memcard_block_strip(th, mask);
            ImGui::End();
        });
        return gui.colour_bounds(ui_col(th.accent), r);
    };
    ASSERT_TRUE(strip(0x7FFF, &full));
    // 0x7FFF covers bits 0 to 14, the fifteen blocks; 0xFFFF adds only bit 15, so the extent must
    // not grow.
    ASSERT_TRUE(strip(0xFFFF, &all));
    ASSERT_TRUE(strip(0x0001, &one));
    EXPECT_FLOAT_EQ(full.Max.x, all.Max.x); // bit 15 draws nothing
    // Fifteen blocks of 18 and fourteen gaps of 4: 270 + 56 = 326.
    EXPECT_NEAR(full.GetWidth(), 15 * 18 + 14 * 4, 1.5f); // less the anti-aliased fringe
    EXPECT_NEAR(one.GetWidth(), 18, 1.5f);
    gui.frame([&] {
        const RuiPlayerTabsLook l = dash_tabs_look(th);
        const ImU32 want[9] = {ui_col(th.control), ui_col(th.control_hovered), ui_col(th.panel),
                               ui_col(th.border),  ui_col(th.text_muted),     ui_col(th.text),
                               ui_col(th.accent),  ui_col(th.good),           ui_col(th.text_muted)};
        // Compares raw memory, so the nine colours must stay the first fields of the struct, in
        // this order and without gaps. A colour inserted or moved there has to be changed here as
        // well.
        EXPECT_EQ(memcmp(&l, want, sizeof want), 0);
        EXPECT_EQ(l.height, 34);
        EXPECT_EQ(l.gap, 4);
        EXPECT_EQ(l.rounding, th.control_rounding);
    });
}

TEST(Widgets, StateMarkStrokes) {
    ImguiHeadless gui;
    const LauncherTheme th = cdi_theme();
    for (int ok = 0; ok < 2; ++ok) {
        float h = 0;
        gui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(300, 200));
            ImGui::Begin("w");
            ImGui::SetCursorScreenPos(ImVec2(100, 50));
            // Read inside the frame, as the mark's points are fractions of the line height. With a
            // height of 13 the good mark runs from x = 102.1 to 110.9.
            h = ImGui::GetTextLineHeight();
            state_mark(ok != 0, th);
            ImGui::End();
        });
        ImRect r;
        ASSERT_TRUE(gui.colour_bounds(ui_col(ok ? th.good : th.warn), &r));
        const float x0 = ok ? 0.16f : 0.22f, x1 = ok ? 0.84f : 0.78f, y0 = ok ? 0.24f : 0.26f,
                    y1 = ok ? 0.76f : 0.74f;
        // Within the stroke's width and ImGui's half-pixel offset of the points.
        EXPECT_NEAR(r.Min.x, 100 + x0 * h, 2.5f);
        EXPECT_NEAR(r.Max.x, 100 + x1 * h, 2.5f);
        EXPECT_NEAR(r.Min.y, 50 + y0 * h, 2.5f);
        EXPECT_NEAR(r.Max.y, 50 + y1 * h, 2.5f);
    }
}

TEST(Widgets, DepthOrders) {
    // Faces with the larger first value come first. Cells go by the smaller second value, and on a
    // tie by the smaller first one, which keeps the order of equal depths fixed.
    EXPECT_TRUE(ps2_face_before({2.0f, 0}, {1.0f, 1}));
    EXPECT_FALSE(ps2_face_before({1.0f, 0}, {2.0f, 1}));
    EXPECT_TRUE(ps2_cell_before({5, 1.0f}, {1, 2.0f}));
    EXPECT_TRUE(ps2_cell_before({1, 2.0f}, {5, 2.0f}));
    EXPECT_FALSE(ps2_cell_before({5, 2.0f}, {1, 2.0f}));
}

TEST(Widgets, LogicalDisplayFeed) {
    ImguiHeadless gui;
    ImGuiIO& io = ImGui::GetIO();
    // A marker position: where it is still 7 afterwards, the feed left the mouse alone.
    io.MousePos = ImVec2(7, 7);
    UiDisplayFacts f{};
    f.minimised = true;
    f.driver = "x11";
    f.focused = true;
    ui_logical_display_feed(io, f);
    // Minimised gives an empty display and leaves the mouse, even with focus and the x11 driver.
    EXPECT_EQ(io.DisplaySize.x, 0);
    EXPECT_EQ(io.MousePos.x, 7);
    f = UiDisplayFacts{false, true, "x11", 800, 600, 2.0f, 300, 200, 100, 100};
    ui_logical_display_feed(io, f);
    EXPECT_EQ(io.DisplaySize.x, 800);
    EXPECT_EQ(io.DisplayFramebufferScale.x, 2);
    // The window's origin is taken off the global mouse position, and the rest is divided by the
    // scale: (300 - 100) / 2 = 100 and (200 - 100) / 2 = 50.
    EXPECT_EQ(io.MousePos.x, 100);
    EXPECT_EQ(io.MousePos.y, 50);
    io.MousePos = ImVec2(7, 7);
    // The mouse is fed from global coordinates under x11 with focus; this case and the next take
    // away one condition each, and the marker must stay.
    f.driver = "wayland";
    ui_logical_display_feed(io, f);
    EXPECT_EQ(io.MousePos.x, 7);
    f.driver = "x11";
    f.focused = false;
    ui_logical_display_feed(io, f);
    EXPECT_EQ(io.MousePos.x, 7);
}

TEST(Widgets, NoHeapAllocationAfterTheFirstFrame) {
    if (!alloc_count_available()) GTEST_SKIP() << "no allocation counter in this tree";
    ImguiHeadless gui;
    const LauncherTheme th = cdi_theme();
    g_th = &th;
    // An empty texture, so the two image helpers go through their path without a picture.
    LauncherTexture none{};
    auto body = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ImGui::Begin("w");
        state_mark(true, th);
        eyebrow_tracked("ONLINE");
        neon_cta("##a", "PLAY", ImVec2(210, 46), true, true);
        neon_cta("##b", "PLAY", ImVec2(210, 46), false, false);
        draw_dot(true, IM_COL32_WHITE, IM_COL32_BLACK);
        ImGui::NewLine();
        char out[320];
        elide_left("a/very/long/path/to/a/disc/image.cue", 80, out, sizeof out);
        emoji_restore("plain", out, sizeof out);
        memcard_block_strip(th, 0x1234);
        image_fit(none, 40, 40);
        hero_boxart_centered(none, 120, 200);
        begin_container("c", ImVec2(100, 50), false, 0);
        // The two overloads close differently: this one with EndChild, the shorter one below with
        // ui_end_panel. Mixing them up would unbalance ImGui's stacks.
        ImGui::EndChild();
        begin_container("d", 100);
        ImGui::TextUnformatted("x");
        ui_end_panel();
        ImGui::End();
    };
    // Three frames let ImGui create its windows and grow its buffers. As the body draws the same
    // each time, the hundred frames after them fit into that capacity, and any count above 0 comes
    // from a widget or helper that allocates per frame.
    gui.frames(3, body);
    const uint64_t before = alloc_count();
    gui.frames(100, body);
    EXPECT_EQ(alloc_count() - before, 0u);
    EXPECT_TRUE(gui.stacks_empty());
}

} // namespace
