// The frame loop's model-only steps: the run's result, smoke frames, the
// Saturn pads, the fixed controller's test, the card request's errors and
// the pad picture's loader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/ui_logical_display.h"
#include "launcher/ui/ui_run_steps.h"
#include "launcher/ui/ui_textures.h"

namespace {

int g_commit_ok = 1;
int g_commits;
int commit(void*, const char*) {
    ++g_commits;
    return g_commit_ok;
}
const char* last_error(void*) {
    return "disk full";
}

// A plain quit starts with exit_request 0 and leaves 2 in it, so the model is checked beside the
// returned value. Only a quit over a running game commits the mods, and a failed commit still
// returns 1. A running prepare turns both quit and play into 0, and a pending restart, 3, wins
// over a quit.
TEST(UiRunResult, Rules) {
    struct Case {
        const char* name;
        int quit, exit_request, over_game, prepare, commit_ok;
        int result, exit_after;
        bool commits, failure_line;
    };
    const Case cases[] = {
        {"quit", 1, 0, 0, 0, 1, 2, 2, false, false},
        {"quit over a running game", 1, 0, 1, 0, 1, 1, 1, true, false},
        {"quit over a game, commit fails", 1, 0, 1, 0, 0, 1, 1, true, true},
        {"prepare still running", 1, 0, 0, 1, 1, 0, 0, false, false},
        {"play while a prepare runs", 0, 1, 0, 1, 1, 0, 0, false, false},
        {"restart stays", 0, 3, 0, 0, 1, 3, 3, false, false},
        {"restart with quit stays", 1, 3, 1, 0, 1, 3, 3, false, false},
        {"play", 0, 1, 0, 0, 1, 1, 1, false, false},
    };
    RecompLauncherCModProvider mods{};
    mods.commit = commit;
    mods.last_error = last_error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model per case, since the call writes exit_request and a leftover value would
        // steer the next case.
        auto m = std::make_unique<LauncherModel>();
        LauncherPlatform p{};
        p.quit_requested = c.quit;
        m->exit_request = c.exit_request;
        m->opened_over_game = (uint8_t)c.over_game;
        m->prepare_running = (uint8_t)c.prepare;
        m->mod_provider = &mods;
        g_commit_ok = c.commit_ok;
        g_commits = 0;
        // The capture has to be open before the call, because a failed commit shows on stderr and
        // not in the result.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ui_run_result(&p, m.get()), c.result);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m->exit_request, c.exit_after);
        EXPECT_EQ(g_commits, c.commits ? 1 : 0);
        EXPECT_EQ(err.find("[rui] mod commit failed on close: disk full\n") != std::string::npos, c.failure_line)
            << err;
    }
}

TEST(UiRunSteps, SmokeFrames) {
    // Leading digits count and the rest is dropped, so "12x" gives 12. Null, a negative number and
    // text without a leading number give 0.
    struct {
        const char* text;
        int frames;
    } cases[] = {{nullptr, 0}, {"3", 3}, {"abc", 0}, {"-4", 0}, {"0", 0}, {"12x", 12}};
    for (const auto& c : cases) EXPECT_EQ(ui_smoke_frames(c.text), c.frames) << (c.text ? c.text : "null");
}

TEST(UiRunSteps, SaturnSeatsTakeTheirChosenPads) {
    for (const char* id : {"saturn", "Sega Saturn", "psx"}) {
        SCOPED_TRACE(id);
        auto m = std::make_unique<LauncherModel>();
        LauncherSystemProfile prof{};
        prof.console_id = id;
        m->profile = &prof;
        m->player_count = 3;
        m->settings.SourceP[0] = 2;
        // The slot is one more than the instance id: 6 finds the pad with id 5, though it stands
        // second in the list. Slot 9 asks for id 8, which is not there, so that seat gets the
        // disconnected label.
        m->settings.pad_slot[0] = 6;
        m->settings.SourceP[1] = 2;
        m->settings.pad_slot[1] = 9;
        m->settings.SourceP[2] = 1; // keyboard: untouched
        m->pad_instance[2] = 44;
        LauncherPhysicalSource pads[2] = {};
        pads[0].instance_id = 2;
        snprintf(pads[0].name, sizeof pads[0].name, "Pad B");
        pads[1].instance_id = 5;
        snprintf(pads[1].name, sizeof pads[1].name, "Pad A");
        ui_sync_saturn_pads(m.get(), pads, 2);
        const bool saturn = std::string(id) != "psx";
        EXPECT_EQ(m->pad_instance[0], saturn ? 5 : 0);
        EXPECT_STREQ(m->pad_label[0], saturn ? "Pad A" : "");
        EXPECT_EQ(m->pad_instance[1], 0);
        EXPECT_STREQ(m->pad_label[1], saturn ? "Gamepad disconnected" : "");
        EXPECT_EQ(m->pad_instance[2], 44);
    }
}

