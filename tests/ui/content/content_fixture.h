// The Custom Content and audio cases' fixture: the psx test host over the
// fake mod, content and soundtrack providers, with no desktop dialog (so a
// pick opens the built-in browser, whose state the cases read); one frame
// of a body in a plain window; clicks on named items and combo rows.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/env_var.h"
#include "tests/support/launcher_content_fake.h"
#include "tests/support/launcher_mods_fake.h"
#include "tests/ui/imgui_headless.h"

struct ContentCase {
    EnvVar no_display{"DISPLAY", nullptr};
    LauncherTestMods mods;
    LauncherTestContent fake;
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    explicit ContentCase(LauncherTestContentMode mode = LauncherTestContentMode::all) {
        fake.set_mode(mode);
        launcher_test_host_fake_all(&host, nullptr, &mods);
        launcher_test_host_add_content(&host, &fake);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, "psx");
        g_th = &th;
        g_picker = BuiltinPickerState{};
        fake.calls.clear();
    }
    ~ContentCase() {
        g_picker = BuiltinPickerState{};
        launcher_model_release(m.get());
        g_th = nullptr;
    }
};

// One frame of `body` in a 1000 x 860 window at (0, 0); returns the text it
// drew (ImGui's log: a tooltip's or popup's end stops it).
inline std::string in_window(ImguiHeadless& gui, const std::function<void()>& body) {
    return gui.window_text(body, ImVec2(1000, 860), "##content_case");
}

inline bool has_item(const char* name) {
    UiNamedItem it;
    return ui_item_find(name, &it) != 0;
}

inline UiNamedItem named(const char* name) {
    UiNamedItem it{};
    ui_item_find(name, &it);
    return it;
}

// A press and release at (x, y), a frame each, after a frame to hover.
inline void click_at(ImguiHeadless& gui, float x, float y, const std::function<void()>& frame) {
    gui.click_at(x, y, frame);
    gui.mouse_move(-100, -100);
    frame();
}

inline void click_item(ImguiHeadless& gui, const char* name, const std::function<void()>& frame) {
    const UiNamedItem it = named(name);
    click_at(gui, it.x + it.w / 2, it.y + it.h / 2, frame);
}

// Opens the combo of the named item and clicks its row `row`.
inline void pick_combo_row(ImguiHeadless& gui, const char* combo, int row, const std::function<void()>& frame) {
    click_item(gui, combo, frame);
    frame(); // a popup's first frame only measures it
    frame();
    ImGuiWindow* popup = nullptr;
    for (ImGuiWindow* w : gui.context()->Windows)
        if ((w->Flags & ImGuiWindowFlags_Popup) && w->WasActive && !strncmp(w->Name, "##Combo_", 8)) popup = w;
    if (!popup) {
        ADD_FAILURE() << "no combo popup for " << combo;
        return;
    }
    const ImGuiStyle& st = ImGui::GetStyle();
    const float y = popup->DC.CursorStartPos.y + row * (ImGui::GetFontSize() + st.ItemSpacing.y) +
                    ImGui::GetFontSize() / 2;
    click_at(gui, popup->DC.CursorStartPos.x + 10, y, frame);
}
