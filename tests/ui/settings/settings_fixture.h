// What the Settings cases share: the CD-i test host's model, one page
// frame with its drawn text, and the drawn child windows by name.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"
#include "tests/ui/imgui_headless.h"

namespace {

struct Cdi {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme th;
    // The model keeps the host's persistence record: it lives as long as the case.
    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    Cdi() {
        launcher_test_host_cdi(&host, nullptr, &prefs);
        launcher_model_init(m.get(), nullptr, &host, nullptr);
        launcher_theme_for_game(&th, "cdi");
        g_th = &th;
    }
};

// One frame of the page in a plain window of this size; returns the text
// the frame drew (ImGui's log: clipped rows are not in it, and a tooltip or
// popup window's end stops it, so those are checked by their window).
inline std::string page_frame(ImguiHeadless& gui, const std::function<void()>& draw, float width = 1000.0f,
                              float height = 860.0f) {
    return gui.window_text(draw, ImVec2(width, height));
}

// The drawn child window whose name ends in "/<id>_xxxxxxxx".
inline ImGuiWindow* child(ImguiHeadless& gui, const char* id) {
    const std::string want = std::string("/") + id + "_";
    for (ImGuiWindow* w : gui.context()->Windows) {
        const std::string n = w->Name;
        const size_t at = n.rfind('/');
        if (at != std::string::npos && n.compare(at, want.size(), want) == 0 && n.size() == at + want.size() + 8 &&
            w->WasActive)
            return w;
    }
    return nullptr;
}

} // namespace
