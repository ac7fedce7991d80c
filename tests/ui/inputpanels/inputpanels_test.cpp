// The input switches, the hotkey table (visible set, columns, duplicates,
// capture) and the solar sensor rows, drawn in the headless fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/settings_input.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"

namespace {

// A launcher model and theme set up for one named test host. The constructor points the global
// g_th at this object's theme, so a Host has to outlive the frames drawn with it, must not be
// copied or moved, and the Host built last decides which theme is in effect.
struct Host {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    explicit Host(const char* name) {
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(launcher_test_host_by_name(name, &host, nullptr, &prefs));
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, name);
        g_th = &th;
    }
    void label(int i, const char* text) {
        snprintf(m->hotkey_labels[i][0], sizeof m->hotkey_labels[i][0], "%s", text);
    }
};

// One frame of `draw` in a window `width` wide; returns the drawn text.
std::string frame(ImguiHeadless& gui, const std::function<void()>& draw, float width = 1000.0f) {
    // The width is the window's outer width; the content inside is narrower by the window's
    // padding.
    return gui.window_text(draw, ImVec2(width, 860.0f));
}

// Draws once so that the item has a position, clicks it, then parks the mouse off the display and
// draws again, so no hover colour or tooltip leaks into later checks. A missing item ends this
// helper but not the calling test.
void click(ImguiHeadless& gui, const char* name, const std::function<void()>& body) {
    body();
    ASSERT_TRUE(gui.click_item(name, body)) << name;
    gui.mouse_move(-100.0f, -100.0f);
    body();
}

bool has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The table "hk" of the last frame.
ImGuiTable* hk_table(ImguiHeadless& gui) {
    ImGuiContext* g = gui.context();
    for (int i = 0; i < g->Tables.GetMapSize(); ++i) {
        ImGuiTable* t = g->Tables.TryGetMapData(i);
        // The context keeps tables from earlier frames, so the frame number picks out the live
        // one. The search goes by the owning child window, whose name ImGui builds from its
        // parent's name, a slash, its own name and an id.
        if (t && t->LastFrameActive == g->FrameCount && t->OuterWindow &&
            std::string(t->OuterWindow->Name).find("/hotkeys_") != std::string::npos)
            return t;
    }
    return nullptr;
}

TEST(SettingsInput, OnlyAvailableSwitchesWithSpacersBetween) {
    // seats, stylus offer -> the switches drawn
    const struct {
        // Unused places in drawn are null, which is why the search below tests the pointer before
        // strcmp. The names stand in drawing order, as the spacing check compares neighbours.
        int players, stylus;
        const char* drawn[3];
    } kCases[] = {
        {2, 0, {}},
        {2, 1, {"input.virtual_stylus"}},
        {4, 0, {"input.multitap", "input.multitap_analog"}},
        {4, 1, {"input.multitap", "input.multitap_analog", "input.virtual_stylus"}},
    };
    const char* const kAll[] = {"input.multitap", "input.multitap_analog", "input.virtual_stylus"};
    for (const auto& c : kCases) {
        Host h("psx");
        h.m->player_count = c.players;
        h.m->virtual_stylus_offered = c.stylus;
        ImguiHeadless gui;
        float frame_h = 0.0f, spacing = 0.0f;
        auto body = [&] {
            frame(gui, [&] {
                draw_input_controls(h.m.get(), h.th);
                // Height and spacing are taken inside the frame, while the style that drew the
                // switches is in force.
                frame_h = ImGui::GetFrameHeight();
                spacing = ImGui::GetStyle().ItemSpacing.y;
            });
        };
        // The second frame is the one measured, once ImGui has sizes from the first to lay out
        // with.
        body();
        body();
        int n = 0;
        for (const char* name : kAll) {
            UiNamedItem it;
            const bool want = std::find_if(std::begin(c.drawn), std::end(c.drawn), [&](const char* d) {
                                  return d && std::strcmp(d, name) == 0;
                              }) != std::end(c.drawn);
            // Checked in both directions: an expected switch must be there and an unavailable one
            // must be absent.
            EXPECT_EQ(ui_item_find(name, &it) != 0, want) << c.players << c.stylus << name;
            n += want;
        }
        // Between two drawn switches: one small-gap spacer and its spacing.
        for (int i = 1; i < n; ++i) {
            UiNamedItem a, b;
            ASSERT_TRUE(ui_item_find(c.drawn[i - 1], &a));
            ASSERT_TRUE(ui_item_find(c.drawn[i], &b));
            // The distance is one switch, a spacing, the spacer and another spacing. With a height
            // of 20, a spacing of 4 and a gap of 8, that is 20 + 2 * 4 + 8 = 36.
            EXPECT_FLOAT_EQ(b.y - a.y, frame_h + 2.0f * spacing + h.th.space_sm) << c.drawn[i];
        }
        EXPECT_TRUE(gui.stacks_empty());
    }
}

