// The Settings page on the CD-i test host: pad labels, groups and console
// tests, the column layout, row widths and the system panel's BIOS row.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_shader_presets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"
#include "tests/ui/settings/settings_fixture.h"

namespace {

// The cases pin the code ranges: zero, negatives and a bare 1000 are unbound, a small code is a
// button number plus one, 100 and 101 are the two directions of the first axis, and above 1000 the
// rest is a bit mask of buttons. For example 1000 + 1 + 512 has bits 0 and 9 set, which reads "a +
// l1".
TEST(SettingsLabels, PadCodes) {
    const struct {
        int code;
        const char* text;
    } kCases[] = {
        {0, "(unbound)"},  {-4, "(unbound)"}, {1000, "(unbound)"}, {1, "a"},
        {101, "leftx+"},   {100, "leftx-"},   {1000 + (1 << 0) + (1 << 9), "a + l1"},
        {1 + 4, "select"}, {1 + 7, "l3"},
    };
    for (const auto& c : kCases) {
        char out[96];
        settings_pad_label(c.code, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.code;
    }
    // "a + l1" needs seven bytes with its terminator, so it fits in ten. In four bytes the text is
    // cut to three characters and still terminated, giving "a +".
    char small[10];
    settings_pad_label(1000 + (1 << 0) + (1 << 9), small, sizeof small);
    EXPECT_STREQ(small, "a + l1");
    char tiny[4];
    settings_pad_label(1000 + (1 << 0) + (1 << 9), tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "a +");
    // This function takes the bare button number, without the plus one of a stored code: 9 is "l1"
    // here, while a stored binding for it would be 10. A number outside the table gives the
    // generic word "button".
    EXPECT_STREQ(settings_pad_button_label(9), "l1");
    EXPECT_STREQ(settings_pad_button_label(10), "r1");
    EXPECT_STREQ(settings_pad_button_label(8), "r3");
    EXPECT_STREQ(settings_pad_button_label(999), "button");
}

// The group follows from the feature id, and the match is case-sensitive: the same rewind id with
// "PSX" in capitals has no group. A null id also gives null, so callers have to handle a null
// group.
TEST(SettingsLabels, GroupsAndConsoles) {
    const char* const kGroups[][2] = {
        {"psx.enhancement.crt-filter", "Display"},  {"psx.enhancement.image-filtering", "Display"},
        {"psx.enhancement.internal-resolution", "Display"}, {"psx.enhancement.pgxp", "Display"},
        {"psx.enhancement.enhanced-audio", "General"}, {"psx.feature.rewind", "General"},
        {"psx.runtime.settings", "Runtime"},
    };
    for (const auto& g : kGroups) EXPECT_STREQ(launcher_settings_group(g[0]), g[1]);
    EXPECT_EQ(launcher_settings_group("PSX.feature.rewind"), nullptr);
    EXPECT_EQ(launcher_settings_group(nullptr), nullptr);
    // The console checks accept several spellings, but a shortened one such as "gc" or "wi" does
    // not match, and neither does null.
    EXPECT_TRUE(launcher_console_is_gamecube("GCN"));
    EXPECT_TRUE(launcher_console_is_gamecube("GameCube"));
    EXPECT_FALSE(launcher_console_is_gamecube("gc"));
    EXPECT_FALSE(launcher_console_is_gamecube(nullptr));
    EXPECT_TRUE(launcher_console_is_wii("NintendoWii"));
    EXPECT_FALSE(launcher_console_is_wii("wi"));
    EXPECT_FALSE(launcher_console_is_wii(""));
    EXPECT_FALSE(launcher_console_is_wii(nullptr));
}

TEST(SettingsLayout, CdiColumnsAndTheSystemPanel) {
    Cdi c;
    // Without an available system panel there would be no set_r_system window, and the later
    // failure would look like a layout fault.
    ASSERT_TRUE(avail_system(c.m.get()));
    ImguiHeadless gui;
    // ImGui sizes a child from what it measured in the previous frame, and child() needs
    // WasActive, which is set one frame after a window first appears. Repeating the frame lets
    // both settle before positions are read.
    for (int i = 0; i < 3; ++i) page_frame(gui, [&] { draw_settings(c.m.get(), c.th); });
    EXPECT_TRUE(g_settings_two_col);
    ImGuiWindow* l = child(gui, "set_l");
    ImGuiWindow* r = child(gui, "set_r");
    ImGuiWindow* s = child(gui, "set_r_system");
    ASSERT_TRUE(l && r && s);
    // The left column must end before the right one begins, and the system panel must sit under
    // the right column at the same x, allowing half a pixel for rounding.
    EXPECT_LT(l->Pos.x + l->Size.x, r->Pos.x);
    EXPECT_NEAR(s->Pos.x, r->Pos.x, 0.5f);
    EXPECT_GE(s->Pos.y, r->Pos.y + r->Size.y);
    EXPECT_NE(l->Size.y, 240.0f); // the window-size offer makes the video panel tall
    EXPECT_TRUE(gui.stacks_empty());
}

// The layout is checked on both sides of its switching width: two columns at the exact width, one
// column a single pixel below it.
TEST(SettingsLayout, TwoColumnsExactlyAtHalf) {
    Cdi c;
    ImguiHeadless gui;
    float need = 0, pad = 0;
    page_frame(gui, [&] {
        // Text can be measured only while a frame has a current font, so the numbers are taken
        // inside a drawn frame. One column needs its longest label, 150 for the control and three
        // gaps.
        need = ImGui::CalcTextSize("Affine background smoothing").x + 150.0f + 3.0f * c.th.space_md;
        pad = ImGui::GetStyle().WindowPadding.x;
    });
    // Two columns, the gap between them and the window padding on both sides. With a label of 200,
    // a gap of 12 and a padding of 8, need is 200 + 150 + 36 = 386 and exact is 772 + 12 + 16 =
    // 800, so 799 must stack.
    const float exact = 2.0f * need + c.th.space_md + 2.0f * pad;
    page_frame(gui, [&] { draw_settings(c.m.get(), c.th); }, exact);
    EXPECT_TRUE(g_settings_two_col);
    page_frame(gui, [&] { draw_settings(c.m.get(), c.th); }, exact - 1.0f);
    EXPECT_FALSE(g_settings_two_col);
    // The narrow width is drawn a second time so that the window positions read below belong to a
    // settled stacked layout.
    page_frame(gui, [&] { draw_settings(c.m.get(), c.th); }, exact - 1.0f);
    ImGuiWindow* l = child(gui, "set_l");
    ImGuiWindow* r = child(gui, "set_r");
    ASSERT_TRUE(l && r);
    EXPECT_NEAR(l->Pos.x, r->Pos.x, 0.5f); // stacked
    EXPECT_GE(r->Pos.y, l->Pos.y + l->Size.y + c.th.space_md - 0.5f);
}

TEST(SettingsLayout, NoAudioPanelsUnderVideoWithoutChildren) {
    Cdi c;
    static const LauncherSystemProfile* real = c.m->profile;
    // The profile is changed in a local copy because the original is shared with the other cases.
    // The model holds a pointer to the copy, so p has to outlive the frames drawn below.
    LauncherSystemProfile p = *real;
    static const char* const kList[] = {"video", "system", nullptr};
    p.settings_panels = kList;
    c.m->profile = &p;
    ImguiHeadless gui;
    std::string text;
    for (int i = 0; i < 2; ++i) text = page_frame(gui, [&] { draw_settings(c.m.get(), c.th); });
    EXPECT_EQ(child(gui, "set_r"), nullptr);
    EXPECT_EQ(child(gui, "set_r_system"), nullptr);
    // Missing child windows could also mean that the system panel was not drawn at all. This text,
    // which the BIOS row shows when no path is set, tells the two apart.
    EXPECT_NE(text.find("(none selected)"), std::string::npos);
}

// The fitted width keeps a floor of 150 even in a child only 20 wide, and compact mode caps it at
// 230 even when 900 is passed in.
TEST(SettingsWidths, FitBounds) {
    Cdi c;
    ImguiHeadless gui;
    const float widths[] = {20.0f, 160.0f, 400.0f, 1000.0f};
    for (float w : widths) {
        page_frame(gui, [&] {
            ImGui::BeginChild("narrow", ImVec2(w, 100));
            g_psx_compact_settings = false;
            EXPECT_GE(settings_fit_w("Antialiasing", c.th, 10.0f, true), 150.0f) << w;
            EXPECT_GE(settings_fit_w("A very long label for a small row", c.th, 900.0f, false), 150.0f) << w;
            g_psx_compact_settings = true;
            EXPECT_LE(settings_fit_w("Antialiasing", c.th, 900.0f, true), 230.0f) << w;
            // The compact flag is a global, so it is put back here; otherwise later cases in the
            // same process would draw compact rows.
            g_psx_compact_settings = false;
            ImGui::EndChild();
        });
    }
}

// The row is taken through three states in turn: nothing set, a built-in BIOS, and a stored path.
// Each state changes the shown text, and the clear button exists only in the last one.
TEST(SettingsSystem, CdiBiosRow) {
    Cdi c;
    ImguiHeadless gui;
    // Both sources are emptied first, since either one would replace the "(none selected)" text.
    c.m->settings.bios_path[0] = '\0';
    c.m->builtin_bios = 0;
    std::string text;
    for (int i = 0; i < 2; ++i) text = page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
    EXPECT_NE(text.find("BIOS"), std::string::npos);
    EXPECT_NE(text.find("(none selected)"), std::string::npos);
    EXPECT_NE(text.find("Browse"), std::string::npos);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("system.bios_browse", &it));
    EXPECT_EQ(it.w, 96.0f);
    EXPECT_EQ(it.h, 34.0f);
    // With no path stored there is nothing to forget, so the clear button must not be registered
    // as an item.
    EXPECT_FALSE(ui_item_find("system.bios_clear", &it));

    c.m->builtin_bios = 1;
    text = page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
    EXPECT_NE(text.find("OpenBIOS"), std::string::npos);

    snprintf(c.m->settings.bios_path, sizeof c.m->settings.bios_path, "%s", "/roms/cdi/bios.rom");
    text = page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
    EXPECT_NE(text.find("/roms/cdi/bios.rom"), std::string::npos);
    ASSERT_TRUE(ui_item_find("system.bios_clear", &it));
    gui.mouse_move(it.x + it.w / 2, it.y + it.h / 2);
    bool tip = false;
    // A tooltip opens only after the mouse has rested for a while, so frames are drawn until it
    // appears. The limit of 40 turns a missing tooltip into a failure instead of an endless loop.
    for (int i = 0; i < 40 && !tip; ++i) {
        text = page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
        tip = gui.drawn_window("##Tooltip_00") != nullptr;
    }
    EXPECT_TRUE(tip);
    // A click asks the model to forget the path.
    gui.mouse_button(0, true);
    // An ImGui button acts on the release, and only if an earlier frame saw the press on it, so
    // press and release each get a frame. The mouse still rests on the button from the hover loop.
    page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
    gui.mouse_button(0, false);
    page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
    EXPECT_STREQ(c.m->settings.bios_path, "");
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(SettingsSystem, GbaTextsAndPsxOptimize) {
    Cdi c;
    static const LauncherSystemProfile* real = c.m->profile;
    LauncherSystemProfile p = *real;
    p.console_id = "gba";
    c.m->profile = &p;
    c.m->settings.bios_path[0] = '\0';
    ImguiHeadless gui;
    std::string text = page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
    EXPECT_NE(text.find("Retail GBA BIOS required"), std::string::npos);

    // The model already points at p, so changing the copy is enough to switch the console for the
    // next frame.
    p.console_id = "psx";
    // The optimize button needs a callback to be offered. The case only hovers over the disabled
    // button, so this stub's result is not used.
    c.m->pgo_optimize = [](void*, const char*, RecompLauncherCProgressFn, void*, char*, size_t, char*, size_t) {
        return 0;
    };
    c.m->image_chosen = 1;
    snprintf(c.m->image_path, sizeof c.m->image_path, "%s", "/d.cue");
    // A running preparation job is what disables the button, and it is the reason that the tooltip
    // gives.
    c.m->prepare_running = 1;
    for (int i = 0; i < 3; ++i) text = page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
    ASSERT_NE(text.find("Optimize FMV Playback"), std::string::npos);
    // Hover the disabled button: the reason is the running job.
    ImGuiWindow* w = child(gui, "system");
    ASSERT_NE(w, nullptr);
    bool tip = false;
    // The button is not looked up by name but reached from the panel's bottom edge, as it is in
    // the last row. The three frames above matter here, because the panel's height has to be
    // settled first.
    gui.mouse_move(w->Pos.x + w->WindowPadding.x + 20, w->Pos.y + w->Size.y - w->WindowPadding.y - 17);
    for (int i = 0; i < 40 && !tip; ++i) {
        text = page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
        tip = gui.drawn_window("##Tooltip_00") != nullptr;
    }
    EXPECT_TRUE(tip);
}

TEST(SettingsVideo, CdiRowsAndTheAspectButton) {
    Cdi c;
    ImguiHeadless gui;
    std::string text;
    for (int i = 0; i < 2; ++i) text = page_frame(gui, [&] { panel_video_draw(c.m.get(), c.th); }, 500);
    // Each search starts at the previous hit, so a row that is present but drawn too early fails
    // as well.
    size_t at = 0;
    for (const char* row : {"Window size", "Fullscreen", "Aspect ratio", "Original 4:3", "Linear filtering"}) {
        const size_t p = text.find(row, at);
        ASSERT_NE(p, std::string::npos) << row;
        at = p;
    }
    EXPECT_EQ(text.find("Window scale"), std::string::npos);
    EXPECT_EQ(text.find("Run-ahead"), std::string::npos);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("video.aspect", &it));
    gui.mouse_move(it.x + it.w / 2, it.y + it.h / 2);
    // This frame lets ImGui register the hover before the button goes down in the next one.
    page_frame(gui, [&] { panel_video_draw(c.m.get(), c.th); }, 500);
    gui.mouse_button(0, true);
    page_frame(gui, [&] { panel_video_draw(c.m.get(), c.th); }, 500);
    gui.mouse_button(0, false);
    text = page_frame(gui, [&] { panel_video_draw(c.m.get(), c.th); }, 500);
    // One click moves the aspect mode on one step, from the "Original 4:3" found above to "Fit to
    // screen".
    EXPECT_STREQ(launcher_model_aspect_label(c.m.get()), "Fit to screen");
    EXPECT_TRUE(gui.stacks_empty());
}

// With no window size on offer the panel shows the window scale instead. Fullscreen is on, and the
// stored scale of 3 must still be displayed as "3x" and left unchanged.
TEST(SettingsVideo, ShortOrderAndFullscreenScale) {
    Cdi c;
    c.m->window_size_offered = 0;
    c.m->settings.Fullscreen = 1;
    c.m->settings.WindowScale = 3;
    ImguiHeadless gui;
    std::string text;
    for (int i = 0; i < 2; ++i) text = page_frame(gui, [&] { panel_video_draw(c.m.get(), c.th); }, 500);
    size_t at = 0;
    for (const char* row : {"Window scale", "3x", "Fullscreen", "Aspect ratio", "Linear filtering"}) {
        const size_t p = text.find(row, at);
        ASSERT_NE(p, std::string::npos) << row;
        at = p;
    }
    EXPECT_EQ(c.m->settings.WindowScale, 3);
}

// Host rows: sizes outside 2..65,536 are hidden.
char g_buf1[1], g_buf2[2], g_buf3[64];
// The host's answer to an edited system file. The returned path is what the model takes as its
// image, as the Enter case below shows.
const char* changed(void*, int) {
    return "/games/picked.cue";
}

// The sizes sit right at the limits: 1 is just too small, 65,537 just too large, and 2 is the
// smallest that is shown. "Huge" claims far more than g_buf3 holds, so the panel has to skip the
// row before it uses the buffer.
TEST(SettingsSystem, HostRows) {
    Cdi c;
    static RecompLauncherCHostControlRow rows[3] = {
        {"One", nullptr, g_buf1, sizeof g_buf1, 0},
        {"Huge", nullptr, g_buf3, 65537, 0},
        {"Two", nullptr, g_buf2, sizeof g_buf2, 0},
    };
    static RecompLauncherCHostControls hc{};
    hc.system_title = "System files";
    hc.rows = rows;
    hc.row_count = 3;
    hc.system_file_changed = changed;
    // The controls are registered globally by pointer, hence the statics. Passing null at the end
    // takes them out again, so that other cases do not draw these rows.
    recomp_launcher_set_host_controls(&hc);
    ImguiHeadless gui;
    std::string text = page_frame(gui, [&] { panel_system_draw(c.m.get(), c.th); }, 500);
    EXPECT_NE(text.find("System files"), std::string::npos);
    EXPECT_EQ(text.find("One"), std::string::npos);
    EXPECT_EQ(text.find("Huge"), std::string::npos);
    EXPECT_NE(text.find("Two"), std::string::npos);
    recomp_launcher_set_host_controls(nullptr);
}

// Pressing Enter in a host row's text field has to call the host's callback and store the path it
// returns. The field's own text, "/bios", must not end up as the image path.
TEST(SettingsSystem, HostRowEnterSetsTheImage) {
    Cdi c;
    std::snprintf(g_buf3, sizeof g_buf3, "%s", "/bios");
    static RecompLauncherCHostControlRow rows[1] = {{"Folder", nullptr, g_buf3, sizeof g_buf3, 0}};
    static RecompLauncherCHostControls hc{};
    hc.rows = rows;
    hc.row_count = 1;
    hc.system_file_changed = changed;
    recomp_launcher_set_host_controls(&hc);
    ImguiHeadless gui;
    auto draw = [&] { panel_system_draw(c.m.get(), c.th); };
    for (int i = 0; i < 2; ++i) page_frame(gui, draw, 500);
    ImGuiWindow* w = child(gui, "system");
    ASSERT_NE(w, nullptr);
    // Find the text field by hovering down the panel, then focus it.
    bool found = false;
    // Hover is worked out while items are drawn, so each step of three pixels needs its own frame.
    // The search stops at the first item under the mouse.
    for (float y = w->Pos.y + 2; y < w->Pos.y + w->Size.y && !found; y += 3) {
        gui.mouse_move(w->Pos.x + w->WindowPadding.x + 30, y);
        page_frame(gui, draw, 500);
        found = gui.context()->HoveredId != 0;
    }
    ASSERT_TRUE(found);
    gui.mouse_button(0, true);
    page_frame(gui, draw, 500);
    gui.mouse_button(0, false);
    page_frame(gui, draw, 500);
    // A text field stays active after the mouse is released, while a plain button does not, so
    // this confirms that the click gave the field keyboard focus.
    EXPECT_NE(gui.context()->ActiveId, 0u);
    gui.key(ImGuiKey_Enter, true);
    page_frame(gui, draw, 500);
    gui.key(ImGuiKey_Enter, false);
    page_frame(gui, draw, 500);
    EXPECT_STREQ(c.m->image_path, "/games/picked.cue");
    recomp_launcher_set_host_controls(nullptr);
}

// The tab bar's selected tab, by name.
std::string selected_tab(ImguiHeadless& gui) {
    ImGuiWindow* page = ImGui::FindWindowByName("##page");
    if (!page) return "";
    // A tab bar's id is hashed from the window that holds it, so it has to be computed through the
    // page window. The lookup gives null if the bar was not drawn there, and the result is then an
    // empty name.
    ImGuiTabBar* bar = gui.context()->TabBars.GetByKey(page->GetID("Settings tabs"));
    if (!bar) return "";
    for (ImGuiTabItem& t : bar->Tabs)
        if (t.ID == bar->SelectedTabId) return bar->GetTabName(&t);
    return "";
}

// A PlayStation profile replaces the columns with tabs. The chosen tab must survive from frame to
// frame, but leaving the view for one frame must bring "General" back.
TEST(SettingsLayout, PlayStationTabsReselectGeneral) {
    Cdi c;
    LauncherSystemProfile p = *c.m->profile;
    p.console_id = "psx";
    c.m->profile = &p;
    ImguiHeadless gui;
    auto draw = [&] { draw_settings(c.m.get(), c.th); };
    std::string text;
    for (int i = 0; i < 3; ++i) text = page_frame(gui, draw);
    EXPECT_EQ(child(gui, "set_l"), nullptr); // no column layout
    EXPECT_EQ(selected_tab(gui), "General");
    ImGuiTabBar* bar = gui.context()->TabBars.GetByKey(ImGui::FindWindowByName("##page")->GetID("Settings tabs"));
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> names;
    for (ImGuiTabItem& t : bar->Tabs) names.push_back(bar->GetTabName(&t));
    EXPECT_EQ(names, (std::vector<std::string>{"General", "Display", "Hotkeys"})); // no PGXP feature
    // This reference points into the tab bar's own array, so it is used right away, before another
    // frame can rebuild the tabs.
    const ImGuiTabItem& display = bar->Tabs[1];
    // A tab's offset counts from the left edge of the bar. With the bar at 8, an offset of 60 and
    // a width of 70, the click lands at 8 + 60 + 35 = 103, the middle of the tab.
    gui.mouse_move(bar->BarRect.Min.x + display.Offset + display.Width / 2, bar->BarRect.GetCenter().y);
    page_frame(gui, draw);
    gui.mouse_button(0, true);
    page_frame(gui, draw);
    gui.mouse_button(0, false);
    // ImGui applies a newly clicked tab in a following frame, so the selection is read only after
    // a few more.
    for (int i = 0; i < 3; ++i) page_frame(gui, draw);
    EXPECT_EQ(selected_tab(gui), "Display"); // kept while the view stays open
    page_frame(gui, [] {});                  // a frame on another view
    for (int i = 0; i < 2; ++i) page_frame(gui, draw);
    EXPECT_EQ(selected_tab(gui), "General");
}

} // namespace

