// The input-source list of one player: None, the keyboard entries, the
// consoles' raw pads or pointer devices and gamepad candidates, built as a
// list first and drawn from it, so the rules are testable without a window.
#include "launcher/ui/launcher_sources.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_binds_pad_profiles.h"
#include "launcher/bindings/launcher_binds_snes_pad.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Turns a model, one seat and the connected pads into SourceEntry rows, then applies the row the
// user picks. source_entries takes one of three routes: the host's own input for seat 0 when host
// controls work, raw pads for Wii, GameCube, nes and ps2, or pointer devices and gamepad
// candidates for the rest. draw_source_selectables draws the rows and hands the chosen one to
// source_entry_apply with the same pad array, because an entry names its pad by index. Controller
// paths and names come through s_pad_lookup, which can be replaced so that the host route runs
// without SDL devices.
const char kPointerTip[] =
    "Native pointer device. GunCon buttons use keybinds.ini [guncon]; W defaults to an off-screen shot.";
const char kMoveTip[] = "Move this controller to this player. Its current player will be unassigned.";

// SDL finds only controllers that are already open by instance id, so an unopened pad gives false.
// The strings belong to SDL and either may be null even on success, so callers test them.
bool sdl_pad_lookup(int instance_id, const char** path, const char** name) {
    SDL_GameController* c = SDL_GameControllerFromInstanceID(instance_id);
    if (!c) return false;
    *path = SDL_GameControllerPath(c);
    *name = SDL_GameControllerName(c);
    return true;
}

// Never null: launcher_sources_set_pad_lookup puts the SDL lookup back when given null, so callers
// use it untested.
HostPadLookup s_pad_lookup = sdl_pad_lookup;

// An empty string stands for a missing profile, so the comparisons below need no null test.
const char* console(const LauncherModel* m) {
    return m->profile && m->profile->console_id ? m->profile->console_id : "";
}
bool is(const LauncherModel* m, const char* id) { return strcmp(console(m), id) == 0; }

// A pad's text read no further than its field.
size_t pad_len(const char* s, size_t field) { return strnlen(s, field); }
// Equal means the same length within the field and the same bytes. Neither text needs a terminator
// if it fills its field.
bool pad_text_eq(const char* a, const char* b, size_t field) {
    return pad_len(a, field) == pad_len(b, field) && strncmp(a, b, field) == 0;
}

// Writes into the caller's array and never past cap. A full list makes add return null, which is
// why its callers test the result before setting flags.
struct Builder {
    SourceEntry* out;
    int cap;
    int n = 0;
    SourceEntry* add(int kind, const char* label) {
        if (n >= cap) return nullptr;
        SourceEntry* e = &out[n++];
        memset(e, 0, sizeof *e);
        e->kind = kind;
        // SDL instance ids start at 0, so -1 and not the zero from memset has to mean "no pad",
        // for id and for the index in pad.
        e->id = -1;
        e->pad = -1;
        // The row number by default; the pad and candidate entries replace it with their own
        // index.
        e->imgui_id = n - 1;
        label_copy(e->label, sizeof e->label, label);
        return e;
    }
};

bool gamepad_source(const LauncherModel* m, int p) { return m->settings.SourceP[p] == LAUNCHER_SRC_GAMEPAD; }

void keyboard_entries(Builder& b, const LauncherModel* m, int p) {
    const int src = m->settings.SourceP[p];
    // Only the first player gets the pair of entries, in place of the single one. mouse_enabled
    // decides which of the two is selected, so they are never both marked.
    if (m->keyboard_mouse_offered && p == 0) {
        if (SourceEntry* e = b.add(SOURCE_KEYBOARD_MOUSE, launcher_i18n_text("Keyboard + Mouse")))
            e->selected = src == LAUNCHER_SRC_KEYBOARD && m->settings.mouse_enabled;
        if (SourceEntry* e = b.add(SOURCE_KEYBOARD_ONLY, launcher_i18n_text("Keyboard")))
            e->selected = src == LAUNCHER_SRC_KEYBOARD && !m->settings.mouse_enabled;
    } else if (SourceEntry* e = b.add(SOURCE_KEYBOARD, launcher_i18n_text("Keyboard"))) {
        e->selected = src == LAUNCHER_SRC_KEYBOARD;
    }
}

