// Keyboard profiles for the consoles whose keys live in a file the launcher
// edits: one adapter per console over its binding back end, and the entry
// points the controller page calls with players from 1.
#include "launcher/bindings/launcher_binds_kb.h"

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/recompui_keybinds.h"
#include "launcher/bindings/rui_gb_binds.h"
#include "launcher/bindings/rui_genesis_binds.h"
#include "launcher/bindings/rui_kbp.h"
#include "launcher/bindings/rui_n64_binds.h"
#include "launcher/bindings/rui_nes_binds.h"
#include "launcher/bindings/rui_psx_binds.h"

#include <stdio.h>
#include <string.h>

namespace {

// The position in each id table is the input number i that the hooks receive, so the order has to
// follow the back end's own numbering.
const char* const kb_nes_ids[RUI_NES_INPUTS] = {"up", "down", "left", "right", "a", "b", "start", "select"};
const char* const kb_gen_ids[RUI_GENESIS_INPUTS] = {"up", "down", "left", "right", "a", "b",
                                                    "c",  "start", "x",   "y",     "z", "mode"};
const char* const kb_gb_ids[RUI_GB_ACTIONS] = {"up", "down", "left", "right", "a", "b", "start", "select"};

// index[i] is the generic key file's button for launcher button i. The struct only borrows the
// array.
struct GenericMap {
    const int* index;
    int count;
};
// Static because the generic adapter's context points at it after kb_adapter has returned; each
// generic lookup fills it again.
GenericMap s_map;

// ---- hooks

int nes_get(const RuiKbpAdapter*, const char* k, int p, int i, int) { return rui_nes_binds_get(k, p, i); }
int nes_default(const RuiKbpAdapter*, int p, int i, int) { return rui_nes_binds_default(p, i); }
// With one slot per input, v holds one key code per input. The first refused write ends the loop,
// and 0 tells the caller that the profile was not fully applied.
int nes_apply(const RuiKbpAdapter* a, const char* k, int p, const int* v) {
    for (int i = 0; i < a->inputs; ++i)
        if (!rui_nes_binds_set(k, p, i, v[i])) return 0;
    return 1;
}

int gen_get(const RuiKbpAdapter*, const char* k, int p, int i, int) { return rui_genesis_binds_get_key(k, p, i); }
int gen_default(const RuiKbpAdapter*, int p, int i, int) { return rui_genesis_binds_default_key(p, i); }
int gen_apply(const RuiKbpAdapter* a, const char* k, int p, const int* v) {
    for (int i = 0; i < a->inputs; ++i)
        if (!rui_genesis_binds_set_key(k, p, i, v[i])) return 0;
    return 1;
}

// The player is ignored here and in the two hooks below, as the GB adapters declare a single
// player.
int gb_get(const RuiKbpAdapter*, const char* k, int, int i, int s) { return rui_gb_binds_get_slot(k, i, s); }
int gb_default(const RuiKbpAdapter*, int, int i, int s) { return rui_gb_binds_default(i, s); }
// A key drives one slot only, so every slot is cleared before any is set.
int gb_apply(const RuiKbpAdapter* a, const char* k, int, const int* v) {
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s)
            if (!rui_gb_binds_set_slot(k, i, s, 0)) return 0;
    // v is flat, input by input: slot s of input i sits at i * slots + s, so with two slots input
    // 3, slot 1 is v[7]. Codes of 0 or less are skipped, since the first pass has already emptied
    // those slots.
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s)
            if (v[i * a->slots + s] > 0 && !rui_gb_binds_set_slot(k, i, s, v[i * a->slots + s])) return 0;
    return 1;
}

// The N64 keyboard column is one set for every player.
int n64_key_of(int kind, int value) { return kind == RUI_N64_KEY && value >= 0 ? value : 0; }
// Reads through player 0 whatever page asks. A slot bound to something other than a key reads as
// 0, the same as an empty one.
int n64_get(const RuiKbpAdapter*, const char* k, int, int i, int s) {
    int kind = 0, value = 0;
    rui_n64_binds_get(k, 0, i, s, &kind, &value);
    return n64_key_of(kind, value);
}
int n64_default(const RuiKbpAdapter*, int, int i, int s) {
    int kind = 0, value = 0;
    rui_n64_binds_default(0, i, s, &kind, &value);
    return n64_key_of(kind, value);
}
int n64_apply(const RuiKbpAdapter* a, const char* k, int, const int* v) {
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s) {
            int code = v[i * a->slots + s];
            // The inverse of n64_key_of: a positive code is stored as a key, anything else as
            // RUI_N64_NONE with -1, which reads back as 0.
            if (!rui_n64_binds_set(k, 0, i, s, code > 0 ? RUI_N64_KEY : RUI_N64_NONE, code > 0 ? code : -1)) return 0;
        }
    return 1;
}

