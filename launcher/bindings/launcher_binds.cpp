// The binding bridge: routes by the console id, the label tables, every edit.
#include "launcher/bindings/launcher_binds.h"

#include "launcher/bindings/recompui_keybinds.h"
#include "launcher/bindings/rui_gb_binds.h"
#include "launcher/bindings/rui_genesis_binds.h"
#include "launcher/bindings/rui_n64_binds.h"
#include "launcher/bindings/rui_nes_binds.h"
#include "launcher/bindings/rui_pad_consoles.h"
#include "launcher/bindings/rui_psx_binds.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_seats.h"

#include <SDL2/SDL.h>

#include <stdio.h>
#include <string.h>
#include <strings.h>

namespace {

// Routes binding edits from the launcher to the back end of the current console and keeps the
// label buffers in LauncherModel in step with it. The console id selects a Route, and the Route
// selects the key file and the family of back-end calls. launcher_binds_load comes first, since it
// stores the paths and initialises the back end that later calls read. An edit checks its ranges,
// writes, and then refreshes labels; a failed write is reported on stderr. Players count from 1 in
// the calls and from 0 in the model's arrays.
enum Route { kStopped, kGeneric, kArrays, kPsx, kN64, kNes, kGenesis, kGb };

// Both pointers are kept as launcher_binds_load receives them, with no copy, so the caller's
// strings must stay alive and unchanged.
const char* g_launcher_config_path = nullptr;
const char* g_launcher_keybinds_path = nullptr;
// The CD-i key file beside the preferences file.
char s_generic_path[1024];
// One buffer per derived gamepad file, rebuilt before each use.
char s_psx_pad_file[1024];
char s_n64_pad_file[1024];
char s_gba_pad_file[1024];

// These tables turn a launcher button index into a slot of the generic key table. Button 6 is slot
// 2 on the 3do, slot 4 on the gba and slot 2 in the default table. The 3do list leaves out slot 3,
// and the gba list slots 2 and 3.
const int k3doKbIndex[] = {8, 9, 10, 11, 0, 1, 2, 4, 5, 6, 7};
const int kGbaKbIndex[] = {8, 9, 10, 11, 0, 1, 4, 5, 6, 7};
const int kKbIndexSnes[] = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};

const char kUnbound[] = "(unbound)";

bool set(const char* text) { return text && *text; }

// Null when there is no model, no profile or no id. The id tests below then fail, and route_of
// falls back to kGeneric.
const char* console_id(const LauncherModel* m) { return m && m->profile ? m->profile->console_id : nullptr; }

bool id_is(const LauncherModel* m, const char* id) {
    const char* c = console_id(m);
    return c && strcmp(c, id) == 0;
}

bool id_is_ci(const LauncherModel* m, const char* id) {
    const char* c = console_id(m);
    return c && strcasecmp(c, id) == 0;
}

bool host_array_bindings(const LauncherModel* m) {
    // Reads m without a null test; route_of calls it only after console_id has found an id.
    return m->host_binding_arrays && (id_is_ci(m, "wii") || id_is_ci(m, "nintendowii") ||
                                      id_is_ci(m, "gamecube") || id_is_ci(m, "gcn"));
}

// The first match wins, so the host-driven cases are tested before the consoles with a file of
// their own. A saturn with neither host arrays nor a fixed controller falls through to kGeneric.
// From psx on the ids are compared with case.
Route route_of(const LauncherModel* m) {
    if (!console_id(m)) return kGeneric;
    if ((id_is_ci(m, "saturn") || id_is_ci(m, "sega saturn")) && (m->host_binding_arrays || m->fixed_controller))
        return kStopped;
    if (host_array_bindings(m)) return kArrays;
    if (id_is(m, "psx") || id_is(m, "ps2")) return kPsx;
    if (id_is(m, "n64")) return kN64;
    if (id_is(m, "nes")) return kNes;
    if (id_is(m, "genesis")) return kGenesis;
    if (id_is(m, "gb") || id_is(m, "gbc")) return kGb;
    return kGeneric;
}

