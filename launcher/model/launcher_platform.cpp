// The launcher window on SDL2 with its own OpenGL 3.3 core context.
#include "launcher/model/launcher_platform.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/model/launcher_services.h"
#include "launcher/model/launcher_texture.h"

namespace {

// Opens the launcher's window and GL context, works out its size, place and scale, and tears it
// all down again. Opening first plans a creation size, then creates the window, measures its scale
// and plans a second time for the final size and position. The planning and metrics functions
// compute from their arguments alone, while open and refresh feed them what SDL and the
// environment report. Attaching to a host's window skips the planning and records what the host
// had current, so that close can put it back. The two flags below steer open and close, so they
// must be set before opening.
int g_hidden_window;
int g_quit_sdl = 1;

// Taken off the fit area once per axis before the creation size is chosen, while kPlaceMargin
// applies to each side and grows with the UI scale.
constexpr int kFitMargin = 64;
constexpr float kPlaceMargin = 16.0f;

// Any text counts as set, even "0"; only an unset or empty variable does not.
bool env_set(const char* name) {
    const char* v = getenv(name);
    return v && *v;
}

// Reads a size such as "1280x720". Anything without two positive numbers gives a zero area, which
// open takes as not forced.
LauncherWindowArea forced_area() {
    LauncherWindowArea a = {0, 0, 0, 0};
    const char* v = getenv("REZ_FORCE_USABLE_BOUNDS");
    int w = 0, h = 0;
    if (v && sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        a.w = w;
        a.h = h;
    }
    return a;
}

LauncherWindowArea display_area(int display) {
    LauncherWindowArea a = {0, 0, 0, 0};
    SDL_Rect r;
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &r) == 0) a = {r.x, r.y, r.w, r.h};
    return a;
}

// Only drivers that show a picture: without a display SDL would pick its
// offscreen driver and the launcher would wait in a window nobody sees.
bool driver_shows_a_picture() {
    // A driver named by the user is taken as a deliberate choice, even one that shows nothing.
    if (env_set("SDL_VIDEODRIVER")) return true;
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (strcmp(d, "x11") == 0 || strcmp(d, "wayland") == 0 || strcmp(d, "KMSDRM") == 0);
}

// A failed open leaves no subsystem it started behind.
void platform_undo_init(Uint32 started) {
    if (g_quit_sdl) SDL_Quit();
    else if (started) SDL_QuitSubSystem(started);
}

void platform_fail_sdl(const char* what) {
    fprintf(stderr, "[launcher] %s failed: %s\n", what, SDL_GetError());
}

} // namespace

float launcher_platform_forced_scale(void) {
    const char* v = getenv("REZ_FORCE_SCALE");
    if (!v || !*v) return 0.0f;
    char* end = nullptr;
    double s = strtod(v, &end);
    // The whole text must be a number, so "2x" is refused. The range test is negated so that NaN,
    // which fails each comparison, gives 0 too.
    if (end == v || *end || !(s > 1.0 && s <= 4.0)) return 0.0f;
    return (float)s;
}

