// The controller page: which sections each host and player get, the source
// section's dead-zone row, and the mouse section.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_controller_page.h"
#include "launcher/ui/launcher_sources.h"
#include "tests/ui/ctrlpage/ctrlpage_fixture.h"
#include "tests/ui/ctrlpage/fake_features.h"

using namespace cap;

namespace {

std::vector<std::string> sections(const LauncherModel* m) {
    ControllerPageSections s = controller_page_sections(m);
    return std::vector<std::string>(s.ids, s.ids + s.count);
}

using Ids = std::vector<std::string>;


} // namespace

TEST(CtrlPage, SectionsPerHostAndPlayer) {
    {
        Model m("cdi");
        m->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
        EXPECT_EQ(sections(m.get()), (Ids{"cfg_src", "cfg_mouse", "cfg_binds"}));
        m->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD;
        EXPECT_EQ(sections(m.get()), (Ids{"cfg_src", "cfg_binds"}));
        // A stored tab outside the players is the last player, never a read
        // past the arrays.
        m->controller_tab = 42;
        EXPECT_EQ(sections(m.get()).front(), "cfg_src");
    }
    {
        Model m("snes");
        m->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
        EXPECT_EQ(sections(m.get()),
                  (Ids{"cfg_src", "cfg_mouse", "cfg_motion", "cfg_binds", "cfg_zapper", "cfg_assist_binds"}));
        m->controller_tab = 1;
        m->settings.SourceP[1] = LAUNCHER_SRC_KEYBOARD;
        EXPECT_EQ(sections(m.get()), (Ids{"cfg_src", "cfg_mouse", "cfg_binds", "cfg_zapper", "cfg_assist_binds"}));
        m->controller_tab = 0;
        m->binding_table_hidden = 1;
        EXPECT_EQ(sections(m.get()), (Ids{"cfg_src", "cfg_mouse", "cfg_motion"}));
    }
    {
        // A "ps2" profile without pad rows ends before the bindings on a
        // gamepad, and keeps them on the keyboard.
        Model m("snes");
        m.prof.console_id = "ps2";
        m.prof.controller_layout = 0;
        m->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD;
        EXPECT_EQ(sections(m.get()), (Ids{"cfg_src", "cfg_motion"}));
        m->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
        EXPECT_EQ(sections(m.get()).back(), "cfg_assist_binds");
    }
}

TEST(CtrlPage, HostControlsDrawOnlyTheirSection) {
    RecompLauncherCHostControls table{};
    table.query_input = [](void*, RecompLauncherCHostInput* out) { out->kind = 1; };
    table.set_input = [](void*, const RecompLauncherCHostInput*) { return 1; };
    Page page("snes");
    recomp_launcher_set_host_controls(&table);
    EXPECT_EQ(sections(page.m()), (Ids{"host_controller"}));
    std::string text = page.draw();
    EXPECT_TRUE(has(text, "Gameplay controller")) << text;
    EXPECT_TRUE(page.drew_child("host_controller"));
    EXPECT_FALSE(page.drew_child("cfg_src"));
    EXPECT_TRUE(page.gui.stacks_empty());
    // Only one callback: not usable, the ordinary page.
    table.set_input = nullptr;
    EXPECT_EQ(sections(page.m()).front(), "cfg_src");
    recomp_launcher_set_host_controls(nullptr);
}

