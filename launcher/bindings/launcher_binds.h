// The binding library's entries that the launcher model calls.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

// The Zapper's mouse aiming and crosshair, for hosts that keep no binding
// arrays of their own.
void launcher_binds_set_zapper(int mouse, int crosshair);
// Loads the bindings of the model's console into the live settings and the
// binding texts; until the per-console back ends land it leaves the texts
// that creation seeded.
void launcher_binds_load(LauncherModel* model, const char* config_path, const char* keybinds_path);

#ifdef __cplusplus
}
#endif
