// The front end: one SDL window with a 2D renderer and a streaming texture
// for the fields, the audio device in queue mode, and the event pump that
// turns window, keyboard, mouse and controller events into player actions
// and the pointing-device word.
#include "player/shell/frontend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/devices/input_state.h"
#include "player/devices/mcd212_video.h"
#include "player/devices/media.h"
#include "player/devices/xa_audio.h"
#include "player/core/timing.h"
#include "player/shell/gpu.h"
#include "player/shell/gpu_choice.h"
#include "player/shell/raster.h"
#include "player/shell/render_profile.h"
#include "player/shell/window_size.h"

// Start-up configures options, calls cdi_frontend_init, and then calls cdi_frontend_pump
// repeatedly until it returns 0. Each pump tops up the audio queue and tries to show the newest
// field, and every few milliseconds it first handles the waiting events and publishes the input
// word. A field reaches the window either through the GL path or through the CPU framebuffer and
// the streaming texture, with present_frame choosing between them. Window, textures and counters
// live in the single state s, which cdi_frontend_shutdown returns to its starting values. Events,
// resets and resizes mostly just set s.redraw and leave the drawing to the next present_frame.
static const char kTitle[] = "Orvane Pellin";
// Capacity of the framebuffer in pixels, passed along with it to the copy and raster calls.
static constexpr uint32_t kFramePixels = 768 * 560;
static constexpr int kAudioRate = 37800;
// At 37800 frames of 4 bytes a second, 37799 bytes last 0.25 s. One chunk may still go on top of
// that, 8192 bytes or about 54 ms.
static constexpr uint32_t kAudioQueueLimit = 37799;  // bytes, about a quarter second
static constexpr uint32_t kAudioChunkFrames = 2048;
static constexpr uint64_t kPollIntervalMs = 4;
static constexpr int32_t kAxisThreshold = 16000;
// A field is left out while the guest is more than one field behind the
// host clock, so drawing never holds guest time (and the sound) back. A host
// too slow for the guest itself still shows a field each time pacing gives
// up the lag (0.2 s) and starts again from now.
static constexpr double kSkipLagSeconds = 1001.0 / 60000.0;

static PlayerConfig options;
// While this is 0, cdi_frontend_init fills in the defaults, so configuring is optional but must
// come first.
static int options_ready;

static struct FrontendState {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    SDL_Texture* readback;
    // The last picture from the GL path, or null. It is not destroyed here and may be the
    // streaming texture itself.
    SDL_Texture* gpu_texture;
    SDL_GameController* controller;
    int32_t controller_id = -1;
    SDL_AudioDeviceID audio;
    uint32_t* framebuffer;
    // Both are 0 while there is no streaming texture; mouse_motion relies on that.
    uint16_t texture_width, texture_height;
    uint64_t presented_sequence;
    // Change count of the pixels last prepared for showing. 0 stands for nothing known, which
    // makes the next field count as changed.
    uint64_t changes;
    uint64_t raster_epoch;
    uint64_t next_poll;
    int fullscreen;
    int mouse_captured;
    // Refers to the mouse, not to the screenshot of capture_path.
    int capture_requested;
    // Parts of a pixel left over from relative mouse motion.
    float remainder_x, remainder_y;
    // Internal scale, a power of two from 1 to 64.
    uint32_t density;
    int redraw;
    uint64_t presents, textures_made;
    uint64_t skipped;          // fields never drawn
    int sdl_started;
} s;

// Set only for the length of one cdi_frontend_capture call. While it is set, present_frame does
// not leave the field out for lag.
static const char* capture_path;
static int capture_result;

// Where fields, audio and the guest cursor come from; tests put doubles here.
static CdiFrontendSources sources = {mcd212_video_copy_changed_frame, cdi_audio_read_frames,
                                     mcd212_video_debug_cursor};

// Null puts the real video and audio sources back.
void cdi_frontend_set_sources_for_test(const CdiFrontendSources* test_sources) {
    sources = test_sources ? *test_sources
                           : CdiFrontendSources{mcd212_video_copy_changed_frame, cdi_audio_read_frames,
                                                mcd212_video_debug_cursor};
}

void cdi_frontend_configure(const PlayerConfig* config) {
    options = *config;
    options_ready = 1;
}

// ---- input mapping ------------------------------------------------------

