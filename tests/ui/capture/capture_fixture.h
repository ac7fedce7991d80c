// What the capture tests share: models of the test hosts, a fake
// binding bridge that records every call, and synthetic SDL events.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/ui/launcher_bind_calls.h"
#include "launcher/ui/launcher_capture_view.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"

namespace cap {

// Calls in the order they were made, shared by all tests: FakeBridge empties it, and table tests
// clear it again before each case.
inline std::vector<std::string> g_calls;
// Bit mask the fake reports as held pad buttons, bit n for SDL button n.
inline uint32_t g_mask = 0;
// What the fake answers when asked whether a pad is at rest; 0 keeps a release wait going.
inline int g_rest = 1;

inline int g_save_ok = 1; // what the fake gamepad-profile saves answer

// Writes a call as text without spaces, so rec("set_button", {1, 2, 4}) gives "set_button(1,2,4)"
// and an empty list gives "refresh()". Tests compare these strings whole.
inline void rec(const char* f, std::initializer_list<int> v) {
    std::string s = std::string(f) + "(";
    bool first = true;
    for (int x : v) {
        s += (first ? "" : ",") + std::to_string(x);
        first = false;
    }
    g_calls.push_back(s + ")");
}
// A call with a player and a text: "f(p,text)".
inline void rec_text(const char* f, int p, const char* text) {
    // A null text is written as the word null, since appending a null pointer to a std::string is
    // undefined.
    g_calls.push_back(std::string(f) + "(" + std::to_string(p) + "," + (text ? text : "null") + ")");
}

// The entries are positional and must follow the member order of BindCalls. Two neighbours with
// the same signature can be swapped and still compile, and the record would then show the wrong
// name. The model pointer is not recorded.
inline const BindCalls kFake = {
    [](LauncherModel*, int p, int b, int c) { rec("set_button", {p, b, c}); },
    [](LauncherModel*, int p, int b, int s, int c) { rec("set_button_slot", {p, b, s, c}); },
    [](LauncherModel*, int p, int i, int s, int k, int v) { rec("set_field", {p, i, s, k, v}); },
    [](LauncherModel*, int p, int b, int s, int k, int c, int d) { rec("set_pad_button_slot", {p, b, s, k, c, d}); },
    [](LauncherModel*, int i, int c) { rec("set_assist_key", {i, c}); },
    [](LauncherModel*, int i, int k, int mod) { rec("set_hotkey", {i, k, mod}); },
    [](LauncherModel*, int a, int c) { rec("set_camera", {a, c}); },
    [](LauncherModel*) { rec("refresh", {}); },
    [](LauncherModel*, int p) { rec("reset_player", {p}); },
    [](LauncherModel*, int p) {
        // Answers 1 whatever g_save_ok holds; only the SNES and N64 saves follow that flag.
        rec("save_psx_gamepad", {p});
        return 1;
    },
    [](LauncherModel*, int) { return 0; },
    [](int) { return g_mask; },
    [](int) { return g_rest; },
    [](LauncherModel*, int p) {
        rec("save_snes_gamepad", {p});
        return g_save_ok;
    },
    [](LauncherModel*, int p, const char* n) {
        rec_text("rename_snes_gamepad", p, n);
        return 1;
    },
    [](LauncherModel*, int p) {
        rec("delete_snes_gamepad", {p});
        return 1;
    },
    [](LauncherModel*, int p) {
        rec("save_n64_gamepad", {p});
        return g_save_ok;
    },
    [](LauncherModel*, int p, const char* n) {
        rec_text("rename_n64_gamepad", p, n);
        return 1;
    },
    [](LauncherModel*, int p) {
        rec("delete_n64_gamepad", {p});
        return 1;
    },
    [](LauncherModel*, int p, const char* n) {
        rec_text("rename_psx_gamepad", p, n);
        return 1;
    },
    [](LauncherModel*, int p) {
        rec("delete_psx_gamepad", {p});
        return 1;
    },
};

// Installs the fake for the test's life.
struct FakeBridge {
    // Resets every shared answer before the fake goes in, so nothing set by an earlier test leaks.
    // Tests that need pads must fill g_pads and g_pad_count after this has run.
    FakeBridge() {
        g_calls.clear();
        g_mask = 0;
        g_rest = 1;
        g_save_ok = 1;
        g_pad_count = 0;
        bind_calls_set(&kFake);
    }
    ~FakeBridge() {
        bind_calls_set(nullptr);
        g_pad_count = 0;
    }
};

// A model of a test host; `system` picks another console's profile.
struct Model {
    // The host, settings and prefs are declared before the model that is initialised from them, so
    // they are built first and outlive it.
    RecompLauncherCHost host{};
    LauncherSettings settings{};
    LauncherTestPrefs prefs{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherSystemProfile prof{};
    // `arrays` picks the route of a binding: the tests that expect bridge calls pass false, and
    // those that read key_binds or pad_binds keep true. All changes to the host must come before
    // launcher_model_init receives it.
    explicit Model(const char* name, const char* system = nullptr, bool arrays = true) {
        launcher_test_host_by_name(name, &host, "", &prefs);
        host.keybinds_path = nullptr;
        if (system) {
            host.system_name = system;
            // The profile is dereferenced unchecked, so `system` has to be a name that
            // launcher_profile_for_name knows.
            host.console_id = launcher_profile_for_name(system)->console_id;
        }
        host.host_binding_arrays = arrays;
        launcher_model_init(m.get(), &settings, &host, nullptr);
        // The model is pointed at a private copy of its profile, so a test can change m.prof
        // without touching the shared one. The pointer leads into this object, so a Model must
        // stay where it was built. Without a profile, prof stays zeroed and changing it does
        // nothing.
        if (m->profile) {
            prof = *m->profile;
            m->profile = &prof;
        }
    }
    // Reaches the fields of LauncherModel, while a dot reaches those of this wrapper:
    // m->capture_active but m.prof.
    LauncherModel* operator->() { return m.get(); }
    LauncherModel* get() { return m.get(); }
};

// Keycode and scancode are set separately because captures differ in which they store: hotkeys
// take the keycode, button and camera bindings the scancode. It also lets a test pair an unknown
// key with a scancode out of range.
inline SDL_Event key(SDL_Keycode sym, SDL_Scancode sc, bool repeat = false, Uint16 mod = 0, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
// `which` is the mouse's id; SDL_TOUCH_MOUSEID marks a click that SDL made from a touch.
inline SDL_Event mouse(int button, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = (Uint8)button;
    e.button.which = which;
    return e;
}
// `which` is the joystick's instance id, as in SDL's own controller events, not a device index.
inline SDL_Event pbutton(int which, int b, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = (Uint8)b;
    return e;
}
// The value is narrowed to 16 bits, so it must lie within -32768 to 32767.
inline SDL_Event paxis(int which, int a, int v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = (Uint8)a;
    e.caxis.value = (Sint16)v;
    return e;
}

// The input whose label is `name`, -1 when none.
inline int input_named(const LauncherModel* m, const char* name) {
    // Scans the first 24 inputs and returns the lowest index with exactly this label.
    for (int i = 0; i < 24; ++i)
        if (std::string(launcher_model_button_label(m, i)) == name) return i;
    return -1;
}

} // namespace cap

#include <unistd.h>

#include <functional>

#include "launcher/ui/launcher_bind_tables.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/imgui_headless.h"

namespace cap {

// A fresh working folder that is also the keyboard profiles' home.
struct Scratch : ScratchCwd {
    Scratch() : ScratchCwd(true) {}
};

// One frame of `draw` in a full window; returns the text it drew (ImGui's
// log, which a popup's end stops).
inline std::string frame(ImguiHeadless& gui, const std::function<void()>& draw) {
    return gui.window_text(draw);
}

// A plain substring test: looking for "Up" also succeeds on "L-Stick Up".
inline bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Clicks at (x, y), or the named item of the last frame, with `button`,
// over three frames of the page.
inline void click_at(ImguiHeadless& gui, float x, float y, const std::function<void()>& draw, int button = 0) {
    // Each frame of the click is drawn through frame(), and its text is dropped; draw once more to
    // read the result.
    gui.click_at(x, y, [&] { frame(gui, draw); }, button);
}

inline void click(ImguiHeadless& gui, const char* name, const std::function<void()>& draw, int button = 0) {
    // A fatal assertion needs a void function and leaves only this helper, so the calling test
    // runs on after a missing item.
    ASSERT_TRUE(gui.click_item(name, [&] { frame(gui, draw); }, button)) << name;
}

} // namespace cap