// K: the host's key file, or the back end's own name in the working folder.
const char* key_file(Route r) {
    // A path given by the host wins on every route; the names below are only defaults, relative to
    // the working folder.
    if (set(g_launcher_keybinds_path)) return g_launcher_keybinds_path;
    switch (r) {
    case kN64: return "input.cfg";
    case kGenesis: return "settings.ini";
    case kGb: return "runtime_prefs.ini";
    default: return "keybinds.ini";
    }
}

// The generic file's path. The CD-i player reads its keys from the folder of
// its preferences file, so with no key file named the file goes there.
const char* generic_path(const LauncherModel* m) {
    if (!set(g_launcher_keybinds_path) && id_is(m, "cdi") && m->user_dir[0]) {
        // The folder and name are joined as they stand, so user_dir must end in a separator:
        // "/prefs/" gives "/prefs/keybinds.ini".
        snprintf(s_generic_path, sizeof s_generic_path, "%skeybinds.ini", m->user_dir);
        return s_generic_path;
    }
    // May be null or empty, and is passed on to recompui_keybinds_init_path that way.
    return g_launcher_keybinds_path;
}

const char* psx_pad_file() {
    rui_pad_binds_sibling_path(key_file(kPsx), "input.ini", s_psx_pad_file, sizeof s_psx_pad_file);
    return s_psx_pad_file;
}

const char* n64_pad_file() {
    rui_n64_pad_binds_path(key_file(kN64), s_n64_pad_file, sizeof s_n64_pad_file);
    return s_n64_pad_file;
}

const char* gba_pad_file() {
    rui_pad_binds_sibling_path(key_file(kGeneric), "input.ini", s_gba_pad_file, sizeof s_gba_pad_file);
    return s_gba_pad_file;
}

void write_failed(const char* path) {
    fprintf(stderr, "[binds] could not write %s; the binding is unchanged\n", path ? path : "");
}

// out must have room for 32 bytes; a longer text is cut to 31 characters. Null and empty text both
// show as unbound.
void put_label(char* out, const char* text) { snprintf(out, 32, "%s", text && *text ? text : kUnbound); }

// Consoles other than 3do and gba, and a model without a profile, get the twelve-button table.
// Callers must keep their button index below count before using map.
void generic_map(const LauncherModel* m, const int** map, int* count) {
    if (id_is(m, "3do")) {
        *map = k3doKbIndex;
        *count = (int)(sizeof k3doKbIndex / sizeof k3doKbIndex[0]);
    } else if (id_is(m, "gba")) {
        *map = kGbaKbIndex;
        *count = (int)(sizeof kGbaKbIndex / sizeof kGbaKbIndex[0]);
    } else {
        *map = kKbIndexSnes;
        *count = (int)(sizeof kKbIndexSnes / sizeof kKbIndexSnes[0]);
    }
}

// p is not checked here or in gamepad_seat, so callers must pass 1 to LAUNCHER_MAX_PLAYERS.
const char* guid_of(const LauncherModel* m, int p) { return m->settings.GuidP[p - 1]; }

bool gamepad_seat(const LauncherModel* m, int p) { return m->settings.SourceP[p - 1] == LAUNCHER_SRC_GAMEPAD; }

void genesis_pad_label(char* out, int kind, int code, int direction) {
    if (kind == RUI_GENESIS_PAD_BUTTON) {
        // The range test comes before the cast, so SDL is never asked about a code outside its
        // enum. A button it has no name for shows as unbound.
        const char* name = code >= 0 && code < SDL_CONTROLLER_BUTTON_MAX
                               ? SDL_GameControllerGetStringForButton((SDL_GameControllerButton)code)
                               : nullptr;
        put_label(out, name);
    } else if (kind == RUI_GENESIS_PAD_AXIS) {
        const char* name = code >= 0 && code < SDL_CONTROLLER_AXIS_MAX
                               ? SDL_GameControllerGetStringForAxis((SDL_GameControllerAxis)code)
                               : nullptr;
        // The sign is part of the label: SDL's left x axis gives "leftx-" for direction -1 and
        // "leftx+" for 0 or 1. An axis without a name still shows as "axis" with its sign.
        snprintf(out, 32, "%s%c", name ? name : "axis", direction < 0 ? '-' : '+');
    } else {
        put_label(out, kUnbound);
    }
}