// A click spans a hover, a press and a release frame. Were the switch to flip on both press and
// release, the two flips would cancel out and the first comparison would fail; the second click
// proves the way back.
TEST(SettingsInput, ClickTogglesTheModelOnce) {
    Host h("psx");
    h.m->player_count = 4;
    ASSERT_TRUE(launcher_model_multitap_available(h.m.get()));
    ImguiHeadless gui;
    auto body = [&] { frame(gui, [&] { draw_input_controls(h.m.get(), h.th); }); };
    const int before = launcher_model_multitap_enabled(h.m.get());
    click(gui, "input.multitap", body);
    EXPECT_NE(launcher_model_multitap_enabled(h.m.get()), before);
    click(gui, "input.multitap", body);
    EXPECT_EQ(launcher_model_multitap_enabled(h.m.get()), before);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(SettingsHotkeys, VisibleSetAndColumns) {
    const struct {
        // The widths sit on both sides of each step: 559 and 560 for the second column, 839 and
        // 840 for the third. The extremes 100 and 5000 check that the count stays within 1 to 3.
        float width;
        int cols;
    } kWidths[] = {{559, 1}, {560, 2}, {839, 2}, {840, 3}, {100, 1}, {5000, 3}};
    for (const auto& c : kWidths) EXPECT_EQ(hotkeys_columns(c.width), c.cols) << c.width;

    Host psx("psx");
    ASSERT_NE(psx.m->profile, nullptr);
    // 0xEC391 has bits 0, 4, 7 to 9, 14, 15 and 17 to 19 set, the same set that want spells out
    // below. Bits 11 to 13, 16 and 20 are not in it, so they can appear only through the offered
    // flags.
    EXPECT_EQ(psx.m->profile->hotkey_mask, 0xEC391u);
    psx.m->solar_offered = 0;
    psx.m->open_launcher_hotkey_offered = 0;
    psx.m->screenshot_hotkey_offered = 0;
    const uint32_t want = (1u << 0) | (1u << 4) | (7u << 7) | (3u << 14) | (7u << 17);
    EXPECT_EQ(hotkeys_visible_mask(psx.m.get()), want);
    psx.m->solar_offered = 1;
    EXPECT_EQ(hotkeys_visible_mask(psx.m.get()), want | (7u << 11));
    psx.m->open_launcher_hotkey_offered = 1;
    psx.m->screenshot_hotkey_offered = 1;
    EXPECT_EQ(hotkeys_visible_mask(psx.m.get()), want | (7u << 11) | (1u << 16) | (1u << 20));
    psx.m->profile = nullptr;
    psx.m->solar_offered = psx.m->open_launcher_hotkey_offered = psx.m->screenshot_hotkey_offered = 0;
    // Without a profile the visible set falls back to bits 0 to 10, which is 0x7FF.
    EXPECT_EQ(hotkeys_visible_mask(psx.m.get()), 0x7FFu);

    // The drawn table follows the panel's content width.
    Host snes("snes");
    ImguiHeadless gui(2000.0f, 880.0f);
    for (float w : {600.0f, 1000.0f, 1400.0f}) {
        for (int i = 0; i < 2; ++i) frame(gui, [&] { panel_hotkeys_draw(snes.m.get(), snes.th); }, w);
        ImGuiTable* t = hk_table(gui);
        ASSERT_NE(t, nullptr) << w;
        // The expected count comes from the measured content width, not from w, because padding
        // could push a window near a threshold into fewer columns. The display is 2000 wide so
        // that even the 1400 window fits.
        const float inner = t->OuterWindow->ContentRegionRect.GetWidth();
        EXPECT_EQ(t->ColumnsCount, hotkeys_columns(inner)) << w;
    }
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(SettingsHotkeys, DuplicatesNameTheFirstOther) {
    Host h("snes");
    const uint32_t vis = hotkeys_visible_mask(h.m.get());
    // Labels left over from the model's setup could match by chance, so all are emptied and only
    // those set here take part.
    for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) h.label(i, "");
    h.label(1, "F5");
    h.label(2, "F5");
    h.label(3, "(unbound)");
    h.label(4, "(unbound)");
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis, 1), 2);
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis, 2), 1);
    // Hotkeys 3 and 4 carry the same text, yet "(unbound)" means no key and so is not a duplicate.
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis, 3), -1);
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis, 0), -1); // empty labels never match
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis, 5), -1);
    h.label(5, "F5");
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis, 5), 1); // three alike: the lowest other
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis, 1), 2);
    h.label(6, "f5");
    // The mask without bits 2 and 5 hides both other holders of "F5", so hotkey 1 has no visible
    // twin left.
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis, 6), -1); // byte for byte
    // A hidden hotkey does not count.
    EXPECT_EQ(hotkeys_duplicate_of(h.m.get(), vis & ~(1u << 2) & ~(1u << 5), 1), -1);

    // Drawn: the warn colour on both buttons, the tooltip naming the other.
    ImguiHeadless gui;
    // Leaves hotkeys 1 and 2 as the single pair of duplicates before drawing.
    h.label(5, "");
    h.label(6, "");
    std::string text;
    auto body = [&] { text = frame(gui, [&] { panel_hotkeys_draw(h.m.get(), h.th); }); };
    body();
    body();
    ImRect warn;
    EXPECT_TRUE(gui.colour_bounds(ui_col(h.th.warn), &warn));
    // Each duplicate shows its tooltip (its text, the other's name, is
    // hotkeys_duplicate_of above); a plain key shows none.
    h.label(0, "F1");
    // The plain key comes last on purpose: ImGui keeps the tooltip window from the duplicates
    // before it, so this also shows that it is no longer drawn.
    for (const char* name : {"hotkeys.1", "hotkeys.2", "hotkeys.0"}) {
        UiNamedItem it;
        ASSERT_TRUE(ui_item_find(name, &it));
        gui.mouse_move(it.x + it.w / 2, it.y + it.h / 2);
        body();
        body();
        // "##Tooltip_00" is the name ImGui gives its first tooltip window.
        EXPECT_EQ(gui.drawn_window("##Tooltip_00") != nullptr, std::strcmp(name, "hotkeys.0") != 0) << name;
    }
    h.label(0, "");
    // "(unbound)" twice: no warn anywhere.
    h.label(1, "");
    h.label(2, "");
    // Moves the mouse off the buttons so no tooltip is up while the colour is searched. Hotkeys 3
    // and 4 still read "(unbound)", which makes them the pair under test.
    gui.mouse_move(-100.0f, -100.0f);
    body();
    body();
    EXPECT_FALSE(gui.colour_bounds(ui_col(h.th.warn), &warn));
}

