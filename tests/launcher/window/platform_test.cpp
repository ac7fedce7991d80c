// The launcher window: the size plan and metrics as pure functions, and
// real windows on a private X server.
#include "tests/launcher/window/window_test_util.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <SDL2/SDL_syswm.h>
#include <cstring>
#include <stb_image_write.h>

#include "launcher/model/launcher_platform.h"

namespace {

// Registered while globals are set up, so gtest brings the display up before the first test runs.
// gtest owns the object and deletes it; the pointer is kept only to have something to initialise.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new XvfbDisplay);

// An area without size means that none is known. The plan tests pass it for the area that is not
// under test.
const LauncherWindowArea kNone = {0, 0, 0, 0};

// Whether the window is shown, once the X server has had up to two seconds
// to map it (a busy machine answers late).
bool shown_soon(SDL_Window* w) {
    for (int i = 0; i < 200 && (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN); ++i) {
        // The hidden flag changes only when SDL handles the server's events, so each wait of 10 ms
        // needs a pump first. The loop ends as soon as the window is mapped.
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    return !(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);
}

} // namespace

// Each case goes in twice, once as the area to create the window in and once as the area to place
// it in. A request that fits, as on 1920x1080, is kept. One that does not is cut to the area less
// 32 on each axis, 1000 to 968 and 700 to 668, and asks to be maximised.
TEST(WindowPlan, FitAndPlace) {
    struct Case {
        LauncherWindowArea area;
        int create_w, create_h, w, h, maximise;
    } cases[] = {
        {{0, 0, 1000, 700}, 820, 636, 968, 668, 1},
        {{0, 0, 1920, 1080}, 1100, 880, 1100, 880, 0},
        {{0, 0, 800, 600}, 670, 536, 768, 568, 1},
    };
    const int no_borders[4] = {0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.w);
        LauncherWindowPlan fit = launcher_platform_plan(1100, 880, c.area, kNone, no_borders, 1.0f, 0.0f);
        EXPECT_EQ(c.create_w, fit.create_w);
        EXPECT_EQ(c.create_h, fit.create_h);
        LauncherWindowPlan place = launcher_platform_plan(1100, 880, kNone, c.area, no_borders, 1.0f, 0.0f);
        EXPECT_EQ(c.w, place.w);
        EXPECT_EQ(c.h, place.h);
        EXPECT_EQ(c.maximise, place.maximise);
        EXPECT_GE(place.x, c.area.x);
        EXPECT_GE(place.y, c.area.y);
    }
    // Borders and a UI scale of 2 shrink the room; the window stays inside them.
    const int borders[4] = {100, 5, 0, 5};
    // The borders are given as top, left, bottom, right. At scale 2 the 500x400 request grows to
    // 1000x800, which is more than the room of 926x536 left after borders and a margin of 32 times
    // 2. Centring would give y = 50 + (700 - 536) / 2 = 132, but the top border needs 150.
    LauncherWindowPlan scaled = launcher_platform_plan(500, 400, kNone, {100, 50, 1000, 700}, borders, 2.0f, 0.0f);
    EXPECT_EQ(1000 - 10 - 64, scaled.w);
    EXPECT_EQ(700 - 100 - 64, scaled.h);
    EXPECT_EQ(1, scaled.maximise);
    EXPECT_EQ(100 + 5 + 32, scaled.x);
    EXPECT_EQ(50 + 100, scaled.y);  // centring would put it above the top border
    // A forced scale creates the window at the request times the scale.
    LauncherWindowPlan forced = launcher_platform_plan(1100, 880, {0, 0, 1000, 700}, kNone, no_borders, 1.0f, 2.0f);
    // The forced size is not cut to the area: 1100 times 2 is 2200, although the area is only 1000
    // wide.
    EXPECT_EQ(2200, forced.create_w);
    // No area and scale 1: created as fitted, nothing more.
    LauncherWindowPlan plain = launcher_platform_plan(1100, 880, kNone, kNone, no_borders, 1.0f, 0.0f);
    EXPECT_EQ(0, plain.resize);
}