namespace {

// Makes an empty file and its parent folders, which is enough for the scan since it goes by names.
// A file that cannot be opened is not reported here; it shows up later as a missing preset.
void touch(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::FILE* f = std::fopen(p.c_str(), "w");
    if (f) std::fclose(f);
}

// Of the files and links below, two may become presets. An upper-case extension counts, while
// names starting with a dot, folders starting with a dot or an underscore, a ".bak" ending and a
// dangling link do not.
TEST(SettingsShaders, ScanNamesFiltersAndLinks) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that happen at the same time in separate folders; the removal
    // that follows clears what an earlier run with the same id may have left.
    const fs::path t = fs::temp_directory_path() / ("settings_shaders_" + std::to_string(::getpid()));
    fs::remove_all(t);
    const fs::path root = t / "shaders";
    touch(root / "crt/royale-kurozumi.glslp");
    touch(root / "A.GLSL");
    touch(root / "_x/a.glsl");
    touch(root / ".x/a.glsl");
    touch(root / ".a.glsl");
    touch(root / "a.glslp.bak");
    touch(t / "outside/zz_top.glsl");
    // If the scan followed folder links, zz_top.glsl would appear as a third name.
    fs::create_directory_symlink(t / "outside", root / "linked");
    fs::create_directory_symlink(root, root / "crt/loop"); // not followed: the walk takes no follow option
    fs::create_symlink(t / "missing.glsl", root / "dangling.glsl");
    shader_presets_scan(root.string());
    std::vector<std::string> names;
    for (const ShaderPresetEntry& e : shader_presets()) names.push_back(e.name);
    // A name comes from the path below the root: the extension goes, slashes and dashes become
    // spaces, and each word gets a capital. So crt/royale-kurozumi.glslp becomes "Crt Royale
    // Kurozumi".
    const std::vector<std::string> want = {"A", "Crt Royale Kurozumi"};
    EXPECT_EQ(names, want);
    ASSERT_FALSE(shader_presets().empty());
    EXPECT_EQ(shader_presets()[1].path, (root / "crt/royale-kurozumi.glslp").generic_string());
    // Scanning a folder that does not exist must empty the list and not keep the entries of the
    // previous scan.
    shader_presets_scan((t / "none").string());
    EXPECT_TRUE(shader_presets().empty());
    // Removing the tree deletes the links themselves without following them, so the loop back to
    // the root does no harm.
    fs::remove_all(t);
}

} // namespace