uint32_t cdi_frontend_keyboard_word(const PlayerConfig* c, const uint8_t* keys, int count) {
    // A binding still at its default also answers to a second key.
    static const int32_t kDefault[6] = {80, 82, 79, 81, 29, 27};
    // An entry of 0 means no further key, because down() refuses codes below 1. Binding 4 left at
    // 29 therefore answers to 40 and 44 as well, while binding 4 moved to another key answers to
    // that key alone.
    static const int32_t kSecond[6][2] = {{4, 0}, {26, 0}, {7, 0}, {22, 0}, {40, 44}, {42, 0}};
    // The code is checked against the array length SDL reported before it is used as an index.
    auto down = [&](int32_t code) { return code >= 1 && code <= 511 && code < count && keys[code]; };
    uint32_t word = 0;
    for (int n = 0; n < 6; ++n) {
        bool held = down(c->key[n]);
        if (c->key[n] == kDefault[n]) held = held || down(kSecond[n][0]) || down(kSecond[n][1]);
        // Bit n stands for binding n, so holding bindings 0 and 4 gives 1 + 16 = 17.
        if (held) word |= 1u << n;
    }
    return word;
}

// Uses the same bit layout as the keyboard word, and works on a plain sample, so no real
// controller is needed to call it.
uint32_t cdi_frontend_controller_word(const PlayerConfig* c, const RiDevice* sample) {
    uint32_t word = 0;
    for (int n = 0; n < 6; ++n)
        if (ri_binding_held(sample, uint32_t(c->pad[n]), kAxisThreshold)) word |= 1u << n;
    return word;
}

static uint32_t controller_sample_word() {
    if (!s.controller) return 0;
    RiDevice sample{};
    // Bit b of the sample is SDL button b; an unpressed button leaves its bit at 0.
    for (int b = 0; b <= 20; ++b)
        if (SDL_GameControllerGetButton(s.controller, SDL_GameControllerButton(b))) sample.buttons |= 1u << b;
    for (int a = 0; a < 6; ++a) sample.axes[a] = SDL_GameControllerGetAxis(s.controller, SDL_GameControllerAxis(a));
    return cdi_frontend_controller_word(&options, &sample);
}

// Source 1 is the keyboard and source 2 the controller. Any other value yields 0, so no binding is
// held.
static uint32_t input_word() {
    if (options.source == 1) {
        int count = 0;
        const uint8_t* keys = SDL_GetKeyboardState(&count);
        return cdi_frontend_keyboard_word(&options, keys, count);
    }
    if (options.source == 2) return controller_sample_word();
    return 0;
}

static void close_controller() {
    if (s.controller) SDL_GameControllerClose(s.controller);
    s.controller = nullptr;
    // SDL instance ids are not negative, so -1 cannot match a later removal event.
    s.controller_id = -1;
}

// Opens the preferred controller, or the only one that matches the GUID
// preference; with several candidates and no preference, none.
static void open_first_controller() {
    int chosen = -1, matches = 0, candidate = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
        // The GUID filter comes first: a preferred controller with another GUID is passed over
        // too.
        if (options.gamepad_guid[0] && strcmp(options.gamepad_guid, guid) != 0) continue;
        // The preference is stored as instance id plus 1, leaving 0 free for no preference:
        // instance 0 is preferred as 1.
        if (options.preferred_controller != 0 && options.preferred_controller == SDL_JoystickGetDeviceInstanceID(i) + 1) {
            chosen = i;
            break;
        }
        matches += 1;
        candidate = i;
    }
    // A preferred controller that is not connected falls back to the same rule, a single candidate
    // or nothing.
    if (chosen < 0 && matches == 1) chosen = candidate;
    if (chosen < 0) return;
    s.controller = SDL_GameControllerOpen(chosen);
    if (s.controller) s.controller_id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.controller));
}

// Brings the host mouse in line with what is wanted now and does nothing if it already is, so it
// can be called after each focus change. It returns 0 only when relative mode is refused, which
// fails start-up or ends the run.
static int apply_mouse_capture() {
    bool want = s.capture_requested && cdi_input_mouse_active();
    if (want && !s.mouse_captured) {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
            fprintf(stderr, "[frontend] cannot capture relative mouse: %s\n", SDL_GetError());
            return 0;
        }
        SDL_SetWindowGrab(s.window, SDL_TRUE);
        SDL_ShowCursor(SDL_DISABLE);
        s.mouse_captured = 1;
    } else if (!want && s.mouse_captured) {
        SDL_SetWindowGrab(s.window, SDL_FALSE);
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
        s.mouse_captured = 0;
    }
    return 1;
}

