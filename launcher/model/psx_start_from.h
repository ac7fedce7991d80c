/* Start-from list: the game's save-state slots and recorded replays found in
   its save folder, the model's list and selection, and the hand-over to the
   game process through PSX_LOAD_SLOT and PSX_REPLAY_FILE. */
#ifndef LAUNCHER_MODEL_PSX_START_FROM_H
#define LAUNCHER_MODEL_PSX_START_FROM_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PsxStartFromVar {
    const char* name;
    char value[520];
} PsxStartFromVar;

/* PSX_LOAD_SLOT, then PSX_REPLAY_FILE. */
typedef struct PsxStartFromVars {
    PsxStartFromVar vars[2];
} PsxStartFromVars;

void psx_start_from_load(LauncherModel* model, const char* game_root, const char* save_folder);
int psx_start_scan(const char* save_folder, const char* game_root, LauncherStartEntry* out, int capacity,
                   StartScanSummary* summary);
int psx_start_codegen_hash(const char* game_root, uint32_t* out);
void psx_start_from_vars(const LauncherModel* model, int skip, PsxStartFromVars* out);
void psx_start_from_apply(const LauncherModel* model, int skip);

int launcher_model_start_from_available(const LauncherModel* model);
void launcher_model_set_start_entries(LauncherModel* model, const LauncherStartEntry* entries, int count,
                                      const StartScanSummary* summary);
int launcher_model_start_count(const LauncherModel* model);
const LauncherStartEntry* launcher_model_start_entry(const LauncherModel* model, int index);
int launcher_model_start_selected(const LauncherModel* model);
void launcher_model_start_sync(LauncherModel* model);
void launcher_model_select_start(LauncherModel* model, int index);
int launcher_model_start_handover(const LauncherModel* model, int* slot, const char** path);

#ifdef __cplusplus
}
#endif

#endif
