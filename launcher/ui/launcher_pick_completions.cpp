// Where a chosen path goes: one function per kind of pick. A missing or
// empty path changes nothing (the DLC import takes that case itself).
#include <cstring>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/ui/launcher_picks.h"

namespace {

// Receives the result of each file dialog and passes a usable path to the model function for that
// kind of pick. Most functions only test the model and path through this helper, so a cancelled
// dialog changes nothing. The peripheral, wizard and review picks also write into fixed-size
// buffers, where a path that does not fit is refused whole rather than cut, since a shortened path
// would name another file.
bool given(LauncherModel* m, const char* path) {
    return m && path && *path;
}

// Cuts the text to size - 1 bytes and terminates it; size must be at least 1. Paths are measured
// beforehand, so the cutting matters only for messages.
void set_text(char* out, size_t size, const char* text) {
    const size_t n = strnlen(text, size - 1);
    memcpy(out, text, n);
    out[n] = '\0';
}

} // namespace

void pick_done_bios(LauncherModel* m, const char* path) {
    if (given(m, path)) launcher_model_request_bios_path(m, path);
}

void pick_done_rom(LauncherModel* m, const char* path) {
    if (given(m, path)) launcher_model_set_rom(m, path);
}

void pick_done_rom_source(LauncherModel* m, int source, const char* path) {
    if (given(m, path)) launcher_model_set_rom_source(m, source, path);
}

void pick_done_disc_slot(LauncherModel* m, int slot, const char* path) {
    if (given(m, path)) launcher_model_set_disc_path(m, slot, path);
}

void pick_done_prepare_disc(LauncherModel* m, const char* path) {
    if (given(m, path)) launcher_model_start_prepare_disc(m, path);
}

void pick_done_wizard_path(LauncherModel* m, const char* path) {
    if (!given(m, path)) return;
    // The old job error goes away only when the field took the new path. A path that is too long
    // leaves both the field and the error as they were.
    if (pick_done_text_field(m->wizard_path, sizeof m->wizard_path, path)) m->job_error[0] = '\0';
}

void pick_done_host_card_import(LauncherModel* m, int slot, const char* path) {
    if (given(m, path)) launcher_model_import_card_path(m, slot, path);
}

void pick_done_host_card_new(LauncherModel* m, int slot, const char* path) {
    if (given(m, path)) launcher_model_select_card_path(m, slot, path, 1);
}

void pick_done_memcard_browse(LauncherModel* m, int slot, const char* path) {
    if (given(m, path)) launcher_model_set_memcard_path(m, slot, path);
}

void pick_done_memcard_new(LauncherModel* m, int slot, const char* path) {
    if (given(m, path)) launcher_model_new_memcard(m, slot, path);
}

void pick_done_import_sram(LauncherModel* m, const char* path) {
    if (given(m, path)) launcher_model_import_sram(m, path);
}

void pick_done_peripheral(LauncherModel* m, int port, RecompLauncherCPeripheralConfig config, const char* path) {
    if (!given(m, path)) return;
    // Length equal to the size is already too long, since the terminator needs a byte.
    if (strlen(path) >= sizeof config.image_path) {
        // The row number was captured when the dialog opened, so it is checked against the present
        // rows before the error is written there.
        if (m->peripherals && port >= 0 && port < m->peripheral_count)
            set_text(m->peripherals[port].error, sizeof m->peripherals[port].error, "The image path is too long.");
        return;
    }
    // config is this function's own copy, holding the choice and read-only flag from the time of
    // the request; only the path is new.
    set_text(config.image_path, sizeof config.image_path, path);
    launcher_model_set_peripheral(m, port, &config);
}

void pick_done_dlc(LauncherModel* m, const char* path) {
    if (m) launcher_model_import_dlc(m, path);
}

bool pick_done_text_field(char* buffer, size_t size, const char* path) {
    // With a size of 8, a path of 7 characters fits and one of 8 is refused. On false the buffer
    // is untouched.
    if (!buffer || !path || !*path || strlen(path) >= size) return false;
    memcpy(buffer, path, strlen(path) + 1);
    return true;
}

void pick_done_review_path(LauncherModel* m, const char* key, const char* path) {
    if (!given(m, path) || !key || !m->submit_rows) return;
    // The row is found by key, not by a remembered index, so the path still reaches the right row
    // if the list changed while the dialog was open.
    for (int i = 0; i < m->review_count; ++i) {
        RecompLauncherCCustomContentSubmit& row = m->submit_rows[i];
        // The comparison is bounded because a key may fill its array without a terminator.
        if (strncmp(row.key, key, sizeof row.key) != 0) continue;
        if (!pick_done_text_field(row.text, sizeof row.text, path))
            set_text(m->content_message, sizeof m->content_message, "The selected path is too long.");
        return;
    }
}