// Moves the guest cursor in one of two ways: to the host pointer's position when the guest shows a
// cursor and the mouse is not to be captured, or else by scaled relative steps.
static void mouse_motion(int x, int y, int dx, int dy) {
    if (!cdi_input_mouse_active()) return;
    Mcd212CursorInfo cursor;
    sources.debug_cursor(&cursor);
    bool shown = cursor.control & (1u << 23);
    if (!s.capture_requested && shown && s.texture_width && s.texture_height) {
        // Absolute: the guest cursor lands under the host pointer.
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(s.renderer, &lw, &lh);
        // No logical size is set with fit_to_screen; the picture then covers the whole window, so
        // the window size is the right scale.
        if (lw == 0 || lh == 0) SDL_GetWindowSize(s.window, &lw, &lh);
        if (lw <= 0 || lh <= 0 || x < 0 || y < 0 || x >= lw || y >= lh) return;
        // With a 384 pixel wide field and a logical width of 768, x = 100 becomes 50. The product
        // is taken in 64 bits before the division.
        int32_t tx = int32_t(int64_t(s.texture_width) * x / lw);
        int32_t ty = int32_t(int64_t(s.texture_height) * y / lh);
        // Mirrors within the field: 50 of 384 becomes 333, and 0 becomes 383, so the result stays
        // in range.
        if (options.invert_x) tx = s.texture_width - tx - 1;
        if (options.invert_y) ty = s.texture_height - ty - 1;
        int32_t px = 0, py = 0;
        cdi_input_pending_relative(&px, &py);
        // Motion still pending is subtracted, or several events before the cursor moves would add
        // up. For a target of 50, a cursor at 40 and 4 pending, 6 is sent.
        cdi_input_mouse_motion(tx - cursor.x - px, ty - cursor.y - py);
        return;
    }
    // A sensitivity of 0.06 passes host motion through unchanged.
    const float factor = options.sensitivity / 0.06f;
    float fx = s.remainder_x + float(dx) * factor * (options.invert_x ? -1.0f : 1.0f);
    float fy = s.remainder_y + float(dy) * factor * (options.invert_y ? -1.0f : 1.0f);
    int32_t ix = int32_t(fx), iy = int32_t(fy);  // toward zero
    // The fraction is kept with its sign, so slow motion is not lost: at factor 0.5 a step of 3
    // sends 1 and keeps 0.5, and the next step of 3 sends 2.
    s.remainder_x = fx - float(ix);
    s.remainder_y = fy - float(iy);
    if (ix || iy) cdi_input_mouse_motion(ix, iy);
}

static void mouse_button(const SDL_MouseButtonEvent& e) {
    if (!cdi_input_mouse_active()) return;
    int binding;
    switch (e.button) {
    case SDL_BUTTON_LEFT: binding = options.bind[0]; break;
    case SDL_BUTTON_RIGHT: binding = options.bind[1]; break;
    case SDL_BUTTON_MIDDLE: binding = options.bind[2]; break;
    default: return;
    }
    // A binding outside 0 to 5 leaves the mouse button without effect, and also keeps the shift
    // below within the six action bits.
    if (binding < 0 || binding > 5) return;
    if (e.state == SDL_PRESSED) {
        // In absolute mode this puts the cursor under the pointer before the press counts. In
        // relative mode the zero deltas send nothing.
        mouse_motion(e.x, e.y, 0, 0);
        cdi_input_mouse_button_mask(1u << binding, 1);
    } else {
        cdi_input_mouse_button_mask(1u << binding, 0);
    }
}

// ---- initialisation and shutdown -----------------------------------------

static uint32_t density_from_environment() {
    const char* v = getenv("CDI_INTERNAL_SCALE");
    if (!v || !*v) return 1;
    // strtoul alone would accept leading spaces and a sign, so anything but digits is turned down
    // first.
    for (const char* p = v; *p; ++p)
        if (*p < '0' || *p > '9') return 1;
    errno = 0;
    unsigned long n = strtoul(v, nullptr, 10);
    // n & (n - 1) is 0 for powers of two alone: 8 & 7 is 0, but 6 & 5 is 4, so 6 falls back to 1.
    if (errno || n < 1 || n > 64 || (n & (n - 1))) return 1;
    return uint32_t(n);
}

