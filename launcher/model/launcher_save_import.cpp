// The save-import flow of hosts with several save sources: the source
// records, picking a file, choosing a slot, the confirmation and what
// follows the host's import job.
#include "launcher/model/launcher_saves.h"

#include <cstdio>
#include <cstring>

namespace {

// While this holds, preview and request_confirm refuse, and confirm refuses through its call of
// request_confirm. Selecting a slot does not ask it.
bool busy(const LauncherModel* m) { return m->opened_over_game || m->prepare_running || m->launch_state != 0; }

// Guards the subscript into save_import_slot; 8 is also the largest source count that
// launcher_model_save_import_get accepts.
bool source_index_ok(int index) { return index >= 0 && index < 8; }

// The result points into the provider's own slot array. Ids are unique once
// launcher_model_save_import_get has accepted the record, so the first match is the only one.
const RecompLauncherCSaveImportSlot* usable_row(const RecompLauncherCSaveImportSource& s, int id) {
    for (int i = 0; i < s.slot_count; ++i)
        if (s.slots[i].id == id && s.slots[i].usable) return &s.slots[i];
    return nullptr;
}

// only_id receives the last usable id, so it names the single choice only when the result is 1;
// with no usable row it is left unwritten.
int usable_rows(const RecompLauncherCSaveImportSource& s, int* only_id) {
    int n = 0;
    for (int i = 0; i < s.slot_count; ++i)
        if (s.slots[i].usable) {
            ++n;
            if (only_id) *only_id = s.slots[i].id;
        }
    return n;
}

void set_text(char* out, size_t size, const char* text) {
    size_t n = strnlen(text, size - 1);
    memcpy(out, text, n);
    out[n] = '\0';
}

} // namespace

int launcher_model_save_import_get(const LauncherModel* m, int index, RecompLauncherCSaveImportSource* out) {
    if (!m || !out || index < 0) return 0;
    const RecompLauncherCRomSourceProvider* rs = m->rom_sources;
    const RecompLauncherCSaveImportProvider* sp = m->save_import_provider;
    // The import and check callbacks are not called here, but a source that lacks them could not
    // be carried through the flow, so it is not reported at all.
    if (!rs || !rs->count || !rs->get || !rs->import || !sp || !sp->get || !sp->check || !sp->import) return 0;
    int count = rs->count(rs->user);
    if (count < 1 || count > 8 || index >= count) return 0;
    // A 0 returned from here on can leave the record partly filled; callers must use it only after
    // a 1.
    memset(out, 0, sizeof *out);
    if (!sp->get(sp->user, index, out) || !out->present) return 0;
    out->path[sizeof out->path - 1] = '\0';
    out->label[sizeof out->label - 1] = '\0';
    if (out->kind < 0 || out->kind > 3 || out->slot_count < 0) return 0;
    if (out->kind == 2 && !out->path[0]) return 0;
    if (out->slot_count > 0 && !out->slots) return 0;
    for (int i = 0; i < out->slot_count; ++i) {
        const RecompLauncherCSaveImportSlot& row = out->slots[i];
        // Ids must be positive because 0 in save_import_slot means that no slot is chosen. The
        // texts must end inside their arrays, since the slots belong to the provider and cannot be
        // terminated here.
        if (row.id <= 0 || !memchr(row.label, '\0', sizeof row.label) || !memchr(row.detail, '\0', sizeof row.detail))
            return 0;
        for (int k = 0; k < i; ++k)
            if (out->slots[k].id == row.id) return 0;
    }
    return 1;
}