void placeholder(Builder& b) {
    if (SourceEntry* e = b.add(SOURCE_PLACEHOLDER, launcher_i18n_text("(no gamepad connected)"))) e->disabled = true;
}

// The pad's name, "Gamepad" when empty, ranked among connected pads of the
// same name when it has any.
void ranked_name(const LauncherPhysicalSource* pads, int count, int i, char* out, size_t size) {
    char name[64];
    label_copy(name, sizeof name, pads[i].name, sizeof pads[i].name);
    if (!name[0]) snprintf(name, sizeof name, "Gamepad");
    // same counts the pads with this name and rank is its value on reaching pad i. For "Pad", "X",
    // "Pad", index 2 gives "Pad (2)", index 0 gives "Pad (1)" and index 1 stays "X".
    int same = 0, rank = 0;
    for (int k = 0; k < count; ++k) {
        char other[64];
        label_copy(other, sizeof other, pads[k].name, sizeof pads[k].name);
        if (!other[0]) snprintf(other, sizeof other, "Gamepad");
        if (strcmp(other, name) != 0) continue;
        ++same;
        if (k <= i) rank = same;
    }
    if (same >= 2) {
        // Holds a full 63-byte name plus its number; label_copy then cuts the result to the
        // caller's size.
        char ranked[80];
        snprintf(ranked, sizeof ranked, "%s (%d)", name, rank);
        label_copy(out, size, ranked);
    } else {
        label_copy(out, size, name);
    }
}

// Lists each connected pad, with no merging of equal GUIDs. Wii and GameCube show the ranked name
// and the others the plain one, but e->name always carries the ranked form, which is what gets
// applied.
void raw_pads(Builder& b, const LauncherModel* m, int p, const LauncherPhysicalSource* pads, int count) {
    const bool physical = launcher_console_is_wii(console(m)) || launcher_console_is_gamecube(console(m));
    const bool ps2 = is(m, "ps2"), nes = is(m, "nes");
    const int visible = launcher_model_visible_player_count(m);
    for (int i = 0; i < count; ++i) {
        const LauncherPhysicalSource& d = pads[i];
        char label[64], raw[64];
        ranked_name(pads, count, i, label, sizeof label);
        label_copy(raw, sizeof raw, d.name, sizeof d.name);
        if (!raw[0]) snprintf(raw, sizeof raw, "Gamepad");
        SourceEntry* e = b.add(SOURCE_RAW_PAD, physical ? label : raw);
        if (!e) return;
        e->id = d.instance_id;
        e->pad = i;
        e->imgui_id = i;
        label_copy(e->guid, sizeof e->guid, d.guid, sizeof d.guid);
        label_copy(e->name, sizeof e->name, label);
        if (gamepad_source(m, p)) {
            if (ps2 || physical) {
                e->selected = m->pad_instance[p] == d.instance_id;
            } else if (nes) {
                // pad_slot holds the instance id plus one, which leaves 0 free for "not set":
                // instance 0 is slot 1. Once a slot is set it alone decides; the GUID is compared
                // only without one.
                if (m->settings.pad_slot[p] != 0) e->selected = m->settings.pad_slot[p] == d.instance_id + 1;
                else e->selected = m->settings.GuidP[p][0] && e->guid[0] && strcmp(m->settings.GuidP[p], e->guid) == 0;
            }
        }
        // The consoles track occupied pads differently. ps2 checks the first two seats by
        // pad_instance and only when they use a gamepad, Wii and GameCube check the visible seats
        // by pad_slot, and nes disables nothing.
        if (ps2) {
            for (int q = 0; q < 2; ++q)
                if (q != p && m->settings.SourceP[q] == LAUNCHER_SRC_GAMEPAD && m->pad_instance[q] == d.instance_id)
                    e->disabled = true;
        } else if (physical) {
            for (int q = 0; q < visible && q < LAUNCHER_MAX_PLAYERS; ++q)
                if (q != p && m->settings.pad_slot[q] == d.instance_id + 1) e->disabled = true;
        }
    }
    if (count == 0) placeholder(b);
}