// Valid only for the generic adapter; the other adapters built in this file carry a null context.
const GenericMap& map_of(const RuiKbpAdapter* a) { return *static_cast<const GenericMap*>(a->context); }
// Adapter players count from 0 and this back end's from 1, hence p + 1. The path goes unused
// because the back end's calls take none.
int generic_get(const RuiKbpAdapter* a, const char*, int p, int i, int) {
    return recompui_keybinds_get_button(p + 1, map_of(a).index[i]);
}
int generic_default(const RuiKbpAdapter* a, int p, int i, int) {
    return recompui_keybinds_default_button(p + 1, map_of(a).index[i]);
}
// One save for the whole profile; a file that cannot take it keeps the old keys.
int generic_apply(const RuiKbpAdapter* a, const char*, int p, const int* v) {
    int32_t before[RECOMPUI_KEYBINDS_BUTTONS];
    // Copies all of the player's buttons, not just the mapped ones, so the restore below can go by
    // back-end button number without the map.
    for (int b = 0; b < RECOMPUI_KEYBINDS_BUTTONS; ++b) before[b] = recompui_keybinds_get_button(p + 1, b);
    for (int i = 0; i < a->inputs; ++i) recompui_keybinds_set_button(p + 1, map_of(a).index[i], v[i]);
    if (recompui_keybinds_save()) return 1;
    // Undoes the edits made before the failed save; no second save is tried.
    for (int b = 0; b < RECOMPUI_KEYBINDS_BUTTONS; ++b) recompui_keybinds_set_button(p + 1, b, before[b]);
    return 0;
}

// The initialisers are positional: id, three pointers of which the last is the hooks' context,
// players, inputs, slots, ids, then get, default and apply. A field added in the middle of
// RuiKbpAdapter shifts all of these tables.
const RuiKbpAdapter kKbNes = {"nes", nullptr, nullptr, nullptr, RUI_NES_PLAYERS, RUI_NES_INPUTS, 1, kb_nes_ids,
                              nes_get, nes_default, nes_apply, nullptr, nullptr, nullptr, nullptr, nullptr};
const RuiKbpAdapter kKbGenesis = {"genesis", nullptr,     nullptr,   nullptr, 2,       RUI_GENESIS_INPUTS,
                                  1,         kb_gen_ids,  gen_get,   gen_default, gen_apply, nullptr,
                                  nullptr,   nullptr,     nullptr,   nullptr};
const RuiKbpAdapter kKbGb = {"gb",    nullptr, nullptr, nullptr, 1,       RUI_GB_ACTIONS, RUI_GB_SLOTS, kb_gb_ids,
                             gb_get, gb_default, gb_apply, nullptr, nullptr, nullptr,        nullptr,      nullptr};
// Differs from kKbGb in its id alone; hooks, slots and input ids are shared.
const RuiKbpAdapter kKbGbc = {"gbc",  nullptr, nullptr, nullptr, 1,       RUI_GB_ACTIONS, RUI_GB_SLOTS, kb_gb_ids,
                              gb_get, gb_default, gb_apply, nullptr, nullptr, nullptr,        nullptr,      nullptr};

// ---- the adapters built from the profile

struct LabelIds {
    // These three fields are the cache key. A count of -1 matches no real button count, so the
    // first call always builds the ids.
    const LauncherSystemProfile* profile = nullptr;
    const LauncherProfileButton* buttons = nullptr;
    int count = -1;
    // ids points into text of the same object, so a copy of this struct would still refer to the
    // original's strings.
    char text[RUI_KBP_MAX_INPUTS][24];
    const char* ids[RUI_KBP_MAX_INPUTS];
};
LabelIds s_generic_ids, s_n64_ids;
// Rebuilt on each lookup for their consoles, so a returned pointer shows the latest profile, not
// the one it was fetched for.
RuiKbpAdapter s_generic, s_n64;

