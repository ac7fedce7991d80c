/* Memory cards: the launcher-managed card paths and what the host's reader
   says of them, the host's card table (select, create, import, inspect, the
   default card and the slot that blocks PLAY), the card tabs, restoring the
   default settings, and the blank 128 KiB PlayStation card image. */
#ifndef LAUNCHER_MODEL_LAUNCHER_CARDS_H
#define LAUNCHER_MODEL_LAUNCHER_CARDS_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { RECOMPUI_MEMCARD_BYTES = 131072 };

void launcher_model_set_memcard_path(LauncherModel* model, int slot, const char* path);
void launcher_model_new_memcard(LauncherModel* model, int slot, const char* path);
uint16_t launcher_model_memcard_blocks_used(const LauncherModel* model, int slot);
int launcher_model_memcard_slot_count(const LauncherModel* model, int n);
void launcher_model_toggle_memcard(LauncherModel* model, int slot);
int launcher_model_card_tabs(const LauncherModel* model);
int launcher_model_card_tab(const LauncherModel* model);
void launcher_model_set_card_tab(LauncherModel* model, int tab);
int launcher_model_host_card_slot_count(const LauncherModel* model);
int launcher_model_host_card_has_switch(const LauncherModel* model);
int launcher_model_host_card_enabled(const LauncherModel* model, int slot);
void launcher_model_toggle_host_card(LauncherModel* model, int slot);
/* Mode 0 select, 1 create, 2 import; 1 when the host accepted. */
int launcher_model_select_card_path(LauncherModel* model, int slot, const char* path, int mode);
int launcher_model_import_card_path(LauncherModel* model, int slot, const char* path);
void launcher_model_refresh_host_cards(LauncherModel* model);
int launcher_model_host_card_blocking_slot(const LauncherModel* model);
void launcher_model_restore_defaults(LauncherModel* model);
/* 0 when a blank card was written to a new file at path, else -1 and no
   file of ours is left. */
int recompui_memcard_format_file(const char* path);
/* The blank card image, RECOMPUI_MEMCARD_BYTES long. */
void recompui_memcard_blank_image(uint8_t* out);

#ifdef __cplusplus
}
#endif

#endif
