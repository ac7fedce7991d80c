// The per-field input recording switch. Its hook is registered with the mod
// session on the first call and switched through a built-in hook plan.
#include "diagnostics/diagnostics.h"
#include <cstdio>
#include "mods/mod_session.h"

static const char kRecordingHook[] = "cdi.diagnostics.input-recording";

// 0 not tried yet, 1 registered, -1 refused.
static int s_registration;

void cdi_diagnostics_frame() {}

void cdi_diagnostics_begin(int recording, const char* config_path) {
    if (s_registration == 0) {
        s_registration = cdi_mod_register_hook(kRecordingHook, cdi_diagnostics_frame) ? 1 : -1;
        if (s_registration < 0) {
            fputs("[recording] trusted hook registration failed\n", stderr);
            return;
        }
    }
    if (s_registration < 0) return;
    if (!recording) {
        if (!cdi_mod_set_builtin_hook(kRecordingHook, 0, nullptr)) fputs("[recording] disabled hook plan rejected\n", stderr);
        return;
    }
    if (!config_path || !*config_path) return;
    // The recording itself (its log beside the preferences, the on-switch and
    // the exit handler) is not there yet: the hook stays registered and off.
}