LauncherWindowPlan launcher_platform_plan(int req_w, int req_h, LauncherWindowArea fit_area,
                                          LauncherWindowArea place_area, const int borders[4], float ui_scale,
                                          float force_scale) {
    LauncherWindowPlan plan;
    memset(&plan, 0, sizeof plan);
    plan.create_w = req_w;
    plan.create_h = req_h;
    // Without a requested size the plan stays empty, which also keeps zero out of the divisions
    // below.
    if (req_w <= 0 || req_h <= 0) return plan;
    if (fit_area.w > 0 && fit_area.h > 0) {
        int avail_w = fit_area.w - kFitMargin, avail_h = fit_area.h - kFitMargin;
        if (avail_w > 0 && avail_h > 0 && (avail_w < req_w || avail_h < req_h)) {
            // One factor for both axes keeps the proportions. A 1280x720 request in a 1024x768
            // area has 960x704 available, so f is 0.75 and the size 960x540; the height floor
            // below then lifts it to 960x600.
            double f = std::fmin((double)avail_w / req_w, (double)avail_h / req_h);
            if (f > 0.0 && f < 1.0) {
                // The small addend stops a product that lands just under a whole number from
                // losing a pixel.
                int w = (int)std::floor(req_w * f + 1e-9), h = (int)std::floor(req_h * f + 1e-9);
                // The floors of 820 and 600 apply only where the available space can hold them, so
                // the window never outgrows the space because of them.
                if (w <= 819 && avail_w > 819) w = 820;
                if (avail_h > 599 && h < 600) h = 600;
                plan.create_w = w;
                plan.create_h = h;
            }
        }
    }
    // A forced scale replaces the fitted size, even when the result is larger than the area.
    if (force_scale > 0.0f) {
        plan.create_w = (int)(req_w * force_scale);
        plan.create_h = (int)(req_h * force_scale);
    }
    float ui = ui_scale > 0.0f ? ui_scale : 1.0f;
    int want_w = (int)(ui * req_w), want_h = (int)(ui * req_h);
    if (place_area.w <= 0 || place_area.h <= 0) {
        // With no known area the window is resized only when the scale changes its size, and
        // placed stays 0 so that SDL does the centring.
        if (ui != 1.0f) {
            plan.resize = plan.center = 1;
            plan.w = want_w;
            plan.h = want_h;
        }
        return plan;
    }
    int top = borders ? borders[0] : 0, left = borders ? borders[1] : 0;
    int bottom = borders ? borders[2] : 0, right = borders ? borders[3] : 0;
    int margin = (int)(2.0f * kPlaceMargin * ui);
    int room_w = place_area.w - left - right - margin, room_h = place_area.h - top - bottom - margin;
    plan.resize = plan.center = plan.placed = 1;
    // When borders and margin use up the area, the wanted size is kept, since the room would be
    // zero or negative.
    if ((want_w <= room_w && want_h <= room_h) || room_w <= 0 || room_h <= 0) {
        plan.w = want_w;
        plan.h = want_h;
    } else {
        // At scale 1.5 a 1280x720 request wants 1920x1080. In a borderless 1920x1080 area the
        // margin is 48, so the size becomes 1872x1032 at 24,24 and the window is maximised.
        plan.w = room_w;
        plan.h = room_h;
        plan.maximise = 1;
    }
    int x = place_area.x + (place_area.w - plan.w) / 2, y = place_area.y + (place_area.h - plan.h) / 2;
    // Centring ignores the borders, so the position is held back to keep the left and top borders
    // inside the area.
    plan.x = x < place_area.x + left ? place_area.x + left : x;
    plan.y = y < place_area.y + top ? place_area.y + top : y;
    return plan;
}

LauncherMetrics launcher_platform_compute_metrics(int win_w, int win_h, int draw_w, int draw_h, float dpi,
                                                  float force_scale) {
    LauncherMetrics m;
    // A DPI under 96 or unknown counts as 1, so the interface is never shrunk.
    float dpi_scale = dpi > 0.0f && dpi / 96.0f > 1.0f ? dpi / 96.0f : 1.0f;
    float scale = dpi_scale;
    if (win_w > 0 && draw_w > 0) {
        float ratio = (float)draw_w / (float)win_w;
        // A measured pixel ratio beats the DPI guess; the small tolerance keeps rounding from
        // passing as scaling.
        if (ratio > 1.001f) scale = ratio;
    }
    if (force_scale > 0.0f) scale = force_scale;
    bool system_scales = win_w != draw_w || win_h != draw_h;
    // Here window units are already logical units. A 1280x720 window with a 2560x1440 drawable
    // stays 1280x720 logical, with ui_scale 2 and window_scale 1.
    if (scale > 1.0f && system_scales && force_scale <= 0.0f) {
        m.logical_width = win_w;
        m.logical_height = win_h;
        m.window_scale = 1.0f;
    } else if (scale > 1.0f) {
        // The window is in raw pixels or the scale is forced, so the logical size is derived from
        // the drawable. At 144 DPI, 1920x1080 gives scale 1.5, 1280x720 logical and window_scale
        // 1.5.
        m.logical_width = (int)(draw_w / scale);
        m.logical_height = (int)(draw_h / scale);
        if (m.logical_width < 1) m.logical_width = 1;
        if (m.logical_height < 1) m.logical_height = 1;
        m.window_scale = (float)win_w / (float)m.logical_width;
    } else {
        m.logical_width = win_w;
        m.logical_height = win_h;
        m.window_scale = 1.0f;
    }
    // Never a size below 1: the views divide by it.
    if (m.logical_width < 1) m.logical_width = 1;
    if (m.logical_height < 1) m.logical_height = 1;
    m.ui_scale = scale;
    return m;
}

