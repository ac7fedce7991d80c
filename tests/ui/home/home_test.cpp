// The Home page in the headless fixture: the registry lookups, the column
// layouts read back from their child windows, the save row's name cut, the
// pad-mode choices, the progress status cut and the modals' buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/ui/home/home_fixture.h"

namespace {

bool answer_yes(const LauncherModel* m) {
    return m != nullptr;
}

} // namespace

TEST(HomeRegistry, LookupsAndAvailability) {
    EXPECT_EQ(launcher_panel_find("game"), &kPanelRegistry[0]);
    for (const char* id : {"Game", "", "nope"}) EXPECT_EQ(launcher_panel_find(id), nullptr) << id;
    EXPECT_EQ(launcher_panel_find(nullptr), nullptr);
    int n = 0;
    // The registry ends at a row with a null id, which is not counted: 12 panels means indices 0
    // to 11. Adding or moving a panel therefore touches both this count and the index of the last
    // row checked below.
    for (const LauncherPanel* p = launcher_panels_all(); p->id; ++p) ++n;
    EXPECT_EQ(n, 12);
    EXPECT_STREQ(kPanelRegistry[11].id, "controller_config");
    Home h;
    for (const char* id : {"game", "controller", "video", "audio", "hotkeys", "controller_config"})
        EXPECT_TRUE(launcher_panel_available(launcher_panel_find(id), h.m.get())) << id;
    EXPECT_FALSE(launcher_panel_available(nullptr, h.m.get()));
    // This row is not in the registry, so availability has to come from the row's own callback and
    // not from a lookup of its id. The draw callback can stay null because nothing here draws the
    // row.
    LauncherPanel yes{"yes", 0, 0, answer_yes, nullptr};
    EXPECT_TRUE(launcher_panel_available(&yes, h.m.get()));
    EXPECT_FALSE(launcher_panel_available(&yes, nullptr));
}

TEST(HomeLayout, ColumnsByWidth) {
    ImguiHeadless gui(1100, 600);
    Home h;
    // The layout follows the width argument, not the display, which stays 1100 wide throughout:
    // 819 is the last single-column width and 820 the first with two columns. `child` skips
    // inactive windows, so a null result means that the column was not drawn.
    dash(gui, h, 819);
    EXPECT_EQ(child(gui, "dash_l"), nullptr);
    EXPECT_FALSE(g_game_fill_h);
    dash(gui, h, 820);
    ImGuiWindow* l = child(gui, "dash_l");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Size.x, 400.0f);
    EXPECT_TRUE(g_game_fill_h); // CD-i: game and controller, no save panel
    ASSERT_NE(child(gui, "dash_r"), nullptr);
    EXPECT_EQ(g_game_visible_h, 600.0f);
}

