/* Binding capture: what is being captured and for whom, map-all over a
   whole pad, storing captured codes, resets from the host's defaults,
   hotkey and camera captures, and the skip-the-launcher prompt. */
#ifndef LAUNCHER_MODEL_LAUNCHER_CAPTURE_H
#define LAUNCHER_MODEL_LAUNCHER_CAPTURE_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The order map-all walks a PlayStation pad in. */
extern const int kPsxGamepadBindOrder[24];

int launcher_model_active_button_count(const LauncherModel* model, int seat);
const char* launcher_model_button_label(const LauncherModel* model, int button);
void launcher_model_begin_capture(LauncherModel* model, int button);
void launcher_model_begin_capture_slot(LauncherModel* model, int button, int slot);
void launcher_model_begin_pad_capture(LauncherModel* model, int button);
void launcher_model_begin_map_all(LauncherModel* model);
void launcher_model_map_all_advance(LauncherModel* model);
void launcher_model_begin_assist_capture(LauncherModel* model, int assist, int pad);
void launcher_model_set_captured_key(LauncherModel* model, int code);
void launcher_model_set_captured_pad(LauncherModel* model, int code);
int launcher_model_assist_pad_button_capture_binding(const LauncherModel* model, int assist, int button);
void launcher_model_reset_player_bindings(LauncherModel* model, int seat);
void launcher_model_reset_assist_bindings(LauncherModel* model);
void launcher_model_cancel_capture(LauncherModel* model);
void launcher_model_begin_hk_capture(LauncherModel* model, int index);
void launcher_model_cancel_hk_capture(LauncherModel* model);
void launcher_model_begin_camera_capture(LauncherModel* model, int index);
void launcher_model_cancel_camera_capture(LauncherModel* model);
void launcher_model_request_skip_toggle(LauncherModel* model);
void launcher_model_skip_confirm(LauncherModel* model);
void launcher_model_skip_cancel(LauncherModel* model);

#ifdef __cplusplus
}
#endif

#endif