void launcher_platform_refresh_metrics(LauncherPlatform* p) {
    if (!p || !p->window) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(p->window, &ww, &wh);
    SDL_GL_GetDrawableSize(p->window, &dw, &dh);
    float hdpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(p->window);
    // A failed lookup is passed on as DPI 0, which the metrics read as unknown.
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &hdpi, nullptr) != 0) hdpi = 0.0f;
    LauncherMetrics m = launcher_platform_compute_metrics(ww, wh, dw, dh, hdpi, launcher_platform_forced_scale());
    p->drawable_width = dw;
    p->drawable_height = dh;
    p->logical_width = m.logical_width;
    p->logical_height = m.logical_height;
    p->ui_scale = m.ui_scale;
    p->window_scale = m.window_scale;
}

int launcher_platform_open(LauncherPlatform* p, const char* title, int width, int height) {
    if (!p) return 0;
    memset(p, 0, sizeof *p);
    launcher_boot_timing_mark("rui:platform_open:begin");
    SDL_SetMainReady();
    // The DPI hints belong to another platform; they do nothing here.
    SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
    SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "0");
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_HIDAPI_PS5, "1", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_HIDAPI_PS5_RUMBLE, "1", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_DEFAULT);
    const Uint32 wanted = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
    // Read before SDL_Init, so that wanted & ~before names just the subsystems this call started.
    const Uint32 before = SDL_WasInit(SDL_INIT_EVERYTHING);
    if (SDL_Init(wanted) != 0) {
        platform_fail_sdl("SDL_Init");
        return 0;
    }
    // If video was already running, its driver is the caller's choice and is not questioned.
    if (!(before & SDL_INIT_VIDEO) && !driver_shows_a_picture()) {
        SDL_SetError("no display: the video driver %s shows no window", SDL_GetCurrentVideoDriver());
        platform_fail_sdl("SDL_Init");
        platform_undo_init(wanted & ~before);
        return 0;
    }
    SDL_version v;
    SDL_GetVersion(&v);
    fprintf(stderr, "[launcher] SDL runtime %u.%u.%u (%s)\n", v.major, v.minor, v.patch, SDL_GetRevision());
    // SDL applies these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    bool requested = width > 0 && height > 0;
    LauncherWindowArea fit = forced_area();
    bool forced = fit.w > 0;
    // No window exists yet, so display 0 is assumed for the fit; placement below asks for the
    // display the window really landed on.
    if (requested && !forced) fit = display_area(0);
    float force_scale = launcher_platform_forced_scale();
    LauncherWindowArea none = {0, 0, 0, 0};
    // With no place area and a UI scale of 1, this call yields only the creation size.
    LauncherWindowPlan create = launcher_platform_plan(width, height, requested ? fit : none, none, nullptr, 1.0f,
                                                       force_scale);
    bool test_hidden = env_set("REZ_SCRIPT") && env_set("REZ_TEST_HIDDEN");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (test_hidden || g_hidden_window) flags |= SDL_WINDOW_HIDDEN;
    p->window = SDL_CreateWindow(title ? title : "Launcher", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 create.create_w > 0 ? create.create_w : 1, create.create_h > 0 ? create.create_h : 1,
                                 flags);
    if (!p->window) {
        platform_fail_sdl("SDL_CreateWindow");
        platform_undo_init(wanted & ~before);
        return 0;
    }
    p->context = SDL_GL_CreateContext(p->window);
    if (!p->context) {
        platform_fail_sdl("SDL_GL_CreateContext");
        SDL_DestroyWindow(p->window);
        // Cleared so that a later close finds no window and does not shut SDL down a second time.
        p->window = nullptr;
        platform_undo_init(wanted & ~before);
        return 0;
    }
    SDL_GL_MakeCurrent(p->window, p->context);
    SDL_GL_SetSwapInterval(1);
    if (!test_hidden) SDL_RaiseWindow(p->window);
    launcher_platform_refresh_metrics(p);

    if (requested) {
        LauncherWindowArea place = forced ? LauncherWindowArea{0, 0, fit.w, fit.h}
                                          : display_area(SDL_GetWindowDisplayIndex(p->window));
        int b[4] = {0, 0, 0, 0};
        SDL_GetWindowBordersSize(p->window, &b[0], &b[1], &b[2], &b[3]);
        // No fit area and no forced scale are passed, as only the final size and place are wanted.
        // A forced scale still counts, through the p->ui_scale that the refresh above just set.
        LauncherWindowPlan plan = launcher_platform_plan(width, height, none, place, b, p->ui_scale, 0.0f);
        if (plan.resize) SDL_SetWindowSize(p->window, plan.w, plan.h);
        if (plan.placed) SDL_SetWindowPosition(p->window, plan.x, plan.y);
        else if (plan.center) SDL_SetWindowPosition(p->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        if (plan.maximise) SDL_MaximizeWindow(p->window);
        // The size may have changed since the first refresh, so the metrics are read again.
        launcher_platform_refresh_metrics(p);
    }
    launcher_boot_timing_mark("rui:platform_open:window+gl_ready");
    return 1;
}