void reload_player_display(LauncherModel* m, Route r, int p) {
    // Lets callers such as launcher_binds_reload_player pass any number; one out of range changes
    // nothing.
    if (p < 1 || p > LAUNCHER_MAX_PLAYERS) return;
    const int s = p - 1;
    const char* k = key_file(r);
    switch (r) {
    // These routes have no key file here, so their label buffers are left as they are.
    case kStopped:
    case kArrays: return;
    case kPsx: {
        const char* pads = psx_pad_file();
        for (int i = 0; i < RUI_PSX_INPUTS; ++i) {
            launcher_binds_key_label(rui_psx_binds_get_slot(k, s, i, 0), m->bind_label[s][i]);
            launcher_binds_key_label(rui_psx_binds_get_slot(k, s, i, 1), m->bind_label_alt[s][i]);
            // Pad labels are looked up by the controller's GUID, so they follow the device and not
            // the seat.
            rui_psx_pad_binds_label(pads, guid_of(m, p), i, m->pad_bind_label[s][i], 32);
        }
        return;
    }
    case kNes:
        if (m->host_binding_arrays) return;
        for (int i = 0; i < RUI_NES_INPUTS; ++i)
            launcher_binds_key_label(rui_nes_binds_get(k, s, i), m->bind_label[s][i]);
        return;
    case kGenesis:
        for (int i = 0; i < RUI_GENESIS_INPUTS; ++i) {
            launcher_binds_key_label(rui_genesis_binds_get_key(k, s, i), m->bind_label[s][i]);
            int kind = 0, code = 0, direction = 0;
            rui_genesis_binds_get_pad(k, s, i, &kind, &code, &direction);
            genesis_pad_label(m->pad_bind_label[s][i], kind, code, direction);
        }
        return;
    case kGb:
        // This route has a single player, so the other seats keep their labels untouched.
        if (p != 1) return;
        for (int i = 0; i < RUI_GB_ACTIONS; ++i) {
            launcher_binds_key_label(rui_gb_binds_get_slot(k, i, 0), m->bind_label[0][i]);
            launcher_binds_key_label(rui_gb_binds_get_slot(k, i, 1), m->bind_label_alt[0][i]);
        }
        return;
    case kN64: {
        // Every player shows the one keyboard column.
        const char* pads = n64_pad_file();
        for (int i = 0; i < RUI_N64_INPUTS; ++i) {
            int kind = 0, index = 0;
            rui_n64_binds_get(k, 0, i, 0, &kind, &index);
            rui_n64_binds_label(kind, index, m->bind_label[s][i], 32);
            rui_n64_pad_binds_source(pads, guid_of(m, p), i, m->pad_bind_label[s][i], 32);
        }
        return;
    }
    case kGeneric: {
        const int* map;
        int count;
        generic_map(m, &map, &count);
        for (int i = 0; i < count; ++i)
            launcher_binds_key_label(recompui_keybinds_get_button(p, map[i]), m->bind_label[s][i]);
        if (id_is(m, "gba") && p == 1) {
            const char* pads = gba_pad_file();
            for (int i = 0; i < count; ++i) {
                rui_pad_binds_label(&kRuiGbaPadSpec, pads, guid_of(m, 1), i, m->pad_bind_label[0][i], 32);
                // The gba pad table holds the first binding of each button at 0 to 9 and the
                // second at 10 to 19, so button 3 has its second binding at 13.
                rui_pad_binds_label(&kRuiGbaPadSpec, pads, guid_of(m, 1), i + 10, m->pad_label_alt[0][i], 32);
            }
        } else if (id_is(m, "snes")) {
            snes_gamepad_reload_labels(m, s);
        }
        return;
    }
    }
}

void reload_all(LauncherModel* m, Route r) {
    for (int p = 1; p <= LAUNCHER_MAX_PLAYERS; ++p) reload_player_display(m, r, p);
}

