// Per-field input recording switch.
#pragma once

void cdi_diagnostics_begin(int recording, const char* config_path);
// The recording's per-field hook.
void cdi_diagnostics_frame();
