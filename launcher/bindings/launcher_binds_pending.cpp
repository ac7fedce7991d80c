// The SNES gamepad configuration and the gamepad profiles have not landed:
// SNES pads keep no mapping and PlayStation pads keep the names they have.
#include "launcher/bindings/launcher_binds.h"

extern "C" {

void snes_gamepad_set_button(LauncherModel*, int, int, int, int, int) {}
void snes_gamepad_reset_player(int) {}
void snes_gamepad_reload_labels(LauncherModel*, int) {}
void launcher_binds_hydrate_psx_pad_names(LauncherModel*) {}

} // extern "C"
