// The ImGui renderer in the headless fixture: window sizes and columns,
// hover and click on sections and rows, the edit box, the status clock and
// the range buttons.
#include <gtest/gtest.h>

#include <string>

#include "launcher/model/launcher_theme.h"
#include "launcher/ui/ui_items.h"
#include "tests/launcher/runtime_render/render_menu.h"
#include "tests/ui/imgui_headless.h"

namespace {

const char kWindow[] = "##recomp-runtime-ui";

// The active child window whose name holds `part` ("##sections", ...).
ImGuiWindow* child(const char* part) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (ImGuiWindow* w : g.Windows)
        if (w->Active && strstr(w->Name, part) && strstr(w->Name, kWindow) == w->Name) return w;
    return nullptr;
}

UiNamedItem item(const char* name) {
    UiNamedItem it{};
    EXPECT_TRUE(ui_item_find(name, &it)) << name;
    return it;
}

struct Fixture {
    ImguiHeadless gui;
    RenderMenu menu;
    Fixture(float w, float h, uint32_t flags = 0) : gui(w, h), menu(flags) {
        gui.mouse_move(1, 1); // a valid position, so the first move has a delta
    }
    void frames(int n = 1) {
        gui.frames(n, [&] { recomp_runtime_ui_render_imgui(menu.ui); });
    }
    // Moves there, presses and releases over three frames.
    void click(const char* name) {
        UiNamedItem it = item(name);
        gui.mouse_move(it.x + it.w * 0.5f, it.y + it.h * 0.5f);
        frames();
        gui.mouse_button(0, true);
        frames();
        gui.mouse_button(0, false);
        frames();
    }
    void hover(const char* name) {
        UiNamedItem it = item(name);
        gui.mouse_move(it.x + it.w * 0.5f, it.y + it.h * 0.5f);
        frames();
    }
    void press(ImGuiKey key) {
        gui.key(key, true);
        frames();
        gui.key(key, false);
        frames();
    }
};

TEST(RuntimeImgui, WindowSizesAndColumns) {
    struct Case {
        float w, h;
        uint32_t flags;
        float win_w, win_h;
        bool two;
    } cases[] = {
        {1280, 720, 0, 780, 672, true},
        {2560, 1440, 0, 1560, 1344, true},
        {600, 400, 0, 552, 352, false},
        {1920, 1080, 1, 1866, 1026, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string((int)c.w) + "x" + std::to_string((int)c.h));
        Fixture f(c.w, c.h, c.flags);
        recomp_runtime_ui_open(f.menu.ui);
        f.frames(2);
        ImGuiWindow* w = f.gui.drawn_window(kWindow);
        ASSERT_NE(nullptr, w);
        EXPECT_FLOAT_EQ(c.win_w, w->Size.x);
        EXPECT_FLOAT_EQ(c.win_h, w->Size.y);
        EXPECT_FLOAT_EQ((c.w - c.win_w) / 2, w->Pos.x);
        EXPECT_EQ(c.two, child("##sections") != nullptr);
        EXPECT_EQ(!c.two, child("##content") != nullptr);
        EXPECT_TRUE(f.gui.stacks_empty());
        if (c.flags) {
            // The column asks for 373.2; child windows are whole pixels.
            EXPECT_FLOAT_EQ(373.0f, child("##sections")->Size.x);
            // A row is 92 high; its hit box also takes the item spacing
            // (gap_small 8 scaled by 92 / 44).
            EXPECT_NEAR(92.0f, item("menu.section.0").h - 8.0f * 92.0f / 44.0f, 0.01f);
        }
    }
}

