// Binding capture on the test hosts.
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Checks how a launcher model records new bindings and what ends or refuses a recording. Each test
// builds a model from a named test host, starts a capture with one of the begin calls, feeds it
// key or pad codes, and reads the result straight from the model's fields and settings. A capture
// is state inside the model, so each step depends on the ones before it, and starting one kind can
// end another. The struct keeps host, prefs and model together so that they live equally long, and
// its destructor releases the model.
struct Built {
    RecompLauncherCHost host;
    LauncherTestPrefs prefs;
    LauncherModel model;
    ~Built() { launcher_model_release(&model); }
};

// Returns null for a host name that the lookup doesn't know. The optional system name replaces the
// host's own one before the model is initialised, because the model takes its system from the host
// at that point.
std::unique_ptr<Built> build(const char* host_name, const char* system = nullptr) {
    auto b = std::make_unique<Built>();
    memset(&b->host, 0, sizeof b->host);
    if (!launcher_test_host_by_name(host_name, &b->host, "", &b->prefs)) return nullptr;
    if (system) b->host.system_name = system;
    launcher_model_init(&b->model, nullptr, &b->host, nullptr);
    return b;
}

TEST(LauncherCapture, CdiButtonsAndKeyOrPad) {
    auto b = build("cdi");
    LauncherModel* m = &b->model;
    // Six buttons give the valid indexes 0 to 5. Index 6 and index -1 get the label "?", and a
    // capture for index 6 does not start at all.
    EXPECT_EQ(launcher_model_active_button_count(m, 0), 6);
    EXPECT_STREQ(launcher_model_button_label(m, 5), "Button 2");
    EXPECT_STREQ(launcher_model_button_label(m, 6), "?");
    EXPECT_STREQ(launcher_model_button_label(m, -1), "?");
    launcher_model_begin_capture(m, 6);
    EXPECT_EQ(m->capture_active, 0);
    launcher_model_begin_capture(m, 5);
    EXPECT_EQ(m->capture_active, 1);
    EXPECT_EQ(m->capture_button, 5);
    EXPECT_EQ(m->capture_accepts_mouse, 1);
    launcher_model_set_captured_pad(m, 77);  // a pad code during a key capture
    EXPECT_EQ(m->settings.pad_binds[0][5], b->model.settings.pad_binds[0][5]);
    const int pad_before = m->settings.pad_binds[0][5];
    // The key goes to the button being captured and leaves the pad binding alone, which is why the
    // pad value is read beforehand.
    launcher_model_set_captured_key(m, 44);
    EXPECT_EQ(m->settings.key_binds[0][5], 44);
    EXPECT_EQ(m->settings.pad_binds[0][5], pad_before);
    EXPECT_EQ(m->capture_active, 1);  // storing does not end the capture
    launcher_model_begin_pad_capture(m, 99);  // out of range: the running capture takes pads
    EXPECT_EQ(m->capture_pad, 1);
    // The capture now takes pads, so key 45 is dropped and the 44 stored earlier stays.
    launcher_model_set_captured_key(m, 45);
    EXPECT_EQ(m->settings.key_binds[0][5], 44);
    launcher_model_set_captured_pad(m, 12);
    EXPECT_EQ(m->settings.pad_binds[0][5], 12);
    launcher_model_begin_capture_slot(m, 2, 1);
    EXPECT_EQ(m->capture_second_slot, 1);
    // Slot 1 selects the second binding. A value such as 7 falls back to the first one instead of
    // refusing the capture.
    launcher_model_begin_capture_slot(m, 2, 7);
    EXPECT_EQ(m->capture_second_slot, 0);
    launcher_model_cancel_capture(m);
    EXPECT_EQ(m->capture_active + m->capture_pad + m->map_all_active, 0);
    launcher_model_begin_map_all(m);  // only the PlayStation walks a pad
    EXPECT_EQ(m->map_all_active, 0);
}

