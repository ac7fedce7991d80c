// Creation, commit and release of the launcher model.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { LAUNCHER_INTERP_FPS_COUNT = 7 };

// Frame-interpolation targets; 0 is the display's own refresh.
extern const int32_t kInterpFpsTable[LAUNCHER_INTERP_FPS_COUNT];
// The first player's default key labels, slots 0..11.
extern const char* const kP1Defaults[12];

// Builds the model from the host description and the host's settings record;
// any of the three inputs may be null. Never fails: missing or out-of-range
// host values take their defaults.
void launcher_model_init(LauncherModel* model, const LauncherSettings* settings, const RecompLauncherCHost* host,
                         const char* image_path);
// Copies the live settings into `out` (when given), then remembers the
// chosen image in the ROM sidecar.
void launcher_model_commit(const LauncherModel* model, LauncherSettings* out);
// Frees the custom-content review copies; null does nothing.
void launcher_model_release(LauncherModel* model);

#ifdef __cplusplus
}
#endif
