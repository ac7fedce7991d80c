// The binding capture on synthetic SDL events: the CD-i host's integer
// route and the label route of other consoles through a recording bridge.
#include <cstring>

#include "tests/ui/capture/capture_fixture.h"

using namespace cap;

namespace {

// The two pointers do not convert to std::string, so the braces choose the range constructor and
// copy each literal, not a list of two elements.
std::vector<std::string> calls(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

// try_capture answers true when it has taken an event and false when the event is left to the UI.
// With no model or no capture running it must take nothing; while one runs it takes even events
// that cannot bind.
TEST(Capture, IdleTakesNothingAndCapturesSwallowEverything) {
    FakeBridge fake;
    Model cdi("cdi");
    EXPECT_FALSE(try_capture(nullptr, key(SDLK_a, SDL_SCANCODE_A)));
    // A byte copy of the whole model, so a write to any field shows in the memcmp below. Data
    // reached through the model's pointers is not covered.
    std::vector<unsigned char> before((unsigned char*)cdi.get(), (unsigned char*)cdi.get() + sizeof(LauncherModel));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    // Most of these would bind or cancel something during a capture, the axis at -30000 included,
    // so only the idle state can explain that they are refused.
    const SDL_Event idle[] = {key(SDLK_a, SDL_SCANCODE_A), key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), mouse(1),
                              pbutton(0, 3), paxis(0, 1, -30000), motion, window};
    for (const SDL_Event& e : idle) EXPECT_FALSE(try_capture(cdi.get(), e)) << e.type;
    EXPECT_EQ(memcmp(before.data(), cdi.get(), sizeof(LauncherModel)), 0);

    launcher_model_begin_capture(cdi.get(), 0);
    const int32_t key0 = cdi->settings.key_binds[0][0];
    // A key's release is taken but must not bind, since only the press counts; otherwise letting
    // go of a key pressed earlier could end the capture.
    const SDL_Event swallowed[] = {motion, window, key(SDLK_a, SDL_SCANCODE_A, false, 0, SDL_KEYUP)};
    for (const SDL_Event& e : swallowed) EXPECT_TRUE(try_capture(cdi.get(), e)) << e.type;
    EXPECT_TRUE(cdi->capture_active);
    EXPECT_EQ(cdi->settings.key_binds[0][0], key0);
    EXPECT_TRUE(g_calls.empty());
}

// On this route the scancode goes straight into settings.key_binds, and the bridge must stay
// silent.
TEST(Capture, KeysOnTheIntegerRoute) {
    FakeBridge fake;
    struct Case {
        SDL_Event e;
        int32_t want;
        bool ends;
    };
    // A is stored as its scancode 4. A fresh Backspace clears the binding to 0, but a repeating
    // one is bound like any key, as 42. Scancodes 0 and 512 lie just outside the accepted 1 to
    // 511: the old 80 stays and the capture waits on.
    const Case cases[] = {
        {key(SDLK_a, SDL_SCANCODE_A), 4, true},
        {key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), 0, true},
        {key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true), 42, true},
        {key(SDLK_UNKNOWN, (SDL_Scancode)0), 80, false},
        {key(SDLK_UNKNOWN, (SDL_Scancode)512), 80, false},
    };
    for (const Case& c : cases) {
        Model cdi("cdi");
        // No case yields 80, so finding it afterwards proves that nothing was written.
        cdi->settings.key_binds[0][0] = 80;
        launcher_model_begin_capture(cdi.get(), 0);
        EXPECT_TRUE(try_capture(cdi.get(), c.e));
        EXPECT_EQ(cdi->settings.key_binds[0][0], c.want) << c.e.key.keysym.scancode;
        EXPECT_EQ(cdi->capture_active, c.ends ? 0 : 1);
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST(Capture, EscapeCancelsEveryCapture) {
    FakeBridge fake;
    Model snes("snes");
    // One model serves all three rounds, so each capture also starts from the state that the
    // cancel before it left behind.
    for (int kind = 0; kind < 3; ++kind) {
        if (kind == 0) launcher_model_begin_capture(snes.get(), 1);
        if (kind == 1) launcher_model_begin_hk_capture(snes.get(), 2);
        if (kind == 2) launcher_model_begin_camera_capture(snes.get(), 3);
        EXPECT_TRUE(try_capture(snes.get(), key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)));
        // All three flags are checked each time, so a cancel that leaves any kind of capture
        // running fails.
        EXPECT_FALSE(snes->capture_active || snes->hotkey_capture_active || snes->camera_capture_active) << kind;
    }
    EXPECT_TRUE(g_calls.empty());
}

