// The ImGui 1.86 layer in the headless fixture: auto-height panels, links,
// hover delays, the moving progress segment, glyph ranges and sprites, pad
// navigation and keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/model/launcher_platform.h"
#include "launcher/ui/imgui_compat.h"
#include "tests/ui/imgui_headless.h"

namespace {

// Drives the compatibility layer through real ImGui frames without a display and checks what it
// lays out, draws and reports. Most tests build an ImguiHeadless, describe the interface in a body
// lambda and run that body for a number of frames, with input fed in between. Values that exist
// only during a frame, such as item rectangles, are captured by the lambda and checked afterwards.
// The link, address, tooltip and glyph tests also cover refused input and exact limits. The link
// test swaps a global function pointer and the cursor test sets an environment variable, and both
// put things back at the end.
constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings;

// The body inside one fixed window at the origin.
void in_window(const std::function<void()>& body) {
    // Position and size apply only to the next Begin, so they must come before it, and they are
    // set again in each frame.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(600, 500));
    ImGui::Begin("bed", nullptr, kFixed);
    body();
    ImGui::End();
}

TEST(UiCompat, PanelTakesItsContentHeightFromTheSecondFrame) {
    for (bool border : {false, true}) {
        SCOPED_TRACE(border ? "border" : "no border");
        ImguiHeadless gui;
        float content = 137.0f;
        std::vector<float> heights;
        float padding = 0.0f;
        auto body = [&] {
            in_window([&] {
                ui_begin_panel("panel", 200.0f, border);
                padding = ImGui::GetCurrentWindow()->WindowPadding.y;
                ImGui::Dummy(ImVec2(100.0f, content));
                ui_end_panel();
                // The item rectangle is that of the last item, so it must be read right after
                // ui_end_panel, when it describes the whole panel and not the Dummy inside.
                heights.push_back(ImGui::GetItemRectSize().y);
            });
        };
        gui.frames(3, body);
        // The content shrinks between frames 3 and 4. Frame 4 still uses the height measured in
        // frame 3, and frame 5 is the first to use 50.
        content = 50.0f;
        gui.frames(2, body);
        float pad = 2.0f * padding;
        ASSERT_EQ(heights.size(), 5u);
        // Nothing has been measured yet in the first frame, so the height can't match the content.
        EXPECT_NE(heights[0], 137.0f + pad);
        EXPECT_EQ(heights[1], 137.0f + pad);
        EXPECT_EQ(heights[2], 137.0f + pad);
        EXPECT_EQ(heights[3], 137.0f + pad) << "one frame of lag";
        EXPECT_EQ(heights[4], 50.0f + pad);
        EXPECT_TRUE(gui.stacks_empty());
    }
}

std::vector<std::string> g_opened;
// Stands in for the platform's opener, so that a click leaves a record instead of starting a
// browser.
int record_open(const char* url) {
    g_opened.push_back(url);
    return 1;
}

TEST(UiCompat, OnlyWebLinksOpen) {
    struct Case {
        const char* url;
        bool opens;
    } const cases[] = {
        {"https://example.org/page", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:x", false},
        {"smb://h/s", false},
        {"https://", false},
        {"https://a b", false},
        {nullptr, false},
    };
    int (*saved)(const char*) = launcher_platform_open_url;
    launcher_platform_open_url = record_open;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url ? c.url : "(null)");
        g_opened.clear();
        ImguiHeadless gui;
        ImRect rect;
        bool clicked = false;
        auto body = [&] {
            in_window([&] {
                // The click is reported in a single frame, so the result is gathered with |= or
                // later frames would overwrite it.
                clicked |= ui_text_link("Project page", c.url);
                rect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            });
        };
        // The first frame only finds out where the link is. The move, the press and the release
        // then each get a frame of their own, since ImGui reads the mouse state once per frame and
        // would miss a press and release made between two frames.
        gui.frame(body);
        gui.mouse_move(rect.GetCenter().x, rect.GetCenter().y);
        gui.frame(body);
        gui.mouse_button(0, true);
        gui.frame(body);
        gui.mouse_button(0, false);
        gui.frames(2, body);
        // A refused address must neither reach the opener nor be reported as a click.
        EXPECT_EQ(clicked, c.opens);
        if (c.opens) {
            ASSERT_EQ(g_opened.size(), 1u);
            EXPECT_EQ(g_opened[0], c.url);
        } else {
            EXPECT_TRUE(g_opened.empty());
        }
    }
    launcher_platform_open_url = saved;
}