TEST(HomeLayout, SavePanelWithThreePlayersInAShortWindow) {
    ImguiHeadless gui(1100, 200);
    Home h;
    static const char* const kPanels[] = {"game", "controller", "save", nullptr};
    h.use(kPanels, 2, 0);
    h.m->player_count = 3;
    dash(gui, h, 1100);
    ImGuiWindow* r = child(gui, "dash_r");
    ImGuiWindow* c = child(gui, "dash_ctrl");
    ASSERT_NE(r, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_GE(r->Size.y, 80.0f);
    // At a display height of 600 the dashboard cases give the controller the column's inner height
    // less 300 and a gap. A display 200 high has no such space, so the controller gets its floor
    // of 100 instead of a negative height.
    EXPECT_EQ(c->Size.y, 100.0f);
    EXPECT_FALSE(g_save_fill_h);
    EXPECT_FALSE(g_game_fill_h);
}

TEST(HomeLayout, TabbedProfileRightColumnWidth) {
    ImguiHeadless gui(1400, 600);
    Home h;
    static const char* const kPanels[] = {"game", "controller", "save", nullptr};
    h.use(kPanels, 2, 1);
    dash(gui, h, 1400);
    ImGuiWindow* r = child(gui, "dash_r");
    ASSERT_NE(r, nullptr);
    // The right column takes the smaller of 608 and the space left. Here 1000 less padding and the
    // gap remains beside the 400-wide left column, so the cap decides; the 900-wide dashboard case
    // covers the other branch.
    EXPECT_EQ(r->Size.x, 608.0f);
    EXPECT_EQ(child(gui, "dash_ctrl"), nullptr);
}

TEST(HomeSaveRow, NameCutAtCharacterStart) {
    ImguiHeadless gui;
    gui.frame([&] {
        char out[320];
        save_row_short_name("short.srm", 1000.0f, out, sizeof out);
        EXPECT_STREQ(out, "short.srm");
        // Six three-byte characters and a four-byte extension, 22 bytes in all. A cut counted in
        // bytes could land inside a character, for example after byte 4, and leave broken UTF-8.
        const std::string jp = "\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.srm";
        save_row_short_name(jp.c_str(), 30.0f, out, sizeof out);
        const size_t n = strlen(out);
        ASSERT_GE(n, 3u);
        EXPECT_EQ(std::string(out + n - 3), "\xE2\x80\xA6");
        EXPECT_EQ(jp.compare(0, n - 3, out, n - 3), 0);
        EXPECT_EQ((n - 3) % 3, 0u); // whole three-byte characters only
        EXPECT_LE(ImGui::CalcTextSize(out).x, 30.0f);
        save_row_short_name("abcdef", 1.0f, out, sizeof out);
        EXPECT_STREQ(out, "\xE2\x80\xA6");
    });
}

TEST(HomePadModes, TableAndDefaults) {
    Home h;
    // One entry more than `out` can hold. The call passes no separate size, so the function has to
    // stop at eight by itself; a ninth write would run past the array.
    static const LauncherProfilePadMode kEight[] = {{1, "a", 0}, {2, "b", 0}, {3, "c", 0}, {4, "d", 0}, {5, "e", 0},
                                                    {6, "f", 0}, {7, "g", 0}, {8, "h", 0}, {9, "i", 0}};
    h.prof.pad_modes = kEight;
    h.prof.pad_mode_count = 9;
    h.m->profile = &h.prof;
    PadModeOpt out[8];
    ASSERT_EQ(pad_mode_options(h.m.get(), out), 8);
    for (const PadModeOpt& o : out) EXPECT_STRNE(o.label, "NeGcon");
    h.prof.pad_modes = nullptr;
    h.prof.pad_mode_count = 0;
    const int n = pad_mode_options(h.m.get(), out);
    ASSERT_GE(n, 2);
    EXPECT_STREQ(out[0].label, "Analog");
    EXPECT_STREQ(out[1].label, "D-Pad");
}

TEST(HomeProgress, StatusCutToTwoLines) {
    ImguiHeadless gui;
    gui.frame([&] {
        const float line = ImGui::GetTextLineHeight();
        std::string big(2000, 'x'); // no spaces at all
        char buf[260];
        // The buffer keeps the first 259 characters and the terminator. Without spaces there is no
        // word boundary to wrap at, so the cut has to cope with lines broken inside a word.
        snprintf(buf, sizeof buf, "%s", big.c_str());
        setup_progress_cut(buf, sizeof buf, 200.0f, line * 2 + 1);
        const size_t n = strlen(buf);
        ASSERT_GE(n, 3u);
        EXPECT_EQ(std::string(buf + n - 3), "\xE2\x80\xA6");
        // Measured with the same wrap width the cut was given, 200, so the result has to fit the
        // two lines with its mark included.
        EXPECT_LE(ImGui::CalcTextSize(buf, nullptr, false, 200.0f).y, line * 2 + 1);
        char fits[260] = "done";
        setup_progress_cut(fits, sizeof fits, 200.0f, line * 2 + 1);
        EXPECT_STREQ(fits, "done");
    });
}

TEST(HomeModals, SkipAndRestoreButtonsCallTheirOperations) {
    ImguiHeadless gui;
    Home h;
    auto body = [&] {
        launcher_modal("Skip the launcher on boot?", h.m.get(), h.th);
        launcher_modal("Restore default settings?", h.m.get(), h.th);
    };
    h.m->skip_prompt_open = 1;
    gui.frames(2, body);
    EXPECT_TRUE(popup_open("Skip the launcher on boot?"));
    click(gui, "skip.confirm", body);
    EXPECT_EQ(h.m->settings.SkipLauncher, 1);
    EXPECT_EQ(h.m->skip_prompt_open, 0);
    gui.frames(2, body);
    EXPECT_FALSE(popup_open("Skip the launcher on boot?"));
    h.m->restore_prompt_open = 1;
    gui.frames(2, body);
    click(gui, "restore.cancel", body);
    EXPECT_EQ(h.m->restore_prompt_open, 0);
}

TEST(HomeModals, SwitchBiosClosesWithItsFlagAndHidesOpenBios) {
    ImguiHeadless gui;
    Home h;
    auto body = [&] { launcher_modal("Switch BIOS?", h.m.get(), h.th); };
    h.m->builtin_bios = 0;
    h.m->bios_confirm_open = 1;
    gui.frames(2, body);
    EXPECT_TRUE(popup_open("Switch BIOS?"));
    UiNamedItem it;
    EXPECT_TRUE(ui_item_find("bios.cancel", &it));
    EXPECT_EQ(ui_item_find("bios.openbios", &it), 0);
    h.m->bios_confirm_open = 0; // cleared elsewhere
    gui.frames(2, body);
    EXPECT_FALSE(popup_open("Switch BIOS?"));
}

TEST(HomeModals, CustomContentNeedsAName) {
    ImguiHeadless gui;
    Home h;
    auto body = [&] { launcher_modal("Import custom content", h.m.get(), h.th); };
    h.m->content_name_prompt = 1;
    h.m->content_pending_name[0] = 0;
    gui.frames(2, body);
    // A disabled button is still registered under its name, so `click` finds it and really presses
    // there.
    click(gui, "content.import", body);
    EXPECT_EQ(h.m->content_name_prompt, 1); // disabled: nothing happened
    click(gui, "content.cancel", body);
    EXPECT_EQ(h.m->content_name_prompt, 0);
}

TEST(HomeSaveRow, PasswordSaveThatDoesNotStickKeepsEditing) {
    ImguiHeadless gui;
    Home h;
    h.m->native_save_available = 0;
    const std::string bad = "/nonexistent-dir-for-home-test/pw.txt";
    const std::string good = ::testing::TempDir() + "home_pw.txt";
    h.m->password_text_path = bad.c_str();
    h.m->password_text[0] = 0;
    // Edit mode and its buffer live outside `Home`, so a value left by an earlier case would carry
    // over into this one.
    s_pw_editing = false;
    auto body = [&] { in_page([&] { draw_save_row(h.m.get(), h.th); }); };
    gui.frames(2, body);
    click(gui, "save_row.edit", body);
    ASSERT_TRUE(s_pw_editing);
    // Fills the edit buffer directly in place of typing. The failed save must leave it alone,
    // because the second save below writes the same text without entering it again.
    snprintf(s_pw_buf, sizeof s_pw_buf, "%s", "abc");
    click(gui, "save_row.save", body);
    EXPECT_TRUE(s_pw_editing); // the file could not be written
    h.m->password_text_path = good.c_str();
    click(gui, "save_row.save", body);
    EXPECT_FALSE(s_pw_editing);
    EXPECT_STREQ(h.m->password_text, "abc");
    remove(good.c_str());
}