// The profile decides which bridge call carries a key. With one binding player it is set_button,
// with two set_button_slot, which adds the slot, and the Nintendo 64 profile uses set_field.
// Players count from 1 in the calls, though the settings arrays count from 0.
TEST(Capture, KeysOnTheLabelRoute) {
    FakeBridge fake;
    struct Case {
        const char* system;
        int slots;
        int slot;
        SDL_Event e;
        std::vector<std::string> want;
    };
    // For input 2, "set_field(1,2,1,1,4)" reads player 1, input 2, slot 1, kind 1 for a key,
    // scancode 4. Clearing differs by route: set_field gets kind 0 with -1, set_button gets
    // scancode 0.
    const Case cases[] = {
        {"SUPER NINTENDO", 1, 0, key(SDLK_a, SDL_SCANCODE_A), calls({"set_button(1,2,4)"})},
        {"SUPER NINTENDO", 2, 1, key(SDLK_a, SDL_SCANCODE_A), calls({"set_button_slot(1,2,1,4)"})},
        {"NINTENDO 64", 2, 1, key(SDLK_a, SDL_SCANCODE_A), calls({"set_field(1,2,1,1,4)"})},
        {"NINTENDO 64", 2, 0, key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), calls({"set_field(1,2,0,0,-1)"})},
        {"SUPER NINTENDO", 1, 0, key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), calls({"set_button(1,2,0)"})},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        Model m("snes", c.system, false);
        // This reaches the model because its profile pointer leads to m.prof.
        m.prof.binding_players = c.slots;
        launcher_model_begin_capture_slot(m.get(), 2, c.slot);
        EXPECT_TRUE(try_capture(m.get(), c.e));
        EXPECT_EQ(g_calls, c.want) << c.system;
        EXPECT_FALSE(m->capture_active);
    }
}

// Mapping all inputs starts the next capture as soon as one is bound. If repeats counted, a single
// held key would fill one input after another.
TEST(Capture, MapAllIgnoresKeyRepeats) {
    FakeBridge fake;
    Model psx("psx", nullptr, false);
    launcher_model_begin_map_all(psx.get());
    ASSERT_TRUE(psx->map_all_active);
    // The repeat is still swallowed, but neither the step nor the bindings move.
    EXPECT_TRUE(try_capture(psx.get(), key(SDLK_a, SDL_SCANCODE_A, true)));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(psx->map_all_step, 0);
    EXPECT_TRUE(try_capture(psx.get(), key(SDLK_a, SDL_SCANCODE_A)));
    // The fresh press binds scancode 4 to input 0 in slot 0 and moves to step 1. The capture stays
    // active, unlike a single one, and now waits for the input that the bind order lists second.
    EXPECT_EQ(g_calls, calls({"set_button_slot(1,0,0,4)"}));
    EXPECT_EQ(psx->map_all_step, 1);
    EXPECT_TRUE(psx->capture_active);
    EXPECT_EQ(psx->capture_button, kPsxGamepadBindOrder[1]);
}

TEST(Capture, MouseButtons) {
    FakeBridge fake;
    struct Case {
        int slots;
        bool mouse_binding;
        bool armed;
        SDL_Event e;
        std::vector<std::string> want;
    };
    // A mouse button is bound as 512 plus its number: 1 gives 513, 5 gives 517, and 6 is past the
    // last one taken. With one slot the model must allow mouse bindings, the capture must be armed
    // and the click must not come from touch. With two slots the click binds without that
    // permission and even with the touch id.
    const Case cases[] = {
        {1, false, true, mouse(1), {}},
        {1, true, true, mouse(1), calls({"set_button(1,0,513)"})},
        {1, true, true, mouse(5), calls({"set_button(1,0,517)"})},
        {1, true, true, mouse(6), {}},
        {1, true, true, mouse(1, SDL_TOUCH_MOUSEID), {}},
        {1, true, false, mouse(1), {}},
        {2, false, true, mouse(3, SDL_TOUCH_MOUSEID), calls({"set_button_slot(1,0,0,515)"})},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        Model m("snes", nullptr, false);
        m.prof.binding_players = c.slots;
        m->mouse_button_binding = c.mouse_binding;
        launcher_model_begin_capture(m.get(), 0);
        // Set after the capture has begun, so that try_capture sees the case's own value.
        m->capture_armed = c.armed;
        EXPECT_TRUE(try_capture(m.get(), c.e));
        EXPECT_EQ(g_calls, c.want) << c.e.button.button << " slots " << c.slots;
        // An ignored click is swallowed all the same, and the capture goes on waiting; a bound one
        // ends it.
        EXPECT_EQ(m->capture_active, c.want.empty() ? 1 : 0);
    }
    // Pad, hotkey and camera captures leave mouse buttons alone.
    g_calls.clear();
    Model m("snes", nullptr, false);
    m->mouse_button_binding = 1;
    launcher_model_begin_hk_capture(m.get(), 1);
    EXPECT_TRUE(try_capture(m.get(), mouse(1)));
    EXPECT_TRUE(m->hotkey_capture_active);
    EXPECT_TRUE(g_calls.empty());
}

