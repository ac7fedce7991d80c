// The controller page in the headless fixture: a test host's model, the
// recording bridge, and one frame of the page.
#pragma once
#include <cstring>
#include <string>

#include "launcher/ui/launcher_controller_page.h"
#include "tests/ui/capture/capture_fixture.h"

namespace cap {

struct Page {
    FakeBridge fake;
    ImguiHeadless gui;
    LauncherTheme th{};
    Model model;
    // The page drawn: the controller page unless a test picks another.
    void (*view)(LauncherModel* model, const LauncherTheme& theme) = draw_controller_config_view;
    explicit Page(const char* name, const char* system = nullptr) : model(name, system) {
        launcher_theme_for_game(&th, name);
        g_th = &th;
    }
    LauncherModel* m() { return model.get(); }
    std::string draw() {
        return frame(gui, [&] { view(model.get(), th); });
    }
    void click_item(const char* name) {
        click(gui, name, [&] { view(model.get(), th); });
    }
    // Whether a child region of that id was drawn in the last frame.
    bool drew_child(const char* id) {
        ImGuiContext* g = gui.context();
        for (ImGuiWindow* w : g->Windows)
            if (w->Active && std::strstr(w->Name, "/") && std::strstr(w->Name, id)) return true;
        return false;
    }
};

} // namespace cap