int launcher_model_save_import_preview(LauncherModel* m, int index, const char* path) {
    RecompLauncherCSaveImportSource s;
    if (!m || busy(m) || m->save_import_state != 0 || !path || !source_index_ok(index) ||
        !launcher_model_save_import_get(m, index, &s))
        return 0;
    // A length equal to the array size is refused too, because the terminator needs the last byte.
    // The state stays 0, so another path can be tried.
    if (strlen(path) >= sizeof m->save_import_path) {
        m->save_import_index = index;
        set_text(m->save_import_message, sizeof m->save_import_message, "The save path is too long.");
        return 0;
    }
    set_text(m->save_import_path, sizeof m->save_import_path, path);
    m->save_import_index = index;
    // An earlier choice belonged to the previous file, so it is dropped along with any open
    // confirmation.
    m->save_import_slot[index] = 0;
    m->save_import_confirm = 0;
    m->save_import_message[0] = '\0';
    m->save_import_state = 1;
    m->save_import_has_file = path[0] != '\0';
    return 1;
}

int launcher_model_save_import_select_file(LauncherModel* m, int index, int slot_id) {
    RecompLauncherCSaveImportSource s;
    if (!m || m->save_import_state != 0 || !source_index_ok(index) || !launcher_model_save_import_get(m, index, &s) ||
        s.kind != 2 || !usable_row(s, slot_id))
        return 0;
    m->save_import_slot[index] = slot_id;
    // An open confirmation follows the new choice; otherwise confirm would find two different
    // slots and refuse.
    if (m->save_import_confirm) m->save_import_confirm_slot = slot_id;
    return 1;
}

int launcher_model_save_import_request_confirm(LauncherModel* m, int index) {
    RecompLauncherCSaveImportSource s;
    if (!m || busy(m) || m->save_import_state != 0 || !source_index_ok(index) ||
        !launcher_model_save_import_get(m, index, &s) || s.kind != 2 || s.slot_count <= 0)
        return 0;
    int chosen = m->save_import_slot[index];
    int slot;
    // With nothing chosen the confirmation still opens, on slot 0, and confirm refuses until
    // select_file supplies a slot. A chosen id that is no longer usable fails instead of falling
    // back to 0.
    if (chosen && usable_row(s, chosen)) slot = chosen;
    else if (!chosen && usable_rows(s, nullptr) > 0) slot = 0;
    else return 0;
    m->save_import_index = index;
    m->save_import_confirm_slot = slot;
    set_text(m->save_import_path, sizeof m->save_import_path, s.path);
    m->save_import_confirm = 1;
    m->save_import_message[0] = '\0';
    return 1;
}

int launcher_model_save_import_confirm(LauncherModel* m, int index) {
    RecompLauncherCSaveImportSource s;
    // The path comparison must precede request_confirm, which overwrites save_import_path with the
    // current path. That call also repeats the busy and state checks.
    if (!m || !source_index_ok(index) || !m->save_import_confirm || m->save_import_confirm_slot == 0 ||
        m->save_import_index != index || m->save_import_slot[index] != m->save_import_confirm_slot ||
        !launcher_model_save_import_get(m, index, &s) || strcmp(s.path, m->save_import_path) != 0 ||
        !launcher_model_save_import_request_confirm(m, index))
        return 0;
    m->save_import_state = 2;
    // request_confirm has just set this flag again, so it is cleared only after that call.
    m->save_import_confirm = 0;
    m->save_import_has_file = 1;
    return 1;
}

void launcher_model_save_import_finished(LauncherModel* m, int index, int ok) {
    RecompLauncherCSaveImportSource s;
    if (!m || !ok || !source_index_ok(index) || !launcher_model_save_import_get(m, index, &s)) return;
    int only = 0;
    // The source is read afresh above, so a single usable slot is chosen without asking; with two
    // or more the earlier choice stands.
    if (s.kind == 2 && m->save_import_state == 0 && usable_rows(s, &only) == 1) {
        m->save_import_slot[index] = only;
        if (m->save_import_confirm) m->save_import_confirm_slot = only;
    }
    if (m->save_import_has_file && index == m->save_import_index) launcher_model_save_import_request_confirm(m, index);
}

// Only the flag falls: the path and the chosen slot stay, and confirm refuses until
// request_confirm raises it again.
void launcher_model_save_import_cancel(LauncherModel* m) {
    if (m) m->save_import_confirm = 0;
}