TEST(Capture, PadInputsOnTheIntegerRoute) {
    FakeBridge fake;
    struct Case {
        SDL_Event e;
        int32_t want;
    };
    // A button is stored as its number plus one, so 3 gives 4. An axis is 100 plus twice its
    // number, plus one for the positive side: axis 1 negative gives 102, axis 0 positive 101. A
    // value of 20000 either way is enough and 19999 is not. Button 40, axis 7 and a release bind
    // nothing.
    const Case cases[] = {
        {pbutton(0, 3), 4},           {paxis(0, 1, -20000), 102}, {paxis(0, 0, 20000), 101},
        {paxis(0, 1, -19999), 13},    {pbutton(0, 40), 13},       {paxis(0, 7, 30000), 13},
        {pbutton(0, 3, false), 13},
    };
    for (const Case& c : cases) {
        Model cdi("cdi");
        // 13 would be the code of button 12, which no case presses, so a 13 left in place means no
        // write.
        cdi->settings.pad_binds[0][3] = 13;
        launcher_model_begin_pad_capture(cdi.get(), 3);
        EXPECT_TRUE(try_capture(cdi.get(), c.e));
        EXPECT_EQ(cdi->settings.pad_binds[0][3], c.want);
        EXPECT_EQ(cdi->capture_active, c.want == 13 ? 1 : 0);
        // Keys do nothing while a pad is awaited.
        if (cdi->capture_active) {
            EXPECT_TRUE(try_capture(cdi.get(), key(SDLK_a, SDL_SCANCODE_A)));
            EXPECT_TRUE(cdi->capture_active);
        }
    }
    // With the player's pad selected, a second pad is not heard.
    Model cdi("cdi");
    // Once an instance is set for the player, the event's `which` must equal it: pad 6 is
    // swallowed unbound, then button 1 of pad 5 is stored as 2.
    cdi->pad_instance[0] = 5;
    launcher_model_begin_pad_capture(cdi.get(), 0);
    EXPECT_TRUE(try_capture(cdi.get(), pbutton(6, 1)));
    EXPECT_TRUE(cdi->capture_active);
    EXPECT_TRUE(try_capture(cdi.get(), pbutton(5, 1)));
    EXPECT_EQ(cdi->settings.pad_binds[0][0], 2);
    EXPECT_TRUE(g_calls.empty());
}

