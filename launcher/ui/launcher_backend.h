// The launcher's user interface on Dear ImGui: the frame loop and the small
// setters a host calls around it.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_theme.h"

#ifdef __cplusplus
extern "C" {
#endif

void launcher_backend_set_assets_directory(const char* dir);
// A host's controls table and its per-frame hook, kept until replaced (null
// clears). The run calls the hook with phase 0 before it builds a frame and
// phase 1 once the frame is rendered.
void recomp_launcher_set_host_controls(const RecompLauncherCHostControls* controls);
void recomp_launcher_set_host_frame_hook(void (*hook)(void* context, LauncherModel* model, LauncherPlatform* platform,
                                                      int phase),
                                         void* context);
const char* launcher_backend_assets_directory(void);
// The status callback of the loading screen: the buffer (256 bytes, zeroed
// before each call) takes a status line; cancel is non-zero once the user
// asked to cancel. 0 while the work goes on, any other value ends it.
typedef int (*RecompLauncherLoadingStatus)(void* user, int cancel, char* status, int size);
// A small window of its own while the host does slow work: the title's
// image, a label, the status line, a moving bar and Cancel. Returns the
// callback's ending value; -1 without a callback or when no window opens
// (the callback is then still driven to its end, with cancel set).
int recomp_launcher_run_loading(const char* title, const RecompLauncherCHost* host, const char* assets_dir,
                                RecompLauncherLoadingStatus status, void* user);
// The host controls table installed, or null.
const RecompLauncherCHostControls* launcher_backend_host_controls(void);
// "Dear ImGui".
const char* launcher_backend_name(void);
// Runs the launcher window from set-up to shutdown: 1 play, 2 closed,
// 3 restart, 0 when a prepare job was still running at the end.
int launcher_backend_run(LauncherPlatform* platform, LauncherModel* model, const LauncherTheme* theme);
// The PLAY button's action (also the script's Play handler): 1 requested or
// started, 0 refused.
int press_play(LauncherModel* model);
// Prepares what the launch needs and sets the exit request to play.
int launch_play_now(LauncherModel* model);

#ifdef __cplusplus
}
#endif
