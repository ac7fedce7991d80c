// Event routing of the launcher window: the mod binding capture, pointer
// scaling, dropped files, close requests, jobs, and gamepad navigation.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cmath>
#include <memory>
#include <string>

#include "launcher/ui/ui_route.h"
#include "tests/ui/imgui_headless.h"

namespace {

// Each new Bed sets this back to 0, so the count belongs to the Bed made last.
int g_gui_calls;
bool gui_recorder(const SDL_Event*) {
    ++g_gui_calls;
    return true;
}

// Holds all the state that routing reads and applying changes. route only decides, while send
// decides and then carries the decision out on these members, where a test can check them.
struct Bed {
    std::unique_ptr<LauncherModel> model = std::make_unique<LauncherModel>();
    LauncherPlatform platform{};
    LauncherModPreparation launch;
    SaveImportState save;
    bool launch_close = false, save_close = false, armed = false;
    UiModBindingCapture capture;
    bool jobs = false;
    float scale = 1.0f;

    Bed() { g_gui_calls = 0; }
    // The event is edited in place: pointer coordinates are scaled and a dropped file's text is
    // released. Tests that check those edits keep their own event and pass its address.
    UiRoute route(SDL_Event* e) {
        UiRouteState st;
        st.model = model.get();
        st.pointer_scale = scale;
        // Any one of the three flags counts as a running job, so a test can set the job it is
        // about.
        st.jobs_running = jobs || launch.job.running || save.job.running;
        st.capture = &capture;
        return ui_route_event(st, e);
    }
    // Routes and applies; true when the GUI got the event.
    bool send(SDL_Event e) {
        // The event came by value, so scaling does not reach the caller's copy. A dropped file's
        // text is still the same pointer, which routing frees, so each send needs a fresh drop().
        UiRoute r = route(&e);
        UiRouteTargets t;
        t.model = model.get();
        t.platform = &platform;
        t.launch = &launch;
        t.launch_close_pending = &launch_close;
        t.save = &save;
        t.save_close_pending = &save_close;
        t.pad_nav_armed = &armed;
        t.capture = &capture;
        t.gui = gui_recorder;
        return ui_route_apply(r, &e, t);
    }
};

SDL_Event key(int scancode, bool down = true, int repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = (SDL_Scancode)scancode;
    e.key.repeat = (Uint8)repeat;
    return e;
}

SDL_Event mouse(int button, bool down = true, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = (Uint8)button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event wheel(int y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // A fixed sideways step, so the scaling test can see that x is left alone as well as y.
    e.wheel.x = 3;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event drop(const char* path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    // Allocated with SDL's own allocator, as in a real drop event, because the receiver frees the
    // text. An event made here can therefore be routed only once.
    e.drop.file = path ? SDL_strdup(path) : nullptr;
    return e;
}

SDL_Event of_type(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(UiRoute, ModBindingCaptureTakesKeysButtonsAndTheWheel) {
    struct Case {
        const char* name;
        SDL_Event event;
        UiRouteTo to;
        const char* result; // the capture's text afterwards
    };
    // The rows sit on the edges of what a binding accepts: scancodes 1 to 511 and mouse buttons 1
    // to 5. Values outside are dropped, not passed on. A flipped wheel reverses its sign, so a
    // step of 1 reads as down. Key repeats and text input still reach the GUI.
    const Case cases[] = {
        {"A", key(4), UiRouteTo::consumed, "key:4"},
        {"last scancode", key(511), UiRouteTo::consumed, "key:511"},
        {"scancode 0", key(0), UiRouteTo::dropped, ""},
        {"scancode 512", key(512), UiRouteTo::dropped, ""},
        {"repeat", key(4, true, 1), UiRouteTo::gui, ""},
        {"key up", key(4, false), UiRouteTo::dropped, ""},
        {"mouse 1", mouse(1), UiRouteTo::consumed, "mouse:1"},
        {"mouse 5", mouse(5), UiRouteTo::consumed, "mouse:5"},
        {"mouse 6", mouse(6), UiRouteTo::dropped, ""},
        {"mouse up", mouse(1, false), UiRouteTo::dropped, ""},
        {"wheel up", wheel(1), UiRouteTo::consumed, "wheel:up"},
        {"wheel down", wheel(-2), UiRouteTo::consumed, "wheel:down"},
        {"flipped", wheel(1, true), UiRouteTo::consumed, "wheel:down"},
        {"wheel 0", wheel(0), UiRouteTo::dropped, ""},
        {"text input", of_type(SDL_TEXTINPUT), UiRouteTo::gui, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bed bed;
        bed.capture.id = 7;
        bed.capture.wheel = true;
        // A copy, because the table is const and routing takes an event it may edit.
        SDL_Event e = c.event;
        EXPECT_EQ(bed.route(&e).to, c.to);
        EXPECT_EQ(bed.send(c.event), c.to == UiRouteTo::gui);
        EXPECT_EQ(bed.capture.result, c.result);
        // Taking a binding fills in the text but leaves the capture armed under its id.
        EXPECT_EQ(bed.capture.id, 7);
        EXPECT_EQ(g_gui_calls, c.to == UiRouteTo::gui ? 1 : 0);
    }
}

TEST(UiRoute, EscapeEndsTheCaptureAndAWheelNeedsItsFlag) {
    Bed bed;
    // Every field starts at a non-default value, so the checks after Escape show that each one was
    // cleared, the finished text included.
    bed.capture = {3, 40, 2, true, "key:9"};
    EXPECT_FALSE(bed.send(key(SDL_SCANCODE_ESCAPE)));
    EXPECT_EQ(bed.capture.id, 0);
    EXPECT_EQ(bed.capture.frame, 0);
    EXPECT_EQ(bed.capture.slot, 0);
    EXPECT_FALSE(bed.capture.wheel);
    EXPECT_EQ(bed.capture.result, "");
    // Disarmed: keys reach the GUI again.
    EXPECT_TRUE(bed.send(key(4)));

    Bed no_wheel;
    no_wheel.capture.id = 1;
    SDL_Event e = wheel(1);
    // An armed capture without the wheel flag still holds the wheel back from the GUI; it just
    // records nothing.
    EXPECT_EQ(no_wheel.route(&e).to, UiRouteTo::dropped);
}

TEST(UiRoute, PointerScaleDividesMouseButNotTheWheel) {
    Bed bed;
    bed.scale = 2.0f;
    SDL_Event click = mouse(1, true, 200, 100);
    bed.route(&click);
    EXPECT_EQ(click.button.x, 100);
    EXPECT_EQ(click.button.y, 50);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 301;
    motion.motion.y = 7;
    motion.motion.xrel = -5;
    motion.motion.yrel = 3;
    bed.route(&motion);
    // Halves are cut toward zero: 301 / 2 = 150.5 gives 150, and the relative -5 / 2 = -2.5 gives
    // -2, where rounding down would give -3.
    EXPECT_EQ(motion.motion.x, 150);
    EXPECT_EQ(motion.motion.y, 3);
    EXPECT_EQ(motion.motion.xrel, -2);
    EXPECT_EQ(motion.motion.yrel, 1);
    SDL_Event w = wheel(4);
    bed.route(&w);
    EXPECT_EQ(w.wheel.x, 3);
    EXPECT_EQ(w.wheel.y, 4);
    // A scale of 0 or NaN counts as 1.
    for (float bad : {0.0f, NAN, -1.0f}) {
        // A negative scale is treated like 0 and NaN, so x stays 200 in all three cases.
        bed.scale = bad;
        SDL_Event c = mouse(1, true, 200, 100);
        bed.route(&c);
        EXPECT_EQ(c.button.x, 200);
    }
}

// The host's cartridge sharing and netplay doubles.
int g_shared;
std::string g_shared_path;
int g_live = 1, g_busy;
int share(void*, const char* path) {
    ++g_shared;
    // Kept as a copy, so the test can compare the path after the callback has returned.
    g_shared_path = path;
    return 1;
}
int busy(void*) {
    return g_busy;
}
int live(void*) {
    return g_live;
}

TEST(UiRoute, DroppedFiles) {
    RecompLauncherCCartridgeShare cart{};
    cart.share_save = share;
    cart.busy = busy;
    RecompLauncherCNetplayCallbacks np{};
    np.match_live = live;
    struct Case {
        const char* name;
        int view;
        const char* path;
        int live, busy;
        const char* pending;
        bool shared;
    };
    // The first row meets every condition: view 7, a live match, sharing not busy, nothing
    // pending. Each of the last four rows breaks just one of them. The suffix is compared without
    // regard to case and must end the path, so ".srm" alone passes and "a.srm.zip" does not.
    const Case cases[] = {
        {"srm on the lobby", 7, "/s/game.srm", 1, 0, nullptr, true},
        {"upper-case SAV", 7, "/s/GAME.SAV", 1, 0, nullptr, true},
        {"txt", 7, "/s/game.txt", 1, 0, nullptr, false},
        {"bare suffix", 7, ".srm", 1, 0, nullptr, true},
        {"srm inside the name", 7, "/s/a.srm.zip", 1, 0, nullptr, false},
        {"home view", 0, "/s/game.srm", 1, 0, nullptr, false},
        {"no live match", 7, "/s/game.srm", 0, 0, nullptr, false},
        {"sharing busy", 7, "/s/game.srm", 1, 1, nullptr, false},
        {"a share pending", 7, "/s/game.srm", 1, 0, "/s/other.srm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bed bed;
        bed.model->view = c.view;
        bed.model->cart_share = &cart;
        bed.model->netplay_callbacks = &np;
        // The callback structs and the globals are shared by all rows, so each row sets every
        // value it depends on.
        cart.pending = c.pending;
        g_live = c.live;
        g_busy = c.busy;
        g_shared = 0;
        SDL_Event e = drop(c.path);
        UiRoute r = bed.route(&e);
        EXPECT_EQ(e.drop.file, nullptr) << "the text is released";
        // The route carries its own copy of the path, which is still readable after the event's
        // text has been freed.
        EXPECT_EQ(r.drop_path, c.path);
        EXPECT_EQ(r.share_save, c.shared);
        // Not shared: offered to the binding capture, then the GUI.
        EXPECT_EQ(r.try_capture, !c.shared);
        EXPECT_EQ(bed.send(drop(c.path)), !c.shared);
        // The drop was routed once directly and once through send, yet the count is 1: routing
        // only decides, and the host is called when the route is applied.
        EXPECT_EQ(g_shared, c.shared ? 1 : 0);
        if (c.shared) {
            EXPECT_EQ(g_shared_path, c.path);
        }
    }
    Bed bed;
    SDL_Event none = drop(nullptr);
    // A drop without text has nothing to share or offer, so it ends here.
    EXPECT_EQ(bed.route(&none).to, UiRouteTo::dropped);
    EXPECT_EQ(g_gui_calls, 0);
}

TEST(UiRoute, CloseRequestsGoToTheRunningJobFirst) {
    // The launcher's own close event must behave exactly like SDL_QUIT.
    for (Uint32 type : {(Uint32)SDL_QUIT, kUiCloseEvent}) {
        Bed idle;
        // With no job running the GUI sees the event too, and the platform is asked to quit.
        EXPECT_TRUE(idle.send(of_type(type)));
        EXPECT_EQ(idle.platform.quit_requested, 1);

        Bed launching;
        launching.launch.job.running = true;
        // With both jobs running the launch takes the close and the import is not told. In both
        // job cases the platform's quit flag stays 0, so the window does not close under the job.
        launching.save.job.running = true;
        launching.send(of_type(type));
        EXPECT_TRUE(launching.launch_close);
        EXPECT_FALSE(launching.save_close);
        EXPECT_EQ(launching.platform.quit_requested, 0);

        Bed importing;
        importing.save.job.running = true;
        importing.send(of_type(type));
        EXPECT_TRUE(importing.save_close);
        EXPECT_EQ(importing.platform.quit_requested, 0);
    }
}

TEST(UiRoute, WhileAJobRunsEverythingGoesToTheGuiOnly) {
    Bed bed;
    bed.launch.job.running = true;
    // The capture is armed on purpose: a running job must keep it from taking the key, so its text
    // stays empty.
    bed.capture.id = 2;
    SDL_Event e = key(4);
    UiRoute r = bed.route(&e);
    EXPECT_EQ(r.to, UiRouteTo::gui);
    EXPECT_FALSE(r.try_capture);
    EXPECT_FALSE(r.arm_pad_nav);
    EXPECT_TRUE(bed.send(key(4)));
    EXPECT_EQ(bed.capture.result, "");
    bed.send(of_type(SDL_CONTROLLERBUTTONDOWN));
    // A pad button normally arms navigation, but not while a job runs.
    EXPECT_FALSE(bed.armed);
}

// ImGui 1.86 would turn a character above U+FFFF into U+FFFD: such typed
// text is kept for the focused input instead of reaching the GUI.
TEST(UiRoute, TypedTextAboveTheBasicPlaneIsKeptForTheInput) {
    Bed bed;
    SDL_Event e = of_type(SDL_TEXTINPUT);
    // The last four bytes are one UTF-8 character above U+FFFF. One such character diverts the
    // whole text, "hi " included.
    snprintf(e.text.text, sizeof e.text.text, "%s", "hi \xF0\x9F\x98\x80");
    UiRoute r = bed.route(&e);
    EXPECT_EQ(r.to, UiRouteTo::consumed);
    EXPECT_EQ(r.typed_text, "hi \xF0\x9F\x98\x80");
    EXPECT_FALSE(bed.send(e));
    EXPECT_EQ(g_gui_calls, 0);
    // A three-byte UTF-8 character never lies above U+FFFF, so this text takes the normal way to
    // the GUI.
    snprintf(e.text.text, sizeof e.text.text, "%s", "plain \xE2\x82\xAC");
    r = bed.route(&e);
    EXPECT_EQ(r.to, UiRouteTo::gui);
    EXPECT_TRUE(r.typed_text.empty());
    EXPECT_TRUE(bed.send(e));
}

TEST(UiPadNav, OffUntilAPadButtonAndDuringCaptures) {
    Bed bed;
    LauncherModel* m = bed.model.get();
    EXPECT_FALSE(ui_pad_nav_allowed(false, m, -1, bed.armed));
    bed.send(of_type(SDL_CONTROLLERAXISMOTION));
    // Axis movement alone does not arm navigation; it takes a button, from either the joystick or
    // the controller events.
    EXPECT_FALSE(bed.armed);
    bed.send(of_type(SDL_JOYBUTTONDOWN));
    EXPECT_TRUE(bed.armed);
    Bed other;
    other.send(of_type(SDL_CONTROLLERBUTTONDOWN));
    EXPECT_TRUE(other.armed);

    EXPECT_TRUE(ui_pad_nav_allowed(false, m, -1, true));
    EXPECT_FALSE(ui_pad_nav_allowed(true, m, -1, true)) << "a job runs";
    // The third argument is -1 while no automatic mapping runs, so 0 already blocks navigation.
    EXPECT_FALSE(ui_pad_nav_allowed(false, m, 0, true)) << "automatic mapping";
    // Pointers to members let one loop raise each capture flag by itself. The flag is cleared
    // again at the end of each pass, so a refusal can only come from the flag under test.
    uint8_t LauncherModel::*captures[] = {&LauncherModel::capture_active, &LauncherModel::hotkey_capture_active,
                                          &LauncherModel::camera_capture_active};
    for (auto member : captures) {
        m->*member = 1;
        EXPECT_FALSE(ui_pad_nav_allowed(false, m, -1, true));
        m->*member = 0;
    }

    ImguiHeadless gui;
    ImGuiIO& io = ImGui::GetIO();
    // Set by hand, as no gamepad backend runs in the headless fixture. Turning navigation on must
    // leave this flag alone, while turning it off must clear it along with the config flag.
    io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
    ui_apply_pad_nav(io, true);
    EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_NavEnableGamepad);
    EXPECT_TRUE(io.BackendFlags & ImGuiBackendFlags_HasGamepad);
    ui_apply_pad_nav(io, false);
    EXPECT_FALSE(io.ConfigFlags & ImGuiConfigFlags_NavEnableGamepad);
    EXPECT_FALSE(io.BackendFlags & ImGuiBackendFlags_HasGamepad);
    EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) << "keyboard navigation stays on";
}

} // namespace