TEST(Capture, PlayStationPadRules) {
    FakeBridge fake;
    Model probe("psx", nullptr, false);
    const int up = input_named(probe.get(), "Up"), cross = input_named(probe.get(), "Cross");
    const int lsu = input_named(probe.get(), "L-Stick Up");
    // These stop the test if a label is missing, as input_named then gives -1, or if an input has
    // moved out of the range its cases are meant for.
    ASSERT_EQ(up, 0);
    ASSERT_GE(cross, 4);
    ASSERT_GE(lsu, 16);
    struct Case {
        int input;
        int pad_instance;
        SDL_Event e;
        std::vector<std::string> want;
    };
    // D-pad buttons go only to directions and face buttons not to directions. Cross refuses stick
    // axis 0 but takes axis 4, a trigger, while a stick input takes a stick axis. The last three
    // numbers of the call are kind (1 button, 2 axis), code and axis sign: D-pad Up gives 1,11,0
    // and axis 1 pushed negative gives 2,1,-1.
    const Case cases[] = {
        {cross, 7, pbutton(7, SDL_CONTROLLER_BUTTON_DPAD_UP), {}},
        {up, 7, pbutton(7, SDL_CONTROLLER_BUTTON_A), {}},
        {up, 7, pbutton(7, SDL_CONTROLLER_BUTTON_DPAD_UP), calls({"set_pad_button_slot(1,0,0,1,11,0)"})},
        {cross, 7, pbutton(7, SDL_CONTROLLER_BUTTON_A), {"set_pad_button_slot(1," + std::to_string(cross) + ",0,1,0,0)"}},
        {cross, 7, paxis(7, 0, -25000), {}},
        {lsu, 7, paxis(7, 1, -25000), {"set_pad_button_slot(1," + std::to_string(lsu) + ",0,2,1,-1)"}},
        {cross, 7, paxis(7, 4, 25000), {"set_pad_button_slot(1," + std::to_string(cross) + ",0,2,4,1)"}},
        {cross, 7, pbutton(8, SDL_CONTROLLER_BUTTON_A), {}},
        {cross, 0, pbutton(7, SDL_CONTROLLER_BUTTON_A), {}}, // exclusive, no pad selected
    };
    for (const Case& c : cases) {
        g_calls.clear();
        Model psx("psx", nullptr, false);
        psx->pad_instance[0] = c.pad_instance;
        launcher_model_begin_pad_capture(psx.get(), c.input);
        EXPECT_TRUE(try_capture(psx.get(), c.e));
        EXPECT_EQ(g_calls, c.want) << c.input << " type " << c.e.type;
        EXPECT_EQ(psx->capture_active, c.want.empty() ? 1 : 0);
    }
}

// During a release wait presses are swallowed without binding, so a button still held from one
// input cannot also be taken for the next. The wait ends only when an event arrives with the pad
// at rest.
TEST(Capture, ReleaseWaitBlocksAHeldButton) {
    FakeBridge fake;
    Model psx("psx", nullptr, false);
    psx->pad_instance[0] = 3;
    launcher_model_begin_pad_capture(psx.get(), 6);
    psx->map_all_wait_release = 1;
    // Not at rest: neither the press nor the release that follows may end the wait.
    g_rest = 0;
    EXPECT_TRUE(try_capture(psx.get(), pbutton(3, 0)));
    EXPECT_TRUE(try_capture(psx.get(), pbutton(3, 0, false)));
    EXPECT_TRUE(psx->map_all_wait_release);
    g_rest = 1;
    // This release only clears the wait. The button pressed afterwards is the first that binds, as
    // code 1 for input 6.
    EXPECT_TRUE(try_capture(psx.get(), pbutton(3, 0, false)));
    EXPECT_FALSE(psx->map_all_wait_release);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(try_capture(psx.get(), pbutton(3, 1)));
    EXPECT_EQ(g_calls, calls({"set_pad_button_slot(1,6,0,1,1,0)"}));
}

