/* Selecting the game image, and the host's ROM-source provider. */
#ifndef LAUNCHER_MODEL_LAUNCHER_ROM_SELECT_H
#define LAUNCHER_MODEL_LAUNCHER_ROM_SELECT_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Selects the game image; a null or empty path clears it. */
void launcher_model_set_rom(LauncherModel* model, const char* path);
/* image_path; an empty text without a model. */
const char* launcher_model_rom_path(const LauncherModel* model);
/* The image to launch: the prepared patched image, else image_path. */
const char* launcher_model_effective_rom_path(const LauncherModel* model);

int launcher_model_rom_source_count(const LauncherModel* model);
/* 1 when source `index` was read and its state is 2 or less. */
int launcher_model_rom_source_get(const LauncherModel* model, int index, RecompLauncherCRomSource* record);
int launcher_model_rom_sources_ready(const LauncherModel* model);
void launcher_model_set_rom_source(LauncherModel* model, int index, const char* path);

#ifdef __cplusplus
}
#endif

#endif
