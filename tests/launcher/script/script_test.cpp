// The launcher script driver: parsing, stepping, the events it pushes, and
// the PNG capture's refusals.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_debug.h"

namespace {

struct ScriptTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(0, SDL_Init(SDL_INIT_EVENTS));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        model = (LauncherModel*)calloc(1, sizeof(LauncherModel));
    }
    void TearDown() override {
        free(model);
        launcher_debug_init_script(nullptr);
        launcher_debug_set_play_handler(nullptr);
        launcher_debug_set_netplay_handler(nullptr);
        SDL_Quit();
    }
    std::vector<SDL_Event> events() {
        std::vector<SDL_Event> out;
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) out.push_back(e);
        return out;
    }
    // Runs one step with the model; stderr of the step goes to `err`.
    int step(std::string* err = nullptr) {
        testing::internal::CaptureStderr();
        int quit = launcher_debug_step_impl(nullptr, model);
        std::string text = testing::internal::GetCapturedStderr();
        if (err) *err = text;
        return quit;
    }
    LauncherModel* model = nullptr;
};

int refuse_play(LauncherModel*) { return 0; }

} // namespace

TEST_F(ScriptTest, ParsingAndTheCommandLimit) {
    testing::internal::CaptureStderr();
    launcher_debug_init_script(";;  wait:1 ; ;quit ");
    EXPECT_EQ("[dbg] script: 2 commands\n", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(launcher_debug_active());
    std::string many;
    for (int i = 0; i < 65; ++i) many += "wait:0;";
    testing::internal::CaptureStderr();
    launcher_debug_init_script(many.c_str());
    EXPECT_EQ("[dbg] script: 64 commands\n", testing::internal::GetCapturedStderr());
    testing::internal::CaptureStderr();
    launcher_debug_init_script(" ; ");
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_FALSE(launcher_debug_active());
    EXPECT_EQ(0, launcher_debug_step_impl(nullptr, model));
}

TEST_F(ScriptTest, TrailingBlankIsUnknownAndTheEndQuits) {
    launcher_debug_init_script("quit ;wait:0;wait:-1;player:12;player:-1");
    std::string err;
    EXPECT_EQ(0, step(&err));
    EXPECT_EQ("[dbg] unknown command: quit \n", err);
    EXPECT_EQ(0, step());  // wait:0 waits not at all
    EXPECT_EQ(0, step());  // nor does wait:-1
    EXPECT_EQ(0, step());
    EXPECT_EQ(7, model->controller_tab);
    EXPECT_EQ(0, step());
    EXPECT_EQ(0, model->controller_tab);
    EXPECT_EQ(1, step());  // every command has run
}

TEST_F(ScriptTest, WaitCountsSteps) {
    launcher_debug_init_script("wait:2;quit");
    EXPECT_EQ(0, step());
    EXPECT_EQ(0, step());
    EXPECT_EQ(0, step());
    EXPECT_EQ(1, step());
}

TEST_F(ScriptTest, ClicksTextAndPads) {
    std::string forty(40, 'a');
    launcher_debug_init_script(("click:10.9,20.9;click:5,5,6;click:7;text:" + forty +
                                ";text:\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9;padaxis:5,32767;padaxis:6,1;"
                                "padaxis:0,40000;padbutton:31;padbutton:32;key:escape;key:NoSuchKey")
                                   .c_str());
    step();
    std::vector<SDL_Event> e = events();
    ASSERT_EQ(3u, e.size());
    EXPECT_EQ((Uint32)SDL_MOUSEMOTION, e[0].type);
    EXPECT_EQ(10, e[0].motion.x);
    EXPECT_EQ(20, e[0].motion.y);
    EXPECT_EQ((Uint32)SDL_MOUSEBUTTONDOWN, e[1].type);
    EXPECT_EQ(SDL_BUTTON_LEFT, e[1].button.button);
    EXPECT_EQ(1, e[1].button.clicks);
    EXPECT_EQ((Uint32)SDL_MOUSEBUTTONUP, e[2].type);
    step();
    step();
    EXPECT_TRUE(events().empty());  // button 6 and a lone number do nothing
    step();
    e = events();
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(std::string(31, 'a'), e[0].text.text);
    step();
    e = events();
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(30u, strlen(e[0].text.text));  // fifteen whole two-byte characters
    step();
    step();
    step();
    e = events();
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(5, e[0].caxis.axis);
    EXPECT_EQ(32767, e[0].caxis.value);
    EXPECT_EQ(42, e[0].caxis.which);
    step();
    step();
    e = events();
    ASSERT_EQ(2u, e.size());
    EXPECT_EQ((Uint32)SDL_CONTROLLERBUTTONDOWN, e[0].type);
    EXPECT_EQ(31, e[0].cbutton.button);
    step();
    e = events();
    ASSERT_EQ(1u, e.size()); // down now, up at the next step: held for a frame
    EXPECT_EQ(SDLK_ESCAPE, e[0].key.keysym.sym);
    EXPECT_EQ((Uint32)SDL_KEYDOWN, e[0].type);
    std::string err;
    step(&err);
    EXPECT_EQ("[dbg] unknown key: NoSuchKey\n", err);
    e = events();
    ASSERT_EQ(1u, e.size());
    EXPECT_EQ(SDLK_ESCAPE, e[0].key.keysym.sym);
    EXPECT_EQ((Uint32)SDL_KEYUP, e[0].type);
}

TEST_F(ScriptTest, PlayRefusedQuits) {
    launcher_debug_set_play_handler(refuse_play);
    launcher_debug_init_script("play;quit");
    std::string err;
    EXPECT_EQ(1, step(&err));
    EXPECT_EQ("[dbg] Play refused by the normal launch gate\n", err);
    launcher_debug_init_script("netplay:host=1");
    EXPECT_EQ(1, step(&err));
    EXPECT_EQ("[dbg] netplay command refused: host=1\n", err);
}

TEST_F(ScriptTest, ModelCommandsWaitForTheModel) {
    launcher_debug_init_script("view:settings;quit");
    EXPECT_EQ(0, launcher_debug_step_pending(nullptr));
    EXPECT_EQ(0, launcher_debug_step_pending(nullptr));  // still waiting
    EXPECT_EQ(0, step());
    EXPECT_EQ(1, model->view);
    EXPECT_EQ(1, launcher_debug_step_pending(nullptr));
    model->exit_request = 1;
    launcher_debug_init_script("quit");
    EXPECT_EQ(0, step());  // nothing runs once an exit is asked for
}

TEST_F(ScriptTest, PeripheralArguments) {
    RecompLauncherCPeripheralOption option = {"Drive", 0};
    RecompLauncherCPeripheralRow row{};
    row.name = "Drive";
    row.options = &option;
    row.option_count = 1;
    model->peripherals = &row;
    model->peripheral_count = 1;
    launcher_debug_init_script("peripheral:0,0,0;peripheral:0,5,0,;peripheral:0,0,2,x;peripheral:1,0,0,x");
    std::string err;
    for (int i = 0; i < 4; ++i) {
        step(&err);
        if (i == 1) EXPECT_EQ(0u, err.find("[dbg] peripheral: ")) << err;
        else EXPECT_EQ("", err) << i;
    }
}

TEST_F(ScriptTest, CaptureRefusals) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, launcher_capture_png("/tmp/never.png", 0, 0));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}