// One id per entry of the profile's first 32 buttons: the name with letters
// and digits lower-cased and anything else "_", else "button<index>".
void kb_label_ids(LabelIds* out, const LauncherSystemProfile* profile) {
    // Compares pointers and the count, not the names: button names changed in place would not
    // renew the ids.
    if (out->profile == profile && out->buttons == profile->buttons && out->count == profile->button_count) return;
    out->profile = profile;
    out->buttons = profile->buttons;
    out->count = profile->button_count;
    // Fills the whole table, past the profile's own buttons, because the N64 adapter's input count
    // is fixed and may exceed button_count.
    for (int i = 0; i < RUI_KBP_MAX_INPUTS; ++i) {
        const char* name = i < profile->button_count && profile->buttons ? profile->buttons[i].name : nullptr;
        char* t = out->text[i];
        if (name && *name) {
            size_t n = 0;
            // Stops at 23 characters to leave room for the terminator. "C-Up" becomes "c_up"; a
            // multi-byte UTF-8 character gives one "_" per byte.
            for (; name[n] && n < sizeof out->text[i] - 1; ++n) {
                unsigned char c = (unsigned char)name[n];
                if (c >= 'A' && c <= 'Z') t[n] = (char)(c - 'A' + 'a');
                else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) t[n] = (char)c;
                else t[n] = '_';
            }
            t[n] = '\0';
        } else {
            snprintf(t, sizeof out->text[i], "button%d", i);
        }
        out->ids[i] = t;
    }
}

// The path chosen by the latest kb_adapter call that asked for one. It is borrowed, and left
// unchanged when no adapter is found, so callers test the adapter before using it.
const char* s_key_path = "";
char s_folder[1024];

// Picks the adapter by console id and, if key_path is given, the key file that goes with it. Null
// means no keyboard profiles: no model, profile or console id, a host with its own binding arrays,
// or no usable buttons.
const RuiKbpAdapter* kb_adapter(const LauncherModel* m, const char** key_path) {
    if (!m || !m->profile || !m->profile->console_id || m->host_binding_arrays) return nullptr;
    const LauncherSystemProfile* pr = m->profile;
    const char* id = pr->console_id;
    const char* given = launcher_binds_keybinds_path();
    // An empty host path counts as none, and the console's fallback name is used.
    const bool named = given && *given;
    const RuiKbpAdapter* a = nullptr;
    const char* fallback = "keybinds.ini";
    if (strcmp(id, "psx") == 0 || strcmp(id, "ps2") == 0) {
        a = rui_psx_kb_adapter(id);
    } else if (strcmp(id, "nes") == 0) {
        a = &kKbNes;
    } else if (strcmp(id, "genesis") == 0) {
        a = &kKbGenesis;
        fallback = "settings.ini";
    } else if (strcmp(id, "gb") == 0 || strcmp(id, "gbc") == 0) {
        // Only "gb" or "gbc" gets here, so id[2] is either the terminator or 'c'.
        a = id[2] ? &kKbGbc : &kKbGb;
        fallback = "runtime_prefs.ini";
    } else if (strcmp(id, "n64") == 0) {
        kb_label_ids(&s_n64_ids, pr);
        // Four players are offered although the hooks share one key set, so a load for any of them
        // changes the keys of all.
        s_n64 = {id,           nullptr, nullptr, nullptr, 4,       RUI_N64_INPUTS, RUI_N64_SLOTS, s_n64_ids.ids,
                 n64_get,      n64_default, n64_apply, nullptr, nullptr, nullptr,        nullptr,       nullptr};
        a = &s_n64;
        fallback = "input.cfg";
    } else {
        launcher_binds_generic_map(m, &s_map.index, &s_map.count);
        const GenericMap* map = &s_map;
        // The smaller count keeps i inside both the map and the profile's buttons: 12 buttons with
        // a map of 10 give 10 inputs.
        const int inputs = pr->button_count < map->count ? pr->button_count : map->count;
        if (inputs <= 0) return nullptr;
        kb_label_ids(&s_generic_ids, pr);
        // The const_cast only fits the context field's type; map_of hands the map back as const.
        s_generic = {id,         nullptr,         nullptr,       const_cast<GenericMap*>(map),
                     8,          inputs,          1,             s_generic_ids.ids,
                     generic_get, generic_default, generic_apply, nullptr,
                     nullptr,    nullptr,         nullptr,       nullptr};
        a = &s_generic;
    }
    if (key_path) *key_path = named ? given : fallback;
    return a;
}