TEST(SettingsHotkeys, CaptureCaptionAndClick) {
    Host h("snes");
    ImguiHeadless gui;
    // The capture is set directly in the model, so the caption is tested apart from the click that
    // starts a capture further down.
    h.m->hotkey_capture_active = 1;
    h.m->hotkey_capture_index = 4;
    std::string text;
    auto body = [&] { text = frame(gui, [&] { panel_hotkeys_draw(h.m.get(), h.th); }); };
    body();
    body();
    EXPECT_TRUE(has(text, "[ press... ]"));
    h.m->hotkey_capture_active = 0;
    h.m->hotkey_capture_index = -1;
    body();
    EXPECT_FALSE(has(text, "[ press... ]"));
    click(gui, "hotkeys.0", body);
    // The click only opens the capture: with no key sent, it must still be waiting on index 0
    // after the helper's last frame.
    EXPECT_TRUE(h.m->hotkey_capture_active);
    EXPECT_EQ(h.m->hotkey_capture_index, 0);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(SettingsSolar, SourceLevelAndFullSun) {
    Host h("snes");
    ImguiHeadless gui;
    LauncherSettings& s = h.m->settings;
    s.solar_source = 0;
    s.solar_full_sun = 0;
    std::string text;
    auto body = [&] { text = frame(gui, [&] { panel_solar_draw(h.m.get(), h.th); }); };
    body();
    body();
    // The escapes are UTF-8 bytes: a check mark here, a superscript two after W/m and a dash in
    // the "not set" text.
    EXPECT_TRUE(has(text, "Live \xe2\x9c\x93"));
    EXPECT_FALSE(has(text, "Fixed \xe2\x9c\x93"));
    EXPECT_TRUE(has(text, "900 W/m\xc2\xb2"));
    EXPECT_EQ(s.solar_full_sun, 0); // shown, not stored
    EXPECT_TRUE(has(text, "(not set \xe2\x80\x94 sensor stays dark)"));
    click(gui, "solar.fixed", body);
    EXPECT_EQ(s.solar_source, 1);
    // Changing the source must not write the displayed 900 into the settings either.
    EXPECT_EQ(s.solar_full_sun, 0);
    body();
    EXPECT_TRUE(has(text, "Fixed \xe2\x9c\x93"));
    EXPECT_TRUE(has(text, "/ 8"));
    // The level slider: a click at its right end stores step 8.
    s.solar_manual_step = 2;
    body();
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("solar.level", &it));
    // Two pixels inside the right edge still hit the item, while being close enough to the end to
    // select the last step.
    gui.mouse_move(it.x + it.w - 2, it.y + it.h / 2);
    body();
    gui.mouse_button(0, true);
    body();
    gui.mouse_button(0, false);
    body();
    EXPECT_EQ(s.solar_manual_step, 8);
    click(gui, "solar.live", body);
    EXPECT_EQ(s.solar_source, 0);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(SettingsSolar, EditCancelAndEnter) {
    Host h("snes");
    ImguiHeadless gui;
    LauncherSettings& s = h.m->settings;
    s.solar_source = 0;
    snprintf(s.solar_zip, sizeof s.solar_zip, "%s", "10115");
    std::string text;
    auto body = [&] { text = frame(gui, [&] { panel_solar_draw(h.m.get(), h.th); }); };
    // Sends one character per frame, so each is taken in by the field before the next arrives. The
    // field must have been clicked first, or the text goes nowhere.
    auto type = [&](const char* chars) {
        for (const char* c = chars; *c; ++c) {
            ImGui::GetIO().AddInputCharacter((unsigned)*c);
            body();
        }
    };
    body();
    EXPECT_TRUE(has(text, "10115"));
    click(gui, "solar.zip_edit", body);
    click(gui, "solar.zip_field", body);
    type("99");
    click(gui, "solar.zip_cancel", body);
    // The typed "99" stayed in the edit buffer; cancelling leaves the stored text as it was.
    EXPECT_STREQ(s.solar_zip, "10115");
    body();
    EXPECT_TRUE(has(text, "10115"));
    // Edit again: the buffer starts from the stored code; Enter stores.
    click(gui, "solar.zip_edit", body);
    click(gui, "solar.zip_field", body);
    // The click put the caret somewhere inside the text, so End moves it behind the last
    // character. Typing 7 then turns "10115" into "101157"; without End the 7 could land in the
    // middle.
    gui.key(ImGuiKey_End, true);
    body();
    gui.key(ImGuiKey_End, false);
    type("7");
    // Held for one frame and then released, so the field sees a single press.
    gui.key(ImGuiKey_Enter, true);
    body();
    gui.key(ImGuiKey_Enter, false);
    body();
    EXPECT_STREQ(s.solar_zip, "101157");
    // The country: empty shows "us", Save stores.
    s.solar_country[0] = '\0';
    body();
    EXPECT_TRUE(has(text, "us"));
    click(gui, "solar.cc_edit", body);
    click(gui, "solar.cc_field", body);
    type("de");
    click(gui, "solar.cc_save", body);
    // Storing exactly "de" shows that the fallback "us" was not kept as text in front of the typed
    // letters.
    EXPECT_STREQ(s.solar_country, "de");
    EXPECT_TRUE(gui.stacks_empty());
}

} // namespace
