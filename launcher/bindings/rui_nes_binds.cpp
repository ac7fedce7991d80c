// NES key file: created whole from the defaults, then changed one key at a
// time through the INI writer.
#include "launcher/bindings/rui_nes_binds.h"

#include "launcher/bindings/launcher_file_text.h"
#include "launcher/bindings/launcher_ini.h"
#include "platform/atomic_file.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keeps the players' keys, the Zapper switches and the camera keys in static arrays that mirror a
// text file. The first getter or setter loads the file through nes_ensure, which fills in the
// defaults and lets the parser lay the file's values over them; later calls answer from memory. A
// setter changes memory first, then has nes_upsert write the file and read it again to see that
// both agree, and takes the old value back when that fails. The arrays are shared and have no
// lock, so callers must not overlap their calls.
const char* const kNesKbKeyName[RUI_NES_INPUTS] = {"up", "down", "left", "right", "a", "b", "start", "select"};
const int kNesDefaultsP1[RUI_NES_INPUTS] = {82, 81, 80, 79, 29, 27, 40, 49};  // arrows, Z, X, Return, Backslash
const int kNesDefaultsP2[RUI_NES_INPUTS] = {26, 22, 4, 7, 14, 15, 49, 229};   // WSAD, K, L, Backslash, Right Shift
// The runner lists a player's keys in this order.
const int kRunnerOrder[RUI_NES_INPUTS] = {4, 5, 7, 6, 0, 1, 2, 3};

// The same order holds for kNesCameraDefaults, s_nes_camera_binds and the index of the camera
// functions, so a new key needs the same place in all of them.
const char* const kNesCameraKeyName[RUI_NES_CAMERA_KEYS] = {
    "look_up", "look_down", "look_left",      "look_right",    "roll_left", "roll_right",
    "zoom_in", "zoom_out",  "sprite_smaller", "sprite_larger", "reset",     "toggle"};
// Keypad 8, 2, 4, 6, 7, 9, +, -, 1, 3, 5, 0.
const int kNesCameraDefaults[RUI_NES_CAMERA_KEYS] = {96, 90, 92, 94, 95, 97, 87, 86, 89, 91, 93, 98};

// SDL scancodes with 0 for unbound, one row per player, in the column order of kNesKbKeyName.
int s_nes_binds[RUI_NES_PLAYERS][RUI_NES_INPUTS];
int s_nes_camera_binds[RUI_NES_CAMERA_KEYS];
// Set by the parser for each camera key it finds. nes_load adds those still false to the file.
bool s_nes_camera_seen[RUI_NES_CAMERA_KEYS];
int s_nes_zapper_mouse = 1;
int s_nes_zapper_crosshair = 1;
// One flag for all the state, not one per path: once it is set, a getter called with another path
// still answers from memory.
bool s_nes_binds_init = false;

bool nes_has_file(const char* path) {
    return path && *path;
}

// Players 3 and 4 have no keys of their own at the start, so they share a row of zeros.
const int* nes_defaults(int player) {
    static const int kUnbound[RUI_NES_INPUTS] = {};
    return player == 0 ? kNesDefaultsP1 : player == 1 ? kNesDefaultsP2 : kUnbound;
}

// SDL's name of the scancode; "None" for 0 and for codes SDL cannot name.
std::string nes_key_name(int code) {
    if (code > 0 && code < SDL_NUM_SCANCODES) {
        const char* name = SDL_GetScancodeName((SDL_Scancode)code);
        if (name && *name) return name;
    }
    return "None";
}

// A spelling accepted in the file besides SDL's own key names.
struct NesAlias {
    const char* name;
    int code;
};

// Tried after SDL's names have failed, and in lower case because nes_key_code lowers the name
// first. "lshift" gives 225 here, while SDL's own name for that key is "Left Shift".
const NesAlias kNesAliases[] = {
    {"enter", 40},   {"return", 40}, {"tab", 43},       {"space", 44},  {"lshift", 225}, {"rshift", 229},
    {"lctrl", 224},  {"rctrl", 228}, {"backslash", 49}, {"escape", 41}, {"esc", 41},     {"backspace", 42},
};

// Empty, "None" and unknown names all give 0, so a misspelt key in the file unbinds its input and
// does not leave the default in place.
int nes_key_code(const std::string& name) {
    if (name.empty()) return 0;
    SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc != SDL_SCANCODE_UNKNOWN) return (int)sc;
    std::string lower;
    // The cut at 31 characters cannot turn a long name into a match, since the longest alias has
    // nine.
    for (size_t i = 0; i < name.size() && i < 31; ++i) {
        char c = name[i];
        lower += (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    }
    for (const NesAlias& a : kNesAliases)
        if (lower == a.name) return a.code;
    return 0;
}