TEST(RuntimeImgui, NothingWithoutAContextOrDisplay) {
    RenderMenu m;
    recomp_runtime_ui_open(m.ui);
    ASSERT_EQ(nullptr, ImGui::GetCurrentContext());
    recomp_runtime_ui_render_imgui(m.ui); // returns at once
    ImguiHeadless gui(0, 0);
    gui.frame([&] { recomp_runtime_ui_render_imgui(m.ui); });
    EXPECT_EQ(nullptr, gui.drawn_window(kWindow));
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(RuntimeImgui, HoverAndClickOnSections) {
    Fixture two(1280, 720);
    recomp_runtime_ui_open(two.menu.ui);
    two.frames(2);
    two.hover("menu.section.1");
    EXPECT_EQ(1u, two.menu.ui->section);
    EXPECT_EQ(0, two.menu.ui->in_section);
    two.frames();
    EXPECT_TRUE(ui_item_find("menu.row.0", nullptr)); // Audio's Volume shows
    EXPECT_FALSE(ui_item_find("menu.row.1", nullptr));

    Fixture one(600, 400);
    recomp_runtime_ui_open(one.menu.ui);
    one.frames(2);
    one.hover("menu.section.1");
    EXPECT_EQ(1u, one.menu.ui->section);
    EXPECT_EQ(0, one.menu.ui->in_section);
    one.click("menu.section.0");
    EXPECT_EQ(0u, one.menu.ui->section);
    EXPECT_EQ(1, one.menu.ui->in_section);
}

TEST(RuntimeImgui, TextItemEditing) {
    Fixture f(1280, 720);
    recomp_runtime_ui_open_section(f.menu.ui, "Video");
    f.frames(2);
    f.click("menu.row.3"); // Name
    EXPECT_EQ(1, f.menu.ui->text_editing);
    f.frames(2);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiInputTextState* state = ImGui::GetInputTextState(g.ActiveId);
    ASSERT_NE(nullptr, state);
    EXPECT_TRUE(state->HasSelection());
    EXPECT_EQ(6, state->Stb.select_end - state->Stb.select_start); // "Pellin" selected
    ImGui::GetIO().AddInputCharactersUTF8("Orv");
    f.frames();
    f.press(ImGuiKey_Enter);
    EXPECT_EQ("Orv", f.menu.host.texts["video.name"]);
    EXPECT_EQ(0, f.menu.ui->text_editing);
    EXPECT_STREQ("Saved", f.menu.ui->status_text);

    f.click("menu.row.3");
    f.frames(2);
    ImGui::GetIO().AddInputCharactersUTF8("zzz");
    f.frames();
    f.press(ImGuiKey_Escape);
    EXPECT_EQ(0, f.menu.ui->text_editing);
    EXPECT_EQ("Orv", f.menu.host.texts["video.name"]);
    EXPECT_TRUE(f.gui.stacks_empty());
}

TEST(RuntimeImgui, StatusClockByElapsedTime) {
    for (int fps : {30, 144}) {
        SCOPED_TRACE(fps);
        Fixture f(1280, 720);
        f.gui.set_frame_time(1.0f / (float)fps);
        recomp_runtime_ui_open(f.menu.ui);
        recomp_runtime_ui_set_status(f.menu.ui, "Hello");
        ASSERT_EQ(180, f.menu.ui->status_ticks);
        f.frames(fps * 3 - 2);
        EXPECT_GT(f.menu.ui->status_ticks, 0);
        f.frames(2);
        EXPECT_EQ(0, f.menu.ui->status_ticks);
    }
}

TEST(RuntimeImgui, RangeButtonsAndRowBody) {
    Fixture f(1280, 720);
    recomp_runtime_ui_open_section(f.menu.ui, "Audio");
    f.frames(2);
    f.click("menu.plus.0");
    EXPECT_EQ(55, f.menu.host.values["audio.volume"]);
    f.click("menu.minus.0");
    f.click("menu.minus.0");
    EXPECT_EQ(45, f.menu.host.values["audio.volume"]);
    f.click("menu.row.0");
    EXPECT_EQ(45, f.menu.host.values["audio.volume"]); // the body only selects

    // Gamma is disabled: no buttons on its row.
    recomp_runtime_ui_open_section(f.menu.ui, "Video");
    f.frames(2);
    EXPECT_TRUE(ui_item_find("menu.row.4", nullptr));
    EXPECT_FALSE(ui_item_find("menu.plus.4", nullptr));
    EXPECT_FALSE(ui_item_find("menu.minus.4", nullptr));
    LauncherTheme t;
    launcher_theme_for_game(&t, "cdi");
    const ImU32 faded = ImGui::ColorConvertFloat4ToU32(ImVec4(t.text_muted.r, t.text_muted.g, t.text_muted.b,
                                                              t.text_muted.a * 0.65f));
    EXPECT_TRUE(f.gui.colour_bounds(faded, nullptr)); // the disabled label
    f.menu.host.disabled.clear();
    f.frames(2);
    EXPECT_TRUE(ui_item_find("menu.plus.4", nullptr));

    // A click on a toggle row flips it; Resume closes.
    f.click("menu.row.0");
    EXPECT_EQ(1, f.menu.host.values["video.full"]);
    f.click("menu.resume");
    EXPECT_EQ(0, f.menu.ui->open);
}

TEST(RuntimeImgui, ToastWindowAndBackdrop) {
    Fixture f(1280, 720);
    recomp_runtime_ui_set_toast(f.menu.ui, "Saved", "Slot 1");
    f.frames(2);
    EXPECT_NE(nullptr, f.gui.drawn_window("##recomp-runtime-ui-toast"));
    EXPECT_EQ(nullptr, f.gui.drawn_window(kWindow));
    recomp_runtime_ui_open(f.menu.ui);
    f.frames(2);
    ImRect r;
    ASSERT_TRUE(f.gui.colour_bounds(IM_COL32(0, 0, 0, 150), &r)); // default dim 150/255
    EXPECT_FLOAT_EQ(0, r.Min.x);
    EXPECT_FLOAT_EQ(1280, r.Max.x);
    EXPECT_TRUE(f.gui.stacks_empty());
}

} // namespace