TEST(CtrlPage, CameraSectionForTheFirstCameraFeatureOnPlayerOne) {
    Model m("snes");
    Features mods;
    m->mod_provider = &mods.table;
    auto count = [&] {
        int n = 0;
        for (const std::string& s : sections(m.get())) n += s == "cfg_camera";
        return n;
    };
    mods.rows = {{1, 0, 1}, {1, 1, 1}, {1, 1, 1}};
    EXPECT_EQ(controller_page_camera_feature(m.get()), 1);
    EXPECT_EQ(count(), 1);
    m->controller_tab = 1;
    EXPECT_EQ(count(), 0);
    m->controller_tab = 0;
    mods.rows = {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(count(), 0);
    mods.rows = {{1, 0, 1}};
    EXPECT_EQ(count(), 0);
}

TEST(CtrlPage, DeadzoneRowOnlyWhereTheHostOffersIt) {
    {
        Page page("cdi");
        std::string text = page.draw();
        EXPECT_TRUE(has(text, "CONTROLLER - PLAYER 1")) << text;
        EXPECT_TRUE(has(text, "Input source"));
        EXPECT_FALSE(has(text, "Deadzone")) << text;
        EXPECT_TRUE(page.drew_child("cfg_src"));
        EXPECT_TRUE(page.drew_child("cfg_binds"));
        EXPECT_TRUE(has(text, "INPUT BINDINGS - PLAYER 1"));
        EXPECT_TRUE(page.gui.stacks_empty());
    }
    Page page("snes");
    page.m()->settings.DeadzoneP[0] = 60;
    std::string text = page.draw();
    EXPECT_TRUE(has(text, "Deadzone")) << text;
    EXPECT_TRUE(has(text, "60%")) << text; // drawn, not clamped into 0..50
    EXPECT_EQ(page.m()->settings.DeadzoneP[0], 60);
    for (auto [stored, top] : std::vector<std::pair<int, int>>{{0, 50}, {50, 50}, {51, 100}, {60, 100}, {100, 100}})
        EXPECT_EQ(controller_page_deadzone_max(stored), top) << stored;
    EXPECT_TRUE(page.gui.stacks_empty());
}

TEST(CtrlPage, MouseSection) {
    Page page("cdi");
    LauncherModel* m = page.m();
    m->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
    m->settings.mouse_binds[0] = 4;
    m->settings.mouse_binds[1] = m->profile->button_count; // one past the end
    m->settings.mouse_binds[2] = -1;
    page.draw(); // the regions take their height from the previous frame
    std::string text = page.draw();
    EXPECT_TRUE(page.drew_child("cfg_mouse"));
    for (const char* row : kMouseRows) EXPECT_TRUE(has(text, row)) << row;
    EXPECT_TRUE(has(text, "Button 1")) << text;
    EXPECT_TRUE(has(text, "None")) << text;
    EXPECT_TRUE(has(text, "Invert X"));
    const int before = m->settings.mouse_invert_x;
    page.click_item("mouse.invert_x");
    EXPECT_NE(m->settings.mouse_invert_x, before);
    EXPECT_TRUE(page.gui.stacks_empty());

    // The gamepad source hides the mouse section, keeps the bindings.
    m->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD;
    page.draw();
    EXPECT_FALSE(page.drew_child("cfg_mouse"));
    EXPECT_TRUE(page.drew_child("cfg_binds"));
}

namespace {

// A press and release at the right end of a named item (a slider's maximum).
void press_right_end(Page& page, const char* name) {
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find(name, &it)) << name;
    page.gui.click_at(it.x + it.w - 1.0f, it.y + it.h / 2, [&] { page.draw(); });
}

// The recorded calls but the binding section's label refreshes.
std::vector<std::string> page_calls() {
    std::vector<std::string> out;
    for (const std::string& c : g_calls)
        if (c != "refresh()") out.push_back(c);
    return out;
}

// An N64 player 1 on a gamepad with a GUID: the profile buttons are usable.
void n64_pad(Page& page) {
    page.m()->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD;
    std::snprintf(page.m()->settings.GuidP[0], sizeof page.m()->settings.GuidP[0], "%s", "030000005e0400008e02000010010000");
    page.draw();
}

} // namespace

TEST(CtrlPageRows, DeadzoneRangeFollowsTheStoredValue) {
    Page page("snes");
    page.m()->settings.DeadzoneP[0] = 60;
    page.draw();
    press_right_end(page, "cfg.deadzone");
    EXPECT_EQ(page.m()->settings.DeadzoneP[0], 100); // 0..100 above 50
    page.m()->settings.DeadzoneP[0] = 50;
    page.draw();
    press_right_end(page, "cfg.deadzone");
    EXPECT_EQ(page.m()->settings.DeadzoneP[0], 50); // back to 0..50
    EXPECT_TRUE(page.gui.stacks_empty());

    Page cdi("cdi");
    cdi.draw();
    UiNamedItem it;
    EXPECT_FALSE(ui_item_find("cfg.deadzone", &it)); // no "##dz" on the CD-i page
}

