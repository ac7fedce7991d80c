// A model on the fake netplay host, the headless ImGui context stepped by
// 0.25 s, and clicks on named items.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/netplay/np_pages.h"
#include "launcher/ui/ui_items.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/launcher_netplay_fake.h"
#include "tests/ui/imgui_headless.h"

class NpFixture : public ::testing::Test {
public:
    void SetUp() override {
        launcher_test_netplay_init(&fake);
        launcher_test_host_fake_netplay(&host, "", &fake);
        launcher_theme_for_game(&theme, "snes");
        ui.set_frame_time(0.25f);
        np_page_state_reset();
    }
    void init_model() { launcher_model_init(m, settings.get(), &host, nullptr); }
    void state(const std::string& text) { ASSERT_TRUE(launcher_test_netplay_parse(&fake, text)); }

    // One frame of the body inside a full-window window; the fake's log
    // holds this frame's calls.
    void frame(const std::function<void()>& body) {
        launcher_test_netplay_begin_frame(&fake, ++frame_no);
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1100, 880));
            ImGui::Begin("##np_test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            body();
            ImGui::End();
        });
    }
    // Hover, press and release over a named item of the last frame.
    void click(const char* item, const std::function<void()>& body, int button = 0) {
        UiNamedItem it;
        ASSERT_TRUE(ui_item_find(item, &it)) << item;
        ui.mouse_move(it.x + it.w / 2, it.y + it.h / 2);
        frame(body);
        ui.mouse_button(button, true);
        frame(body);
        ui.mouse_button(button, false);
        frame(body);
    }
    int calls(const std::string& name) const {
        return (int)std::count_if(fake.calls.begin(), fake.calls.end(),
                                  [&](const std::string& c) { return c.compare(0, name.size() + 1, name + "(") == 0; });
    }
    bool called(const std::string& line) const {
        return std::find(fake.calls.begin(), fake.calls.end(), line) != fake.calls.end();
    }

    LauncherTestNetplay fake;
    RecompLauncherCHost host;
    LauncherTheme theme;
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    std::unique_ptr<LauncherSettings> settings{new LauncherSettings()};
    LauncherModel* m = model.get();
    ImguiHeadless ui;
    int frame_no = 0;
};
