// The front end under its own Xvfb: window, presentation, events, audio
// through SDL's disk driver, keyboard and controller words, mouse mapping.
// The field, the audio decoder and the guest cursor are doubles put in
// through the front end's test seam.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "player/devices/input_state.h"
#include "player/devices/media.h"
#include "player/core/timing.h"
#include "player/shell/frontend.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xvfb.h"

// Leaks inside the X, GL and SDL libraries are theirs.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its unmangled name and leaves out leaks whose stack
    // matches one of the patterns, one to a line.
    return "leak:libX11\nleak:libxcb\nleak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libLLVM\nleak:swrast_dri\n"
           "leak:libgallium\nleak:libSDL2\nleak:libdbus\nleak:libglapi\n";
}

// SDL and Mesa unload the X and GL libraries they opened at SDL_Quit, and a
// leak report cannot name a library that is gone: these stay loaded.
static const bool libraries_kept = [] {
    // RTLD_NODELETE keeps a library mapped even after its last dlclose. A library that is not
    // installed just makes dlopen return null, which is ignored. This runs during static
    // initialisation, before any test starts SDL.
    for (const char* lib : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
                            "libXss.so.1", "libXfixes.so.3", "libxkbcommon.so.0", "libGL.so.1", "libGLX_mesa.so.0",
                            "libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
}();

// Registered before main, so its set-up runs ahead of the first test. GoogleTest owns the object
// and deletes it.
static testing::Environment* const xvfb = testing::AddGlobalTestEnvironment(new XvfbEnvironment);

// ---- doubles ------------------------------------------------------------

static struct {
    uint16_t width = 0, height = 0;
    // A sequence of 0 means that no field exists yet. `sequence` moves with each field, `changes`
    // only when the pixels differ, so a test can show a new field with old pixels.
    uint64_t sequence = 0, changes = 0;
    uint32_t colour = 0xFF336699;
} field;

// Size and counters are filled in even when no pixels are handed over, so the caller learns of a
// new sequence with a return of 0.
static uint32_t field_double(uint32_t* dst, uint32_t capacity, uint64_t known, uint16_t* w, uint16_t* h,
                                         uint64_t* seq, uint64_t* changes) {
    *w = field.width;
    *h = field.height;
    *seq = field.sequence;
    *changes = field.changes;
    // With `changes` still 1 and `known` 1 nothing is copied, even if the sequence went from 1 to
    // 2.
    if (field.sequence == 0 || field.changes == known) return 0;
    uint32_t n = uint32_t(field.width) * field.height;
    if (dst && n <= capacity)
        for (uint32_t i = 0; i < n; ++i) dst[i] = field.colour;
    // The pixel count is returned even if `dst` is null or too small, in which case nothing was
    // copied.
    return n;
}

static struct {
    std::vector<int16_t> samples;  // interleaved
    // Counts single samples, not stereo frames, so it can be compared with `samples.size()`.
    size_t position = 0;
    int reads = 0;
} decoder;

// Counts in frames outside and samples inside: with 4096 samples waiting, a request for 1000
// frames copies 4000 bytes and moves `position` by 2000. `reads` also counts calls that deliver
// nothing, which lets a test prove that no call was made.
static uint32_t decoder_double(int16_t* dst, uint32_t max_frames) {
    decoder.reads += 1;
    size_t left = (decoder.samples.size() - decoder.position) / 2;
    uint32_t n = uint32_t(left < max_frames ? left : max_frames);
    if (n) memcpy(dst, decoder.samples.data() + decoder.position, n * 4);
    decoder.position += n * 2;
    return n;
}

static Mcd212CursorInfo cursor;
static void cursor_double(Mcd212CursorInfo* out) { *out = cursor; }
// The members are filled by position, so the order must match `CdiFrontendSources`. The table is
// static, so the pointer passed in `SetUp` stays valid through each test.
static const CdiFrontendSources doubles = {field_double, decoder_double, cursor_double};

// ---- helpers ------------------------------------------------------------

namespace {

class Frontend : public testing::Test {
protected:
    // The environment is set here because SDL picks its audio driver when audio is started, inside
    // `start`. Setting and unsetting it each time also undoes what an earlier test left, such as
    // the "nonexistent" driver or an internal scale.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", dir.file("audio.raw").c_str(), 1);
        unsetenv("CDI_INTERNAL_SCALE");
        unsetenv("CDI_WINDOW_HIDDEN");
        cdi_player_config_defaults(&config);
        field = {};
        decoder.samples.clear();
        decoder.position = 0;
        decoder.reads = 0;
        cursor = {};
        cdi_input_reset();
        cdi_frontend_set_sources_for_test(&doubles);
    }
    // Some tests shut the front end down themselves at the end of a loop, so this call may follow
    // another shutdown with no start between them.
    void TearDown() override { cdi_frontend_shutdown(); }

    // A failed ASSERT_EQ leaves only this helper, not the test that called it, so the test would
    // run on with a front end that did not start.
    void start(int capture_mouse = 0) {
        cdi_frontend_configure(&config);
        ASSERT_EQ(cdi_frontend_init(capture_mouse), 1);
    }
    // Takes a new snapshot on each call. A window, renderer or counter kept from an earlier one
    // may be out of date after a pump or a shutdown.
    CdiFrontendDebug state() {
        CdiFrontendDebug d;
        cdi_frontend_debug(&d);
        return d;
    }
    Uint32 window_id() { return SDL_GetWindowID(state().window); }
    // One pump that polls events: past the 4 ms event interval.
    int pump() {
        SDL_Delay(5);
        return cdi_frontend_pump();
    }
    // Pumps until the window's own start-up events are through.
    void settle() {
        for (int i = 0; i < 5; ++i) pump();
    }
    // An `id` of 0 stands for the front end's own window; SDL gives no window that number. The
    // event is only queued here and waits for the next pump.
    void push_window_event(Uint8 what, Uint32 id = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id ? id : window_id();
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // Puts a key event in the queue without touching SDL's table of held keys, so it reaches code
    // that handles events but not code that reads the keyboard state.
    void push_key(SDL_Keycode key, Uint32 id = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id ? id : window_id();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    // Carries both the position in the window and the relative step, so the same helper serves
    // absolute and relative mouse handling.
    void push_motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id();
        e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }
    void show_field(uint64_t sequence, uint64_t changes) {
        field.width = 768;
        field.height = 560;
        field.sequence = sequence;
        field.changes = changes;
    }
    // Reads the disk driver's output as raw 16-bit samples, left and right in turn. The front end
    // should be shut down first, so that the file is closed and complete.
    std::vector<int16_t> audio_file() {
        std::string bytes = read_file(dir.file("audio.raw"));
        std::vector<int16_t> out(bytes.size() / 2);
        memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }

    ScratchDir dir;
    PlayerConfig config;
};

}  // namespace

TEST_F(Frontend, WindowSizeFollowsThePreferences) {
    struct Case {
        int fit;
        int w, h, logical_w, logical_h;
    };
    // A logical size of 0 x 0 means the renderer has none set. Without fitting, the 768 x 576
    // picture is enlarged by 4/3 on both axes: 768 * 4 / 3 = 1024 and 576 * 4 / 3 = 768.
    for (const Case& k : {Case{1, 1024, 576, 0, 0}, Case{0, 1024, 768, 768, 576}}) {
        SCOPED_TRACE(k.fit);
        config.fit_to_screen = k.fit;
        start();
        int w, h, lw, lh;
        SDL_GetWindowSize(state().window, &w, &h);
        SDL_RenderGetLogicalSize(state().renderer, &lw, &lh);
        EXPECT_EQ(w, k.w);
        EXPECT_EQ(h, k.h);
        EXPECT_EQ(lw, k.logical_w);
        EXPECT_EQ(lh, k.logical_h);
        EXPECT_STREQ(SDL_GetWindowTitle(state().window), "Orvane Pellin");
        cdi_frontend_shutdown();
    }
}

TEST_F(Frontend, InternalDensity) {
    struct Case {
        const char* value;
        uint32_t density;
    };
    // Only the powers of two from 1 to 64 count. 48 lies in the range but is none of them, and
    // "4x" has text after its digits; these and the other bad values fall back to 1.
    for (const Case& k : {Case{"64", 64}, Case{"1", 1}, Case{"16", 16}, Case{"48", 1}, Case{"0", 1}, Case{"128", 1},
                          Case{"-2", 1}, Case{"abc", 1}, Case{"", 1}, Case{"4x", 1}}) {
        SCOPED_TRACE(k.value);
        setenv("CDI_INTERNAL_SCALE", k.value, 1);
        start();
        EXPECT_EQ(state().density, k.density);
        cdi_frontend_shutdown();
    }
    // Starting at the top value makes the first F8 wrap round to 1 and the second go on to 2.
    setenv("CDI_INTERNAL_SCALE", "64", 1);
    start();
    // Capturing starts after `start`, so start-up messages cannot upset the exact comparison
    // below.
    testing::internal::CaptureStderr();
    push_key(SDLK_F8);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[frontend] internal density 1x (F8 cycles1/2/4/8/16/32/64)\n");
    EXPECT_EQ(state().density, 1u);
    push_key(SDLK_F8);
    pump();
    EXPECT_EQ(state().density, 2u);
}

TEST_F(Frontend, PresentsEachFieldOnceUnlessARedrawIsAsked) {
    start();
    settle();
    uint64_t before = state().presents;
    EXPECT_EQ(before, 0u);  // no field yet: nothing to show
    show_field(1, 1);
    pump();
    EXPECT_EQ(state().presents, 1u);
    EXPECT_EQ(state().texture_width, 768);
    EXPECT_EQ(state().texture_height, 560);
    // Window events still waiting could ask for a redraw of their own and spoil the exact counts
    // that follow.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    pump();
    pump();
    EXPECT_EQ(state().presents, 1u);  // the same sequence again
    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    pump();
    EXPECT_EQ(state().presents, 2u);
    // The sequence alone calls for a present: `field_double` hands over no pixels to a caller that
    // already knows change 1.
    show_field(2, 1);  // a new field with the same pixels
    pump();
    EXPECT_EQ(state().presents, 3u);
    EXPECT_EQ(state().presented_sequence, 2u);

    // A render device reset: the texture is made again, the field redrawn.
    EXPECT_EQ(state().textures_made, 1u);
    // SDL sends this event when the device's textures are lost, so a redraw alone would not be
    // enough.
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&e);
    pump();
    EXPECT_EQ(state().textures_made, 2u);
    EXPECT_EQ(state().presents, 4u);
}

