// The disc set and the disc check: which disc is current, its chosen image,
// sibling discs, the host's verdict and the texts derived from it.
#pragma once
#include <stddef.h>

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

// Gives C and C++ callers one C-linkage interface to the disc state kept in a LauncherModel.
// Queries mostly take the model as const, while selecting a disc, setting a path and filling in
// siblings take it writable. Calls about a single disc take its index, and the serial, refusal and
// note calls take no index.
int launcher_model_disc_count(const LauncherModel* model);
int launcher_model_disc_selected(const LauncherModel* model);
int launcher_model_disc_number(const LauncherModel* model, int index);
const char* launcher_model_disc_label(LauncherModel* model, int index);
const char* launcher_model_disc_path(const LauncherModel* model, int index);
const char* launcher_model_disc_suggested_name(const LauncherModel* model, int index);
int launcher_model_disc_ready(const LauncherModel* model, int index);
int launcher_model_discs_ready_count(const LauncherModel* model);
void launcher_model_select_disc(LauncherModel* model, int index);
void launcher_model_set_disc_path(LauncherModel* model, int index, const char* path);
int launcher_model_autofill_sibling_discs(LauncherModel* model);
int launcher_model_disc_serial_ok(const LauncherModel* model);
int launcher_model_disc_serial_refused(const LauncherModel* model);
int launcher_model_disc_refused_by_setup(const LauncherModel* model);
const char* launcher_model_disc_note(const LauncherModel* model, char* buffer, size_t size, int* is_error);
int launcher_model_disc_note_reveal(LauncherModel* model);
// Works on plain floats without a model, so all positions and the margin have to be in the same
// coordinate space.
float launcher_model_scroll_into_view(float top, float bottom, float view_top, float view_bottom, float margin);

#ifdef __cplusplus
}
#endif