// Players are checked here counting from 1; the calls below then pass p - 1 to the adapter.
bool in_range(const RuiKbpAdapter* a, int p) { return p >= 1 && p <= a->players; }

// The result lives in one shared buffer and lasts until the next call.
const char* folder_of(const RuiKbpAdapter* a) {
    rui_kbp_dir(a, s_folder, sizeof s_folder);
    return s_folder;
}

} // namespace

extern "C" {

int launcher_binds_kb_profiles_supported(LauncherModel* m, int p) {
    const RuiKbpAdapter* a = kb_adapter(m, nullptr);
    return a && in_range(a, p) && p <= 8 ? 1 : 0;
}

const char* launcher_binds_kb_profiles_dir(LauncherModel* m) {
    const RuiKbpAdapter* a = kb_adapter(m, nullptr);
    if (!a) return "";
    return folder_of(a);
}

int launcher_binds_kb_profile_list(LauncherModel* m, char (*out)[RUI_KBP_NAME_SIZE], int capacity) {
    const RuiKbpAdapter* a = kb_adapter(m, nullptr);
    if (!a || a->players <= 0) return 0;
    return rui_kbp_list(folder_of(a), out, capacity);
}

void launcher_binds_kb_profile_in_use(LauncherModel* m, int p, char* out, int size) {
    // Cleared first, so an unsupported console or player leaves an empty name.
    if (out && size > 0) out[0] = '\0';
    const RuiKbpAdapter* a = kb_adapter(m, &s_key_path);
    if (a && in_range(a, p)) rui_kbp_in_use(a, folder_of(a), s_key_path, p - 1, out, size);
}

uint32_t launcher_binds_kb_keys_stamp(LauncherModel* m, int p) {
    const RuiKbpAdapter* a = kb_adapter(m, &s_key_path);
    if (!a || !in_range(a, p)) return 0;
    // An adapter without inputs gets a fixed non-zero stamp, which keeps it apart from the 0 of an
    // unsupported player.
    if (a->inputs <= 0) return 2166136261u;
    return rui_kbp_keys_stamp(a, s_key_path, p - 1);
}

int launcher_binds_kb_profile_save_as(LauncherModel* m, int p, const char* name, int overwrite) {
    const RuiKbpAdapter* a = kb_adapter(m, &s_key_path);
    if (!a || !in_range(a, p)) return RUI_KBP_FAILED;
    return rui_kbp_save_as(a, folder_of(a), name, s_key_path, p - 1, overwrite);
}

int launcher_binds_kb_profile_load(LauncherModel* m, int p, const char* name) {
    const RuiKbpAdapter* a = kb_adapter(m, &s_key_path);
    if (!a || !in_range(a, p)) return RUI_KBP_FAILED;
    int r = rui_kbp_load(a, folder_of(a), name, s_key_path, p - 1);
    // Reloads every player whatever the result: the N64 keys are common to all, and an apply that
    // stopped midway may already have changed some keys.
    for (int q = 1; q <= 8; ++q) launcher_binds_reload_player(m, q);
    return r;
}

int launcher_binds_kb_profile_rename(LauncherModel* m, const char* old_name, const char* new_name) {
    const RuiKbpAdapter* a = kb_adapter(m, nullptr);
    if (!a || a->players <= 0) return RUI_KBP_FAILED;
    return rui_kbp_rename(folder_of(a), old_name, new_name);
}

int launcher_binds_kb_profile_delete(LauncherModel* m, const char* name) {
    const RuiKbpAdapter* a = kb_adapter(m, nullptr);
    if (!a || a->players <= 0) return RUI_KBP_FAILED;
    return rui_kbp_delete(folder_of(a), name);
}

// Takes a file path rather than a profile name, so the profile folder is not consulted. An
// unsupported player gives 0 here, not RUI_KBP_FAILED.
int launcher_binds_load_keyboard_file(LauncherModel* m, int p, const char* path) {
    const RuiKbpAdapter* a = kb_adapter(m, &s_key_path);
    if (!a || !in_range(a, p)) return 0;
    int r = rui_kbp_load_file(a, s_key_path, p - 1, path);
    for (int q = 1; q <= 8; ++q) launcher_binds_reload_player(m, q);
    return r;
}

} // extern "C"