// Pacing on a clock the test moves: the guest is as far behind as it says.
static double g_host_seconds = 100.0;
static double host_now(void*) { return g_host_seconds; }
// Sleeping moves the test's clock at once, so pacing costs no real time and the lag is exactly
// what the test sets.
static void host_sleep(void*, double s) { g_host_seconds += s; }
// Each yield must move the clock a little, or a loop that yields until a deadline would never end.
static void host_yield(void*) { g_host_seconds += 0.0001; }

TEST_F(Frontend, FieldsAreLeftOutWhileTheGuestIsBehind) {
    const RuntimeClock clock{host_now, host_sleep, host_yield, nullptr};
    runtime_set_clock(&clock);
    runtime_set_realtime_pacing(1);
    runtime_pace_cycles(uint32_t(kRuntimePacePoint) + 1);  // a deadline, met
    start();
    settle();
    show_field(1, 1);
    pump();
    EXPECT_EQ(state().presents, 1u);
    // 50 ms behind (a long drawing): new fields are left out, the sound
    // still goes on.
    g_host_seconds += 0.05;
    // Three fields arrive while the guest is late. Each replaces the one before, so only field 4
    // is left to draw; 2 and 3 become the two skipped ones.
    for (uint64_t seq = 2; seq <= 4; ++seq) {
        show_field(seq, seq);
        pump();
    }
    EXPECT_EQ(state().presents, 1u);
    EXPECT_EQ(state().skipped, 0u);  // counted once a later field is drawn
    // Caught up (the guest ran ahead of the clock): the newest field is drawn
    // and the two passed over are counted.
    runtime_pace_cycles(uint32_t(kRuntimePacePoint) / 2);
    g_host_seconds -= 0.05;
    pump();
    EXPECT_EQ(state().presents, 2u);
    EXPECT_EQ(state().presented_sequence, 4u);
    EXPECT_EQ(state().skipped, 2u);
    // A capture is drawn however far behind.
    g_host_seconds += 1.0;
    EXPECT_EQ(cdi_frontend_capture(dir.file("late.bmp").c_str()), 1);
    // Pacing and clock are global and `clock` is a local, so both are put back before it goes out
    // of scope.
    runtime_set_realtime_pacing(0);
    runtime_set_clock(nullptr);
}

