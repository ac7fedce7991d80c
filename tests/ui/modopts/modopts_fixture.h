// The mod option cases' fixture: the psx test host over the fake mod
// provider, its model and theme; and one frame of a body in a plain window.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_mods_fake.h"
#include "tests/ui/imgui_headless.h"

struct ModsCase {
    LauncherTestMods fake;
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    ModsCase() {
        launcher_test_host_fake_all(&host, nullptr, &fake);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, "psx");
        g_th = &th;
        fake.calls.clear();
    }
    ~ModsCase() { g_th = nullptr; }
    RecompLauncherCModFeature& feature() { return fake.features[0]; }
    RecompLauncherCModOption& option(const char* id) { return *fake.option(kFakeModFeature, id); }
};

// One frame of `body` in a window at (0, 0) whose content region is
// `content_w` wide; returns the text the frame drew (ImGui's log).
inline std::string in_window(ImguiHeadless& gui, const std::function<void()>& body, float content_w = 700.0f) {
    const ImVec2 pad = ImGui::GetStyle().WindowPadding;
    return gui.window_text(body, ImVec2(content_w + 2.0f * pad.x, 860), "##modopts");
}
