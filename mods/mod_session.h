// The player's mod session and per-field hooks.
#pragma once

int cdi_mod_begin_session(const char* game_id, const char* image_sha256_hex, int disc_present);
void cdi_mod_frame();