TEST(UiCompat, FolderAddressesAreEscaped) {
    char url[64];
    ASSERT_TRUE(launcher_platform_folder_url("/home/me/Saves & Co/%x", url, sizeof url));
    // Slashes stay as they are, while a space becomes %20, the ampersand %26 and the percent sign
    // %25. A bare percent sign would be read as the start of an escape.
    EXPECT_STREQ(url, "file:///home/me/Saves%20%26%20Co/%25x");
    // An address that doesn't fit in the 32 bytes given is a failure, not a shortened address,
    // which would name another folder.
    EXPECT_FALSE(launcher_platform_folder_url("/a/much/longer/folder/than/the/buffer/holds/at/all", url, 32));
    EXPECT_FALSE(launcher_platform_folder_url("", url, sizeof url));
}

// The hovered frame (0 = the first) at which the tooltip first shows.
int tooltip_frame(UiDelay delay, const std::function<void()>& item, float frame_time) {
    ImguiHeadless gui;
    gui.set_frame_time(frame_time);
    ImRect rect;
    bool hovered = false;
    auto body = [&] {
        in_window([&] {
            item();
            rect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            // Without AllowWhenDisabled a disabled button would never count as hovered, and the
            // count for that case would not start.
            hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
            ui_item_tooltip(delay, "tip");
        });
    };
    gui.frame(body);
    gui.mouse_move(rect.GetCenter().x, rect.GetCenter().y);
    int hovered_frames = 0;
    for (int i = 0; i < 40; ++i) {
        gui.frame(body);
        // Frames before the hover takes effect are not counted, so the result is measured from the
        // first hovered frame.
        if (!hovered) continue;
        // This is the name ImGui gives its first tooltip window.
        if (gui.drawn_window("##Tooltip_00")) return hovered_frames;
        ++hovered_frames;
    }
    return -1;
}

TEST(UiCompat, TooltipsWaitForTheirDelay) {
    auto button = [] { ImGui::Button("Apply"); };
    auto text = [] { ImGui::TextUnformatted("Plain words"); };
    auto disabled = [] {
        ImGui::BeginDisabled();
        ImGui::Button("Locked");
        ImGui::EndDisabled();
    };
    // At 20 frames a second, 0.40 s is 8 frames after the hover starts and
    // 0.15 s is 3.
    EXPECT_EQ(tooltip_frame(UI_DELAY_NORMAL, button, 0.05f), 8);
    EXPECT_EQ(tooltip_frame(UI_DELAY_SHORT, button, 0.05f), 3);
    EXPECT_EQ(tooltip_frame(UI_DELAY_NORMAL, text, 0.05f), 8);
    EXPECT_EQ(tooltip_frame(UI_DELAY_NORMAL, disabled, 0.05f), 8);
    // At 0.125 s a frame, three frames make 0.375 s, still short of 0.40 s, so the tooltip has to
    // wait for the fourth.
    EXPECT_EQ(tooltip_frame(UI_DELAY_NORMAL, button, 0.125f), 4);
}

