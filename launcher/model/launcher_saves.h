/* Native saves: the host's save path, importing a save file over it with a
   backup and one atomic rename, clearing it, and the file routines the
   launcher uses for UTF-8 paths. */
#ifndef LAUNCHER_MODEL_LAUNCHER_SAVES_H
#define LAUNCHER_MODEL_LAUNCHER_SAVES_H

#include <stdint.h>
#include <stdio.h>

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The host callback's answer for the chosen image, else the fixed path
   (may be null). The text lives until the next call. */
const char* launcher_model_native_save_path(const LauncherModel* model);
/* Size of a regular file, or -1 (null or empty path, not a regular file
   that opens, failed seek). */
int64_t launcher_native_save_size(const char* path);
void launcher_model_import_sram(LauncherModel* model, const char* source);
void launcher_model_clear_sram(LauncherModel* model);
/* 1 when target now holds source's bytes; the old target stays as
   TARGET.bak. */
int lm_import_file_atomic(const char* source, const char* target);
/* A checked copy of a UTF-8 path (caller frees), or null with errno EINVAL
   (not UTF-8) or ENOMEM. */
char* lm_native_save_path_wide(const char* path);
/* fopen of a UTF-8 path; a mode longer than 3 characters gives null with
   EINVAL. Reading needs a regular file, so no open blocks on a FIFO. */
FILE* lm_fopen_utf8(const char* path, const char* mode);
void lm_remove_utf8(const char* path);
/* Copies in 8 KiB chunks, syncs the destination and closes both; 1 only
   when the whole source was copied and both closed. */
int lm_copy_open_files(FILE* source, FILE* destination);
/* 1 with a new buffer holding the whole file (1 byte for an empty one). */
int lm_read_whole_file(const char* path, uint8_t** data, size_t* size);

/* The save-import flow of hosts with several save sources. */
int launcher_model_save_import_get(const LauncherModel* model, int index, RecompLauncherCSaveImportSource* out);
int launcher_model_save_import_preview(LauncherModel* model, int index, const char* path);
int launcher_model_save_import_select_file(LauncherModel* model, int index, int slot_id);
int launcher_model_save_import_request_confirm(LauncherModel* model, int index);
int launcher_model_save_import_confirm(LauncherModel* model, int index);
void launcher_model_save_import_finished(LauncherModel* model, int index, int ok);
void launcher_model_save_import_cancel(LauncherModel* model);

#ifdef __cplusplus
}
#endif

#endif
