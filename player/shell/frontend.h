// The player's window, input and audio output.
#pragma once
#include "player/shell/player_config.h"

void cdi_frontend_configure(const PlayerConfig* config);
int cdi_frontend_init(int capture_mouse);
int cdi_frontend_pump();
void cdi_frontend_shutdown();
