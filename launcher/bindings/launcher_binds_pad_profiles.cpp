// Gamepad profiles of the PlayStation and N64 consoles (one per device GUID
// in their gamepad files), the PlayStation seats kept on the connected pads,
// and the profiles written once more before a launch.
#include "launcher/bindings/launcher_binds_pad_profiles.h"

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/rui_pad_consoles.h"
#include "launcher/bindings/rui_psx_binds.h"
#include "launcher/model/launcher_seats.h"

#include <stdio.h>
#include <string.h>

namespace {

// Keeps gamepad profiles by device GUID, with one shared save, rename and delete behind the
// PlayStation and N64 entry points. These differ in their console check, in the Store they pass
// and in which players are reloaded after a save. Saving and renaming write the file first and
// change the model's display name when that worked. The sync pass attaches seats to pads and
// follows their instance and name, while the launch pass also writes each profile. Players count
// from 1 and seats from 0, so a seat is player - 1.
bool set(const char* t) { return t && *t; }

bool id_is(const LauncherModel* m, const char* id) {
    return m && m->profile && m->profile->console_id && strcmp(m->profile->console_id, id) == 0;
}

bool psx_family(const LauncherModel* m) { return id_is(m, "psx") || id_is(m, "ps2"); }

// An empty name and the literal "Gamepad" both mean that no real name is known yet, so a stored,
// device or fallback name may replace them.
bool placeholder(const char* name) { return !set(name) || strcmp(name, "Gamepad") == 0; }

bool gamepad(const LauncherModel* m, int s) { return m->settings.SourceP[s] == LAUNCHER_SRC_GAMEPAD; }

const char* guid_of(const LauncherModel* m, int s) { return m->settings.GuidP[s]; }

int clamp_deadzone(int v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

// "Controller", "Controller <GUID>" for a short one, else "Controller …" and
// its last 8 characters.
void fallback_name(char out[64], const char* guid) {
    // A GUID of exactly 8 characters already takes the last branch: n - 8 is 0, so the whole GUID
    // follows the ellipsis. With 32 characters the text starts at offset 24. The longest result is
    // 22 bytes, well within the 64.
    size_t n = guid ? strlen(guid) : 0;
    if (n == 0) snprintf(out, 64, "Controller");
    else if (n < 8) snprintf(out, 64, "Controller %s", guid);
    else snprintf(out, 64, "Controller \xE2\x80\xA6%s", guid + n - 8);
}

// The seat of player 1..8 with a gamepad and a GUID, else -1.
int pad_seat(const LauncherModel* m, int player) {
    if (player < 1 || player > LAUNCHER_MAX_PLAYERS) return -1;
    const int s = player - 1;
    return gamepad(m, s) && set(guid_of(m, s)) ? s : -1;
}

int device_count(const LauncherPhysicalSource* pads, int count) {
    // A null list or a negative count becomes 0, so the loops over the pads never read the list in
    // that case.
    if (!pads || count <= 0) return 0;
    return count > LAUNCHER_INPUT_SLOTS ? LAUNCHER_INPUT_SLOTS : count;
}

// The match is exact, and when several connected pads report the same GUID the first in the list
// wins.
const LauncherPhysicalSource* device_with(const LauncherPhysicalSource* pads, int count, const char* guid) {
    for (int d = 0; d < count; ++d)
        if (strcmp(pads[d].guid, guid) == 0) return &pads[d];
    return nullptr;
}

void reload_all(LauncherModel* m) {
    for (int p = 1; p <= LAUNCHER_MAX_PLAYERS; ++p) launcher_binds_reload_player(m, p);
}

// The gamepad file and the four operations that differ between the consoles. Each entry point
// builds one for the length of its call. The shared code takes a zero result from save, rename or
// remove as failure.
struct Store {
    const char* file;
    int (*save_profile)(const char*, const char*, const char*, int, int);
    int (*rename)(const char*, const char*, const char*);
    int (*remove)(const char*, const char*);
    int (*name_is_custom)(const char*, const char*);
};

Store psx_store() {
    return {launcher_binds_psx_pad_file(), rui_psx_pad_binds_save_profile, rui_psx_pad_binds_rename,
            rui_psx_pad_binds_delete, rui_psx_pad_binds_name_is_custom};
}

Store n64_store() {
    return {launcher_binds_n64_pad_file(), rui_n64_pad_binds_save_profile, rui_n64_pad_binds_rename,
            rui_n64_pad_binds_delete, rui_n64_pad_binds_name_is_custom};
}

int save_gamepad(LauncherModel* m, int player, const Store& st) {
    const int s = pad_seat(m, player);
    if (s < 0) return 0;
    char name[64];
    // The name is built in a local buffer so that the model keeps its old one if the write below
    // fails.
    if (placeholder(m->pad_display_name[s])) fallback_name(name, guid_of(m, s));
    else launcher_binds_copy_name(name, m->pad_display_name[s]);
    // The flag is read back from the file and handed on, so a plain save does not change whether
    // the name counts as chosen by the user.
    const int custom = st.name_is_custom(st.file, guid_of(m, s));
    if (!st.save_profile(st.file, guid_of(m, s), name, custom, clamp_deadzone(m->settings.DeadzoneP[s]))) return 0;
    launcher_binds_copy_name(m->pad_display_name[s], name);
    return 1;
}

int rename_gamepad(LauncherModel* m, int player, const char* name, const Store& st) {
    const int s = pad_seat(m, player);
    if (s < 0 || !set(name)) return 0;
    char cut[64];
    // Shortened before the write, so that the file and the model receive the same text.
    launcher_binds_copy_name(cut, name);
    if (!st.rename(st.file, guid_of(m, s), cut)) return 0;
    launcher_binds_copy_name(m->pad_display_name[s], cut);
    return 1;
}

int delete_gamepad(LauncherModel* m, int player, const Store& st) {
    // Unlike saving, this needs no gamepad source on the seat, just a GUID.
    if (player < 1 || player > LAUNCHER_MAX_PLAYERS || !set(guid_of(m, player - 1))) return 0;
    // The loop below hands the seat this GUID came from to launcher_model_set_source, so the later
    // comparisons use a copy instead of the settings.
    char guid[40];
    snprintf(guid, sizeof guid, "%s", guid_of(m, player - 1));
    if (!st.remove(st.file, guid)) return 0;
    for (int s = 0; s < LAUNCHER_MAX_PLAYERS; ++s)
        if (gamepad(m, s) && strcmp(guid_of(m, s), guid) == 0)
            launcher_model_set_source(m, s, LAUNCHER_SRC_KEYBOARD, 0, nullptr, nullptr);
    reload_all(m);
    return 1;
}

// Looks at all seats, hidden ones included, so a pad held by a player who is not visible still
// counts as taken. Keyboard seats that carry a GUID do not hold it.
bool guid_held_by_other(const LauncherModel* m, int self, const char* guid) {
    for (int q = 0; q < LAUNCHER_MAX_PLAYERS; ++q)
        if (q != self && gamepad(m, q) && strcmp(guid_of(m, q), guid) == 0) return true;
    return false;
}

// A seat without a GUID takes a free connected pad, or else a known device.
void attach_seat(LauncherModel* m, int p, const LauncherPhysicalSource* pads, int count, const char* file) {
    if (count > 0) {
        // The first pad is the fallback when no free one is found. With pads A and B and another
        // seat on A, this seat gets B; with A alone, both seats share A.
        const LauncherPhysicalSource* pick = &pads[0];
        for (int d = 0; d < count; ++d)
            if (pads[d].guid[0] && !guid_held_by_other(m, p, pads[d].guid)) {
                pick = &pads[d];
                break;
            }
        launcher_model_set_source(m, p, LAUNCHER_SRC_GAMEPAD, pick->instance_id, pick->name, pick->guid);
        return;
    }
    // Reached only with no pad connected. The seat then takes a device from the file that no other
    // seat holds, with instance 0, so that it has an identity until a pad appears.
    const int known = rui_psx_pad_binds_known_count(file);
    for (int k = 0; k < known; ++k) {
        char guid[40], stored[64], name[64];
        if (!rui_psx_pad_binds_known_at(file, k, guid, sizeof guid, stored, sizeof stored)) continue;
        if (guid[0] && guid_held_by_other(m, p, guid)) continue;
        if (!placeholder(stored)) launcher_binds_copy_name(name, stored);
        else if (guid[0]) fallback_name(name, guid);
        else snprintf(name, sizeof name, "Controller");
        launcher_model_set_source(m, p, LAUNCHER_SRC_GAMEPAD, 0, name, guid);
        return;
    }
}

} // namespace

extern "C" {

void launcher_binds_copy_name(char out[64], const char* name) {
    // A cut must not split a UTF-8 character. If a two-byte character sits at offsets 62 and 63, n
    // starts at 63, finds a continuation byte there and steps back to 62, so the character is
    // dropped whole. A null name gives "".
    size_t n = name ? strlen(name) : 0;
    if (n > 63) {
        n = 63;
        while (n > 0 && ((unsigned char)name[n] & 0xC0) == 0x80) --n;
    }
    if (n) memcpy(out, name, n);
    out[n] = '\0';
}

int launcher_binds_save_psx_gamepad(LauncherModel* m, int player) {
    if (!psx_family(m) || !save_gamepad(m, player, psx_store())) return 0;
    launcher_binds_reload_player(m, player);
    return 1;
}

int launcher_binds_rename_psx_gamepad(LauncherModel* m, int player, const char* name) {
    return psx_family(m) ? rename_gamepad(m, player, name, psx_store()) : 0;
}

int launcher_binds_delete_psx_gamepad(LauncherModel* m, int player) {
    return psx_family(m) ? delete_gamepad(m, player, psx_store()) : 0;
}

void launcher_binds_apply_psx_pad_profile(LauncherModel* m, int index) {
    if (!psx_family(m)) return;
    // An index outside the range is moved to the nearest seat: -1 becomes 0 and 9 becomes 7.
    const int s = index < 0 ? 0 : index > 7 ? 7 : index;
    if (!gamepad(m, s) || !set(guid_of(m, s))) return;
    const char* file = launcher_binds_psx_pad_file();
    char stored[64];
    rui_psx_pad_binds_name(file, guid_of(m, s), stored, sizeof stored);
    // Without a usable stored name the seat keeps the one it shows; the deadzone below is replaced
    // in either case.
    if (!placeholder(stored)) launcher_binds_copy_name(m->pad_display_name[s], stored);
    m->settings.DeadzoneP[s] = rui_psx_pad_binds_deadzone(file, guid_of(m, s));
    launcher_binds_reload_player(m, s + 1);
}

void launcher_binds_hydrate_psx_pad_names(LauncherModel* m) {
    if (!psx_family(m)) return;
    const char* file = launcher_binds_psx_pad_file();
    for (int s = 0; s < LAUNCHER_MAX_PLAYERS; ++s) {
        // Fills gaps only: a seat that already shows a real name is left alone, so this can run
        // again without undoing a rename.
        if (!gamepad(m, s) || !set(guid_of(m, s)) || !placeholder(m->pad_display_name[s])) continue;
        char stored[64];
        rui_psx_pad_binds_name(file, guid_of(m, s), stored, sizeof stored);
        if (placeholder(stored)) fallback_name(m->pad_display_name[s], guid_of(m, s));
        else launcher_binds_copy_name(m->pad_display_name[s], stored);
    }
}

int launcher_binds_save_psx_keyboard(LauncherModel* m, int player) {
    if (!psx_family(m) || player < 1 || player > LAUNCHER_MAX_PLAYERS) return 0;
    const char* k = launcher_binds_keybinds_path();
    // The save takes no player, so the number given here just selects whose bindings are reloaded.
    // Without a configured path the file is keybinds.ini in the working directory.
    if (!rui_psx_binds_save(set(k) ? k : "keybinds.ini")) return 0;
    launcher_binds_reload_player(m, player);
    return 1;
}

int launcher_binds_psx_known_count(void) { return rui_psx_pad_binds_known_count(launcher_binds_psx_pad_file()); }

int launcher_binds_psx_known_at(int n, char* guid, int guid_size, char* name, int name_size) {
    return rui_psx_pad_binds_known_at(launcher_binds_psx_pad_file(), n, guid, guid_size, name, name_size);
}

int launcher_binds_psx_name_is_custom(const char* guid) {
    if (!set(guid)) return 0;
    return rui_psx_pad_binds_name_is_custom(launcher_binds_psx_pad_file(), guid);
}

void launcher_binds_sync_psx_pad_sources(LauncherModel* m, const LauncherPhysicalSource* pads, int count) {
    if (!id_is(m, "psx")) return;
    count = device_count(pads, count);
    const char* file = launcher_binds_psx_pad_file();
    const int visible = launcher_model_visible_player_count(m);
    for (int p = 0; p < visible && p < LAUNCHER_MAX_PLAYERS; ++p) {
        if (!gamepad(m, p)) continue;
        if (!set(guid_of(m, p))) attach_seat(m, p, pads, count, file);
        // Attaching can leave the seat without a GUID, for instance with no pad connected and no
        // known device, so the test is repeated before the file is asked about it.
        if (!set(guid_of(m, p))) continue;
        const char* guid = guid_of(m, p);
        const LauncherPhysicalSource* d = device_with(pads, count, guid);
        char* shown = m->pad_display_name[p];
        if (d) {
            // The instance is refreshed on each pass because a pad that is plugged in again can
            // come back with a different one.
            m->pad_instance[p] = d->instance_id;
            // A name chosen by the user wins over the one the device reports.
            if (rui_psx_pad_binds_name_is_custom(file, guid)) {
                char stored[64];
                rui_psx_pad_binds_name(file, guid, stored, sizeof stored);
                if (set(stored)) launcher_binds_copy_name(shown, stored);
            } else if (!placeholder(d->name)) {
                char name[64];
                // Shortened before the comparison below: a 70-byte device name would otherwise
                // never equal the shown one, and the file would be written again every frame.
                launcher_binds_copy_name(name, d->name);
                // The device's name is kept only once the file has it.
                if (strcmp(name, shown) != 0 && rui_psx_pad_binds_remember(file, guid, name, -1))
                    launcher_binds_copy_name(shown, name);
            }
        } else {
            // For a pad that is not connected, the stored name comes first, then the name already
            // shown, and the GUID text last.
            char stored[64];
            rui_psx_pad_binds_name(file, guid, stored, sizeof stored);
            if (!placeholder(stored)) launcher_binds_copy_name(shown, stored);
            else if (placeholder(shown)) fallback_name(shown, guid);
            m->pad_instance[p] = 0;
        }
    }
}

void launcher_binds_prepare_psx_launch(LauncherModel* m, const LauncherPhysicalSource* pads, int count) {
    if (!id_is(m, "psx")) return;
    count = device_count(pads, count);
    const char* file = launcher_binds_psx_pad_file();
    // Covers all seats, not just the visible ones that the sync pass visits.
    for (int p = 0; p < LAUNCHER_MAX_PLAYERS; ++p) {
        if (!gamepad(m, p)) continue;
        if (!set(guid_of(m, p)) && count > 0) {
            const LauncherPhysicalSource* pick = &pads[0];
            // Seat 0 takes the first pad without a search. Later seats take the first pad that no
            // earlier seat holds: with pads A and B and three empty seats the result is A, B, A.
            for (int d = 0; d < count && p > 0; ++d) {
                bool taken = false;
                for (int q = 0; q < p && !taken; ++q)
                    taken = gamepad(m, q) && set(guid_of(m, q)) && strcmp(guid_of(m, q), pads[d].guid) == 0;
                if (!taken) {
                    pick = &pads[d];
                    break;
                }
            }
            launcher_model_set_source(m, p, LAUNCHER_SRC_GAMEPAD, pick->instance_id, pick->name, pick->guid);
        }
        if (!set(guid_of(m, p))) continue;
        const char* guid = guid_of(m, p);
        const int custom = rui_psx_pad_binds_name_is_custom(file, guid);
        char name[64];
        const LauncherPhysicalSource* d = nullptr;
        // With a user-chosen name d stays null, so the write below stores that name and the shown
        // one is not touched.
        if (custom) {
            char stored[64];
            rui_psx_pad_binds_name(file, guid, stored, sizeof stored);
            if (set(stored)) launcher_binds_copy_name(name, stored);
            else fallback_name(name, guid);
        } else {
            if (placeholder(m->pad_display_name[p])) fallback_name(name, guid);
            else launcher_binds_copy_name(name, m->pad_display_name[p]);
            d = device_with(pads, count, guid);
            if (d && d->name[0]) {
                launcher_binds_copy_name(name, d->name);
                m->pad_instance[p] = d->instance_id;
            } else {
                // From here d also tells whether the name came from a connected device. The
                // profile is written either way, but the model takes over the name only when d is
                // set.
                d = nullptr;
            }
        }
        if (rui_psx_pad_binds_save_profile(file, guid, name, custom, clamp_deadzone(m->settings.DeadzoneP[p])) &&
            d)
            launcher_binds_copy_name(m->pad_display_name[p], name);
    }
}

int launcher_binds_save_n64_gamepad(LauncherModel* m, int player) {
    if (!id_is(m, "n64") || !save_gamepad(m, player, n64_store())) return 0;
    // Profiles belong to devices, so several seats can depend on the one just written; all players
    // are reloaded.
    reload_all(m);
    return 1;
}

int launcher_binds_rename_n64_gamepad(LauncherModel* m, int player, const char* name) {
    return id_is(m, "n64") ? rename_gamepad(m, player, name, n64_store()) : 0;
}

int launcher_binds_delete_n64_gamepad(LauncherModel* m, int player) {
    return id_is(m, "n64") ? delete_gamepad(m, player, n64_store()) : 0;
}

} // extern "C"