// All captures share one model and one call record, so the blocks depend on their order. Pad
// shortcuts land in settings.assist_pads without a bridge call, which is why the list at the end
// holds only keys.
TEST(Capture, ShortcutsHotkeysAndCamera) {
    FakeBridge fake;
    Model snes("snes", nullptr, false);
    // Makes shortcut 1 the Select shortcut, the one index for which Select alone is accepted.
    snes->select_shortcut_index = 1;
    const int sel = SDL_CONTROLLER_BUTTON_BACK;
    // Select alone for another shortcut keeps waiting; with A held it is a chord.
    launcher_model_begin_assist_capture(snes.get(), 0, 1);
    EXPECT_TRUE(try_capture(snes.get(), pbutton(0, sel)));
    EXPECT_TRUE(snes->capture_active);
    // The mask holds only A; the button of the event is added to it. Select is button 4 and A is
    // button 0, so the chord is 16 | 1 = 17, stored as 1017.
    g_mask = 1u << SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(try_capture(snes.get(), pbutton(0, sel)));
    EXPECT_FALSE(snes->capture_active);
    EXPECT_EQ(snes->settings.assist_pads[0], 1000 + (1 << sel | 1));
    // The Select shortcut takes Select alone.
    g_mask = 0;
    // The mask had to go back to 0 first, or A would still count as held. Select alone is then
    // stored as a mask too, 1000 + 16 = 1016, not as button code 5.
    launcher_model_begin_assist_capture(snes.get(), 1, 1);
    EXPECT_TRUE(try_capture(snes.get(), pbutton(0, sel)));
    EXPECT_EQ(snes->settings.assist_pads[1], 1000 + (1 << sel));
    // One other button is its code + 1; an axis its axis code.
    launcher_model_begin_assist_capture(snes.get(), 0, 1);
    EXPECT_TRUE(try_capture(snes.get(), pbutton(0, 2)));
    EXPECT_EQ(snes->settings.assist_pads[0], 3);
    launcher_model_begin_assist_capture(snes.get(), 0, 1);
    // Axis 5 on its positive side is 100 + 2 * 5 + 1 = 111, the same code as for pad bindings.
    EXPECT_TRUE(try_capture(snes.get(), paxis(0, 5, 32767)));
    EXPECT_EQ(snes->settings.assist_pads[0], 111);
    // A shortcut key goes to the model and to the bridge.
    launcher_model_begin_assist_capture(snes.get(), 1, 0);
    EXPECT_TRUE(try_capture(snes.get(), key(SDLK_F5, SDL_SCANCODE_F5)));
    EXPECT_EQ(snes->settings.assist_keys[1], SDL_SCANCODE_F5);
    // Hotkeys: modifiers alone wait, then key code and modifier state.
    launcher_model_begin_hk_capture(snes.get(), 3);
    EXPECT_TRUE(try_capture(snes.get(), key(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false, KMOD_LCTRL)));
    EXPECT_TRUE(snes->hotkey_capture_active);
    // KMOD_CTRL holds the bits of both Ctrl keys and reaches the bridge unchanged.
    EXPECT_TRUE(try_capture(snes.get(), key(SDLK_a, SDL_SCANCODE_A, false, KMOD_CTRL)));
    EXPECT_FALSE(snes->hotkey_capture_active);
    launcher_model_begin_hk_capture(snes.get(), 4);
    EXPECT_TRUE(try_capture(snes.get(), key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)));
    // Camera: any key by scancode; Backspace clears.
    launcher_model_begin_camera_capture(snes.get(), 2);
    EXPECT_TRUE(try_capture(snes.get(), key(SDLK_b, SDL_SCANCODE_B)));
    EXPECT_FALSE(snes->camera_capture_active);
    launcher_model_begin_camera_capture(snes.get(), 5);
    EXPECT_TRUE(try_capture(snes.get(), key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)));
    // F5 is recorded by its scancode 62. The hotkey uses the keycode of a, 97, but the camera the
    // scancode of B, 5. Backspace clears both kinds with 0.
    const std::vector<std::string> want = {"set_assist_key(1,62)",
                                           "set_hotkey(3,97," + std::to_string(KMOD_CTRL) + ")", "set_hotkey(4,0,0)",
                                           "set_camera(2,5)", "set_camera(5,0)"};
    EXPECT_EQ(g_calls, want);
}

// The answer is the pad's instance id plus one, which leaves 0 free to mean that no pad is
// selected.
TEST(Capture, SelectedCapturePadInstance) {
    FakeBridge fake;
    const char guid[] = "030000005e0400008e02000010010000";
    // Must follow FakeBridge, whose constructor zeroes the count; its destructor does so again, so
    // later tests do not see these two pads.
    g_pad_count = 2;
    memset(g_pads, 0, sizeof g_pads[0] * 2);
    g_pads[0].instance_id = 4;
    g_pads[1].instance_id = 9;
    snprintf(g_pads[1].guid, sizeof g_pads[1].guid, "%s", guid);
    struct Case {
        int pad_instance, source, slot;
        const char* guid;
        int want;
    };
    // Instance 6 gives 7 even though the source is 1. A saved slot also holds id plus one, so 5
    // finds the pad with id 4, while 3 would need id 2, which is not connected. The GUID then
    // finds id 9 and gives 10. Source 1 looks at neither slot nor GUID.
    const Case cases[] = {
        {6, 1, 0, "", 7},   // the live pad wins
        {0, 2, 5, "", 5},   // the chosen slot of a connected pad
        {0, 2, 3, guid, 10}, // slot not connected: the GUID's pad
        {0, 2, 3, "", 0},
        {0, 1, 5, guid, 0}, // keyboard source
    };
    for (const Case& c : cases) {
        Model cdi("cdi");
        cdi->pad_instance[0] = c.pad_instance;
        cdi->settings.SourceP[0] = c.source;
        cdi->settings.pad_slot[0] = c.slot;
        snprintf(cdi->settings.GuidP[0], sizeof cdi->settings.GuidP[0], "%s", c.guid);
        EXPECT_EQ(selected_capture_pad_instance(cdi.get()), c.want) << c.pad_instance << "/" << c.slot;
    }
    EXPECT_EQ(selected_capture_pad_instance(nullptr), 0);
}

} // namespace