TEST(UiCompat, IndeterminateSegmentMovesInsideTheBar) {
    ImguiHeadless gui;
    gui.set_frame_time(0.1f);
    ImRect bar;
    ImU32 fill = 0;
    auto body = [&] {
        in_window([&] {
            // A negative fraction asks for the moving segment instead of a filled share of the
            // bar.
            ui_progress_bar(-1.0f, ImVec2(300.0f, 20.0f));
            bar = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            fill = ImGui::GetColorU32(ImGuiCol_PlotHistogram);
        });
    };
    std::vector<float> lefts;
    for (int i = 0; i < 20; ++i) {
        gui.frame(body);
        double t = ImGui::GetTime();
        ImRect seg;
        float want_left = ui_progress_segment_left(t);
        // The segment is 0.3 of the bar wide and is clipped at both ends. With a left edge of
        // -0.1, a is 0 and b is 0.2, so 60 of the 300 pixels are filled.
        float a = ImClamp(want_left, 0.0f, 1.0f), b = ImClamp(want_left + 0.3f, 0.0f, 1.0f);
        if (!gui.colour_bounds(fill, &seg)) {
            EXPECT_GE(a, b) << "nothing drawn only when the segment is outside, t=" << t;
            continue;
        }
        EXPECT_GE(seg.Min.x, bar.Min.x);
        EXPECT_LE(seg.Max.x, bar.Max.x);
        EXPECT_GE(seg.Min.y, bar.Min.y);
        EXPECT_LE(seg.Max.y, bar.Max.y);
        EXPECT_NEAR(seg.Min.x, bar.Min.x + a * bar.GetWidth(), 0.5f) << "t=" << t;
        EXPECT_NEAR(seg.Max.x, bar.Min.x + b * bar.GetWidth(), 0.5f) << "t=" << t;
        lefts.push_back(seg.Min.x);
    }
    ASSERT_GE(lefts.size(), 2u);
    EXPECT_NE(lefts.front(), lefts.back());
    EXPECT_FLOAT_EQ(ui_progress_segment_left(0.0), -0.3f);
    // At one second the left edge is 0.75 * 1.3 - 0.3 = 0.675. The travel is 1.3 because the
    // segment starts fully outside on the left, at -0.3, and leaves fully on the right, at 1.
    EXPECT_NEAR(ui_progress_segment_left(1.0), 0.75 * 1.3 - 0.3, 1e-6);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(UiCompat, GlyphRangesAvoidThePrivateUseBlock) {
    const uint32_t pairs[] = {0x20, 0xFF, 0xD000, 0xE100, 0xE200, 0xE300, 0xF800, 0xFB00, 0x1F600, 0x1F64F,
                              0xFF00, 0x1F000, 0};
    ImVector<ImWchar> out;
    ui_glyph_ranges(pairs, &out);
    // The block from E000 to F8FF is cut out: D000-E100 ends at DFFF, E200-E300 vanishes and
    // F800-FB00 starts at F900. Codes above FFFF don't fit in ImWchar, so 1F600-1F64F is dropped
    // and FF00-1F000 stops at FFFF.
    const std::vector<ImWchar> want = {0x20, 0xFF, 0xD000, 0xDFFF, 0xF900, 0xFB00, 0xFF00, 0xFFFF, 0};
    EXPECT_EQ(std::vector<ImWchar>(out.begin(), out.end()), want);
    EXPECT_TRUE(ui_range_avoids_sprites(out.Data));
    // The two ranges touch the sprite block only at its first code, E000, and its last, F8FF, so
    // they check that both ends belong to it.
    const ImWchar crossing[] = {0x20, 0xFF, 0xDF00, 0xE000, 0};
    const ImWchar inside[] = {0xF8FF, 0xF8FF, 0};
    EXPECT_FALSE(ui_range_avoids_sprites(crossing));
    EXPECT_FALSE(ui_range_avoids_sprites(inside));

    ImguiHeadless gui;
    ImFontAtlas* fonts = ImGui::GetIO().Fonts;
    for (const ImWchar* r : {fonts->GetGlyphRangesDefault(), fonts->GetGlyphRangesCyrillic(),
                             fonts->GetGlyphRangesJapanese(), fonts->GetGlyphRangesKorean(),
                             fonts->GetGlyphRangesChineseFull()})
        EXPECT_TRUE(ui_range_avoids_sprites(r));
}

TEST(UiCompat, SpriteCodesRoundTrip) {
    char bytes[3];
    // 63 and 64 lie on either side of a carry: 63 is EE 80 BF and 64 is EE 81 80. 1023 is the last
    // index.
    for (int i : {0, 1, 63, 64, 1023}) {
        ASSERT_TRUE(ui_sprite_utf8(i, bytes));
        EXPECT_EQ(ui_sprite_index(bytes, 3), i);
    }
    EXPECT_FALSE(ui_sprite_utf8(1024, bytes));
    EXPECT_FALSE(ui_sprite_utf8(-1, bytes));
    ui_sprite_utf8(0, bytes);
    EXPECT_EQ(std::string(bytes, 3), "\xEE\x80\x80");
    struct Case {
        const char* text;
        size_t len;
    } const bad[] = {{"\xEE\x80", 2}, {"\xEE\x90\x80", 3}, {"\xEF\x80\x80", 3}, {"\xEE\x80\x41", 3}, {"", 0},
                     {nullptr, 3}};
    // The refused texts are a sequence cut short, U+E400, which is one past the last sprite,
    // U+F000, a third byte that is no continuation byte, an empty text and a null one.
    for (const Case& c : bad) EXPECT_EQ(ui_sprite_index(c.text, c.len), -1) << c.len;
    // Bytes after the first three are ignored, so a sprite can be read from the front of a longer
    // text.
    EXPECT_EQ(ui_sprite_index("\xEE\x8F\xBFtail", 7), 1023);
}

TEST(UiCompat, HeldFocusNextCountsOnce) {
    ImguiHeadless gui;
    int next = 0, menu_frames = 0;
    auto body = [&] {
        UiPadNav nav = ui_pad_nav(-1);
        next += nav.focus_next;
        menu_frames += nav.menu_held;
        EXPECT_FALSE(nav.start_pressed);
    };
    gui.nav_input(ImGuiNavInput_FocusNext, 1.0f);
    gui.nav_input(ImGuiNavInput_Menu, 1.0f);
    gui.frames(30, body);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(menu_frames, 30);
    // The input must be seen released for a frame before the next press counts, which makes the
    // total 2.
    gui.nav_input(ImGuiNavInput_FocusNext, 0.0f);
    gui.frame(body);
    gui.nav_input(ImGuiNavInput_FocusNext, 1.0f);
    gui.frames(3, body);
    EXPECT_EQ(next, 2);
}

TEST(UiCompat, EscapeAndNavigationCursor) {
    ImguiHeadless gui;
    int escapes = 0;
    gui.key(ImGuiKey_Escape, true);
    // The key stays down through both frames, and only the first may report it.
    gui.frame([&] { escapes += ui_escape_pressed(); });
    gui.frame([&] { escapes += ui_escape_pressed(); });
    EXPECT_EQ(escapes, 1);

    // Both values are tried in one process, so the variable has to be read at each call; a value
    // kept from the first pass would fail the second.
    for (const char* value : {"1", "0"}) {
        setenv("REZ_NAV_ALWAYS", value, 1);
        bool highlight_hidden = true;
        gui.frame([&] {
            GImGui->NavDisableHighlight = true;
            ui_nav_cursor_always();
            highlight_hidden = GImGui->NavDisableHighlight;
        });
        EXPECT_EQ(highlight_hidden, value[0] != '1') << value;
    }
    unsetenv("REZ_NAV_ALWAYS");
}

TEST(UiCompat, LinkedLibraryIsTheOneTheHeadersDescribe) {
    ImguiHeadless gui;
    EXPECT_TRUE(ui_imgui_check());
    EXPECT_EQ(IMGUI_VERSION_NUM, 18600);
    // The glyph range test relies on 16-bit characters for its upper limit of FFFF.
    EXPECT_EQ(sizeof(ImWchar), 2u);
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard);
    EXPECT_FLOAT_EQ(ui_font_scale(2.0f), 2.0f);
    // A font scale of 2 goes with a global scale of one half, so the product stays 1. A negative
    // scale falls back to 1.
    EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 0.5f);
    EXPECT_FLOAT_EQ(ui_font_scale(-1.0f), 1.0f);
}

} // namespace
