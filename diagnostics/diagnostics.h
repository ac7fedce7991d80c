// Per-field input recording into "diagnostics-input.log" beside player.cfg.
#pragma once

// Called once by start-up with the recording preference and the path of
// player.cfg (empty without preferences).
void cdi_diagnostics_begin(int recording, const char* config_path);
// The recording's per-field hook.
void cdi_diagnostics_frame();

// Test seams: end the recording as the exit handler does; forget the hook
// registration too (after the mod session forgot its hooks).
void cdi_diagnostics_finish_for_test();
void cdi_diagnostics_reset_for_test();