// The code the file holds once it is written: a code without a name is
// written "None" and reads back as 0, and memory keeps what the file says.
int nes_as_written(int code) {
    // For example 5000 lies past SDL's table, becomes "None" and comes back as 0, while 29 becomes
    // "Z" and comes back as 29.
    return nes_key_code(nes_key_name(code));
}

bool nes_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string nes_trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && nes_blank(s[b])) ++b;
    while (e > b && nes_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Changes ASCII letters only. A max of npos means no cut.
std::string nes_lower(const std::string& s, size_t max) {
    std::string out;
    for (size_t i = 0; i < s.size() && i < max; ++i) {
        char c = s[i];
        out += (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    }
    return out;
}

// Anything else counts as false, "on" included.
bool nes_flag(const std::string& value) {
    std::string v = nes_lower(value, 15);
    return v == "true" || v == "1" || v == "yes";
}

// A player section is stored as the player's index, and the parser tells it from the others by
// section < RUI_NES_PLAYERS. The named values must therefore not fall within 0..3.
enum NesSection { kNesNone = -1, kNesZapper = 4, kNesCamera = 5 }; // 0..3: players

// Lays the file's values over what the statics hold, so nes_set_defaults has to run first if a key
// the file lacks is to have its default. Repeated keys and sections are applied in order, which
// makes the last one win.
void nes_kb_load_ini(const std::string& data) {
    std::vector<std::string> pieces;
    launcher_text_pieces(data, 255, &pieces);
    int section = kNesNone;
    for (const std::string& piece : pieces) {
        // Going through c_str() ends the line at its first NUL byte.
        std::string line(piece.c_str());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || nes_blank(line.back()))) line.pop_back();
        size_t start = 0;
        while (start < line.size() && nes_blank(line[start])) ++start;
        line.erase(0, start);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // For "[player1]" close is 8, so 7 characters are taken. Without a "]" the rest of the
            // line is the name. Section names are compared with their case, unlike the keys below.
            std::string name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            // An unknown header has to end the section before it, or its keys would be taken for
            // that section's.
            section = kNesNone;
            for (int p = 0; p < RUI_NES_PLAYERS; ++p)
                if (name == "player" + std::to_string(p + 1)) section = p;
            if (name == "zapper") section = kNesZapper;
            if (name == "camera") section = kNesCamera;
            continue;
        }
        // Splitting at the first "=" lets "a = =" bind the key that SDL itself names "=".
        size_t eq = line.find('=');
        if (eq == std::string::npos || section == kNesNone) continue;
        std::string key = nes_lower(nes_trim(line.substr(0, eq)), std::string::npos);
        std::string value = nes_trim(line.substr(eq + 1));
        if (section < RUI_NES_PLAYERS) {
            for (int i = 0; i < RUI_NES_INPUTS; ++i)
                if (key == kNesKbKeyName[i]) s_nes_binds[section][i] = nes_key_code(value);
        } else if (section == kNesZapper) {
            if (key == "mouse") s_nes_zapper_mouse = nes_flag(value);
            if (key == "crosshair") s_nes_zapper_crosshair = nes_flag(value);
        } else {
            for (int c = 0; c < RUI_NES_CAMERA_KEYS; ++c)
                if (key == kNesCameraKeyName[c]) {
                    s_nes_camera_binds[c] = nes_key_code(value);
                    // Marked even when the value reads as 0, so a key the user unbound is not
                    // taken for a missing one and added again.
                    s_nes_camera_seen[c] = true;
                }
        }
    }
}

void nes_append(std::string* text, const char* key, const std::string& value) {
    *text += key;
    *text += " = ";
    *text += value;
    *text += '\n';
}