// The arguments are window size, drawable size, DPI and forced scale. The UI scale comes from the
// forced value if there is one, else from drawable over window, 2200 / 1100 = 2, or from the DPI,
// 192 / 96 = 2. The logical size is the drawable divided by that scale.
TEST(WindowPlan, Metrics) {
    LauncherMetrics plain = launcher_platform_compute_metrics(1100, 880, 1100, 880, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(1.0f, plain.ui_scale);
    EXPECT_EQ(1100, plain.logical_width);
    LauncherMetrics retina = launcher_platform_compute_metrics(1100, 880, 2200, 1760, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(2.0f, retina.ui_scale);
    EXPECT_EQ(1100, retina.logical_width);
    EXPECT_EQ(880, retina.logical_height);
    EXPECT_FLOAT_EQ(1.0f, retina.window_scale);
    LauncherMetrics forced = launcher_platform_compute_metrics(1100, 880, 1100, 880, 0.0f, 1.5f);
    // The logical size is cut, not rounded: 880 / 1.5 is 586.67 and gives 586. The window scale is
    // then taken from the cut width, so it comes out slightly above 1.5.
    EXPECT_EQ(733, forced.logical_width);
    EXPECT_EQ(586, forced.logical_height);
    EXPECT_FLOAT_EQ(1100.0f / 733.0f, forced.window_scale);
    LauncherMetrics dpi = launcher_platform_compute_metrics(1000, 800, 1000, 800, 192.0f, 0.0f);
    EXPECT_FLOAT_EQ(2.0f, dpi.ui_scale);
    EXPECT_EQ(500, dpi.logical_width);
    // A window without size still gets a logical size of 1x1, so later divisions by it stay
    // defined.
    LauncherMetrics empty = launcher_platform_compute_metrics(0, 0, 0, 0, 0.0f, 4.0f);
    EXPECT_EQ(1, empty.logical_width);
    EXPECT_EQ(1, empty.logical_height);
}

// 0 means that no scale is forced. The upper limit 4 is included, while 1 is refused like anything
// larger than 4. Text after the number, as in "2x", spoils the whole value.
TEST(WindowPlan, ForcedScaleRange) {
    const struct {
        const char* value;
        float scale;
    } cases[] = {{"4", 4.0f}, {"4.5", 0.0f}, {"1", 0.0f}, {"2x", 0.0f}, {"1.25", 1.25f}};
    for (const auto& c : cases) {
        setenv("REZ_FORCE_SCALE", c.value, 1);
        EXPECT_FLOAT_EQ(c.scale, launcher_platform_forced_scale()) << c.value;
    }
    // The environment belongs to the whole process, so a value left behind would scale the windows
    // of later tests.
    unsetenv("REZ_FORCE_SCALE");
}

TEST(Window, OpensWithACoreContextAndNoDepth) {
    // The pattern names the exact SDL runtime, so it has to change together with the library. The
    // depth starts at -1, so a query that wrote nothing cannot pass for a depth of 0. After
    // closing, no SDL subsystem may still be up.
    IN_CHILD("\\[launcher\\] SDL runtime 2\\.26\\.5 \\(", {
        setenv("REZ_FORCE_USABLE_BOUNDS", "1000x700", 1);
        LauncherPlatform p;
        CHILD_CHECK(launcher_platform_open(&p, "Launcher test", 1100, 880));
        int major = 0, minor = 0, profile = 0, depth = -1;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        CHILD_CHECK(major * 10 + minor >= 33);
        CHILD_CHECK(profile == SDL_GL_CONTEXT_PROFILE_CORE);
        CHILD_CHECK(depth == 0);
        CHILD_CHECK(p.logical_width >= 1 && p.ui_scale >= 1.0f);
        CHILD_CHECK(shown_soon(p.window));
        launcher_platform_present(&p);
        launcher_platform_close(&p);
        CHILD_CHECK(SDL_WasInit(SDL_INIT_EVERYTHING) == 0);
        CHILD_CHECK(p.window == nullptr);
    });
}

// Hiding takes both variables. For the second window only REZ_SCRIPT is left, and the window has
// to appear.
TEST(Window, HiddenOnlyForScriptedTests) {
    IN_CHILD("", {
        setenv("REZ_SCRIPT", "wait=1", 1);
        setenv("REZ_TEST_HIDDEN", "1", 1);
        launcher_platform_set_quit_sdl(0);  // one X connection for both windows
        LauncherPlatform p;
        CHILD_CHECK(launcher_platform_open(&p, nullptr, 400, 300));
        CHILD_CHECK(SDL_GetWindowFlags(p.window) & SDL_WINDOW_HIDDEN);
        launcher_platform_close(&p);
        unsetenv("REZ_TEST_HIDDEN");
        CHILD_CHECK(launcher_platform_open(&p, nullptr, 400, 300));
        CHILD_CHECK(shown_soon(p.window));
        launcher_platform_close(&p);
    });
}

TEST(Window, NoDisplayFailsCleanly) {
    // A video driver name that SDL does not know makes the start fail. The failed open must leave
    // both pointers null and no subsystem running.
    IN_CHILD("\\[launcher\\] SDL_Init failed: ", {
        setenv("SDL_VIDEODRIVER", "none", 1);
        LauncherPlatform p;
        CHILD_CHECK(!launcher_platform_open(&p, "x", 400, 300));
        CHILD_CHECK(p.window == nullptr && p.context == nullptr);
        CHILD_CHECK(SDL_WasInit(SDL_INIT_EVERYTHING) == 0);
    });
    // This time there is no display to connect to. Although SDL is to be kept on close, a failed
    // open still has to take down what it had started.
    IN_CHILD("\\[launcher\\] SDL_Init failed: ", {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        LauncherPlatform p;
        launcher_platform_set_quit_sdl(0);
        CHILD_CHECK(!launcher_platform_open(&p, "x", 400, 300));
        CHILD_CHECK(SDL_WasInit(SDL_INIT_EVERYTHING) == 0);
    });
}

// The setting is read at close and lasts until it is changed. The second open therefore starts
// with video already running, and its close shuts down all of SDL because the setting is back at
// 1.
TEST(Window, CloseKeepsSdlWhenAsked) {
    IN_CHILD("", {
        launcher_platform_set_quit_sdl(0);
        LauncherPlatform p;
        CHILD_CHECK(launcher_platform_open(&p, "x", 400, 300));
        launcher_platform_close(&p);
        CHILD_CHECK(SDL_WasInit(SDL_INIT_VIDEO) != 0);
        launcher_platform_set_quit_sdl(1);
        CHILD_CHECK(launcher_platform_open(&p, "x", 400, 300));
        launcher_platform_close(&p);
        CHILD_CHECK(SDL_WasInit(SDL_INIT_EVERYTHING) == 0);
    });
}

// On a host's window the launcher adds a context of its own and only borrows the rest. Closing
// must make the host's context and window current again and stop the controller subsystem it
// started, while video and the window itself stay alive.
TEST(Window, AttachToAHostWindow) {
    // The host starts SDL itself here. A window made without SDL_WINDOW_OPENGL and a null window
    // are both refused, and the refusal must leave no context current. Creating host_context makes
    // it current, which is the state that the close has to bring back.
    IN_CHILD("", {
        CHILD_CHECK(SDL_Init(SDL_INIT_VIDEO) == 0);
        SDL_Window* plain = SDL_CreateWindow("host", 0, 0, 320, 240, 0);
        CHILD_CHECK(plain != nullptr);
        LauncherPlatform p;
        CHILD_CHECK(launcher_platform_open_on_window(&p, plain) == 0);
        CHILD_CHECK(SDL_GL_GetCurrentContext() == nullptr);
        CHILD_CHECK(launcher_platform_open_on_window(&p, nullptr) == 0);

        SDL_Window* gl = SDL_CreateWindow("host gl", 0, 0, 320, 240, SDL_WINDOW_OPENGL);
        CHILD_CHECK(gl != nullptr);
        SDL_GLContext host_context = SDL_GL_CreateContext(gl);
        CHILD_CHECK(host_context != nullptr);
        CHILD_CHECK(launcher_platform_open_on_window(&p, gl) == 1);
        CHILD_CHECK(p.on_host_window && p.context && p.context != host_context);
        CHILD_CHECK(SDL_GL_GetCurrentContext() == p.context);
        CHILD_CHECK(SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0);
        launcher_platform_close(&p);
        CHILD_CHECK(SDL_GL_GetCurrentContext() == host_context);
        CHILD_CHECK(SDL_GL_GetCurrentWindow() == gl);
        CHILD_CHECK(SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0);
        CHILD_CHECK(SDL_WasInit(SDL_INIT_VIDEO) != 0);
        CHILD_CHECK(SDL_GetWindowID(gl) != 0);
    });
}

// The icon is read back through xprop from _NET_WM_ICON, the property window managers use, so the
// whole way from the PNG to the X server is tested.
TEST(Window, IconReachesTheWindowManagerProperty) {
    std::string dir = window_test_dir();
    std::string png = dir + "/icon.png";
    unsigned char red[16 * 16 * 4];
    // Opaque red in RGBA byte order. The property holds it as ARGB, 0xFFFF0000, which is
    // 4294901760 in decimal, the number searched for below.
    for (int i = 0; i < 16 * 16; ++i) {
        red[i * 4] = 255;
        red[i * 4 + 1] = red[i * 4 + 2] = 0;
        red[i * 4 + 3] = 255;
    }
    // The last argument is the length of a row in bytes, 16 pixels of 4 bytes each.
    ASSERT_TRUE(stbi_write_png(png.c_str(), 16, 16, 4, red, 16 * 4));
    std::string out = dir + "/xprop.txt";
    // The second icon does not exist, and the failed load must leave the first in place.
    // SDL_VERSION has to fill info.version before SDL_GetWindowWMInfo, which checks it. The 256
    // pixels take about 12 characters each, some 3 KB, so they fit in the text buffer, whose last
    // byte stays free for the terminator.
    IN_CHILD("", {
        LauncherPlatform p;
        CHILD_CHECK(launcher_platform_open(&p, "icon", 320, 240));
        launcher_platform_set_icon(&p, png.c_str());
        launcher_platform_set_icon(&p, (dir + "/missing.png").c_str());
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        CHILD_CHECK(SDL_GetWindowWMInfo(p.window, &info));
        SDL_PumpEvents();
        std::string cmd = "xprop -id " + std::to_string((unsigned long)info.info.x11.window) +
                          " -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON > " + out;
        CHILD_CHECK(system(cmd.c_str()) == 0);
        launcher_platform_close(&p);
        FILE* f = fopen(out.c_str(), "r");
        CHILD_CHECK(f != nullptr);
        char text[8192] = {0};
        size_t n = fread(text, 1, sizeof text - 1, f);
        fclose(f);
        std::string prop(text, n);
        // Width, height, then 256 pixels of opaque red as ARGB cardinals.
        CHILD_CHECK(prop.find("= 16, 16, 4294901760") != std::string::npos);
        size_t reds = 0;
        for (size_t at = 0; (at = prop.find("4294901760", at)) != std::string::npos; ++at) ++reds;
        CHILD_CHECK(reds == 256);
    });
}
