// The controller page: which sections each host and player get, the source
// section's dead-zone row, and the mouse section.
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_controller_page.h"
#include "launcher/ui/launcher_sources.h"
#include "tests/ui/capture/capture_fixture.h"
#include "tests/ui/ctrlpage/fake_features.h"

using namespace cap;

namespace {

std::vector<std::string> sections(const LauncherModel* m) {
    ControllerPageSections s = controller_page_sections(m);
    return std::vector<std::string>(s.ids, s.ids + s.count);
}

using Ids = std::vector<std::string>;

struct Page {
    FakeBridge fake;
    ImguiHeadless gui;
    LauncherTheme th{};
    Model model;
    explicit Page(const char* name) : model(name) {
        launcher_theme_for_game(&th, name);
        g_th = &th;
    }
    LauncherModel* m() { return model.get(); }
    std::string draw() {
        return frame(gui, [&] { draw_controller_config_view(model.get(), th); });
    }
    void click_item(const char* name) {
        click(gui, name, [&] { draw_controller_config_view(model.get(), th); });
    }
    // Whether a child region of that id was drawn in the last frame.
    bool drew_child(const char* id) {
        ImGuiContext* g = gui.context();
        for (ImGuiWindow* w : g->Windows)
            if (w->Active && std::strstr(w->Name, "/") && std::strstr(w->Name, id)) return true;
        return false;
    }
};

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
