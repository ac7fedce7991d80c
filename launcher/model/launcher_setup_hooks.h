/* The disc and BIOS steps that an image selection runs: matching the image
   to a disc of the set, the host's disc check, and the BIOS row. */
#ifndef LAUNCHER_MODEL_LAUNCHER_SETUP_HOOKS_H
#define LAUNCHER_MODEL_LAUNCHER_SETUP_HOOKS_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Finds the disc of the set that the chosen image is, and writes last_disc. */
void lm_match_image_to_disc(LauncherModel* model);
/* Runs the host's disc check into disc_check. */
void run_verify(LauncherModel* model);
/* Re-evaluates the BIOS row; writes no files. */
void launcher_model_refresh_bios_status(LauncherModel* model);

#ifdef __cplusplus
}
#endif

#endif