TEST_F(Frontend, CaptureSavesTheWindow) {
    start();
    show_field(1, 1);
    pump();
    std::string bmp = dir.file("shot.bmp");
    ASSERT_EQ(cdi_frontend_capture(bmp.c_str()), 1);
    SDL_Surface* shot = SDL_LoadBMP(bmp.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1024);
    EXPECT_EQ(shot->h, 576);
    // The loaded bitmap may have another pixel layout; converting it lets the test read whole
    // 32-bit pixels.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is in bytes, hence the division by 4 to step in pixels. Row 288, column 512 is the
    // middle of the 1024 x 576 window.
    uint32_t centre = static_cast<uint32_t*>(argb->pixels)[288 * argb->pitch / 4 + 512];
    EXPECT_EQ(centre & 0xFFFFFF, field.colour & 0xFFFFFF);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
    EXPECT_EQ(cdi_frontend_capture(""), 0);
}

TEST_F(Frontend, QuitEvents) {
    start();
    settle();
    // Escape counts only when it comes from the front end's own window, so an unknown window id
    // must leave the run going.
    push_key(SDLK_ESCAPE, window_id() + 100);  // another window's Escape
    EXPECT_EQ(pump(), 1);
    push_key(SDLK_ESCAPE);
    EXPECT_EQ(pump(), 0);
    // Empties the queue so that the second 0 can come only from SDL_QUIT and not from something
    // left over.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(pump(), 0);
}

