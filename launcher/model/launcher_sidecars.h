/* The setup sidecars "rom.cfg", "disc.cfg" and "bios.cfg": one line with a
   path, written to the working folder, the executable's folder and a rebuilt
   executable's folder, and read back at start-up. Best effort, silent. */
#ifndef LAUNCHER_MODEL_LAUNCHER_SIDECARS_H
#define LAUNCHER_MODEL_LAUNCHER_SIDECARS_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a sidecar name lives: the name itself when it has a folder part or
   no folder is given, else folder + "/" + name. 1 when it fits in size. */
int lm_cache_candidate_path(const char* folder, const char* name, char* out, size_t size);
/* Writes value as one line to folder/name, or removes the file for an empty
   or null value. */
void lm_write_sidecar_in_dir(const char* folder, const char* name, const char* value);
/* Writes the three sidecars and hands the setup to the host; without a
   model, removes them from the working and the executable's folders. */
void lm_persist_setup_sidecars(LauncherModel* model);
/* Remembers a cartridge image under the host's sidecar name. */
void lm_persist_cart_rom(LauncherModel* model);
/* 1 and the remembered path (1,024 bytes) when the sidecar `name`, in the
   working folder or else the executable's, names a file that opens. */
int lm_try_cached_rom_name(const char* name, char* out);

/* The folder of the running executable ("" when unknown); tests may set the
   executable's path in its place (null: back to /proc/self/exe). */
const char* lm_executable_folder(void);
void lm_set_executable_path(const char* path);

/* 1 when path names a regular file that opens for reading. */
int lm_file_opens(const char* path);

#ifdef __cplusplus
}
#endif

#endif