// A failure here is reported but does not stop the front end; s.audio stays 0 and pump_audio then
// does nothing.
static void open_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "[frontend] audio subsystem unavailable: %s\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    // SDL_QueueAudio works only on a device opened without a callback.
    want.callback = nullptr;
    SDL_AudioSpec have;
    // The last argument allows no format changes, so SDL converts if it must and a frame stays 4
    // bytes, as the queue arithmetic assumes.
    s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.audio == 0) {
        fprintf(stderr, "[frontend] audio output unavailable: %s\n", SDL_GetError());
        return;
    }
    // SDL opens devices paused; queued data would not play without this.
    SDL_PauseAudioDevice(s.audio, 0);
}

static void sync_window_size();

// Used once SDL has started. The shutdown copes with whatever has not been created yet.
static int fail_init() {
    cdi_frontend_shutdown();
    return 0;
}

// Returns 1 when ready and 0 after a failure, with everything made so far released again. Hints
// come before the SDL objects they affect, and mouse setup comes last because it needs the window.
int cdi_frontend_init(int capture_mouse) {
    if (!options_ready) cdi_player_config_defaults(&options);
    SDL_SetMainReady();
    // Lets the click that gives the window focus reach mouse_button as well.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, options.linear_filter ? "linear" : "nearest");
    if (!getenv("SDL_RENDER_DRIVER")) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Without a display SDL would quietly take its offscreen driver and run
    // with nothing on screen: only drivers that show a picture, unless the
    // user chose one.
    if (!getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "[frontend] SDL initialization failed: %s\n", SDL_GetError());
        return 0;
    }
    // Set only after SDL_Init succeeded, because it decides whether the shutdown calls SDL_Quit.
    s.sdl_started = 1;
    open_audio();

    int w = options.window_width;
    // A width of 1024 gives a height of 576 with fit_to_screen and 768 without it.
    int h = options.fit_to_screen ? w * 9 / 16 : w * 12 / 16;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (getenv("CDI_WINDOW_HIDDEN")) flags |= SDL_WINDOW_HIDDEN;
    s.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!s.window) {
        fprintf(stderr, "[frontend] window creation failed: %s\n", SDL_GetError());
        return fail_init();
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        fprintf(stderr, "[frontend] renderer creation failed: %s\n", SDL_GetError());
        return fail_init();
    }
    // SDL then keeps the picture at 4:3 with bars around it and reports mouse positions in 768 x
    // 576 units. Without a logical size the picture is stretched over the window.
    if (!options.fit_to_screen) SDL_RenderSetLogicalSize(s.renderer, 768, 576);
    SDL_RenderSetIntegerScale(s.renderer, SDL_FALSE);

    s.framebuffer = static_cast<uint32_t*>(calloc(kFramePixels, sizeof(uint32_t)));
    if (!s.framebuffer) {
        fprintf(stderr, "[frontend] framebuffer allocation failed\n");
        return fail_init();
    }
    s.controller_id = -1;
    if (options.fullscreen != 0) {
        s.fullscreen = SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        sync_window_size();
    }
    s.density = density_from_environment();
    s.redraw = 1;
    mcd212_video_capture_raster(1);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    if (options.source == 2) open_first_controller();

    s.capture_requested = capture_mouse;
    // Mouse input belongs to the keyboard source; with a controller it stays off whatever
    // enable_mouse says. Configuration and focus are set before apply_mouse_capture asks whether
    // the mouse is active.
    cdi_input_mouse_configure(options.enable_mouse && options.source == 1);
    cdi_input_mouse_focus((SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0);
    if (!apply_mouse_capture()) return fail_init();
    // The first pump polls at once.
    s.next_poll = SDL_GetTicks64();
    cdi_gpu_choice_reset();
    return 1;
}

