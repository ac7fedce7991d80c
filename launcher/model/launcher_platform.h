// The launcher's SDL2 window with an OpenGL 3.3 core context of its own,
// opened in a new window or attached to a host's window.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SDL_Window SDL_Window;

/* Names other parts of the launcher use for these members:
 *   pointer_scale -> window_scale
 */
typedef struct LauncherPlatform {
    SDL_Window* window;
    void* context; /* SDL_GLContext */
    int on_host_window;
    unsigned subsystems_started; /* SDL_INIT_* started on a host window */
    SDL_Window* host_gl_window;
    void* host_gl_context;
    int logical_width, logical_height;
    int drawable_width, drawable_height;
    float ui_scale;     /* pixels per logical unit */
    float window_scale; /* window units per logical unit */
    int quit_requested; /* the run's close flag, written by the launcher UI */
} LauncherPlatform;

int launcher_platform_open(LauncherPlatform* p, const char* title, int width, int height);
int launcher_platform_open_on_window(LauncherPlatform* p, SDL_Window* window);
void launcher_platform_present(LauncherPlatform* p);
void launcher_platform_close(LauncherPlatform* p);
void launcher_platform_refresh_metrics(LauncherPlatform* p);
void launcher_platform_set_icon(LauncherPlatform* p, const char* path);
void launcher_platform_set_hidden_window(int hidden);
void launcher_platform_set_quit_sdl(int quit);

/* Open an address in the system's browser and a folder in its file manager
 * (a "file://" address); 1 when the system took it. Pointers, so tests can
 * put recorders in their place. */
extern int (*launcher_platform_open_url)(const char* url);
extern int (*launcher_platform_open_folder)(const char* path);
/* The "file://" address of a folder, unreserved bytes kept and every other
 * byte percent-encoded; false when it does not fit. */
int launcher_platform_folder_url(const char* path, char* out, size_t size);

/* The window plan of an open, as a pure function of its inputs. */
typedef struct LauncherWindowArea {
    int x, y, w, h; /* w or h 0 or less: no area known */
} LauncherWindowArea;

typedef struct LauncherWindowPlan {
    int create_w, create_h; /* size the window is created at */
    int resize;             /* the window is then resized to w x h */
    int w, h;
    int center; /* and centred: at x, y when placed in an area, else by SDL */
    int placed;
    int x, y;
    int maximise;
} LauncherWindowPlan;

/* `fit_area` is the area the request is fitted into before creation (size
 * only), `place_area` the area the window is placed in afterwards, `borders`
 * the window's top, left, bottom and right borders, `ui_scale` the scale the
 * new window reports and `force_scale` a REZ_FORCE_SCALE value (0 when not
 * used). */
LauncherWindowPlan launcher_platform_plan(int req_w, int req_h, LauncherWindowArea fit_area,
                                          LauncherWindowArea place_area, const int borders[4], float ui_scale,
                                          float force_scale);

typedef struct LauncherMetrics {
    int logical_width, logical_height;
    float ui_scale;
    float window_scale;
} LauncherMetrics;

/* The metrics for window and drawable sizes, the display's horizontal DPI
 * (0 or less: unknown) and a REZ_FORCE_SCALE value (0: none). */
LauncherMetrics launcher_platform_compute_metrics(int win_w, int win_h, int draw_w, int draw_h, float dpi,
                                                  float force_scale);

/* REZ_FORCE_SCALE when it reads as a number above 1 and at most 4, else 0. */
float launcher_platform_forced_scale(void);

#ifdef __cplusplus
}
#endif