void pointer_entries(Builder& b, const LauncherModel* m, int p) {
    const int visible = launcher_model_visible_player_count(m);
    bool blocked = false;
    // One pointer device among the visible seats is the limit: if another seat has either kind,
    // both entries here are disabled. Hidden seats don't count.
    for (int q = 0; q < visible && q < LAUNCHER_MAX_PLAYERS; ++q)
        if (q != p && launcher_model_source_is_pointer(m->settings.SourceP[q])) blocked = true;
    SourceEntry* last = nullptr;
    if (launcher_model_mouse_source_available(m)) {
        if ((last = b.add(SOURCE_PS1_MOUSE, launcher_i18n_text("PS1 Mouse")))) {
            last->selected = m->settings.SourceP[p] == LAUNCHER_SRC_PS1_MOUSE;
            last->disabled = blocked;
        }
    }
    if (launcher_model_guncon_source_available(m)) {
        if ((last = b.add(SOURCE_GUNCON, launcher_i18n_text("GunCon")))) {
            last->selected = m->settings.SourceP[p] == LAUNCHER_SRC_GUNCON;
            last->disabled = blocked;
        }
    }
    // Only the last pointer entry added carries the tip, so with both on offer it sits on GunCon.
    if (last) last->tooltip = kPointerTip;
}

// One gamepad choice, whether plugged in or just remembered. When connected is false, id is -1 and
// the GUID is all that identifies it.
struct Candidate {
    char guid[40];
    char label[64];
    int id;
    bool connected;
};

bool listed(const Candidate* c, int n, const char* guid) {
    for (int k = 0; k < n; ++k)
        if (strcmp(c[k].guid, guid) == 0) return true;
    return false;
}

// A pad's name as a candidate label: "Controller" for none or "Gamepad".
void candidate_name(const char* name, size_t field, char* out, size_t size) {
    label_copy(out, size, name, field);
    if (!out[0] || strcmp(out, "Gamepad") == 0) label_copy(out, size, "Controller");
}

// Gives the lowest index among pads that share the GUID, or -1, so of two identical pads the first
// supplies the id and name.
int connected_with(const LauncherPhysicalSource* pads, int count, const char* guid) {
    for (int k = 0; k < count; ++k)
        if (pad_text_eq(pads[k].guid, guid, sizeof pads[k].guid)) return k;
    return -1;
}