void cdi_frontend_shutdown() {
    // The profile reports on the renderer, so it goes out before the reset.
    cdi_render_profile_print_state();
    // GPU resources go while the renderer still exists; below, the textures go before the renderer
    // and the renderer before the window.
    cdi_gpu_reset(0);
    mcd212_video_capture_raster(0);
    cdi_render_profile_shutdown();
    if (s.readback) SDL_DestroyTexture(s.readback);
    cdi_input_set_frontend(0);
    cdi_input_mouse_focus(0);
    if (s.mouse_captured) {
        SDL_SetWindowGrab(s.window, SDL_FALSE);
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
    }
    cdi_input_mouse_configure(0);
    close_controller();
    if (s.audio) SDL_CloseAudioDevice(s.audio);
    free(s.framebuffer);
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.sdl_started) SDL_Quit();
    // With every handle cleared, a second shutdown finds nothing to destroy and a new init starts
    // afresh. The options are kept.
    s = FrontendState{};
}

// ---- audio ------------------------------------------------------------------

static void pump_audio() {
    // Audio is not read while enough is queued, so it stays with the source instead of piling up
    // in SDL.
    if (!s.audio || SDL_GetQueuedAudioSize(s.audio) > kAudioQueueLimit) return;
    static int16_t samples[kAudioChunkFrames * 2];
    uint32_t frames = sources.read_audio(samples, kAudioChunkFrames);
    if (frames == 0) return;
    if (!options.audio_enabled) {
        // Muted sound is still read and queued as silence, so the source drains at the same pace
        // as with sound.
        memset(samples, 0, frames * 4);
    } else if (options.volume != 100) {
        // Widened to 32 bits for the product; the division rounds toward zero. At volume 50 a
        // sample of 1001 becomes 500.
        for (uint32_t i = 0; i < frames * 2; ++i) samples[i] = int16_t(int32_t(samples[i]) * options.volume / 100);
    }
    if (SDL_QueueAudio(s.audio, samples, frames * 4) != 0)
        fprintf(stderr, "[frontend] audio queue failed: %s\n", SDL_GetError());
}

// ---- presentation -----------------------------------------------------------

static int upload(uint16_t w, uint16_t h) {
    cdi_gpu_native_fallback(w, h, s.density);
    cdi_render_profile_begin(0);
    // Rows lie in the framebuffer without gaps, so the pitch is the field width times 4 bytes, not
    // that of the largest field.
    int ok = SDL_UpdateTexture(s.texture, nullptr, s.framebuffer, w * 4) == 0;
    // SDL batches its work; the flush brings it inside the timed section. It is left out when not
    // profiling.
    if (ok && cdi_render_profile_enabled()) SDL_RenderFlush(s.renderer);
    cdi_render_profile_end(0);
    if (!ok) {
        fprintf(stderr, "[frontend] texture update failed: %s\n", SDL_GetError());
        return 0;
    }
    cdi_render_profile_upload(uint64_t(w) * h * 4);
    return 1;
}

static int ensure_texture(uint16_t w, uint16_t h) {
    // The usual case, with the size unchanged. A missing texture, as after render_reset, goes on
    // to be made again.
    if (s.texture && s.texture_width == w && s.texture_height == h) return 1;
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.readback) SDL_DestroyTexture(s.readback);
    s.texture = s.readback = nullptr;
    s.texture_width = s.texture_height = 0;
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!s.texture) {
        fprintf(stderr, "[frontend] cannot create %ux%u texture: %s\n", unsigned(w), unsigned(h), SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
    s.textures_made += 1;
    s.texture_width = w;
    s.texture_height = h;
    if (cdi_render_profile_init(s.renderer, s.texture)) {
        // This target exists only while profiling, and streaming_picture takes its presence as the
        // sign to use it.
        s.readback = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!s.readback) return 0;
        SDL_SetTextureBlendMode(s.readback, SDL_BLENDMODE_NONE);
    }
    cdi_gpu_init(s.renderer, s.texture);
    return 1;
}

// Must run after the picture is drawn and before SDL_RenderPresent, since the back buffer is not
// defined afterwards. The image has the size of the renderer output, bars included, and the result
// is 1 only if both reading and saving worked.
static void save_capture() {
    int w = 0, h = 0;
    capture_result = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &w, &h) == 0 && w > 0 && h > 0) {
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot) {
            if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
                SDL_SaveBMP(shot, capture_path) == 0)
                capture_result = 1;
            SDL_FreeSurface(shot);
        }
    }
    capture_path = nullptr;
}

