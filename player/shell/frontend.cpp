// Front end without a window yet: the run behaves as if headless, and the
// pump never asks to quit.
#include "player/shell/frontend.h"

static PlayerConfig options;
static int options_ready;

void cdi_frontend_configure(const PlayerConfig* config) {
    options = *config;
    options_ready = 1;
}
int cdi_frontend_init(int) {
    if (!options_ready) cdi_player_config_defaults(&options);
    return 1;
}
int cdi_frontend_pump() { return 1; }
void cdi_frontend_shutdown() {}