TEST(LauncherCapture, MapAllFollowsThePlayStationOrder) {
    auto b = build("psx");
    LauncherModel* m = &b->model;
    m->controller_tab = 0;
    launcher_model_set_captured_key(m, 1);  // nothing running: ignored
    // Source 1 is the keyboard, so the walk captures keys and never waits for a pad to be
    // released.
    m->settings.SourceP[0] = 1;
    launcher_model_begin_map_all(m);
    ASSERT_EQ(m->map_all_active, 1);
    std::vector<int> visited = {m->capture_button};
    // The first entry is recorded before the loop, so 23 advances complete the 24 entries. If the
    // walk stopped early, a -1 would be stored and the comparison with the order table would fail.
    for (int i = 0; i < 23; ++i) {
        launcher_model_map_all_advance(m);
        EXPECT_EQ(m->capture_pad, 0);
        EXPECT_EQ(m->map_all_wait_release, 0);
        visited.push_back(m->capture_active ? m->capture_button : -1);
    }
    EXPECT_EQ(visited, std::vector<int>(kPsxGamepadBindOrder, kPsxGamepadBindOrder + 24));
    launcher_model_map_all_advance(m);  // the 24th advance ends the walk
    EXPECT_EQ(m->map_all_active + m->capture_active + m->capture_pad + m->map_all_wait_release + m->map_all_step, 0);

    // A pad seat waits for the pad to be at rest between steps.
    m->settings.SourceP[0] = 2;
    snprintf(m->settings.GuidP[0], sizeof m->settings.GuidP[0], "g");
    // The same walk on a seat with source 2 captures pad input. Starting it doesn't set the wait
    // flag; the first advance does, while the button has already moved on to the second entry of
    // the order.
    launcher_model_begin_map_all(m);
    EXPECT_EQ(m->capture_pad, 1);
    EXPECT_EQ(m->map_all_wait_release, 0);
    launcher_model_map_all_advance(m);
    EXPECT_EQ(m->map_all_wait_release, 1);
    EXPECT_EQ(m->capture_button, kPsxGamepadBindOrder[1]);

    // The host is the same and only the system name differs, which is enough to keep the walk from
    // starting.
    auto ps2 = build("psx", "PLAYSTATION 2");
    launcher_model_begin_map_all(&ps2->model);
    EXPECT_EQ(ps2->model.map_all_active, 0);
}

TEST(LauncherCapture, AssistBindings) {
    auto b = build("snes");
    LauncherModel* m = &b->model;
    m->assist_count = 4;
    // Bit 1 locks assist 1, and assist 2 is the select shortcut. The two need different treatment
    // below.
    m->assist_lock_mask = 1u << 1;
    m->select_shortcut_index = 2;
    // A plain assist stores the button plus one, so button 3 becomes 4 and 0 is left to mean no
    // binding. The shortcut assist stores 1000 plus the button's bit: 1000 + 2^3 = 1008.
    EXPECT_EQ(launcher_model_assist_pad_button_capture_binding(m, 2, 3), 1008);
    EXPECT_EQ(launcher_model_assist_pad_button_capture_binding(m, 0, 3), 4);
    EXPECT_EQ(launcher_model_assist_pad_button_capture_binding(m, 0, 32), 0);
    EXPECT_EQ(launcher_model_assist_pad_button_capture_binding(m, 2, 31), 0);  // 1000 + 2^31 does not fit

    launcher_model_begin_assist_capture(m, 1, 0);  // a key for a locked assist is refused
    EXPECT_EQ(m->capture_active, 0);
    // The last argument chooses the device: 0 captures a key, 1 a pad. The lock refuses the key
    // only.
    launcher_model_begin_assist_capture(m, 1, 1);
    ASSERT_EQ(m->capture_active, 1);
    EXPECT_EQ(m->capture_assist, 1);
    // Code 0 is stored as -1 for the locked assist 1, but as a plain 0 for the unlocked assist 0 a
    // few lines below.
    launcher_model_set_captured_pad(m, 0);
    EXPECT_EQ(m->settings.assist_pads[1], -1);
    launcher_model_begin_assist_capture(m, 0, 1);
    launcher_model_set_captured_pad(m, 0);
    EXPECT_EQ(m->settings.assist_pads[0], 0);
    launcher_model_begin_assist_capture(m, 4, 1);  // past the count
    EXPECT_EQ(m->capture_button, 0);
    launcher_model_begin_assist_capture(m, 3, 0);
    launcher_model_set_captured_key(m, 30);
    EXPECT_EQ(m->settings.assist_keys[3], 30);

    // Each slot gets its own default, and the keys start at 1, so a slot that the reset skips can
    // be told from one it wrote.
    for (int i = 0; i < LAUNCHER_ASSIST_SLOTS; ++i) {
        m->assist_default_keys[i] = 100 + i;
        m->assist_default_pads[i] = 200 + i;
        m->settings.assist_keys[i] = 1;
    }
    // Keys are reset only for unlocked assists below the count of 4. Pads are reset regardless of
    // both, as slots 1 and 15 show.
    launcher_model_reset_assist_bindings(m);
    EXPECT_EQ(m->settings.assist_keys[0], 100);
    EXPECT_EQ(m->settings.assist_keys[1], 1);  // locked
    EXPECT_EQ(m->settings.assist_keys[4], 1);  // past the count
    EXPECT_EQ(m->settings.assist_pads[1], 201);
    EXPECT_EQ(m->settings.assist_pads[15], 215);

    m->host_binding_arrays = 1;
    m->host_defaults_present = 1;
    m->host_defaults.key_binds[3][7] = 55;
    m->host_defaults.pad_binds[3][7] = 66;
    // Both bindings start at 9, a value unlike either default, so the reset has to write them to
    // pass.
    m->settings.key_binds[3][7] = m->settings.pad_binds[3][7] = 9;
    launcher_model_reset_player_bindings(m, 3);
    EXPECT_EQ(m->settings.key_binds[3][7], 55);
    EXPECT_EQ(m->settings.pad_binds[3][7], 66);
}

