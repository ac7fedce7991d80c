/* N64 paks: the pak kind of each controller port, the Transfer Pak's Game
   Boy ROM and save files, the host's checks of them, and the port that
   keeps PLAY from starting. */
#ifndef LAUNCHER_MODEL_LAUNCHER_PAKS_H
#define LAUNCHER_MODEL_LAUNCHER_PAKS_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Set by the host before the launcher runs: its array of one pak kind per
   port (read and written by the launcher; null for none), and whether pak
   choices are offered (1 when the array is null). Returns 1. */
int recomp_launcher_set_n64_pak_options(int options, int* choices);
int launcher_model_n64_pak_options(void);

int launcher_model_pak_ports(const LauncherModel* model);
int launcher_model_n64_pak_kind(const LauncherModel* model, int port);
int launcher_model_tpak_enabled(const LauncherModel* model, int port);
void launcher_model_set_n64_pak_kind(LauncherModel* model, int port, int kind);
void launcher_model_toggle_tpak(LauncherModel* model, int port);
void launcher_model_set_tpak_rom(LauncherModel* model, int port, const char* path);
void launcher_model_set_tpak_save(LauncherModel* model, int port, const char* path);
void launcher_model_clear_tpak(LauncherModel* model, int port);
/* The ROM of one of the host's shared cartridge slots: set like
   launcher_model_set_tpak_rom and, when taken, the port marked as using that
   slot (`tpak_shared`, `tpak_slot_name`); otherwise the mark is dropped. */
void launcher_model_set_tpak_shared_rom(LauncherModel* model, int port, const char* slot_name, const char* path);
int lm_tpak_refused(LauncherModel* model, int port, const char* rom_path, const char* save_path);
void launcher_model_refresh_tpak_files(LauncherModel* model);
/* A regular file that opens and yields at least one byte. */
int launcher_model_tpak_file_readable(const char* path);
int launcher_model_tpak_blocking_port(const LauncherModel* model);

#ifdef __cplusplus
}
#endif

#endif
