// Until the disc set and the BIOS row have their own component, an image
// selection matches no disc, runs no disc check and leaves the BIOS row.
#include "launcher/model/launcher_setup_hooks.h"

extern "C" void lm_match_image_to_disc(LauncherModel*) {}
extern "C" void run_verify(LauncherModel*) {}
extern "C" void launcher_model_refresh_bios_status(LauncherModel*) {}