// The streaming texture holds the picture; through the read-back target
// while profiling. Returns the texture to show, or null on a failure.
static SDL_Texture* streaming_picture(uint64_t sequence, uint64_t changes) {
    s.changes = changes;
    if (!s.readback) return s.texture;
    cdi_render_profile_begin(1);
    bool ok = SDL_SetRenderTarget(s.renderer, s.readback) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        SDL_RenderClear(s.renderer);
        SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
        SDL_RenderFlush(s.renderer);
    }
    cdi_render_profile_end(1);
    if (ok) cdi_render_profile_readback(s.renderer, s.framebuffer, s.texture_width, s.texture_height, sequence);
    // The window is made the target again even after a failure, or the later drawing would land in
    // the texture.
    if (SDL_SetRenderTarget(s.renderer, nullptr) != 0 || !ok) return nullptr;
    return s.readback;
}

static double elapsed_ms(uint64_t start) {
    return double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

// The CPU path on a field the GL path draws too, timed for the choice of
// path: the raster and the upload of the streaming texture (which is not
// shown meanwhile). Nothing is counted.
static double time_cpu_path(const RasterFrame* frame, uint16_t w) {
    // Overwrites s.framebuffer and the streaming texture, so the framebuffer must not be serving
    // as a reference at this point.
    const uint64_t start = SDL_GetPerformanceCounter();
    if (cdi_raster_native(frame, s.framebuffer, kFramePixels))
        SDL_UpdateTexture(s.texture, nullptr, s.framebuffer, w * 4);
    return elapsed_ms(start);
}

// Shows the newest field if there is reason to. It returns 1 also when there was nothing to show
// or the field was left out, and 0 on a drawing failure, which ends the run when called from the
// pump.
static int present_frame() {
    uint64_t epoch = cdi_raster_epoch();
    if (epoch != s.raster_epoch) {
        s.redraw = 1;
        // A new epoch makes earlier results worthless: the change count, the GL picture and the
        // decision that nothing needs drawing.
        s.changes = 0;
        s.gpu_texture = nullptr;
        s.raster_epoch = epoch;
    }
    uint16_t w = 0, h = 0;
    uint64_t sequence = 0, changes = 0;
    // Without a destination this just asks for size, sequence and change count, and whether the
    // pixels differ from those known by s.changes.
    bool changed = sources.copy_changed_frame(nullptr, 0, s.changes, &w, &h, &sequence, &changes) != 0;
    if (sequence == 0 || w == 0 || h == 0 || (sequence == s.presented_sequence && !s.redraw)) return 1;
    // Leaving here keeps s.redraw and presented_sequence as they are, so the pending redraw and
    // the gap are picked up by the next field drawn.
    if (!capture_path && runtime_pace_lag_seconds() > kSkipLagSeconds) return 1;
    if (!ensure_texture(w, h)) return 0;
    cdi_render_profile_frame();
    if (sequence > s.presented_sequence + 1) {
        // Sequence 13 after 10 means that 11 and 12 were never drawn, so 2 is added.
        s.skipped += sequence - s.presented_sequence - 1;
        cdi_render_profile_skipped(sequence - s.presented_sequence - 1);
    }

    RasterFrame* frame = cdi_raster_acquire();
    // The raster counts only if it belongs to the very field just asked about; otherwise the
    // pixels come from the copy source.
    bool match = frame && frame->sequence == sequence && frame->width == w && frame->height == h;
    SDL_Texture* picture = nullptr;
    bool render_gpu = false;
    if (changed || s.redraw) {
        if (!match) {
            // The frame is released exactly once on each path below, and this call is reached with
            // a null frame too.
            cdi_raster_release(frame);
            // Known count 0: a copy of whatever the field holds now.
            sources.copy_changed_frame(s.framebuffer, kFramePixels, 0, &w, &h, &sequence, &changes);
            if (!upload(w, h)) return 0;
            picture = streaming_picture(sequence, changes);
        } else {
            render_gpu = true;
        }
    } else if (!match || !cdi_gpu_choice_gpu_allowed()) {
        cdi_raster_release(frame);
        cdi_gpu_native_fallback(w, h, s.density);
        picture = streaming_picture(sequence, changes);
    } else if (s.gpu_texture && !cdi_render_profile_wants_readback(sequence)) {
        cdi_raster_release(frame);
        // Equal pixels and a GL picture at hand: it is shown again without rendering.
        picture = s.gpu_texture;
    } else {
        render_gpu = true;
    }
    if (render_gpu) {
        const uint32_t* reference = nullptr;
        // The profile compares against the CPU pixels for this field, so they are fetched before
        // the GL path runs.
        if (cdi_render_profile_wants_readback(sequence)) {
            sources.copy_changed_frame(s.framebuffer, kFramePixels, 0, &w, &h, &sequence, &changes);
            reference = s.framebuffer;
        }
        // The GL path while it pays off (gpu_choice.h).
        SDL_Texture* t = nullptr;
        if (cdi_gpu_choice_gpu_allowed()) {
            // Only fields with new pixels and no reference are timed. This also keeps
            // time_cpu_path from overwriting the framebuffer while it holds the reference.
            const bool sample = changed && !reference;
            const double cpu_ms = sample && cdi_gpu_choice_measuring() ? time_cpu_path(frame, w) : 0;
            const uint64_t start = SDL_GetPerformanceCounter();
            t = cdi_gpu_render(frame, s.density, reference);
            const double gpu_ms = elapsed_ms(start);
            // When the sample decides against the GL path, its picture is dropped and this same
            // field is drawn on the CPU below.
            if (t && sample && !cdi_gpu_choice_sample(gpu_ms, cpu_ms)) t = nullptr;
        }
        s.gpu_texture = t;
        if (!t) {
            if (!cdi_raster_native(frame, s.framebuffer, kFramePixels)) {
                cdi_raster_release(frame);
                return 0;
            }
            cdi_raster_release(frame);
            if (!upload(w, h)) return 0;
            picture = streaming_picture(sequence, changes);
        } else {
            cdi_raster_release(frame);
            // The GPU picture shows these pixels too: a later field of equal
            // pixels shows it again without drawing.
            if (t != s.texture) s.changes = changes;
            // When the GL path hands back the streaming texture, it goes through
            // streaming_picture, which records the change count and does the profile's read-back.
            picture = t == s.texture ? streaming_picture(sequence, changes) : t;
        }
    }
    if (!picture) return 0;

    cdi_render_profile_begin(2);
    // Black fills whatever the picture does not cover, such as the bars beside it.
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, picture, nullptr, nullptr);
    if (cdi_render_profile_enabled()) SDL_RenderFlush(s.renderer);
    cdi_render_profile_end(2);
    if (capture_path && *capture_path) save_capture();
    capture_path = nullptr;
    SDL_RenderPresent(s.renderer);
    s.presents += 1;
    cdi_render_profile_finish();
    // Cleared only once a picture has been presented; after a failure the redraw stays due.
    s.redraw = 0;
    s.presented_sequence = sequence;
    return 1;
}

