// SNES gamepad configuration: each player's pad mapping and the per-device
// pad profiles live in the host's configuration file, which the SNES runtime
// reads. Entries are control names; every write keeps the rest of the file.
#include "launcher/bindings/launcher_binds_snes_pad.h"

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_file_text.h"
#include "launcher/bindings/launcher_ini.h"
#include "launcher/model/launcher_seats.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

namespace {

// Reads and writes SNES pad mappings in one configuration file: a list per player in the
// GamepadMap section, and a profile per device in a section named after its GUID. Each read scans
// the file again, and each write replaces one key. Saving copies the player's list into the
// device's profile, and applying copies it back and reloads the player. The snes_gamepad functions
// count players from 0, the launcher_binds ones from 1, with profile_seat converting. Hydrating
// matches seats to connected pads first and settles their names last.
const char* const kSnesGamepadDefaultControls[SNES_PAD_ENTRIES] = {
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "Back", "Start", "B", "A", "Y", "X", "Lb", "Rb"};
// Turns a position on the page into an index in the file's list. Position 4 gives 6, by default
// "B", and position 10 gives 5, "Start". Reading labels and storing a button must both go through
// it, or they would disagree about which entry a position means.
const int kSnesUiToGamepadConfig[SNES_PAD_ENTRIES] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};
// SDL game-controller buttons 0..14 in SDL's order.
const char* const kSnesControlNames[15] = {"A",  "B",  "X",  "Y",  "Back",   "Guide",    "Start",    "L3",
                                           "R3", "Lb", "Rb", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
const char kUnbound[] = "(unbound)";
// One buffer per player, so a key returned for one player stays intact when another's is built.
char s_key[SNES_PAD_PLAYERS][16];

bool set(const char* t) { return t && *t; }

bool is_snes(const LauncherModel* m) {
    return m && m->profile && m->profile->console_id && strcmp(m->profile->console_id, "snes") == 0;
}

const char* map_key(int player) {
    // The player counts from 0 here: 0 gives "Controls", 1 gives "ControlsP2" and 7 gives
    // "ControlsP8". Numbers out of range share the first key, so writers check the range
    // beforehand.
    if (player < 1 || player > 7) return "Controls";
    snprintf(s_key[player], sizeof s_key[player], "ControlsP%d", player + 1);
    return s_key[player];
}

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& s) {
    // A carriage return is dropped at the end only, which lets files with Windows line ends
    // compare equal.
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && (blank(s[b - 1]) || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

std::string key_of(const std::string& line, size_t eq) {
    size_t b = eq;
    while (b > 0 && blank(line[b - 1])) --b;
    return line.substr(0, b);
}

bool read_lines(std::vector<std::string>* lines) {
    std::string data;
    // Any result other than a completed read counts as no file; callers then fall back to the
    // defaults or to no value.
    if (launcher_file_read_all(launcher_binds_config_file(), &data) != kLauncherFileRead) return false;
    launcher_text_lines(data, lines);
    return true;
}

// The section name of a header line, else false.
bool header(const std::string& line, std::string* name) {
    if (line[0] != '[') return false;
    // A header without its closing bracket still counts, with the rest of the line as its name.
    size_t close = line.find(']');
    *name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return true;
}

void copy_entry(char* out, const std::string& s) { snprintf(out, SNES_PAD_NAME_SIZE, "%s", s.c_str()); }

void snes_pad_label(const char* name, char out[32]) {
    static const struct {
        const char* name;
        const char* label;
    } kLabels[] = {{"L1", "L1"},         {"Lb", "L1"},           {"R1", "R1"},           {"Rb", "R1"},
                   {"L2", "L2"},         {"R2", "R2"},           {"L3", "L3"},           {"R3", "R3"},
                   {"Back", "Back"},     {"Guide", "Guide"},     {"Start", "Start"},     {"DpadUp", "D-Pad Up"},
                   {"DpadDown", "D-Pad Down"}, {"DpadLeft", "D-Pad Left"}, {"DpadRight", "D-Pad Right"}};
    if (!set(name)) {
        snprintf(out, 32, "%s", kUnbound);
        return;
    }
    // Both spellings of a shoulder button, such as "Lb" and "L1", get the same label, in any
    // letter case. Names not in the table, the face buttons among them, are shown as they stand.
    for (const auto& l : kLabels)
        if (strcasecmp(name, l.name) == 0) {
            snprintf(out, 32, "%s", l.label);
            return;
        }
    snprintf(out, 32, "%s", name);
}

std::string joined(const char entries[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE]) {
    std::string text;
    for (int e = 0; e < SNES_PAD_ENTRIES; ++e) {
        // An unbound entry leaves nothing between its commas, as in "Start, , A", so the entries
        // after it keep their places.
        if (e) text += ", ";
        text += entries[e];
    }
    // 767 characters and the terminator exactly fill the 768-byte buffer that reads a profile's
    // list back.
    return text.substr(0, 767);
}

std::string section_of(const char* guid) { return std::string("Controller.") + guid; }

bool write(const std::string& section, const char* key, const std::string& value) {
    // Only a status of 1 counts as written.
    return launcher_ini_kv_write_status(launcher_binds_config_file(), section.c_str(), key, value.c_str()) == 1;
}

// A "Deadzone" that is not a whole number counts as missing.
int deadzone_of(const char* text) {
    if (!set(text)) return 10;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    // Text left after the number rejects it: "12.5" stops at the point and gives 10, while "250"
    // is a whole number and is limited to 100.
    if (end == text || *end) return 10;
    return v < 0 ? 0 : v > 100 ? 100 : (int)v;
}

const char* guid_of(const LauncherModel* m, int seat) { return m->settings.GuidP[seat]; }

bool gamepad(const LauncherModel* m, int seat) { return m->settings.SourceP[seat] == LAUNCHER_SRC_GAMEPAD; }

// The seat (0-based) of player 1..8 with a GUID on the SNES, else -1.
int profile_seat(const LauncherModel* m, int player) {
    // The range is tested before the GUID is looked up, since the player number indexes the
    // settings. The seat's source is not tested.
    if (!is_snes(m) || player < 1 || player > SNES_PAD_PLAYERS || !set(guid_of(m, player - 1))) return -1;
    return player - 1;
}

} // namespace

extern "C" {

void snes_gamepad_read_config_order(int player, char out[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE]) {
    // The defaults go in first, so an unreadable file, a missing key or a short list leaves valid
    // entries in the rest.
    for (int e = 0; e < SNES_PAD_ENTRIES; ++e) snprintf(out[e], SNES_PAD_NAME_SIZE, "%s", kSnesGamepadDefaultControls[e]);
    std::vector<std::string> lines;
    if (!read_lines(&lines)) return;
    const char* want = map_key(player);
    bool in = false;
    for (const std::string& raw : lines) {
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        std::string name;
        // Comparing the length as well rejects a name with a zero byte inside, where strcasecmp
        // would stop early and report a match.
        if (header(line, &name)) {
            in = name.size() == 10 && strcasecmp(name.c_str(), "GamepadMap") == 0;
            continue;
        }
        size_t eq = line.find('=');
        if (!in || eq == std::string::npos || strcasecmp(key_of(line, eq).c_str(), want) != 0) continue;
        std::string value = line.substr(eq + 1);
        // In a mapping a # starts a trailing comment. snes_profile_get does not cut there, so a
        // device name may contain one.
        size_t hash = value.find('#');
        if (hash != std::string::npos) value.resize(hash);
        size_t start = 0;
        // Allowing start to equal the size reads the empty entry after a final comma: "B," sets
        // entry 0 to "B" and entry 1 to unbound, and the other ten keep their defaults. An empty
        // value clears entry 0 alone.
        for (int e = 0; e < SNES_PAD_ENTRIES && start <= value.size(); ++e) {
            size_t comma = value.find(',', start);
            if (comma == std::string::npos) comma = value.size();
            copy_entry(out[e], trimmed(value.substr(start, comma - start)).substr(0, SNES_PAD_NAME_SIZE - 1));
            start = comma + 1;
        }
        // The first matching key decides; later duplicates are not looked at.
        return;
    }
}

int snes_gamepad_write_config_order(int player, const char entries[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE]) {
    if (player < 0 || player >= SNES_PAD_PLAYERS || !entries) return 0;
    return write("GamepadMap", map_key(player), joined(entries));
}

int snes_gamepad_reset_player(int player) {
    char entries[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE];
    for (int e = 0; e < SNES_PAD_ENTRIES; ++e)
        snprintf(entries[e], SNES_PAD_NAME_SIZE, "%s", kSnesGamepadDefaultControls[e]);
    // Changes the file only. The labels in the model follow when snes_gamepad_reload_labels is
    // called.
    return snes_gamepad_write_config_order(player, entries);
}

void snes_gamepad_reload_labels(LauncherModel* m, int player) {
    if (!m || player < 0 || player >= SNES_PAD_PLAYERS) return;
    char entries[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE];
    snes_gamepad_read_config_order(player, entries);
    for (int j = 0; j < SNES_PAD_ENTRIES; ++j)
        snes_pad_label(entries[kSnesUiToGamepadConfig[j]], m->pad_bind_label[player][j]);
}

void snes_gamepad_set_button(LauncherModel* m, int player, int position, int kind, int code, int direction) {
    if (!m || player < 0 || player >= SNES_PAD_PLAYERS || position < 0 || position >= SNES_PAD_ENTRIES) return;
    const char* name;
    // Kind 0 clears the entry, kind 1 is a button and kind 2 an axis. Button 9 gives "Lb"; axes 4
    // and 5, the triggers in SDL's order, count only when not pushed in the negative direction.
    // Any other input returns without a write.
    if (kind == 0) name = "";
    else if (kind == 1 && code >= 0 && code <= 14) name = kSnesControlNames[code];
    else if (kind == 2 && direction >= 0 && (code == 4 || code == 5)) name = code == 4 ? "L2" : "R2";
    else return;
    char entries[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE];
    // A player's mapping is a single value in the file, so the other eleven entries have to be
    // read before one can change.
    snes_gamepad_read_config_order(player, entries);
    snprintf(entries[kSnesUiToGamepadConfig[position]], SNES_PAD_NAME_SIZE, "%s", name);
    // The label changes only after the write succeeded, so the page does not show a binding that
    // the file lacks.
    if (snes_gamepad_write_config_order(player, entries)) snes_pad_label(name, m->pad_bind_label[player][position]);
    else fprintf(stderr, "[binds] could not write %s; the binding is unchanged\n", launcher_binds_config_file());
}

int snes_profile_get(const char* guid, const char* key, char* out, int size) {
    // Cleared before any check, so a caller that ignores the result still finds "" after a
    // failure.
    if (out && size > 0) out[0] = '\0';
    if (!set(guid) || !key || !out || size <= 0) return 0;
    std::vector<std::string> lines;
    if (!read_lines(&lines)) return 0;
    const std::string want = section_of(guid);
    bool in = false;
    for (const std::string& raw : lines) {
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        std::string name;
        if (header(line, &name)) {
            in = name.size() == want.size() && strcasecmp(name.c_str(), want.c_str()) == 0;
            continue;
        }
        size_t eq = line.find('=');
        if (!in || eq == std::string::npos || strcasecmp(key_of(line, eq).c_str(), key) != 0) continue;
        size_t v = eq + 1;
        while (v < line.size() && blank(line[v])) ++v;
        snprintf(out, (size_t)size, "%s", line.c_str() + v);
        // A key with an empty value reads as missing; deleting a profile relies on this.
        return out[0] ? 1 : 0;
    }
    return 0;
}

int launcher_binds_snes_profile_exists(LauncherModel* m, int player) {
    const int s = profile_seat(m, player);
    if (s < 0) return 0;
    // Just the results matter, so it does no harm that a long list is cut to fit. A deadzone alone
    // does not make a profile.
    char buffer[64];
    return snes_profile_get(guid_of(m, s), "Controls", buffer, sizeof buffer) ||
           snes_profile_get(guid_of(m, s), "Name", buffer, sizeof buffer);
}

int launcher_binds_save_snes_gamepad(LauncherModel* m, int player) {
    const int s = profile_seat(m, player);
    if (s < 0) return 0;
    char entries[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE];
    // The list comes from the file, not from the labels in the model, which hold display text.
    snes_gamepad_read_config_order(s, entries);
    const std::string section = section_of(guid_of(m, s));
    int dz = m->settings.DeadzoneP[s];
    dz = dz < 0 ? 0 : dz > 100 ? 100 : dz;
    bool ok = write(section, "Controls", joined(entries)) && write(section, "Deadzone", std::to_string(dz));
    // Without a shown name, the name already stored for the device stays.
    if (ok && set(m->pad_display_name[s])) ok = write(section, "Name", m->pad_display_name[s]);
    return ok;
}

int launcher_binds_rename_snes_gamepad(LauncherModel* m, int player, const char* name) {
    const int s = profile_seat(m, player);
    if (s < 0 || !set(name)) return 0;
    const std::string section = section_of(guid_of(m, s));
    char cut[64];
    launcher_binds_copy_name(cut, name);
    // The flag records that the user chose the name. The model takes the name over only after both
    // writes worked.
    if (!write(section, "Name", cut) || !write(section, "NameCustom", "1")) return 0;
    launcher_binds_copy_name(m->pad_display_name[s], cut);
    return 1;
}

int launcher_binds_delete_snes_gamepad(LauncherModel* m, int player) {
    const int s = profile_seat(m, player);
    if (s < 0) return 0;
    const std::string section = section_of(guid_of(m, s));
    // The keys are blanked and the section stays. Blank controls and name make the profile count
    // as absent, and a blank deadzone reads as 10.
    return write(section, "Controls", "") && write(section, "Name", "") && write(section, "NameCustom", "0") &&
           write(section, "Deadzone", "");
}

int launcher_binds_apply_snes_pad_profile(LauncherModel* m, int player) {
    const int s = profile_seat(m, player);
    if (s < 0) return 0;
    const char* guid = guid_of(m, s);
    char controls[768], text[64];
    // A profile without controls leaves the player's mapping alone. If copying them fails, the
    // function returns before anything in the model has changed.
    if (snes_profile_get(guid, "Controls", controls, sizeof controls) &&
        !write("GamepadMap", map_key(s), controls))
        return 0;
    // The result can be ignored: a missing key leaves "" in the buffer, which deadzone_of turns
    // into 10.
    snes_profile_get(guid, "Deadzone", text, sizeof text);
    m->settings.DeadzoneP[s] = deadzone_of(text);
    if (snes_profile_get(guid, "Name", text, sizeof text)) launcher_binds_copy_name(m->pad_display_name[s], text);
    // Comes last, when the file and the settings both hold the profile.
    launcher_binds_reload_player(m, player);
    return 1;
}

void launcher_binds_hydrate_snes_pad_names(LauncherModel* m, const LauncherPhysicalSource* pads, int count) {
    if (!is_snes(m) || m->player_count < 1) return;
    const int n = m->player_count < SNES_PAD_PLAYERS ? m->player_count : SNES_PAD_PLAYERS;
    if (!pads || count < 0) count = 0;
    if (count > LAUNCHER_INPUT_SLOTS) count = LAUNCHER_INPUT_SLOTS;
    // For each seat, the index of its pad in the list, or -1. The first pass fills this in order,
    // so it may ask claimed only about the seats before the current one.
    int claim[SNES_PAD_PLAYERS];
    auto claimed = [&](int d, int upto) {
        for (int q = 0; q < upto; ++q)
            if (claim[q] == d) return true;
        return false;
    };
    for (int i = 0; i < n; ++i) {
        claim[i] = -1;
        if (!gamepad(m, i)) continue;
        int found = -1;
        // A slot holds the instance plus 1, with 0 for none, so instance 3 is slot 4. The GUID
        // must match too, as an instance number alone could now belong to another device.
        if (m->settings.pad_slot[i] != 0 && set(guid_of(m, i)))
            for (int d = 0; d < count && found < 0; ++d)
                if (pads[d].instance_id + 1 == m->settings.pad_slot[i] && strcmp(pads[d].guid, guid_of(m, i)) == 0)
                    found = d;
        if (found >= 0 && !claimed(found, i)) {
            claim[i] = found;
            m->settings.pad_slot[i] = pads[found].instance_id + 1;
            m->pad_instance[i] = pads[found].instance_id;
        } else {
            m->settings.pad_slot[i] = 0;
            m->pad_instance[i] = 0;
        }
    }
    // Runs after all surviving claims are known, so a seat without a pad cannot take one that a
    // later seat still holds. A seat with a GUID waits for that device; one without takes any free
    // pad that has a GUID.
    for (int i = 0; i < n && count > 0; ++i) {
        if (!gamepad(m, i) || claim[i] >= 0) continue;
        const bool has_guid = set(guid_of(m, i));
        for (int d = 0; d < count; ++d) {
            if (!pads[d].guid[0] || (has_guid && strcmp(pads[d].guid, guid_of(m, i)) != 0) || claimed(d, n)) continue;
            claim[i] = d;
            // A seat that already had its device gets just the new instance. A seat that had none
            // takes the device as its source and then its stored profile, passed as player i + 1.
            if (has_guid) {
                m->settings.pad_slot[i] = pads[d].instance_id + 1;
                m->pad_instance[i] = pads[d].instance_id;
            } else {
                launcher_model_set_source(m, i, LAUNCHER_SRC_GAMEPAD, pads[d].instance_id, pads[d].name, pads[d].guid);
                launcher_binds_apply_snes_pad_profile(m, i + 1);
            }
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!gamepad(m, i) || !set(guid_of(m, i))) continue;
        char saved[64];
        // A stored name wins over the connected device's; with neither, the seat keeps the name it
        // has.
        if (snes_profile_get(guid_of(m, i), "Name", saved, sizeof saved))
            launcher_binds_copy_name(m->pad_display_name[i], saved);
        else if (claim[i] >= 0)
            launcher_binds_copy_name(m->pad_display_name[i], pads[claim[i]].name);
    }
}

} // extern "C"