// Writes the keys and switches from memory, which nes_load has just set to the defaults. The
// gamepad sections are fixed text; the parser here knows no such section and passes over their
// keys.
std::string nes_template() {
    std::string t =
        "# NES Controller Keybinds\n"
        "# Edit key names to customize. Use SDL key names.\n"
        "# Common keys: Z, X, Tab, Return, Up, Down, Left, Right\n"
        "# A, B, C, ..., W, S, D, K, L, Space, Left Shift, Right Shift\n"
        "\n";
    // Players 3 and 4 get no section, and reading the file then leaves them unbound, which is
    // their default as well.
    for (int p = 0; p < 2; ++p) {
        t += "[player" + std::to_string(p + 1) + "]\n";
        for (int i : kRunnerOrder) nes_append(&t, kNesKbKeyName[i], nes_key_name(s_nes_binds[p][i]));
        t += "\n";
    }
    t += "[zapper]\n"
         "# Mouse as the Zapper light gun (default on for Zapper games):\n"
         "# left click = trigger, mouse position = aim.  Set false to disable.\n";
    nes_append(&t, "mouse", s_nes_zapper_mouse ? "true" : "false");
    t += "# Show a crosshair at the aim point (and hide the OS cursor).\n";
    nes_append(&t, "crosshair", s_nes_zapper_crosshair ? "true" : "false");
    t += "\n"
         "[camera]\n"
         "# Optional Voxel/3D camera keys. Gamepad look defaults to the right stick.\n";
    for (int c = 0; c < RUI_NES_CAMERA_KEYS; ++c) nes_append(&t, kNesCameraKeyName[c], nes_key_name(s_nes_camera_binds[c]));
    t += "\n"
         "# Gamepad bindings (SDL game-controller button names).\n"
         "# Values may list multiple buttons separated by commas, e.g. \"a, b\".\n"
         "# Valid names: a b x y back start guide leftshoulder rightshoulder\n"
         "#   leftstick rightstick dpup dpdown dpleft dpright (use \"none\" to unbind).\n"
         "# deadzone: left-stick threshold 0-32767.  analog: stick also moves the d-pad.\n"
         "# Names are positional (a=bottom, b=right, x=left, y=top on an Xbox pad).\n"
         "\n";
    for (int g = 1; g <= 2; ++g) {
        t += "[gamepad" + std::to_string(g) + "]\n";
        t += "a = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\ndown = dpdown\n"
             "left = dpleft\nright = dpright\ndeadzone = 16000\nanalog = true\n\n";
    }
    return t;
}

// Everything the reader fills, to compare a written file with memory.
struct NesHeld {
    int binds[RUI_NES_PLAYERS][RUI_NES_INPUTS];
    int camera[RUI_NES_CAMERA_KEYS];
    bool camera_seen[RUI_NES_CAMERA_KEYS];
    int zapper_mouse, zapper_crosshair;
};

// Has to cover each static that nes_set_defaults and the parser change, as nes_put_back can
// restore no more than this copy holds.
NesHeld nes_held() {
    NesHeld h;
    memcpy(h.binds, s_nes_binds, sizeof h.binds);
    memcpy(h.camera, s_nes_camera_binds, sizeof h.camera);
    memcpy(h.camera_seen, s_nes_camera_seen, sizeof h.camera_seen);
    h.zapper_mouse = s_nes_zapper_mouse;
    h.zapper_crosshair = s_nes_zapper_crosshair;
    return h;
}

void nes_put_back(const NesHeld& h) {
    memcpy(s_nes_binds, h.binds, sizeof h.binds);
    memcpy(s_nes_camera_binds, h.camera, sizeof h.camera);
    memcpy(s_nes_camera_seen, h.camera_seen, sizeof h.camera_seen);
    s_nes_zapper_mouse = h.zapper_mouse;
    s_nes_zapper_crosshair = h.zapper_crosshair;
}

void nes_set_defaults() {
    s_nes_zapper_mouse = 1;
    s_nes_zapper_crosshair = 1;
    // The size is that of one player's row, not of the whole table.
    for (int p = 0; p < RUI_NES_PLAYERS; ++p) memcpy(s_nes_binds[p], nes_defaults(p), sizeof s_nes_binds[p]);
    memcpy(s_nes_camera_binds, kNesCameraDefaults, sizeof s_nes_camera_binds);
    // Cleared so that the next parse marks just the keys found in that file.
    memset(s_nes_camera_seen, 0, sizeof s_nes_camera_seen);
}

// Whether the file, read as the runner reads it, gives what memory holds.
bool nes_file_matches(const char* path) {
    std::string data;
    if (launcher_file_read_all(path, &data) != kLauncherFileRead) return false;
    // The parser can fill nothing but the statics, so the real values are set aside, the statics
    // serve as scratch space, and the real values return before the comparison.
    const NesHeld held = nes_held();
    nes_set_defaults();
    nes_kb_load_ini(data);
    const NesHeld got = nes_held();
    nes_put_back(held);
    // camera_seen is left out, since it tells which keys a file lists and not what they are bound
    // to.
    return memcmp(held.binds, got.binds, sizeof held.binds) == 0 &&
           memcmp(held.camera, got.camera, sizeof held.camera) == 0 && held.zapper_mouse == got.zapper_mouse &&
           held.zapper_crosshair == got.zapper_crosshair;
}