// Gathers from three places in order: the known pads of the bindings, the seat's own saved pad,
// then connected pads not listed yet. listed keeps each GUID to one row, and an earlier source
// wins.
int psx_candidates(const LauncherModel* m, int p, const LauncherPhysicalSource* pads, int count, Candidate* c) {
    int n = 0;
    const int known = launcher_binds_psx_known_count();
    for (int k = 0; k < known && n < SOURCE_CANDIDATES_MAX; ++k) {
        char guid[40] = "", name[64] = "";
        if (!launcher_binds_psx_known_at(k, guid, sizeof guid, name, sizeof name)) continue;
        // Ends both texts by force, so the string calls below stay inside the buffers whatever the
        // lookup wrote.
        guid[sizeof guid - 1] = name[sizeof name - 1] = '\0';
        if (!guid[0] || listed(c, n, guid)) continue;
        Candidate& e = c[n++];
        label_copy(e.guid, sizeof e.guid, guid);
        const int at = connected_with(pads, count, guid);
        e.connected = at >= 0;
        e.id = at >= 0 ? pads[at].instance_id : -1;
        // A custom name comes first, then the connected pad's own name, then "Controller". The
        // last test catches a custom name that is empty.
        if (launcher_binds_psx_name_is_custom(guid)) label_copy(e.label, sizeof e.label, name);
        else if (at >= 0) candidate_name(pads[at].name, sizeof pads[at].name, e.label, sizeof e.label);
        else label_copy(e.label, sizeof e.label, "Controller");
        if (!e.label[0]) label_copy(e.label, sizeof e.label, "Controller");
    }
    const char* own = m->settings.GuidP[p];
    // Keeps the seat's current pad on the list when it is unplugged and not among the known ones;
    // otherwise no row would show as selected.
    if (gamepad_source(m, p) && own[0] && !listed(c, n, own) && n < SOURCE_CANDIDATES_MAX) {
        Candidate& e = c[n++];
        label_copy(e.guid, sizeof e.guid, own, sizeof m->settings.GuidP[p]);
        candidate_name(m->pad_display_name[p], sizeof m->pad_display_name[p], e.label, sizeof e.label);
        const int at = connected_with(pads, count, e.guid);
        e.connected = at >= 0;
        e.id = at >= 0 ? pads[at].instance_id : -1;
    }
    for (int k = 0; k < count && n < SOURCE_CANDIDATES_MAX; ++k) {
        char guid[40];
        label_copy(guid, sizeof guid, pads[k].guid, sizeof pads[k].guid);
        // A second connected pad with the same GUID is dropped here, unlike in other_candidates,
        // because psx seats are matched by GUID alone.
        if (!guid[0] || listed(c, n, guid)) continue;
        Candidate& e = c[n++];
        label_copy(e.guid, sizeof e.guid, guid);
        candidate_name(pads[k].name, sizeof pads[k].name, e.label, sizeof e.label);
        e.connected = true;
        e.id = pads[k].instance_id;
    }
    return n;
}

// Lists only connected pads that have a GUID and keeps duplicates. The number goes by GUID, not by
// name, and the first one has none: two identical pads read "Pad" and "Pad (2)".
int other_candidates(const LauncherPhysicalSource* pads, int count, Candidate* c) {
    int n = 0;
    for (int k = 0; k < count && n < SOURCE_CANDIDATES_MAX; ++k) {
        char guid[40];
        label_copy(guid, sizeof guid, pads[k].guid, sizeof pads[k].guid);
        if (!guid[0]) continue;
        int earlier = 0;
        for (int q = 0; q < n; ++q) earlier += strcmp(c[q].guid, guid) == 0;
        Candidate& e = c[n++];
        label_copy(e.guid, sizeof e.guid, guid);
        char name[64];
        candidate_name(pads[k].name, sizeof pads[k].name, name, sizeof name);
        if (earlier > 0) {
            char ranked[80];
            snprintf(ranked, sizeof ranked, "%s (%d)", name, earlier + 1);
            label_copy(e.label, sizeof e.label, ranked);
        } else {
            label_copy(e.label, sizeof e.label, name);
        }
        e.connected = true;
        e.id = pads[k].instance_id;
    }
    return n;
}

// Whether seat q's gamepad is this candidate (taken and selected share it).
bool seat_holds(const LauncherModel* m, int q, const Candidate& c, bool psx, bool snes) {
    const int slot = m->settings.pad_slot[q];
    // A connected pad is matched by slot, so that two pads with one GUID stay apart. snes needs
    // the slot set; the others turn to the GUID when it is 0. psx and disconnected pads go by GUID
    // only.
    if (c.connected && !psx) {
        if (snes) return slot != 0 && slot == c.id + 1;
        if (slot != 0) return slot == c.id + 1;
    }
    return m->settings.GuidP[q][0] && strcmp(m->settings.GuidP[q], c.guid) == 0;
}