// The decoder's ramp through volume and mute into the disk driver's file.
TEST_F(Frontend, AudioVolumeAndMute) {
    struct Case {
        int enabled, volume;
    };
    for (const Case& k : {Case{1, 100}, Case{1, 50}, Case{0, 100}}) {
        SCOPED_TRACE(k.volume + 1000 * k.enabled);
        decoder.samples.clear();
        decoder.position = 0;
        for (int i = 0; i < 2048; ++i) {
            // The ramp runs from -13000 to 2047 * 13 - 13000 = 13611, so neither it nor its
            // negation overflows 16 bits.
            int16_t v = int16_t(i * 13 - 13000);  // negative and odd values: truncation toward zero
            decoder.samples.push_back(v);
            decoder.samples.push_back(int16_t(-v));
        }
        config.audio_enabled = k.enabled;
        config.volume = k.volume;
        start();
        ASSERT_NE(state().audio, 0u);
        pump();
        // Muting must still read the decoder; otherwise old sound would pile up and play late once
        // the sound came back.
        EXPECT_EQ(decoder.position, decoder.samples.size());  // drained in every case
        // Waits at most two seconds for the queue to empty. The extra 100 ms afterwards is for
        // audio already taken from the queue but not yet written by the device.
        for (int i = 0; i < 200 && SDL_GetQueuedAudioSize(state().audio) > 0; ++i) SDL_Delay(10);
        SDL_Delay(100);
        cdi_frontend_shutdown();
        std::vector<int16_t> got = audio_file();
        std::vector<int16_t> want = decoder.samples;
        // The product is an int, so it cannot overflow, and the division cuts toward zero: -12987
        // * 50 / 100 is -6493, where rounding down would give -6494.
        for (int16_t& v : want) v = k.enabled ? int16_t(v * k.volume / 100) : 0;
        if (!k.enabled) {
            for (int16_t v : got) ASSERT_EQ(v, 0);
            continue;
        }
        // The device played silence before the ramp came.
        auto at = std::search(got.begin(), got.end(), want.begin(), want.end());
        EXPECT_NE(at, got.end());
    }
}