TEST(CtrlPageRows, N64SavedNoticeExpires) {
    Page page("snes", "NINTENDO 64");
    n64_pad(page);
    page.click_item("cfg.save_profile");
    ASSERT_EQ(page_calls(), (std::vector<std::string>{"save_n64_gamepad(1)"}));
    page.gui.mouse_move(1000, 870); // off the button: its tooltip would end the log
    page.gui.set_frame_time(1.0f);
    EXPECT_TRUE(has(page.draw(), "Input Profile Saved!"));
    EXPECT_TRUE(has(page.draw(), "Input Profile Saved!"));
    EXPECT_FALSE(has(page.draw(), "Input Profile Saved!")); // 2.5 s after the save
    // A save the file refused shows no notice.
    g_save_ok = 0;
    page.gui.set_frame_time(0.1f);
    page.click_item("cfg.save_profile");
    page.gui.mouse_move(1000, 870);
    EXPECT_EQ(page_calls().size(), 2u);
    EXPECT_FALSE(has(page.draw(), "Input Profile Saved!"));
    EXPECT_TRUE(page.gui.stacks_empty());
}

TEST(CtrlPageRows, ProfileButtonsNeedAGamepadWithAGuid) {
    for (const char* system : {"SUPER NINTENDO", "NINTENDO 64", "PLAYSTATION"}) {
        Page page("snes", system);
        page.m()->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD; // no GUID
        page.draw();
        page.click_item("cfg.delete_profile");
        EXPECT_TRUE(page_calls().empty()) << system;
        n64_pad(page);
        page.click_item("cfg.delete_profile");
        const char* want = !std::strcmp(system, "SUPER NINTENDO") ? "delete_snes_gamepad(1)"
                           : !std::strcmp(system, "NINTENDO 64")  ? "delete_n64_gamepad(1)"
                                                                  : "delete_psx_gamepad(1)";
        EXPECT_EQ(page_calls(), (std::vector<std::string>{want})) << system;
    }
    Page cdi("cdi");
    cdi.draw();
    UiNamedItem it;
    EXPECT_FALSE(ui_item_find("cfg.rename", &it));
}

TEST(CtrlPageRows, RenameDialog) {
    Page page("snes", "NINTENDO 64");
    n64_pad(page);
    page.click_item("cfg.rename");
    page.draw();
    ASSERT_NE(page.gui.drawn_window("Rename Gamepad"), nullptr);
    page.click_item("cfg.rename_ok"); // empty text: OK is disabled
    EXPECT_TRUE(page_calls().empty());
    page.click_item("cfg.rename_name");
    ImGui::GetIO().AddInputCharactersUTF8("Pad");
    page.draw();
    // The dialog and its text survive a change of player; Enter renames the
    // player shown.
    launcher_model_open_config(page.m(), 1);
    page.draw();
    page.gui.key(ImGuiKey_Enter, true);
    page.draw();
    page.gui.key(ImGuiKey_Enter, false);
    page.draw();
    EXPECT_EQ(page_calls(), (std::vector<std::string>{"rename_n64_gamepad(2,Pad)"}));
    EXPECT_TRUE(page.gui.context()->OpenPopupStack.empty());
    EXPECT_TRUE(page.gui.stacks_empty());

    // The SNES dialog starts from the pad's display name; OK renames.
    Page snes("snes");
    n64_pad(snes);
    std::snprintf(snes.m()->pad_display_name[0], 64, "%s", "Arcade Stick");
    snes.click_item("cfg.rename");
    snes.draw();
    EXPECT_NE(snes.gui.drawn_window("Rename Controller"), nullptr);
    snes.click_item("cfg.rename_ok");
    EXPECT_EQ(page_calls(), (std::vector<std::string>{"rename_snes_gamepad(1,Arcade Stick)"}));
    EXPECT_TRUE(snes.gui.context()->OpenPopupStack.empty());
}
