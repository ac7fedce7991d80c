/* Short texts the views show for model values; every lookup outside a
   table gives "?". */
#ifndef LAUNCHER_MODEL_LAUNCHER_LABELS_H
#define LAUNCHER_MODEL_LAUNCHER_LABELS_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const char* const kSrcNames[5];
extern const char* const kButtonNames[12];
extern const char* const kViewNames[11];

/* "%dx" of WindowScale (1 when 0 or less), in a buffer the next call reuses. */
const char* launcher_model_scale_label(const LauncherModel* model);
/* "%d Hz" of AudioFreq, in a buffer of its own. */
const char* launcher_model_freq_label(const LauncherModel* model);
/* The seat's input source (seat clamped to 0..7). */
const char* launcher_model_player_src_label(const LauncherModel* model, int seat);
const char* launcher_button_name(int index);
const char* launcher_hotkey_name(int index);
const char* launcher_view_name(int index);
/* Why a match could not start through the host; null for other codes. */
const char* launcher_model_relay_error_text(const char* code, int flag);

#ifdef __cplusplus
}
#endif

#endif