void candidates(Builder& b, const LauncherModel* m, int p, const LauncherPhysicalSource* pads, int count) {
    const bool psx = is(m, "psx"), snes = is(m, "snes");
    Candidate c[SOURCE_CANDIDATES_MAX];
    const int n = psx ? psx_candidates(m, p, pads, count, c) : other_candidates(pads, count, c);
    const int visible = launcher_model_visible_player_count(m);
    for (int j = 0; j < n; ++j) {
        bool taken = false;
        // Counts visible seats other than p that use a gamepad; a leftover slot or GUID on a
        // keyboard seat doesn't block the pad.
        for (int q = 0; q < visible && q < LAUNCHER_MAX_PLAYERS; ++q)
            if (q != p && gamepad_source(m, q) && seat_holds(m, q, c[j], psx, snes)) taken = true;
        char text[96];
        if (c[j].connected) snprintf(text, sizeof text, "%s", c[j].label);
        else snprintf(text, sizeof text, "%s %s", c[j].label, launcher_i18n_text("(disconnected)"));
        SourceEntry* e = b.add(SOURCE_CANDIDATE, text);
        if (!e) return;
        e->id = c[j].id;
        e->imgui_id = j;
        label_copy(e->guid, sizeof e->guid, c[j].guid);
        // Keeps the label without the "(disconnected)" suffix, because this name is what
        // source_entry_apply passes to the model.
        label_copy(e->name, sizeof e->name, c[j].label);
        // Turns the instance id back into an index in pads. A disconnected candidate matches
        // nothing and keeps the -1 from add.
        for (int k = 0; k < count; ++k)
            if (c[j].connected && pads[k].instance_id == c[j].id) e->pad = k;
        e->selected = gamepad_source(m, p) && seat_holds(m, p, c[j], psx, snes);
        // On snes a connected pad held by another seat can still be picked, with a tip saying it
        // will move. Elsewhere a taken pad is disabled.
        if (snes && taken && c[j].connected) e->tooltip = kMoveTip;
        else e->disabled = taken;
    }
    if (n == 0) placeholder(b);
}

// SDL writes a GUID as 32 hex digits. Only the length is tested here, not the characters.
bool guid_ok(const char* guid, size_t field) { return pad_len(guid, field) == 32; }

// The host's answer ended at each text's last byte.
void host_terminate(RecompLauncherCHostInput* r) {
    r->guid[sizeof r->guid - 1] = '\0';
    r->path[sizeof r->path - 1] = '\0';
    r->name[sizeof r->name - 1] = '\0';
}

// False when there is no host, no setter or the host refuses. Callers change their own state only
// after true, which keeps the model in step with the host.
bool host_set(const RecompLauncherCHostInput& r) {
    const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
    return hc && hc->set_input && hc->set_input(hc->user, &r) != 0;
}

// The open controller behind pad i when the host may be told about it.
bool host_pad(const LauncherPhysicalSource& d, const char** path, const char** name) {
    if (!s_pad_lookup(d.instance_id, path, name) || !*path || !*name) return false;
    // Reading one byte past the limit tells a path that just fits from one that is too long: 1024
    // is accepted, 1025 refused. The name may have up to 255 bytes.
    const size_t plen = strnlen(*path, 1025);
    return plen > 0 && plen <= 1024 && guid_ok(d.guid, sizeof d.guid) && strnlen(*name, 256) < 256;
}

void host_entries(Builder& b, const LauncherPhysicalSource* pads, int count) {
    // Asked once for the whole list, so all the selected marks come from the same answer.
    const RecompLauncherCHostInput r = host_input();
    if (SourceEntry* e = b.add(SOURCE_HOST_NONE, launcher_i18n_text("None"))) e->selected = r.kind == 3;
    if (SourceEntry* e = b.add(SOURCE_HOST_KEYBOARD, launcher_i18n_text("Keyboard"))) e->selected = r.kind == 1;
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        const char *path = nullptr, *name = nullptr;
        if (!host_pad(pads[i], &path, &name)) continue;
        SourceEntry* e = b.add(SOURCE_HOST_PAD, name);
        if (!e) return;
        ++drawn;
        e->id = pads[i].instance_id;
        e->pad = i;
        e->imgui_id = i;
        label_copy(e->guid, sizeof e->guid, pads[i].guid, sizeof pads[i].guid);
        label_copy(e->name, sizeof e->name, name);
        // Path and GUID must both match; the path tells apart two pads of the same model.
        e->selected = r.kind == 4 && strcmp(r.path, path) == 0 && strcmp(r.guid, e->guid) == 0;
    }
    if (!drawn) placeholder(b);
}

