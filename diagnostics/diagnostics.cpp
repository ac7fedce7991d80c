// The per-field input recording: a Format 0 replay "diagnostics-input.log"
// beside player.cfg with one line per video field, written by a built-in
// hook that the mod session runs once per field.
//
// finish() also runs from atexit after main has returned, so nothing here
// relies on a static object with a destructor.
#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <cstdlib>

#include "diagnostics/replay_handle.h"
#include "mods/mod_session.h"
#include "player/core/timing.h"
#include "player/devices/input_state.h"
#include "player/shell/player_config.h"

namespace {

const char kRecordingHook[] = "cdi.diagnostics.input-recording";
const char kLogName[] = "diagnostics-input.log";
const char kHeader[] = "CDI INPUT 1\n";
const char kModsText[] = "native SCC68070; original image read-only\n";
constexpr uint64_t kRingBytes = 33554432;

int hook_registered;
int hook_installed;
RecompReplay* writer;
int exit_handler_registered;

// Can run repeatedly: each half clears its own flag or pointer, so a second call, such as the one
// at exit, does nothing more.
void finish() {
    if (hook_installed) {
        if (!cdi_mod_set_builtin_hook(kRecordingHook, 0, nullptr)) fputs("[recording] hook removal failed\n", stderr);
        hook_installed = 0;
    }
    if (writer) {
        recomp_replay_end(writer);
        // Destroying the handle stops the writer thread. The returned text is static, so it can
        // still be printed after the handle is gone.
        const char* text = recomp_replay_destroy(writer);
        writer = nullptr;
        if (text) fprintf(stderr, "[recording] %s\n", text);
    }
}

}  // namespace

void cdi_diagnostics_frame() {
    if (!writer) return;
    int32_t dx = 0, dy = 0;
    cdi_input_pending_relative(&dx, &dy);
    const CdiInputMask mask = cdi_input_get();
    // The longest line is 58 characters (a 20-digit frame count, a 10-digit mask and two
    // 11-character deltas), so 128 bytes hold it.
    char line[128];
    snprintf(line, sizeof line, "I %llu %u %d %d\n", (unsigned long long)g_frame_count, unsigned(mask), int(dx),
             int(dy));
    if (!recomp_replay_line(writer, line)) {
        // The error text has to be read before finish() destroys the writer.
        fprintf(stderr, "[recording] input segment stopped: %s\n", recomp_replay_error(writer));
        finish();
    }
}

// Order matters: the hook is registered once, the log is opened, and the hook is enabled last, so
// fields are recorded into a log that has already begun. Each failure after the writer is created
// goes through finish().
void cdi_diagnostics_begin(int recording, const char* config_path) {
    if (!hook_registered) {
        if (!cdi_mod_register_hook(kRecordingHook, cdi_diagnostics_frame)) {
            fputs("[recording] trusted hook registration failed\n", stderr);
            return;
        }
        hook_registered = 1;
    }
    if (!recording) {
        if (!cdi_mod_set_builtin_hook(kRecordingHook, 0, nullptr)) fputs("[recording] disabled hook plan rejected\n", stderr);
        return;
    }
    if (!config_path || !*config_path) return;
    char log_path[1200];
    if (!cdi_player_config_sibling_path(config_path, kLogName, log_path, sizeof log_path)) return;

    writer = recomp_replay_create_profile(0, kRingBytes);
    if (!writer) {
        fputs("[recording] cannot open input recording\n", stderr);
        finish();
        return;
    }
    if (!recomp_replay_begin_files(writer, log_path, kHeader, config_path, "", kModsText)) {
        fputs("[recording] cannot open input recording\n", stderr);
        finish();
        return;
    }
    uint8_t identity[32];
    if (!cdi_mod_set_builtin_hook(kRecordingHook, 1, identity)) {
        fputs("[recording] hook plan rejected\n", stderr);
        finish();
        return;
    }
    hook_installed = 1;
    char line[2 + 64 + 2];
    line[0] = 'P';
    line[1] = ' ';
    // Each call writes two digits and a NUL that the next pair overwrites; the last NUL, at index
    // 66, becomes the newline.
    for (int i = 0; i < 32; ++i) snprintf(line + 2 + 2 * i, 3, "%02x", identity[i]);
    line[66] = '\n';
    line[67] = '\0';
    recomp_replay_line(writer, line);  // a refusal stays sticky; the next field reports it
    // One registration is enough however often recording begins, as finish() looks at the current
    // state.
    if (!exit_handler_registered) {
        atexit(finish);
        exit_handler_registered = 1;
    }
}

void cdi_diagnostics_finish_for_test() { finish(); }

void cdi_diagnostics_reset_for_test() {
    finish();
    // exit_handler_registered stays set, because the atexit entry cannot be withdrawn and a second
    // one would be redundant.
    hook_registered = 0;
}