// Upserts several keys of one section as one change: when one of them
// fails, the file goes back to the bytes it had before the first. The
// writer changes the first copy of a key in the first section of its name;
// the runner takes the last copy and sees a line past 255 bytes as lines of
// its own. When the result reads otherwise than memory, the keys go into a
// section of their own at the end of the old text instead, where they are
// read last.
int nes_upsert(const char* path, const char* section, const char* const* keys, const std::string* values, int count) {
    // Returning 1 here keeps the setters from taking the new value back out of memory.
    if (!nes_has_file(path)) return 1;
    std::string before;
    const LauncherFileRead read = launcher_file_read_all(path, &before);
    if (read == kLauncherFileUnreadable) return 0;
    // A file that was missing before the call is removed again, not left behind empty.
    const auto put_back = [&] {
        if (read == kLauncherFileMissing) unlink(path);
        else recomp_atomic_file_store(path, before.data(), before.size());
    };
    for (int i = 0; i < count; ++i) {
        if (launcher_ini_kv_write_status(path, section, keys[i], values[i].c_str())) continue;
        // When the first key fails, no earlier write of this call needs undoing.
        if (i > 0) put_back();
        return 0;
    }
    // The caller must have put the new values in memory before the call, because the file is
    // compared with the statics. All held values count, not just the keys written here.
    if (nes_file_matches(path)) return 1;
    // With two [player1] sections that both set "a", the writer changes the first and the second
    // still wins. Starting again from the old text drops that edit, and the appended section is
    // then parsed last.
    std::string text = before;
    // Without the line break, a last line "b = X" would become "b = X[player1]" and the new header
    // would be lost.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += std::string("[") + section + "]\n";
    for (int i = 0; i < count; ++i) nes_append(&text, keys[i], values[i]);
    if (recomp_atomic_file_store(path, text.data(), text.size()) && nes_file_matches(path)) return 1;
    put_back();
    return 0;
}

void nes_load(const char* path) {
    nes_set_defaults();
    // Set before the file is touched, so a failed read or creation is not tried again by each
    // later getter.
    s_nes_binds_init = true;
    if (!nes_has_file(path)) return;

    recomp_atomic_file_sweep(path);
    std::string data;
    LauncherFileRead read = launcher_file_read_all(path, &data);
    // Nothing is written in this case, so the user's file stays as it is while the defaults are in
    // use.
    if (read == kLauncherFileUnreadable) {
        fprintf(stderr, "[NES] cannot read %s; using the default keys\n", path);
    } else if (read == kLauncherFileMissing) {
        std::string text = nes_template();
        if (!recomp_atomic_file_store(path, text.data(), text.size()))
            fprintf(stderr, "[NES] cannot create %s\n", path);
    } else {
        nes_kb_load_ini(data);
        // An older file gains the camera keys it lacks, all or none.
        const char* keys[RUI_NES_CAMERA_KEYS];
        std::string values[RUI_NES_CAMERA_KEYS];
        int count = 0;
        for (int c = 0; c < RUI_NES_CAMERA_KEYS; ++c) {
            if (s_nes_camera_seen[c]) continue;
            keys[count] = kNesCameraKeyName[c];
            // A key the parser did not see still holds its default from nes_set_defaults.
            values[count++] = nes_key_name(s_nes_camera_binds[c]);
        }
        // A failure costs no more than the message, as the defaults are already in memory.
        if (count > 0 && !nes_upsert(path, "camera", keys, values, count))
            fprintf(stderr, "[NES] cannot add the camera keys to %s\n", path);
    }
}

void nes_ensure(const char* path) {
    if (!s_nes_binds_init) nes_load(path);
}

bool nes_player_input(int player, int input) {
    return player >= 0 && player < RUI_NES_PLAYERS && input >= 0 && input < RUI_NES_INPUTS;
}

std::string nes_player_section(int player) {
    return "player" + std::to_string(player + 1);
}

} // namespace

// Loads again even after an earlier load and replaces everything in memory, which nes_ensure does
// not do.
void rui_nes_binds_init(const char* path) {
    nes_load(path);
}

int rui_nes_binds_get(const char* path, int player, int input) {
    if (!nes_player_input(player, input)) return 0;
    nes_ensure(path);
    return s_nes_binds[player][input];
}