// ---- events -----------------------------------------------------------------

static void render_reset(bool device) {
    // True stands for a lost device and false for lost render targets. The textures are rebuilt in
    // both cases.
    if (device) cdi_render_profile_context_lost();
    cdi_gpu_reset(device ? 1 : 0);
    s.gpu_texture = nullptr;
    s.redraw = 1;
    s.changes = 0;
    // The next ensure_texture finds no texture, makes a new one, replaces the read-back target and
    // sets up the GL path again.
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = nullptr;
    s.texture_width = s.texture_height = 0;
}

// SDL's idea of the window's size made the real one again, so the picture
// is laid out for the window it is drawn in. Without a window manager a
// desktop-fullscreen switch changes nothing on the display but SDL's idea
// (the screen's size): such a switch is undone.
static void sync_window_size() {
    CdiWindowSize real;
    // Without a real size to compare with, SDL's own value is left alone.
    if (!cdi_window_real_size(s.window, &real)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    if (w == real.width && h == real.height) return;
    if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) {
        if (real.managed) return;  // the window manager has yet to resize it
        if (SDL_SetWindowFullscreen(s.window, 0) == 0) s.fullscreen = 0;
    }
    SDL_SetWindowSize(s.window, real.width, real.height);
    s.redraw = 1;
}

static void toggle_fullscreen() {
    Uint32 mode = s.fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The flag follows only a switch SDL accepted. The sync after it may still undo fullscreen and
    // clear the flag.
    if (SDL_SetWindowFullscreen(s.window, mode) == 0) s.fullscreen = !s.fullscreen;
    sync_window_size();
}

