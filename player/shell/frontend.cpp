// Front end without a window yet: the run behaves as if headless, and the
// pump never asks to quit.
#include "player/shell/frontend.h"

#include "player/shell/gpu.h"
#include "player/shell/render_profile.h"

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
void cdi_frontend_shutdown() {
    // The profile reports on the renderer, so it goes out before the reset.
    cdi_render_profile_print_state();
    cdi_gpu_reset(0);
    cdi_render_profile_shutdown();
}