// Writes a generic change; when the file cannot take it the table goes back
// to `before`.
bool generic_commit(int p, const int32_t before[RECOMPUI_KEYBINDS_BUTTONS]) {
    if (recompui_keybinds_save()) return true;
    // Puts back the whole row, since a reset may have changed every button and not just one. The
    // memory then matches the file that could not be written.
    for (int i = 0; i < RECOMPUI_KEYBINDS_BUTTONS; ++i) recompui_keybinds_set_button(p, i, before[i]);
    write_failed(recompui_keybinds_path());
    return false;
}

// Must be taken before the table is changed, or generic_commit would have nothing to return to.
void generic_snapshot(int p, int32_t out[RECOMPUI_KEYBINDS_BUTTONS]) {
    for (int i = 0; i < RECOMPUI_KEYBINDS_BUTTONS; ++i) out[i] = recompui_keybinds_get_button(p, i);
}

void generic_reset(int p) {
    int32_t before[RECOMPUI_KEYBINDS_BUTTONS];
    generic_snapshot(p, before);
    recompui_keybinds_reset_player(p);
    generic_commit(p, before);
}

// Checks a one-based player number. The limit is passed in because back ends differ in how many
// players they hold.
bool player_ok(int p, int players) { return p >= 1 && p <= players; }

} // namespace