// A quarter of a second at 37800 frames of 4 bytes is 37800 bytes. With that much queued the
// decoder is left alone; one byte less and it is read once.
TEST_F(Frontend, AudioTopUpStopsAtAQuarterSecond) {
    decoder.samples.assign(4096, 1);
    start();
    // A paused device does not drain its queue, so the level stays exact during the delay in
    // `pump`.
    SDL_PauseAudioDevice(state().audio, 1);
    std::vector<uint8_t> queued(37800, 0);
    SDL_QueueAudio(state().audio, queued.data(), uint32_t(queued.size()));
    pump();
    EXPECT_EQ(decoder.reads, 0);
    SDL_ClearQueuedAudio(state().audio);
    SDL_QueueAudio(state().audio, queued.data(), 37799);
    pump();
    EXPECT_EQ(decoder.reads, 1);
}

TEST_F(Frontend, NoAudioDeviceReadsNothing) {
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    decoder.samples.assign(4096, 1);
    testing::internal::CaptureStderr();
    // `start` still expects init to return 1, so a missing audio device costs the sound but not
    // the run.
    start();
    std::string err = testing::internal::GetCapturedStderr();
    // `rfind` with position 0 can match only at the very beginning, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(err.rfind("[frontend] audio ", 0), 0u) << err;
    EXPECT_EQ(state().audio, 0u);
    pump();
    pump();
    EXPECT_EQ(decoder.reads, 0);
}

TEST(FrontendWords, Keyboard) {
    PlayerConfig c;
    cdi_player_config_defaults(&c);
    struct Case {
        int32_t key0;
        std::vector<int> down;
        uint32_t word;
    };
    // Key 4 stands in for key 80 only while `key[0]` is 80; once 30 is bound there, both stop
    // working. Two keys for the same direction still set one bit. A binding of 0 is never held,
    // even with `keys[0]` set, and 600 lies past the table.
    const Case cases[] = {
        {80, {80}, 0x01}, {80, {4}, 0x01}, {30, {4}, 0x00}, {30, {80}, 0x00}, {30, {30}, 0x01},
        {80, {82, 26}, 0x02}, {80, {7, 22}, 0x0C}, {80, {40}, 0x10}, {80, {44}, 0x10}, {80, {29}, 0x10},
        {80, {42}, 0x20}, {80, {27}, 0x20}, {0, {0}, 0x00}, {600, {}, 0x00},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key0);
        uint8_t keys[512] = {};
        for (int d : k.down) keys[d] = 1;
        c.key[0] = k.key0;
        EXPECT_EQ(cdi_frontend_keyboard_word(&c, keys, 512), k.word);
    }
    // A state array shorter than the binding: never read past its end.
    uint8_t few[10] = {};
    c.key[0] = 80;
    EXPECT_EQ(cdi_frontend_keyboard_word(&c, few, 10), 0u);
    c.key[0] = 511;
    uint8_t all[512];
    memset(all, 1, sizeof all);
    // Entries 0 to 510 are all held, so the five other bits are set; bit 0 alone is missing, 0x3F
    // - 0x01 = 0x3E.
    EXPECT_EQ(cdi_frontend_keyboard_word(&c, all, 511), 0x3Eu);  // 511 lies past a 511-entry state
}