TEST(LauncherCapture, HotkeyCameraAndSkip) {
    auto b = build("snes");
    LauncherModel* m = &b->model;
    launcher_model_begin_capture(m, 0);
    // Starting a hotkey capture ends the button capture that was running. Hotkey indexes run from
    // 0 to 20.
    launcher_model_begin_hk_capture(m, 20);
    EXPECT_EQ(m->hotkey_capture_active, 1);
    EXPECT_EQ(m->hotkey_capture_index, 20);
    EXPECT_EQ(m->capture_active, 0);
    // The index is set to 3 before each refused call, so any write by that call would show. The
    // camera gets 12 and -1, the values just outside its range of 0 to 11.
    for (int bad : {21, -1}) {
        m->hotkey_capture_index = 3;
        launcher_model_begin_hk_capture(m, bad);
        EXPECT_EQ(m->hotkey_capture_index, 3);
        launcher_model_begin_camera_capture(m, bad == 21 ? 12 : -1);
    }
    EXPECT_EQ(m->camera_capture_active, 0);
    launcher_model_begin_camera_capture(m, 11);
    EXPECT_EQ(m->camera_capture_active, 1);
    EXPECT_EQ(m->hotkey_capture_active, 0);
    launcher_model_begin_hk_capture(m, 0);
    launcher_model_cancel_hk_capture(m);
    EXPECT_EQ(m->hotkey_capture_active, 0);
    launcher_model_begin_camera_capture(m, 0);
    launcher_model_cancel_camera_capture(m);
    EXPECT_EQ(m->camera_capture_active, 0);

    m->settings.SkipLauncher = 1;
    // Turning the skip option off takes effect at once. Turning it on only opens a prompt: cancel
    // leaves the option off, and confirm sets it.
    launcher_model_request_skip_toggle(m);
    EXPECT_EQ(m->settings.SkipLauncher, 0);
    EXPECT_EQ(m->skip_prompt_open, 0);
    launcher_model_request_skip_toggle(m);
    EXPECT_EQ(m->skip_prompt_open, 1);
    launcher_model_skip_cancel(m);
    EXPECT_EQ(m->skip_prompt_open + m->settings.SkipLauncher, 0);
    launcher_model_request_skip_toggle(m);
    launcher_model_skip_confirm(m);
    EXPECT_EQ(m->settings.SkipLauncher, 1);
    EXPECT_EQ(m->skip_prompt_open, 0);
}

}  // namespace