int g_tests, g_op, g_device;
int mic_test(void*, int op, int device, void*) {
    ++g_tests;
    g_op = op;
    g_device = device;
    return 1;
}

TEST(UiRunSteps, FixedControllerTestStopsUnlessItsCardShows) {
    auto m = std::make_unique<LauncherModel>();
    int choice = 2;
    RecompLauncherCFixedController fc{};
    // Puts the controller on the port of the player tab in view, so that on the Home view its card
    // is the one showing.
    fc.port = launcher_model_controller_port(m.get(), launcher_model_player_tab(m.get()));
    fc.test = mic_test;
    fc.device_count = 3;
    fc.device_choice = &choice;
    m->fixed_controller = &fc;
    g_tests = 0;
    m->view = 0; // its card is on the Home view
    ui_stop_fixed_controller_test(m.get());
    EXPECT_EQ(g_tests, 0);
    m->view = 1;
    ui_stop_fixed_controller_test(m.get());
    EXPECT_EQ(g_tests, 1);
    EXPECT_EQ(g_op, 2);
    EXPECT_EQ(g_device, 2);
    // The choice still holds 2, so a device of 0 shows that an empty device list overrides it.
    fc.device_count = 0; // no device choice
    ui_stop_fixed_controller_test(m.get());
    EXPECT_EQ(g_device, 0);
}

void pick_throws(LauncherModel*) {
    throw std::runtime_error("card folder vanished");
}
void pick_quiet(LauncherModel*) {}

TEST(UiRunSteps, CardRequestErrorsBecomeTheNotice) {
    // The exception must not get past the step: its text becomes the return value, and an empty
    // string means that nothing was thrown. Neither stub reads the model, so null will do.
    EXPECT_EQ(ui_card_pick_step(nullptr, pick_throws), "card folder vanished");
    EXPECT_EQ(ui_card_pick_step(nullptr, pick_quiet), "");
}

TEST(UiTextures, PadPictureLoaderByItsFirstBytes) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ui_pad_" + std::to_string(getpid()));
    // A folder with a picture's name tests a path that exists but is no file. The call also
    // creates dir itself, which write() needs.
    fs::create_directories(dir / "folder.tga");
    auto write = [&](const char* name, std::vector<unsigned char> bytes) {
        // The stream is a temporary and closes at the end of this statement, so the bytes are
        // written out before the path is handed back.
        std::ofstream(dir / name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
        return (dir / name).string();
    };
    // Eighteen bytes make a bare TGA header. Byte 16 is its pixel depth, the only byte in which
    // tga32 and tga24 differ.
    std::vector<unsigned char> tga(18, 0);
    tga[2] = 2;
    std::vector<unsigned char> tga32 = tga, tga24 = tga;
    tga32[16] = 32;
    tga24[16] = 24;
    std::vector<unsigned char> png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    png.resize(18, 0);
    // short32.tga has 32 at byte 16 just as a.tga does, but its 17 bytes are one short of a full
    // header, so the right depth alone is not enough.
    struct {
        std::string path;
        bool plain;
    } cases[] = {
        {write("p.png", png), true},
        {write("a.tga", tga32), true},
        {write("b.tga", tga24), false},
        {write("short.tga", std::vector<unsigned char>(10, 0)), false},
        {write("short32.tga", std::vector<unsigned char>(17, 32)), false},
        {(dir / "missing.tga").string(), false},
        {(dir / "folder.tga").string(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui_pad_loads_plain(c.path.c_str()), c.plain) << c.path;
        // None of these decodes: texture 0, without a GL context.
        LauncherTexture t{7, 1, 1};
        // The texture goes in with id 7, so the 0 below proves that the loader cleared it and did
        // not just leave it alone.
        ui_load_pad_texture(&t, c.path.c_str());
        EXPECT_EQ(t.id, 0u) << c.path;
    }
    EXPECT_FALSE(ui_pad_loads_plain(nullptr));
    fs::remove_all(dir);
}

} // namespace

namespace {

TEST(UiLogicalDisplay, DriversWithAGlobalMouse) {
    // Letter case counts, as DIVE passes and dive does not, yet x11ish passes on its x11
    // beginning.
    struct {
        const char* driver;
        bool global;
    } cases[] = {{"x11", true},   {"windows", true}, {"cocoa", true},  {"DIVE", true},    {"VMAN", true},
                 {"x11ish", true}, {"dive", false},  {"wayland", false}, {"KMSDRM", false}, {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ui_driver_has_global_mouse(c.driver), c.global) << (c.driver ? c.driver : "null");
    EXPECT_STREQ(launcher_backend_name(), "Dear ImGui");
}

} // namespace