void host_apply(LauncherModel* m, const SourceEntry& e, const LauncherPhysicalSource* pads, int count) {
    // Starts from the host's present answer, so fields this choice doesn't set go back unchanged.
    RecompLauncherCHostInput r = host_input();
    if (e.kind == SOURCE_HOST_NONE || e.kind == SOURCE_HOST_KEYBOARD) {
        r.kind = e.kind == SOURCE_HOST_NONE ? 3 : 1;
        // The host is asked first and the model follows only if it agrees. host_apply always
        // writes to seat 0, the one seat the host controls.
        if (host_set(r)) launcher_model_set_source(m, 0, e.kind == SOURCE_HOST_NONE ? 0 : 1, 0, nullptr, nullptr);
        return;
    }
    if (e.pad < 0 || e.pad >= count) return;
    const char *path = nullptr, *name = nullptr;
    // Checked again at apply time, because the pad may have been closed since the list was built;
    // nothing changes then.
    if (!host_pad(pads[e.pad], &path, &name)) return;
    r.kind = 4;
    snprintf(r.guid, sizeof r.guid, "%.32s", pads[e.pad].guid);
    snprintf(r.path, sizeof r.path, "%s", path);
    snprintf(r.name, sizeof r.name, "%s", name);
    if (host_set(r)) launcher_model_set_source(m, 0, 2, pads[e.pad].instance_id, e.name, e.guid);
}

// Applies a source kind the way every entry does unless it says otherwise.
void apply_kind(LauncherModel* m, int p, int kind, int id, const char* name, const char* guid) {
    if (p == 0 && launcher_model_mouse_pair_available(m)) launcher_model_set_primary_source(m, kind, id, name, guid);
    else launcher_model_set_source(m, p, kind, id, name, guid);
}

} // namespace

// max_read bounds the read for fields that may lack a terminator. Null text gives an empty string,
// and a size of 0 writes nothing.
void label_copy(char* out, size_t size, const char* text, size_t max_read) {
    if (!out || size == 0) return;
    size_t n = text ? strnlen(text, max_read) : 0;
    if (n >= size) {
        // Backs up to a character's start. With size 3 and the bytes 61 C3 A9, n becomes 2, which
        // is the continuation byte A9, then 1, so just "a" is copied.
        n = size - 1;
        while (n > 0 && ((unsigned char)text[n] & 0xC0) == 0x80) --n;
    }
    if (n) memcpy(out, text, n);
    out[n] = '\0';
}

void launcher_sources_set_pad_lookup(HostPadLookup lookup) { s_pad_lookup = lookup ? lookup : sdl_pad_lookup; }

// Needs both calls, since host_input may write to the host as well as read. When this is false,
// seat 0 is listed like any other seat.
bool host_controls_usable() {
    const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
    return hc && hc->query_input && hc->set_input;
}

// Reading can also change the host: an answer of kind 0 or 2 is sent back as keyboard, kind 1.
// Without usable controls the result is all zero, so its kind is 0.
RecompLauncherCHostInput host_input() {
    RecompLauncherCHostInput r;
    memset(&r, 0, sizeof r);
    if (!host_controls_usable()) return r;
    const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
    hc->query_input(hc->user, &r);
    host_terminate(&r);
    if (r.kind == 0 || r.kind == 2) {
        // The change is made on a copy, so a host that refuses it leaves the caller with the
        // original answer.
        RecompLauncherCHostInput k = r;
        k.kind = 1;
        if (host_set(k)) r = k;
    }
    return r;
}