int launcher_platform_open_on_window(LauncherPlatform* p, SDL_Window* window) {
    if (!p || !window) return 0;
    // A GL context can be made only for a window created with the OpenGL flag.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return 0;
    memset(p, 0, sizeof *p);
    launcher_boot_timing_mark("rui:platform_open:begin");
    p->on_host_window = 1;
    p->window = window;
    // Saved before the new context is created, because creating one makes it current and the
    // host's would be lost.
    p->host_gl_window = SDL_GL_GetCurrentWindow();
    p->host_gl_context = SDL_GL_GetCurrentContext();
    const Uint32 wanted[2] = {SDL_INIT_GAMECONTROLLER, SDL_INIT_SENSOR};
    for (Uint32 sub : wanted) {
        // Subsystems the host already runs are left out of subsystems_started, so close does not
        // take them away.
        if (SDL_WasInit(sub)) continue;
        if (SDL_InitSubSystem(sub) != 0) {
            platform_fail_sdl("SDL_InitSubSystem");
            launcher_platform_close(p);
            return 0;
        }
        p->subsystems_started |= sub;
    }
    p->context = SDL_GL_CreateContext(window);
    if (!p->context) {
        fprintf(stderr, "[launcher] SDL GL attachment failed: %s\n", SDL_GetError());
        launcher_platform_close(p);
        return 0;
    }
    SDL_GL_MakeCurrent(window, p->context);
    SDL_GL_SetSwapInterval(1);
    launcher_platform_refresh_metrics(p);
    launcher_boot_timing_mark("rui:platform_open:window+gl_ready");
    return 1;
}

void launcher_platform_present(LauncherPlatform* p) {
    if (p && p->window) SDL_GL_SwapWindow(p->window);
}

void launcher_platform_close(LauncherPlatform* p) {
    if (!p) return;
    if (p->on_host_window) {
        // The host's context is made current again before the launcher's is deleted. The window
        // itself belongs to the host and is not destroyed. Failed attachments come through here
        // too, so the context may be null.
        SDL_GL_MakeCurrent(p->host_gl_window ? p->host_gl_window : p->window, p->host_gl_context);
        if (p->context) SDL_GL_DeleteContext(p->context);
        if (p->subsystems_started) SDL_QuitSubSystem(p->subsystems_started);
        memset(p, 0, sizeof *p);
        return;
    }
    if (p->context) SDL_GL_DeleteContext(p->context);
    if (p->window) SDL_DestroyWindow(p->window);
    // Read before the struct is wiped. Closing twice, or after a failed open, stops at the check
    // below and leaves SDL alone.
    bool was_open = p->window != nullptr;
    memset(p, 0, sizeof *p);
    if (!was_open) return;
    SDL_GL_ResetAttributes();
    if (g_quit_sdl) SDL_Quit();
}

void launcher_platform_set_icon(LauncherPlatform* p, const char* path) {
    if (!p || !p->window || !path || !*path) return;
    int w = 0, h = 0;
    void* px = launcher_image_load_rgba(path, &w, &h);
    if (!px) return;
    // The surface uses px without copying it, so the pixels may be freed only after the surface.
    // The masks put red in the lowest byte and alpha in the highest.
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(px, w, h, 32, w * 4, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (s) {
        SDL_SetWindowIcon(p->window, s);
        SDL_FreeSurface(s);
    }
    launcher_image_free(px);
}

void launcher_platform_set_hidden_window(int hidden) {
    g_hidden_window = hidden != 0;
}

// A caller that still needs SDL afterwards must pass 0 before opening, since close on an own
// window and a failed open otherwise end all of SDL. With 0, closing an own window leaves its
// subsystems running.
void launcher_platform_set_quit_sdl(int quit) {
    g_quit_sdl = quit != 0;
}
