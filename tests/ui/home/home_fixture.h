// What the Home page cases share: a CD-i model whose profile a case can
// swap, the dashboard inside a full-viewport window, child windows read
// back by name, clicks on named items and open popups.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"

struct Home {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    LauncherSystemProfile prof{};
    LauncherTestPrefs prefs{};  // the host's persistence record, alive for the case
    Home() {
        RecompLauncherCHost host;
        launcher_test_host_cdi(&host, nullptr, &prefs);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, "cdi");
        g_th = &th;
        prof = *m->profile;
    }
    void use(const char* const* panels, int save_kind, int tabbed) {
        prof.home_panels = panels;
        prof.save_kind = save_kind;
        prof.tabbed_home = tabbed;
        m->profile = &prof;
    }
};

// `body` inside a window covering the display, as the frame's page.
inline void in_page(const std::function<void()>& body) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("home", nullptr, ImGuiWindowFlags_NoDecoration);
    body();
    ImGui::End();
}

inline void dash(ImguiHeadless& gui, Home& h, int width, int frames = 2) {
    gui.frames(frames, [&] { in_page([&] { draw_dashboard(h.m.get(), h.th, width); }); });
}

// The child window drawn last frame whose own name (after the last '/')
// begins with "<id>_".
inline ImGuiWindow* child(ImguiHeadless& gui, const char* id) {
    const std::string key = std::string("/") + id + "_";
    for (ImGuiWindow* w : gui.context()->Windows) {
        const std::string name = w->Name;
        if (w->Active && name.find(key) != std::string::npos && name.rfind('/') == name.find(key)) return w;
    }
    return nullptr;
}

inline void click_at(ImguiHeadless& gui, float x, float y, const std::function<void()>& body) {
    gui.mouse_move(x, y);
    gui.frame(body);
    gui.mouse_button(0, true);
    gui.frame(body);
    gui.mouse_button(0, false);
    gui.frame(body);
}

inline void click(ImguiHeadless& gui, const char* name, const std::function<void()>& body) {
    gui.frame(body); // a control that appeared last frame is noted now
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find(name, &it)) << name;
    click_at(gui, it.x + it.w / 2, it.y + it.h / 2, body);
}

inline bool popup_open(const char* title) {
    ImGuiWindow* w = ImGui::FindWindowByName(title);
    return w && w->Active;
}

inline bool has_item(const char* name) {
    UiNamedItem it;
    return ui_item_find(name, &it) != 0;
}

// One frame of `body` and the text it drew. ImGui's log ends with the first
// window that is not a child (a popup's own included) and hands its text to
// the clipboard, read back here.
inline std::string drawn_text(ImguiHeadless& gui, const std::function<void()>& body) {
    ImGui::SetClipboardText("");
    gui.frame([&] {
        ImGui::LogToClipboard();
        body();
        if (ImGui::GetCurrentContext()->LogEnabled) ImGui::LogFinish();
    });
    const char* text = ImGui::GetClipboardText();
    return text ? text : "";
}
