// The script driver's click-item command: a click at the centre of the named
// item of the last finished frame, in window units.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "launcher/model/launcher_debug.h"
#include "launcher/ui/ui_items.h"
#include "tests/ui/imgui_headless.h"

namespace {

class ScriptClickItem : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        launcher_debug_init_script(nullptr);
        SDL_Quit();
    }
};

TEST_F(ScriptClickItem, ClicksTheCentreOfTheNamedItem) {
    ImguiHeadless gui;
    gui.frame([] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("footer", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoTitleBar);
        ImGui::SetCursorScreenPos(ImVec2(100, 40));
        ImGui::Button("Play", ImVec2(80, 30));
        ui_note_item("footer.play");
        ImGui::End();
    });
    LauncherPlatform p{};
    p.window_scale = 2.0f; // window units per GUI unit
    launcher_debug_init_script("click-item:footer.play");
    EXPECT_EQ(launcher_debug_step_impl(&p, nullptr), 0);
    SDL_Event e;
    int downs = 0;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_MOUSEMOTION) {
            EXPECT_EQ(e.motion.x, 280);
            EXPECT_EQ(e.motion.y, 110);
        } else if (e.type == SDL_MOUSEBUTTONDOWN) {
            EXPECT_EQ(e.button.button, SDL_BUTTON_LEFT);
            EXPECT_EQ(e.button.x, 280);
            EXPECT_EQ(e.button.y, 110);
            ++downs;
        }
    }
    EXPECT_EQ(downs, 1);
}

TEST_F(ScriptClickItem, AnUnknownNameEndsTheScript) {
    ImguiHeadless gui;
    gui.frame([] {});
    LauncherPlatform p{};
    launcher_debug_init_script("click-item:footer.nothing;wait:1");
    testing::internal::CaptureStderr();
    EXPECT_EQ(launcher_debug_step_impl(&p, nullptr), 1) << "the script's failure result: it ends";
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[dbg] unknown item: footer.nothing\n"), std::string::npos) << err;
    SDL_Event e;
    EXPECT_EQ(SDL_PollEvent(&e), 0) << "no click";
}

// The GUI takes a click's press in the next frame and its release (which
// presses a button) in the one after, so a click that ends the script keeps
// it running for two more steps; any other last command ends it at once.
TEST_F(ScriptClickItem, AClickThatEndsTheScriptReachesItsControl) {
    LauncherPlatform p{};
    const struct {
        const char* script;
        int steps_to_end;
    } cases[] = {{"click:10,10", 4}, {"click:10,10;size:0x0", 3}, {"size:0x0", 2}};
    for (const auto& c : cases) {
        launcher_debug_init_script(c.script);
        int steps = 1;
        while (launcher_debug_step_impl(&p, nullptr) == 0 && steps < 10) ++steps;
        EXPECT_EQ(steps, c.steps_to_end) << c.script;
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

} // namespace