TEST(FrontendWords, Controller) {
    PlayerConfig c;
    cdi_player_config_defaults(&c);
    RiDevice s{};
    // Entry i of `pad` feeds bit i of the word: left gives 0x01 and button A 0x10, together 0x11.
    s.buttons = 1u << SDL_CONTROLLER_BUTTON_A | 1u << SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    EXPECT_EQ(cdi_frontend_controller_word(&c, &s), 0x11u);
    c.pad[2] = 101;  // right: left stick x beyond +16,000
    // The limit itself does not count as pushed; 16001 is the first value that adds bit 2, making
    // 0x15.
    s.axes[0] = 16000;
    EXPECT_EQ(cdi_frontend_controller_word(&c, &s), 0x11u);
    s.axes[0] = 16001;
    EXPECT_EQ(cdi_frontend_controller_word(&c, &s), 0x15u);
    c.pad[1] = 50;  // invalid codes are never held
    c.pad[3] = 999;
    // With every button down, only a code that names no input can leave its bit clear. The mask
    // 0x0A picks bits 1 and 3, those of the two invalid codes.
    s.buttons = 0xFFFFFFFF;
    EXPECT_EQ(cdi_frontend_controller_word(&c, &s) & 0x0A, 0u);
}

namespace {

// Returns a device index, negative on failure. An index can shift as pads come and go, so the
// tests turn it into an instance id to tell pads apart.
int attach_pad(uint16_t vendor) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 21;
    desc.vendor_id = vendor;
    desc.product_id = 1;
    desc.name = "Test Pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace

TEST_F(Frontend, ChoosingAController) {
    config.source = 2;
    // The values are indexes into `ids` below, where entry 0 is -1, the id expected when no pad is
    // open.
    enum Pick { kNone, kFirst, kSecond };
    struct Case {
        const char* what;
        bool prefer_second, guid_of_first;
        Pick opened;
    };
    // With two pads and nothing to choose by, none is opened; `UnpluggedPadGivesWayToTheNewOne`
    // shows that a lone pad is taken without being asked for. When the preference and the GUID
    // disagree, the GUID decides.
    const Case cases[] = {
        {"two pads, no preference", false, false, kNone},
        {"preferred second", true, false, kSecond},
        {"GUID of the first", false, true, kFirst},
        {"preferred outside the GUID", true, true, kFirst},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The front end's SDL_Quit ends the pads too: two new ones each time,
        // distinct vendor ids for distinct GUIDs.
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0);
        int a = attach_pad(0x1111), b = attach_pad(0x2222);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        SDL_JoystickID ids[3] = {-1, SDL_JoystickGetDeviceInstanceID(a), SDL_JoystickGetDeviceInstanceID(b)};
        char guid_a[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(a), guid_a, sizeof guid_a);
        // Instance ids start at 0, so the setting holds the id plus 1 and keeps 0 for no
        // preference.
        config.preferred_controller = k.prefer_second ? ids[2] + 1 : 0;
        snprintf(config.gamepad_guid, sizeof config.gamepad_guid, "%s", k.guid_of_first ? guid_a : "");
        start();
        EXPECT_EQ(state().controller_id, ids[k.opened]);
        pump();
        EXPECT_EQ(cdi_input_get(), 0u);
        if (k.opened == kFirst) {
            // The open pad's button A is button 1 of the word.
            SDL_Joystick* js = SDL_JoystickOpen(a);
            SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
            pump();
            EXPECT_EQ(cdi_input_get(), uint32_t(CDI_INPUT_BUTTON1));
            SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 0);
            pump();
            EXPECT_EQ(cdi_input_get(), 0u);
            SDL_JoystickClose(js);
        }
        cdi_frontend_shutdown();
    }
}