// 0 ends the run, 1 goes on.
static int handle_event(const SDL_Event& e) {
    // Window, mouse and key events meant for another window of the process are ignored.
    const Uint32 self = SDL_GetWindowID(s.window);
    switch (e.type) {
    case SDL_QUIT: return 0;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != self) return 1;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: sync_window_size(); s.redraw = 1; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: s.redraw = 1; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            cdi_input_mouse_focus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            // Losing or gaining focus can change whether the mouse is active, so capture is
            // adjusted here; a refused capture ends the run.
            return apply_mouse_capture();
        default: break;
        }
        return 1;
    case SDL_MOUSEMOTION:
        if (e.motion.windowID == self) mouse_motion(e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel);
        return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.windowID == self) mouse_button(e.button);
        return 1;
    case SDL_KEYDOWN: {
        // Key repeat is ignored, or holding F11 would keep switching and holding F8 would run
        // through the densities.
        if (e.key.windowID != self || e.key.repeat) return 1;
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE) return 0;
        if (k == SDLK_F8) {
            s.redraw = 1;
            // Doubling keeps the density a power of two; after 64 it returns to 1.
            s.density = s.density >= 64 ? 1 : s.density * 2;
            fprintf(stderr, "[frontend] internal density %ux (F8 cycles1/2/4/8/16/32/64)\n", s.density);
        } else if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
            toggle_fullscreen();
        }
        return 1;
    }
    case SDL_RENDER_TARGETS_RESET: render_reset(false); return 1;
    case SDL_RENDER_DEVICE_RESET: render_reset(true); return 1;
    case SDL_CONTROLLERDEVICEADDED:
        if (options.source == 2 && !s.controller) open_first_controller();
        return 1;
    case SDL_CONTROLLERDEVICEREMOVED:
        // For a removal, which is an instance id, so it is compared with controller_id and not
        // with a device index.
        if (s.controller && e.cdevice.which == s.controller_id) {
            close_controller();
            if (options.source == 2) open_first_controller();
        }
        return 1;
    case SDL_DROPFILE:
        if (e.drop.file && cdi_media_mount(e.drop.file)) SDL_SetWindowTitle(s.window, kTitle);
        // SDL hands over ownership of the dropped path, so it is freed whether or not the mount
        // succeeded.
        SDL_free(e.drop.file);
        return 1;
    default: return 1;
    }
}

// Returns 0 when the run should end, on a quit event, Escape or a failure. Between polls it still
// feeds audio and shows fields, so neither waits for the 4 ms input interval.
int cdi_frontend_pump() {
    uint64_t now = SDL_GetTicks64();
    if (now < s.next_poll) {
        pump_audio();
        return present_frame();
    }
    s.next_poll = now + kPollIntervalMs;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (!handle_event(e)) {
            // A dropped path not yet taken off the queue is freed with SDL.
            return 0;
        }
    }
    // Read after the event loop, which brings SDL's keyboard and controller state up to date.
    cdi_input_set_frontend(input_word());
    pump_audio();
    return present_frame();
}

int cdi_frontend_capture(const char* path) {
    if (!s.renderer || !path || !*path) return 0;
    capture_path = path;
    capture_result = 0;
    // Forces a presentation even if the current field is already on the screen.
    s.redraw = 1;
    if (!present_frame()) {
        capture_path = nullptr;
        return 0;
    }
    // Nothing was presented (no field yet): nothing saved.
    capture_path = nullptr;
    return capture_result;
}

// Hands out a snapshot of the state. The window and renderer still belong to the front end and are
// gone after shutdown.
void cdi_frontend_debug(CdiFrontendDebug* out) {
    *out = CdiFrontendDebug{};
    out->window = s.window;
    out->renderer = s.renderer;
    out->audio = s.audio;
    out->controller_id = s.controller_id;
    out->texture_width = s.texture_width;
    out->texture_height = s.texture_height;
    out->density = s.density;
    out->presented_sequence = s.presented_sequence;
    out->presents = s.presents;
    out->textures_made = s.textures_made;
    out->skipped = s.skipped;
    out->fullscreen = s.fullscreen;
    out->mouse_captured = s.mouse_captured;
    out->redraw = s.redraw;
    out->remainder_x = s.remainder_x;
    out->remainder_y = s.remainder_y;
}