int rui_nes_binds_set(const char* path, int player, int input, int code) {
    if (!nes_player_input(player, input)) return 0;
    // Converted first, so that memory holds the number nes_file_matches will read back from the
    // file.
    code = nes_as_written(code);
    nes_ensure(path);
    // nes_ensure has to come before this line: a first load after it would overwrite the new code
    // with the file's.
    int old = s_nes_binds[player][input];
    s_nes_binds[player][input] = code;
    const char* key = kNesKbKeyName[input];
    std::string value = nes_key_name(code);
    if (nes_upsert(path, nes_player_section(player).c_str(), &key, &value, 1)) return 1;
    s_nes_binds[player][input] = old;
    return 0;
}

// Answers from the built-in tables and so needs neither a path nor a load.
int rui_nes_binds_default(int player, int input) {
    if (!nes_player_input(player, input)) return 0;
    return nes_defaults(player)[input];
}

// Resets one player as a single change. For players 3 and 4 this writes "None" for all eight
// inputs.
int rui_nes_binds_reset(const char* path, int player) {
    if (player < 0 || player >= RUI_NES_PLAYERS) return 0;
    nes_ensure(path);
    int old[RUI_NES_INPUTS];
    memcpy(old, s_nes_binds[player], sizeof old);
    memcpy(s_nes_binds[player], nes_defaults(player), sizeof old);
    const char* keys[RUI_NES_INPUTS];
    std::string values[RUI_NES_INPUTS];
    for (int n = 0; n < RUI_NES_INPUTS; ++n) {
        // Uses the runner's order, so that a section appended by nes_upsert lists its keys as the
        // template does.
        keys[n] = kNesKbKeyName[kRunnerOrder[n]];
        values[n] = nes_key_name(s_nes_binds[player][kRunnerOrder[n]]);
    }
    if (nes_upsert(path, nes_player_section(player).c_str(), keys, values, RUI_NES_INPUTS)) return 1;
    memcpy(s_nes_binds[player], old, sizeof old);
    return 0;
}

void rui_nes_zapper_get(const char* path, int* mouse, int* crosshair) {
    nes_ensure(path);
    if (mouse) *mouse = s_nes_zapper_mouse;
    if (crosshair) *crosshair = s_nes_zapper_crosshair;
}

int rui_nes_zapper_set(const char* path, int mouse, int crosshair) {
    nes_ensure(path);
    int old_mouse = s_nes_zapper_mouse, old_crosshair = s_nes_zapper_crosshair;
    // Reduced to 0 or 1 because the parser yields these values; a 5 kept in memory would never
    // match the file.
    s_nes_zapper_mouse = mouse != 0;
    s_nes_zapper_crosshair = crosshair != 0;
    const char* keys[2] = {"mouse", "crosshair"};
    std::string values[2] = {s_nes_zapper_mouse ? "true" : "false", s_nes_zapper_crosshair ? "true" : "false"};
    if (nes_upsert(path, "zapper", keys, values, 2)) return 1;
    s_nes_zapper_mouse = old_mouse;
    s_nes_zapper_crosshair = old_crosshair;
    return 0;
}

int rui_nes_camera_bind_get(const char* path, int index) {
    if (index < 0 || index >= RUI_NES_CAMERA_KEYS) return 0;
    nes_ensure(path);
    return s_nes_camera_binds[index];
}

int rui_nes_camera_bind_set(const char* path, int index, int code) {
    if (index < 0 || index >= RUI_NES_CAMERA_KEYS) return 0;
    code = nes_as_written(code);
    nes_ensure(path);
    int old = s_nes_camera_binds[index];
    s_nes_camera_binds[index] = code;
    const char* key = kNesCameraKeyName[index];
    std::string value = nes_key_name(code);
    if (nes_upsert(path, "camera", &key, &value, 1)) return 1;
    s_nes_camera_binds[index] = old;
    return 0;
}

// Writes all twelve keys in one nes_upsert call, so a failure part way leaves neither memory nor
// file half reset.
int rui_nes_camera_bind_reset(const char* path) {
    nes_ensure(path);
    int old[RUI_NES_CAMERA_KEYS];
    memcpy(old, s_nes_camera_binds, sizeof old);
    memcpy(s_nes_camera_binds, kNesCameraDefaults, sizeof old);
    std::string values[RUI_NES_CAMERA_KEYS];
    for (int c = 0; c < RUI_NES_CAMERA_KEYS; ++c) values[c] = nes_key_name(s_nes_camera_binds[c]);
    // The name table can be passed as it is, since values was filled in the same order.
    if (nes_upsert(path, "camera", kNesCameraKeyName, values, RUI_NES_CAMERA_KEYS)) return 1;
    memcpy(s_nes_camera_binds, old, sizeof old);
    return 0;
}