const char* host_source_label() {
    // One shared buffer that the next call overwrites; copy the text to keep it.
    static char value[256];
    const RecompLauncherCHostInput r = host_input();
    if (r.kind == 4) label_copy(value, sizeof value, r.name[0] ? r.name : "Selected controller");
    else label_copy(value, sizeof value, r.kind == 3 ? "None" : "Keyboard");
    return value;
}

// None counts as not live and the keyboard as live. A selected controller counts only while a
// connected pad has both its path and its GUID.
bool host_selected_pad_live() {
    const RecompLauncherCHostInput r = host_input();
    if (r.kind == 3) return false;
    if (r.kind != 4) return true;
    for (int i = 0; i < g_pad_count && i < LAUNCHER_INPUT_SLOTS; ++i) {
        const char *path = nullptr, *name = nullptr;
        if (!s_pad_lookup(g_pads[i].instance_id, &path, &name) || !path) continue;
        if (strcmp(path, r.path) == 0 && pad_text_eq(g_pads[i].guid, r.guid, sizeof g_pads[i].guid)) return true;
    }
    return false;
}

// Returns how many entries were written, at most cap, and 0 for a bad argument. The model's state
// decides the marks; apart from the host query, building the list changes nothing.
int source_entries(LauncherModel* m, int p, const LauncherPhysicalSource* pads, int pad_count, SourceEntry* out,
                   int cap) {
    if (!m || !out || cap < 1 || p < 0 || p >= LAUNCHER_MAX_PLAYERS) return 0;
    // A null array is handled as no pads, so the builders never index it and show the placeholder
    // instead.
    if (!pads || pad_count < 0) pad_count = 0;
    if (pad_count > LAUNCHER_INPUT_SLOTS) pad_count = LAUNCHER_INPUT_SLOTS;
    Builder b{out, cap};
    // The host's list replaces the normal one for the first seat and is not merged with it.
    if (p == 0 && host_controls_usable()) {
        host_entries(b, pads, pad_count);
        return b.n;
    }
    if (SourceEntry* e = b.add(SOURCE_NONE, launcher_i18n_text("None")))
        e->selected = m->settings.SourceP[p] == LAUNCHER_SRC_NONE;
    keyboard_entries(b, m, p);
    const char* id = console(m);
    if (launcher_console_is_wii(id) || launcher_console_is_gamecube(id) || is(m, "nes") || is(m, "ps2")) {
        raw_pads(b, m, p, pads, pad_count);
        return b.n;
    }
    pointer_entries(b, m, p);
    candidates(b, m, p, pads, pad_count);
    return b.n;
}