extern "C" {

void launcher_binds_key_label(int code, char out[32]) {
    // Mouse buttons use codes above the SDL scancodes: 514 gives "Mouse2".
    if (code >= 513 && code <= 517) {
        snprintf(out, 32, "Mouse%d", code - 512);
        return;
    }
    // Code 0, a negative code or one past the scancodes gives the unbound text, as does a scancode
    // for which SDL returns an empty name.
    const char* name = code >= 1 && code < SDL_NUM_SCANCODES ? SDL_GetScancodeName((SDL_Scancode)code) : nullptr;
    put_label(out, name);
}

// Returns the host's pointer as it was given, so it can be null; no default name is filled in.
const char* launcher_binds_keybinds_path(void) { return g_launcher_keybinds_path; }

void launcher_binds_reload_player(LauncherModel* m, int p) {
    if (m) reload_player_display(m, route_of(m), p);
}

const char* launcher_binds_psx_pad_file(void) { return psx_pad_file(); }

void launcher_binds_generic_map(const LauncherModel* m, const int** map, int* count) { generic_map(m, map, count); }

const char* launcher_binds_n64_pad_file(void) { return n64_pad_file(); }

const char* launcher_binds_config_file(void) {
    return set(g_launcher_config_path) ? g_launcher_config_path : "config.ini";
}

const char* launcher_binds_key_file(const LauncherModel* m) {
    if (!m) return "";
    Route r = route_of(m);
    // An empty string tells the caller that the route has no key file.
    if (r == kStopped || r == kArrays) return "";
    // Asks the back end for its path, because generic_path may have sent the file to the CD-i
    // folder, which key_file does not know about.
    if (r == kGeneric) return recompui_keybinds_path();
    return key_file(r);
}

void launcher_binds_load(LauncherModel* m, const char* config_path, const char* keybinds_path) {
    // Stored even without a model, so the path functions work before one exists.
    g_launcher_config_path = config_path;
    g_launcher_keybinds_path = keybinds_path;
    if (!m) return;
    const Route r = route_of(m);
    // A stopped route returns before any file is opened, with its labels and hotkeys untouched.
    // kArrays does go on and still gets its hotkeys.
    if (r == kStopped) return;
    const char* k = key_file(r);
    switch (r) {
    case kPsx:
        rui_psx_binds_init(k);
        rui_psx_pad_binds_init(psx_pad_file());
        launcher_binds_hydrate_psx_pad_names(m);
        break;
    case kN64:
        rui_n64_binds_init(k);
        rui_n64_pad_binds_init(n64_pad_file());
        break;
    case kNes:
        if (m->host_binding_arrays) {
            if (m->settings.zapper_mouse_setting >= 0) m->zapper_mouse = 1;
            if (m->settings.zapper_crosshair_setting >= 0) m->zapper_crosshair = 1;
        } else {
            rui_nes_binds_init(k);
            // Both start at 1, so they stay on if the back end leaves them unwritten.
            int mouse = 1, crosshair = 1;
            rui_nes_zapper_get(k, &mouse, &crosshair);
            m->zapper_mouse = mouse != 0;
            m->zapper_crosshair = crosshair != 0;
        }
        break;
    case kGenesis: rui_genesis_binds_init(k); break;
    case kGb: rui_gb_binds_init(k); break;
    case kGeneric: recompui_keybinds_init_path(generic_path(m)); break;
    default: break;
    }
    // Labels are read only after the init calls, because they come from what those calls set up.
    reload_all(m, r);
    if (r == kNes && !m->host_binding_arrays) launcher_binds_refresh_camera(m);
    launcher_binds_load_hotkeys(m);
}

void launcher_binds_refresh(LauncherModel* m) {
    if (m) reload_all(m, route_of(m));
}

void launcher_binds_set_button_slot(LauncherModel* m, int p, int b, int slot, int code) {
    // Slot 0 is the main binding and slot 1 the alternate. Routes other than kGb and kPsx fall
    // through without effect.
    if (!m || slot < 0 || slot > 1) return;
    const Route r = route_of(m);
    const char* k = key_file(r);
    if (r == kGb) {
        // Codes stop at 511 here, so the mouse codes from 513 are refused on this route.
        if (p != 1 || b < 0 || b >= RUI_GB_ACTIONS || code < 0 || code > 511) return;
        if (rui_gb_binds_set_slot(k, b, slot, code)) reload_player_display(m, r, 1);
        else write_failed(k);
    } else if (r == kPsx) {
        if (!player_ok(p, RUI_PSX_PLAYERS) || b < 0 || b >= RUI_PSX_INPUTS) return;
        if (!rui_psx_binds_set_slot(k, p - 1, b, slot, code)) {
            write_failed(k);
            return;
        }
        // Reads the player's whole row back from the back end, so a change to another input would
        // show as well.
        for (int i = 0; i < RUI_PSX_INPUTS; ++i) {
            launcher_binds_key_label(rui_psx_binds_get_slot(k, p - 1, i, 0), m->bind_label[p - 1][i]);
            launcher_binds_key_label(rui_psx_binds_get_slot(k, p - 1, i, 1), m->bind_label_alt[p - 1][i]);
        }
    }
}

void launcher_binds_set_button(LauncherModel* m, int p, int b, int code) {
    if (!m) return;
    const Route r = route_of(m);
    const char* k = key_file(r);
    switch (r) {
    case kStopped: return;
    case kArrays:
        // This route edits the model's settings and writes no file. Codes up to 517 are accepted,
        // which takes in the mouse buttons.
        if (player_ok(p, LAUNCHER_MAX_PLAYERS) && b >= 0 && b < launcher_model_active_button_count(m, p - 1) &&
            code >= 0 && code <= 517)
            m->settings.key_binds[p - 1][b] = code;
        return;
    case kN64:
        if (!player_ok(p, LAUNCHER_MAX_PLAYERS) || b < 0 || b >= RUI_N64_INPUTS) return;
        // The keyboard column is shared by all seats, so one change refreshes every player.
        if (rui_n64_binds_set(k, 0, b, 0, RUI_N64_KEY, code)) reload_all(m, r);
        else write_failed(k);
        return;
    case kPsx:
    // A plain set is a set of slot 0; the checks are made there.
    case kGb: launcher_binds_set_button_slot(m, p, b, 0, code); return;
    case kNes:
        if (!player_ok(p, RUI_NES_PLAYERS) || b < 0 || b >= RUI_NES_INPUTS) return;
        // The label changes only after the write has succeeded, so a failure leaves the old one
        // showing.
        if (rui_nes_binds_set(k, p - 1, b, code)) launcher_binds_key_label(code, m->bind_label[p - 1][b]);
        else write_failed(k);
        return;
    case kGenesis:
        if (!player_ok(p, RUI_GENESIS_PLAYERS) || b < 0 || b >= RUI_GENESIS_INPUTS) return;
        if (rui_genesis_binds_set_key(k, p - 1, b, code)) launcher_binds_key_label(code, m->bind_label[p - 1][b]);
        else write_failed(k);
        return;
    case kGeneric: {
        const int* map;
        int count;
        generic_map(m, &map, &count);
        // Must come before map[b] is used, since count differs between consoles.
        if (!player_ok(p, LAUNCHER_MAX_PLAYERS) || b < 0 || b >= count) return;
        int32_t before[RECOMPUI_KEYBINDS_BUTTONS];
        // Snapshot, change, commit: if the save fails, generic_commit restores the row from before
        // and the label stays as it was.
        generic_snapshot(p, before);
        recompui_keybinds_set_button(p, map[b], code);
        if (generic_commit(p, before))
            launcher_binds_key_label(recompui_keybinds_get_button(p, map[b]), m->bind_label[p - 1][b]);
        return;
    }
    }
}

void launcher_binds_set_field(LauncherModel* m, int p, int input, int slot, int kind, int value) {
    if (!m || route_of(m) != kN64) return;
    // The range test on kind relies on RUI_N64_NONE being the lowest and RUI_N64_JOY_AXIS_NEG the
    // highest kind.
    if (!player_ok(p, LAUNCHER_MAX_PLAYERS) || input < 0 || input >= RUI_N64_INPUTS || slot < 0 ||
        slot >= RUI_N64_SLOTS || kind < RUI_N64_NONE || kind > RUI_N64_JOY_AXIS_NEG)
        return;
    // Keys always go to device 0. Another kind goes to device 1 if the player's seat is a gamepad,
    // and otherwise to device 0 too.
    const int device = kind == RUI_N64_KEY ? 0 : gamepad_seat(m, p) ? 1 : 0;
    const char* k = key_file(kN64);
    if (rui_n64_binds_set(k, device, input, slot, kind, value)) reload_all(m, kN64);
    else write_failed(k);
}

void launcher_binds_set_pad_button_slot(LauncherModel* m, int p, int b, int slot, int kind, int code, int direction) {
    if (!m || slot < 0 || slot > 1) return;
    const Route r = route_of(m);
    if (r == kGeneric && id_is(m, "gba")) {
        // Pad bindings are stored under the controller's GUID, so without one there is nowhere to
        // put them.
        if (p != 1 || b < 0 || b > 9 || !set(guid_of(m, 1))) return;
        const char* pads = gba_pad_file();
        // Slot 1 lies ten entries after slot 0, the same layout the label reload reads: button 3
        // in slot 1 is entry 13.
        if (!rui_pad_binds_set(&kRuiGbaPadSpec, pads, guid_of(m, 1), b + 10 * slot, kind, code, direction)) {
            write_failed(pads);
            return;
        }
        // The binding is already stored at this point, so a failure here is only reported and the
        // labels are still refreshed.
        if (!rui_pad_binds_remember(&kRuiGbaPadSpec, pads, guid_of(m, 1), m->pad_display_name[0], -1))
            write_failed(pads);
        reload_all(m, r);
        return;
    }
    // Other consoles have no second pad slot, so an edit of slot 1 is ignored.
    if (slot == 0) launcher_binds_set_pad_button(m, p, b, kind, code, direction);
}

void launcher_binds_set_pad_button(LauncherModel* m, int p, int b, int kind, int code, int direction) {
    if (!m) return;
    const Route r = route_of(m);
    if (r == kGeneric && id_is(m, "gba")) {
        // This does not loop, because the slot version returns from its own gba branch before it
        // could call back.
        launcher_binds_set_pad_button_slot(m, p, b, 0, kind, code, direction);
        return;
    }
    if (!player_ok(p, LAUNCHER_MAX_PLAYERS)) return;
    const int s = p - 1;
    const char* k = key_file(r);
    switch (r) {
    case kArrays: {
        if (b < 0 || b >= launcher_model_active_button_count(m, s)) return;
        int value;
        // Packs a binding into one number, with 0 for none. Button 4 becomes 5, and axis 2 becomes
        // 104 for the negative and 105 for the positive direction. Anything out of range leaves
        // the old value.
        if (kind == 1 && code >= 0 && code <= 31) value = code + 1;
        else if (kind == 2 && code >= 0 && code <= 5 && (direction == -1 || direction == 1))
            value = 100 + 2 * code + (direction == 1 ? 1 : 0);
        else if (kind == 0) value = 0;
        else return;
        m->settings.pad_binds[s][b] = value;
        return;
    }
    case kGeneric:
        // Of the generic consoles only snes takes a pad edit here; gba was handled above and the
        // rest are ignored.
        if (id_is(m, "snes")) snes_gamepad_set_button(m, s, b, kind, code, direction);
        return;
    case kGenesis: {
        if (p > RUI_GENESIS_PLAYERS || b < 0 || b >= RUI_GENESIS_INPUTS || kind < 0 || kind > 2) return;
        if (!rui_genesis_binds_set_pad(k, s, b, kind, code, direction)) {
            write_failed(k);
            return;
        }
        // Reads the stored binding back, so the label shows what the back end kept and not what
        // was asked for.
        int got_kind = 0, got_code = 0, got_direction = 0;
        rui_genesis_binds_get_pad(k, s, b, &got_kind, &got_code, &got_direction);
        genesis_pad_label(m->pad_bind_label[s][b], got_kind, got_code, got_direction);
        return;
    }
    case kN64: {
        // Without a GUID there is no pad entry to write to.
        if (b < 0 || b >= RUI_N64_INPUTS || !set(guid_of(m, p)) || kind < 0 || kind > 2) return;
        const char* pads = n64_pad_file();
        // The pad file goes first; if it fails, the key file is not touched either.
        if (!rui_n64_pad_binds_set(pads, guid_of(m, p), b, kind, code, direction)) {
            write_failed(pads);
            return;
        }
        if (!rui_n64_pad_binds_remember(pads, guid_of(m, p), m->pad_display_name[s], -1)) write_failed(pads);
        // These values stand for kind 0, which clears the binding. Otherwise the pad's kind and
        // direction are translated for the key file, where direction 0 counts as positive.
        int binding = RUI_N64_NONE, value = -1;
        if (kind == 1) binding = RUI_N64_BUTTON, value = code;
        else if (kind == 2) binding = direction >= 0 ? RUI_N64_AXIS_POS : RUI_N64_AXIS_NEG, value = code;
        // The same binding also goes to device 1, slot 0 of the key file.
        if (!rui_n64_binds_set(k, 1, b, 0, binding, value)) write_failed(k);
        rui_n64_pad_binds_source(n64_pad_file(), guid_of(m, p), b, m->pad_bind_label[s][b], 32);
        return;
    }
    case kPsx: {
        if (b < 0 || b >= RUI_PSX_INPUTS || !set(guid_of(m, p))) return;
        const char* pads = psx_pad_file();
        if (!rui_psx_pad_binds_set(pads, guid_of(m, p), b, kind, code, direction)) {
            write_failed(pads);
            return;
        }
        // As on the gba, a failure here is reported but the binding just written stays.
        if (!rui_psx_pad_binds_remember(pads, guid_of(m, p), m->pad_display_name[s], -1)) write_failed(pads);
        rui_psx_pad_binds_label(pads, guid_of(m, p), b, m->pad_bind_label[s][b], 32);
        return;
    }
    default: return;
    }
}

void launcher_binds_reset_player(LauncherModel* m, int p) {
    if (!m) return;
    const Route r = route_of(m);
    if (r == kStopped) return;
    if (!console_id(m)) {
        if (!player_ok(p, LAUNCHER_MAX_PLAYERS)) return;
        generic_reset(p);
        reload_player_display(m, r, p);
        return;
    }
    // With a gamepad in seat 1 only that pad's bindings are reset, and the keyboard table is kept.
    // With any other source the gba takes the default case below.
    if (id_is(m, "gba") && p == 1 && gamepad_seat(m, 1)) {
        if (!rui_pad_binds_reset(&kRuiGbaPadSpec, gba_pad_file(), guid_of(m, 1))) write_failed(gba_pad_file());
        reload_all(m, r);
        return;
    }
    if (!player_ok(p, LAUNCHER_MAX_PLAYERS)) return;
    const char* k = key_file(r);
    switch (r) {
    case kArrays: launcher_model_reset_player_bindings(m, p - 1); return;
    case kN64:
        // A gamepad seat with a known GUID resets the pad entry and device 1; any other seat
        // resets the keyboard, device 0.
        if (gamepad_seat(m, p) && set(guid_of(m, p))) {
            const char* pads = n64_pad_file();
            if (!rui_n64_pad_binds_reset(pads, guid_of(m, p))) write_failed(pads);
            if (!rui_n64_binds_reset_device(k, 1)) write_failed(k);
        } else if (!rui_n64_binds_reset_device(k, 0)) {
            write_failed(k);
        }
        // The device tables are shared between seats, so every player's labels are read again.
        reload_all(m, r);
        return;
    case kPsx:
        if (set(guid_of(m, p))) {
            if (!rui_psx_pad_binds_reset(psx_pad_file(), guid_of(m, p))) write_failed(psx_pad_file());
        } else if (p <= RUI_PSX_PLAYERS && !rui_psx_binds_reset(k, p - 1)) {
            write_failed(k);
        }
        break;
    case kNes:
        if (p > RUI_NES_PLAYERS) return;
        if (!rui_nes_binds_reset(k, p - 1)) write_failed(k);
        break;
    case kGenesis:
        if (p > RUI_GENESIS_PLAYERS) return;
        if (!rui_genesis_binds_reset(k, p - 1)) write_failed(k);
        break;
    case kGb:
        if (p != 1) return;
        if (!rui_gb_binds_reset(k)) write_failed(k);
        break;
    default:
        // A failed save puts the old keys back. On snes the pad bindings are reset as well, and
        // their failure is reported against the config file because they are kept apart from the
        // keys.
        generic_reset(p);
        if (id_is(m, "snes") && !snes_gamepad_reset_player(p - 1)) write_failed(launcher_binds_config_file());
        break;
    }
    // Runs after a failed write too, so the labels show what the back end holds now.
    reload_player_display(m, r, p);
}

void launcher_binds_refresh_camera(LauncherModel* m) {
    // Camera keys exist only on the nes route with its own key file; with host arrays the labels
    // are left alone.
    if (!m || route_of(m) != kNes || m->host_binding_arrays) return;
    for (int a = 0; a < RUI_NES_CAMERA_KEYS; ++a)
        launcher_binds_key_label(rui_nes_camera_bind_get(key_file(kNes), a), m->camera_key_label[a]);
}

void launcher_binds_set_camera(LauncherModel* m, int a, int code) {
    if (!m || route_of(m) != kNes || m->host_binding_arrays || a < 0 || a >= RUI_NES_CAMERA_KEYS) return;
    const char* k = key_file(kNes);
    // As with buttons, the label follows only a successful write.
    if (rui_nes_camera_bind_set(k, a, code)) launcher_binds_key_label(code, m->camera_key_label[a]);
    else write_failed(k);
}

void launcher_binds_reset_camera(LauncherModel* m) {
    if (!m || route_of(m) != kNes || m->host_binding_arrays) return;
    if (!rui_nes_camera_bind_reset(key_file(kNes))) write_failed(key_file(kNes));
    // Reads all the keys back whether or not the reset was written.
    launcher_binds_refresh_camera(m);
}

// Takes no model, so it checks no route and leaves zapper_mouse and zapper_crosshair to the
// caller. It should be called only for the nes, since key_file returns the host's path whatever
// the console.
void launcher_binds_set_zapper(int mouse, int crosshair) {
    const char* k = key_file(kNes);
    if (!rui_nes_zapper_set(k, mouse, crosshair)) write_failed(k);
}

} // extern "C"