TEST_F(Frontend, UnpluggedPadGivesWayToTheNewOne) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0);
    int a = attach_pad(0x3333);
    ASSERT_GE(a, 0);
    // The instance id is taken while the pad is still attached; the second pad may later get the
    // same index but never the same id.
    SDL_JoystickID id_a = SDL_JoystickGetDeviceInstanceID(a);
    config.source = 2;
    start();
    ASSERT_EQ(state().controller_id, id_a);
    // The old pad goes and the new one comes without a pump between them, so the front end meets
    // both changes together.
    ASSERT_EQ(SDL_JoystickDetachVirtual(a), 0);
    int b = attach_pad(0x4444);
    ASSERT_GE(b, 0);
    SDL_JoystickID id_b = SDL_JoystickGetDeviceInstanceID(b);
    for (int i = 0; i < 5; ++i) pump();
    EXPECT_EQ(state().controller_id, id_b);
}

TEST_F(Frontend, RelativeMotionKeepsFractions) {
    // At this setting one unit of motion is worth half a pixel: the first step yields 0 and the
    // second completes a whole one. The negative axis does the same, so -0.5 must give 0 and not
    // -1.
    config.sensitivity = 0.03f;
    start();
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    ASSERT_EQ(cdi_input_mouse_active(), 1);
    int32_t x, y;
    push_motion(10, 10, 1, -1);
    pump();
    cdi_input_pending_relative(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    push_motion(11, 9, 1, -1);
    pump();
    cdi_input_pending_relative(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -1);

    // Inverted axes and unity sensitivity.
    config.sensitivity = 0.06f;
    config.invert_x = 1;
    cdi_frontend_shutdown();
    // Clears the motion held in the input state, so that the 1 and -1 from the first half cannot
    // add to the next result.
    cdi_input_clear_relative();
    start();
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    push_motion(10, 10, 3, 2);
    pump();
    cdi_input_pending_relative(&x, &y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 2);
}

TEST_F(Frontend, ClickInAbsoluteModeMovesTheCursorFirst) {
    start();
    cursor.control = 1u << 23;  // shown
    cursor.x = 100;
    cursor.y = 50;
    // The field's size is needed to map window positions to field positions, so a field is shown
    // before the click.
    show_field(1, 1);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    ASSERT_EQ(state().texture_width, 768);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window_id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 512;  // the window is 1024 x 576: the field's centre
    e.button.y = 288;
    SDL_PushEvent(&e);
    pump();
    int32_t x, y;
    cdi_input_pending_relative(&x, &y);
    // The click maps to x = 512 * 768 / 1024 = 384 and y = 288 * 560 / 576 = 280. The motion is
    // the way there from the cursor at (100, 50): 284 and 230.
    EXPECT_EQ(x, 384 - 100);
    EXPECT_EQ(y, 280 - 50);
    // The guest takes the motion, then sees the button.
    cdi_input_take_relative(&x, &y, -1000, 1000, -1000, 1000);
    EXPECT_EQ(cdi_input_get() & CDI_INPUT_BUTTON1, uint32_t(CDI_INPUT_BUTTON1));

    // A motion outside the window is ignored.
    push_motion(2000, 10, 0, 0);
    pump();
    cdi_input_pending_relative(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// A dropped file that is no disc image: the media service says why, the run
// goes on with its disc and title.
TEST_F(Frontend, DroppedFileThatIsNoImage) {
    cdi_media_init();
    start();
    std::string junk = dir.write("notes.txt", "not a disc image\n");
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.windowID = window_id();
    // SDL leaves it to the receiver to free a dropped file's name with SDL_free, so the string has
    // to come from SDL's allocator.
    e.drop.file = SDL_strdup(junk.c_str());
    SDL_PushEvent(&e);
    testing::internal::CaptureStderr();
    EXPECT_EQ(pump(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[media]"), std::string::npos) << err;
    EXPECT_EQ(cdi_media_present(), 0);
    EXPECT_STREQ(SDL_GetWindowTitle(state().window), "Orvane Pellin");
}
