// The launcher's script driver (REZ_SCRIPT, REZ_LOADING_SCRIPT) and PNG
// capture of the launcher window.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

void launcher_debug_init_script(const char* text);
void launcher_debug_init(void);
void launcher_debug_set_play_handler(int (*handler)(LauncherModel*));
void launcher_debug_set_netplay_handler(int (*handler)(LauncherModel*, const char*));
/* The mod commands "mod-install:", "mod-enable:" and "mod-disable-all":
 * 1 done, 0 refused (the reason in mod_message), -1 not a mod command. */
void launcher_debug_set_mod_handler(int (*handler)(LauncherModel*, const char*));
int launcher_debug_active(void);
void launcher_debug_note_launch(void);
void launcher_debug_step(LauncherPlatform* platform, LauncherModel* model);
int launcher_debug_step_pending(LauncherPlatform* platform);
int launcher_debug_step_impl(LauncherPlatform* platform, LauncherModel* model);
void synth_key(LauncherPlatform* platform, int keycode);
int launcher_capture_png(const char* path, int width, int height);

#ifdef __cplusplus
}
#endif