// pads must be the array the entry was built from, as e.pad indexes it. Disabled entries are
// refused here too, so a caller that doesn't draw can't apply one.
void source_entry_apply(LauncherModel* m, int p, const SourceEntry& e, const LauncherPhysicalSource* pads,
                        int pad_count) {
    if (!m || p < 0 || p >= LAUNCHER_MAX_PLAYERS || e.disabled) return;
    const bool psx = is(m, "psx");
    switch (e.kind) {
    case SOURCE_NONE:
    case SOURCE_KEYBOARD:
        apply_kind(m, p, e.kind == SOURCE_NONE ? LAUNCHER_SRC_NONE : LAUNCHER_SRC_KEYBOARD, 0, nullptr, nullptr);
        if (psx) launcher_binds_refresh(m);
        break;
    case SOURCE_KEYBOARD_MOUSE:
    case SOURCE_KEYBOARD_ONLY:
        launcher_model_set_mouse_source(m, e.kind == SOURCE_KEYBOARD_MOUSE);
        break;
    case SOURCE_RAW_PAD: {
        if (e.pad < 0 || e.pad >= pad_count || !pads) return;
        const char* id = console(m);
        if (launcher_console_is_wii(id) || launcher_console_is_gamecube(id)) {
            // Wii and GameCube take the whole pad record, while the other consoles are given id,
            // name and GUID.
            launcher_model_set_physical_source(m, p, &pads[e.pad]);
        } else if (is(m, "ps2")) {
            launcher_model_set_source(m, p, LAUNCHER_SRC_GAMEPAD, e.id, e.name, e.guid);
            launcher_binds_refresh(m);
        } else {
            apply_kind(m, p, LAUNCHER_SRC_GAMEPAD, e.id, e.name, e.guid);
        }
        break;
    }
    case SOURCE_PS1_MOUSE:
    case SOURCE_GUNCON:
        apply_kind(m, p, e.kind == SOURCE_PS1_MOUSE ? LAUNCHER_SRC_PS1_MOUSE : LAUNCHER_SRC_GUNCON, 0, nullptr,
                   nullptr);
        launcher_binds_refresh(m);
        break;
    case SOURCE_CANDIDATE:
        apply_kind(m, p, LAUNCHER_SRC_GAMEPAD, e.id, e.name, e.guid);
        if (psx) {
            // Runs after apply_kind, so the profile is applied to a seat that already holds the
            // new pad; the refresh comes last to pick up both changes.
            launcher_binds_apply_psx_pad_profile(m, p);
            launcher_binds_refresh(m);
        } else if (is(m, "snes")) {
            // This call counts players from 1 where the psx one counts from 0: seat 0 is passed as
            // 1.
            launcher_binds_apply_snes_pad_profile(m, p + 1);
            launcher_binds_refresh(m);
        } else if (is(m, "n64")) {
            launcher_binds_refresh(m);
        }
        break;
    case SOURCE_HOST_NONE:
    case SOURCE_HOST_KEYBOARD:
    case SOURCE_HOST_PAD:
        if (p == 0) host_apply(m, e, pads, pad_count);
        break;
    default:
        break;
    }
}

void draw_source_selectables(LauncherModel* m, int p) {
    if (!m || p < 0 || p >= LAUNCHER_MAX_PLAYERS) return;
    SourceEntry entries[SOURCE_ENTRIES_MAX];
    const int n = source_entries(m, p, g_pads, g_pad_count, entries, SOURCE_ENTRIES_MAX);
    int chosen = -1;
    for (int i = 0; i < n; ++i) {
        const SourceEntry& e = entries[i];
        // The kind forms an outer id, so a candidate with index 0 and the "None" row with number 0
        // don't clash in ImGui.
        ImGui::PushID(e.kind);
        const char *path = nullptr, *name = nullptr;
        // A host pad uses its path as id, which stays with the device when the indexes shift.
        // Either branch pushes exactly one id, matching the two pops below.
        if (e.kind == SOURCE_HOST_PAD && s_pad_lookup(e.id, &path, &name) && path) ImGui::PushID(path);
        else ImGui::PushID(e.imgui_id);
        if (e.disabled) ImGui::BeginDisabled();
        if (ImGui::Selectable(e.label, e.selected) && !e.disabled) chosen = i;
        if (e.disabled) ImGui::EndDisabled();
        if (e.tooltip) ui_item_tooltip(UI_DELAY_SHORT, launcher_i18n_text(e.tooltip));
        char item[32];
        snprintf(item, sizeof item, "sources.%d", i);
        ui_note_item(item);
        ImGui::PopID();
        ImGui::PopID();
    }
    // Applied after the loop, so every row is drawn from one state of the model and each id and
    // disabled block is closed before anything changes.
    if (chosen >= 0) source_entry_apply(m, p, entries[chosen], g_pads, g_pad_count);
}

// With usable host controls, seat 0's list is the host's list, so the ordinary drawing serves
// here.
void draw_host_sources(LauncherModel* m) {
    if (!m || !host_controls_usable()) return;
    draw_source_selectables(m, 0);
}
