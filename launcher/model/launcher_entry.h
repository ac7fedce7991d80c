// The launcher's entry: one call runs the launcher window and returns what
// the user chose.
#pragma once
#include <stddef.h>

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SDL_Window SDL_Window;

enum {
    LAUNCHER_RESULT_PLAY = 0,
    LAUNCHER_RESULT_CLOSED = 1,
    LAUNCHER_RESULT_FAILURE = 2,
    LAUNCHER_RESULT_RESTART = 3,
    LAUNCHER_RESULT_DISC_CHECK = 4
};

int recomp_launcher_run_window(const char* title, LauncherSettings* settings, const RecompLauncherCHost* host,
                               const char* assets_dir, const char* image_path, char* out_path, size_t out_size);
int recomp_launcher_run_on_window(void* host_window, const char* title, LauncherSettings* settings,
                                  const RecompLauncherCHost* host, const char* assets_dir, const char* image_path,
                                  char* out_path, size_t out_size);
int run_launcher(SDL_Window* host_window, const char* title, LauncherSettings* settings,
                 const RecompLauncherCHost* host, const char* assets_dir, const char* image_path, char* out_path,
                 size_t out_size);
void recomp_launcher_set_preserve_sdl(int preserve);
void recomp_launcher_set_window_hidden(int hidden);
int recomp_launcher_relaunch_exe(char* buf, size_t size);
// The value of a "logical_width=" / "logical_height=" text: a whole decimal
// number in 200..16384 (blanks, tabs, CR, LF may follow), else 0.
int launcher_window_dimension(const char* text);

#ifdef __cplusplus
}
#endif
