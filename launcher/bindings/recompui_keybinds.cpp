// Generic key bindings file: the table, its INI reader and its writer.
#include "launcher/bindings/recompui_keybinds.h"

#include "launcher/bindings/launcher_file_text.h"
#include "platform/atomic_file.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps one process-wide table of pad bindings, fills it from an INI file and turns a keyboard
// state into a pad word. Both init functions choose a path and then load it. Lines of the file
// overwrite table entries one by one, so a button that the file does not mention keeps the value
// it had; a missing file is written from the table instead. Setting or resetting a button changes
// memory only, until a save rewrites the file. That save relies on the path, the validity flag and
// the record of named sections left by the init.
constexpr size_t kPathSize = 4096;
constexpr size_t kLinePiece = 255;  // a longer line is read as several lines
const char kDefaultName[] = "keybinds.ini";

struct KeybindsButton {
    const char* name;
    int index;
};

// Each entry's position must equal its index, because recompui_keybinds_button_name looks names up
// by position. The table order is also the order of the lines in a saved section.
const KeybindsButton s_buttons[RECOMPUI_KEYBINDS_BUTTONS] = {
    {"a", 0},      {"b", 1},       {"x", 2},     {"y", 3},    {"l", 4},      {"r", 5},
    {"start", 6},  {"select", 7},  {"up", 8},    {"down", 9}, {"left", 10},  {"right", 11},
    {"l2", 12},    {"r2", 13},     {"l3", 14},   {"r3", 15},
};

// X Z S A C V, Return, Right Shift, the arrows, Q E; l3 and r3 unbound.
#define KEYBINDS_PAD_DEFAULTS {{27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0}}
// The constant copy from which a reset restores a player; players 3 to 8 have every button
// unbound.
const RecompuiKeybindsPlayer s_default_binds[RECOMPUI_KEYBINDS_PLAYERS] = {
    KEYBINDS_PAD_DEFAULTS, KEYBINDS_PAD_DEFAULTS, {}, {}, {}, {}, {}, {},
};
// Starts equal to the defaults, so the bindings are usable before any file is loaded.
RecompuiKeybindsPlayer s_binds[RECOMPUI_KEYBINDS_PLAYERS] = {
    KEYBINDS_PAD_DEFAULTS, KEYBINDS_PAD_DEFAULTS, {}, {}, {}, {}, {}, {},
};
#undef KEYBINDS_PAD_DEFAULTS

char s_ini_path[kPathSize];
int s_ini_path_valid = 1;
// 1 when the path came from the host. Linux paths are bytes either way, so
// it only records where the path came from.
int s_ini_path_utf8 = 0;
uint32_t s_extra_named = 0;  // bit k: the last load met the section of player k + 3

const char kHeader[] =
    "# Controller Keybinds\n"
    "# Edit values to customize. Restart the game to apply.\n"
    "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
    "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
    "# Backspace, Escape, Backslash. Use \"None\" to leave a button unbound.\n"
    "#\n"
    "# l2/r2/l3/r3 are only used by systems with a deeper button set than\n"
    "# SNES (e.g. PSX L2/R2 shoulders, L3/R3 stick clicks); harmless if unused.\n"
    "#\n"
    "# Both players default to the same keys. Only a player whose Input\n"
    "# source is Keyboard reads them, so this is not a conflict unless you\n"
    "# put BOTH players on the keyboard -- rebind one if you do.\n"
    "\n";
static_assert(sizeof kHeader - 1 == 638, "the file header is 638 bytes");

struct KeybindsAlias {
    const char* name;
    int32_t code;
};

// Tried only after SDL's own name lookup fails. Names must be lower case here, because the value
// is lowered before the comparison. The codes are SDL scancodes: "esc" gives 41, the Escape key.
const KeybindsAlias kAliases[] = {
    {"enter", 40},  {"return", 40},     {"tab", 43},     {"space", 44},   {"lshift", 225},
    {"rshift", 229}, {"lctrl", 224},    {"rctrl", 228},  {"backslash", 49}, {"escape", 41},
    {"esc", 41},    {"backspace", 42},
};

// Turns a player number into a table slot that is in range for any input: 3 gives 2, while 0 and 9
// both give 0.
int keybinds_slot(int player) {
    return player >= 2 && player <= RECOMPUI_KEYBINDS_PLAYERS ? player - 1 : 0;
}

bool keybinds_index_ok(int index) {
    return index >= 0 && index < RECOMPUI_KEYBINDS_BUTTONS;
}

void keybinds_set_path(const char* text) {
    snprintf(s_ini_path, sizeof s_ini_path, "%s", text);
}

// White space cut at both ends, in place.
char* keybinds_trim(char* s) {
    while (*s && isspace((unsigned char)*s)) ++s;
    size_t n = strlen(s);
    while (n > 0 && isspace((unsigned char)s[n - 1])) s[--n] = '\0';
    // The result points into the caller's buffer, so it lasts only as long as that buffer.
    return s;
}

// Tries SDL's key names, then the mouse buttons, then the aliases. Whatever matches none of them,
// "None" included, gives 0.
int32_t keybinds_code_of(const char* value) {
    if (!*value) return 0;
    SDL_Scancode sc = SDL_GetScancodeFromName(value);
    if (sc != SDL_SCANCODE_UNKNOWN) return sc;
    char low[32];
    size_t n = 0;
    for (; value[n] && n < sizeof low - 1; ++n) low[n] = (char)tolower((unsigned char)value[n]);
    low[n] = '\0';
    // For "Mouse3" the digit gives 513 + ('3' - '1') = 515.
    if (n == 6 && strncmp(low, "mouse", 5) == 0 && low[5] >= '1' && low[5] <= '5') return 513 + (low[5] - '1');
    for (const KeybindsAlias& a : kAliases)
        if (strcmp(low, a.name) == 0) return a.code;
    return 0;
}

// The reverse of keybinds_code_of: 515 gives "Mouse3". Only mouse names use the caller's buffer,
// so such a result must be used before the buffer is filled again.
const char* keybinds_name_of(int32_t code, char* mouse, size_t size) {
    if (code >= 513 && code <= 517) {
        snprintf(mouse, size, "Mouse%d", (int)(code - 512));
        return mouse;
    }
    if (code < 1 || code >= SDL_NUM_SCANCODES) return "None";
    const char* name = SDL_GetScancodeName((SDL_Scancode)code);
    return name && *name ? name : "None";
}

// The player a section header selects (0 for none), from the text after "[".
int keybinds_section_player(const char* text) {
    const char* close = strchr(text, ']');
    size_t len = close ? size_t(close - text) : strlen(text);
    // The match is exact and case-sensitive: "[player1]" selects player 1, but "[Player1]" and
    // "[player 1]" select nobody.
    if (len != 7 || strncmp(text, "player", 6) != 0) return 0;
    char d = text[6];
    if (d == '1' || d == '2') return d - '0';
    if (d >= '3' && d <= '8') {
        // Bit 0 belongs to player 3, so "player5" sets bit 2. A later save then keeps that section
        // even if all its buttons are unbound.
        s_extra_named |= 1u << (d - '3');
        return d - '0';
    }
    return 0;
}

int keybinds_button_of(const char* key) {
    for (const KeybindsButton& b : s_buttons)
        if (strcmp(key, b.name) == 0) return b.index;
    return -1;
}

// One line (or one 255-byte piece of a longer one) of the file.
void keybinds_parse_line(char* raw, int* player) {
    char* line = keybinds_trim(raw);
    if (!*line || *line == '#' || *line == ';') return;
    // An unknown header sets the player to 0, so the lines below it are ignored until a known one
    // follows.
    if (*line == '[') {
        *player = keybinds_section_player(line + 1);
        return;
    }
    char* eq = strchr(line, '=');
    if (!eq || *player == 0) return;
    *eq = '\0';
    char* key = keybinds_trim(line);
    // Button names, unlike section names, match in either case.
    for (char* p = key; *p; ++p) *p = (char)tolower((unsigned char)*p);
    int button = keybinds_button_of(key);
    if (button < 0) return;
    // A known button is overwritten even when its value is not recognised; the code is then 0 and
    // the button becomes unbound.
    s_binds[*player - 1].keys[button] = keybinds_code_of(keybinds_trim(eq + 1));
}

// Players 1 and 2 are written every time. The others need a section met by the last load or at
// least one bound key, which keeps a fresh default file down to two sections.
bool keybinds_section_kept(int slot) {
    if (slot < 2) return true;
    if (s_extra_named & (1u << (slot - 2))) return true;
    for (int32_t code : s_binds[slot].keys)
        if (code != 0) return true;
    return false;
}

// The whole file from the table, through one atomic replace.
bool write_defaults() {
    std::string text(kHeader);
    char line[128];
    char mouse[8];
    for (int slot = 0; slot < RECOMPUI_KEYBINDS_PLAYERS; ++slot) {
        if (!keybinds_section_kept(slot)) continue;
        snprintf(line, sizeof line, "[player%d]\n", slot + 1);
        text += line;
        for (const KeybindsButton& b : s_buttons) {
            snprintf(line, sizeof line, "%-7s = %s\n", b.name,
                     keybinds_name_of(s_binds[slot].keys[b.index], mouse, sizeof mouse));
            text += line;
        }
        text += '\n';
    }
    if (!recomp_atomic_file_store(s_ini_path, text.data(), text.size())) return false;
    printf("[Keybinds] Wrote %s\n", s_ini_path);
    return true;
}

void load_current_ini() {
    // Sections named by an earlier file must not count for this one.
    s_extra_named = 0;
    std::string data;
    recomp_atomic_file_sweep(s_ini_path);
    errno = 0;
    LauncherFileRead read = launcher_file_read_all(s_ini_path, &data);
    if (read == kLauncherFileMissing) {
        // If this write fails, the table in memory still serves.
        write_defaults();
        return;
    }
    if (read == kLauncherFileUnreadable) {
        // errno is left at 0 when the file opened but is no regular file.
        fprintf(stderr, "[Keybinds] cannot read %s: %s\n", s_ini_path,
                errno ? strerror(errno) : "not a regular file");
        return;
    }
    int player = 0;
    std::vector<std::string> pieces;
    launcher_text_pieces(data, kLinePiece, &pieces);
    // The player is carried from piece to piece, so a header holds for the lines after it. Parsing
    // edits each piece in place.
    for (std::string& piece : pieces) keybinds_parse_line(piece.data(), &player);
    printf("[Keybinds] Loaded %s\n", s_ini_path);
}

} // namespace

void recompui_keybinds_init_path(const char* host_path) {
    if (!host_path || !*host_path) {
        keybinds_set_path(kDefaultName);
        s_ini_path_valid = 1;
        s_ini_path_utf8 = 0;
    } else if (strlen(host_path) >= kPathSize) {
        // Clearing the old path and the flag keeps a later save from writing to the previous file;
        // the table keeps its bindings.
        s_ini_path[0] = '\0';
        s_ini_path_valid = 0;
        fprintf(stderr, "[Keybinds] Host keyboard-bind path is too long\n");
        return;
    } else {
        keybinds_set_path(host_path);
        s_ini_path_valid = 1;
        s_ini_path_utf8 = 1;
    }
    load_current_ini();
}

void recompui_keybinds_init(const char* any_file_path) {
    const char* sep = nullptr;
    if (any_file_path)
        for (const char* p = any_file_path; *p; ++p)
            if (*p == '/' || *p == '\\') sep = p;
    // The folder part, separator included, leaves room for the file name.
    size_t folder = sep ? size_t(sep - any_file_path) + 1 : 0;
    // The default name takes 13 bytes with its terminator, so a folder part of up to 4,082 bytes
    // is accepted; a longer one falls back to the working folder. For "/data/game.bin" the folder
    // part is 6 bytes and the result is "/data/keybinds.ini".
    if (sep && folder <= kPathSize - sizeof kDefaultName - 1)
        snprintf(s_ini_path, sizeof s_ini_path, "%.*s%s", (int)folder, any_file_path, kDefaultName);
    else
        keybinds_set_path(kDefaultName);
    s_ini_path_valid = 1;
    s_ini_path_utf8 = 0;
    load_current_ini();
}

const RecompuiKeybindsPlayer* recompui_keybinds_get(void) {
    // This is the table itself, so later changes show through the pointer.
    return s_binds;
}

int recompui_keybinds_button_count(void) {
    return RECOMPUI_KEYBINDS_BUTTONS;
}

const char* recompui_keybinds_button_name(int index) {
    return keybinds_index_ok(index) ? s_buttons[index].name : "?";
}

int32_t recompui_keybinds_get_button(int player, int index) {
    return keybinds_index_ok(index) ? s_binds[keybinds_slot(player)].keys[index] : 0;
}

void recompui_keybinds_set_button(int player, int index, int32_t code) {
    // The table holds what a save writes: a code without a name is saved as
    // "None", which reads back as 0.
    char mouse[16];
    // Code 514 goes through "Mouse2" and comes back as 514; 512 has no name here and becomes 0.
    code = keybinds_code_of(keybinds_name_of(code, mouse, sizeof mouse));
    if (keybinds_index_ok(index)) s_binds[keybinds_slot(player)].keys[index] = code;
}

int32_t recompui_keybinds_default_button(int player, int index) {
    return keybinds_index_ok(index) ? s_default_binds[keybinds_slot(player)].keys[index] : 0;
}

void recompui_keybinds_reset_player(int player) {
    int slot = keybinds_slot(player);
    s_binds[slot] = s_default_binds[slot];
}

int recompui_keybinds_save(void) {
    if (!s_ini_path_valid) return 0;
    // The path can be empty with the flag still set only before the first init.
    if (!s_ini_path[0]) keybinds_set_path(kDefaultName);
    return write_defaults() ? 1 : 0;
}

int recompui_keybinds_read_player(const uint8_t* state, int player) {
    if (!state) return 0;
    // Pad word bit of each button, 11 down to 0: b y select start up down
    // left right a x l r. l2, r2, l3 and r3 are not reported.
    static const struct {
        int button;
        int bit;
    } kBits[] = {{1, 11}, {3, 10}, {7, 9}, {6, 8}, {8, 7}, {9, 6},
                 {10, 5}, {11, 4}, {0, 3}, {2, 2}, {4, 1}, {5, 0}};
    const RecompuiKeybindsPlayer& p = s_binds[keybinds_slot(player)];
    int word = 0;
    for (const auto& b : kBits) {
        int32_t code = p.keys[b.button];
        // Mouse codes fail the range test, which also keeps the index inside the 512 entries. With
        // the keys for b and right held, the word is (1 << 11) | (1 << 4) = 2064.
        if (code >= 1 && code < SDL_NUM_SCANCODES && state[code]) word |= 1 << b.bit;
    }
    return word;
}

const char* recompui_keybinds_path(void) {
    return s_ini_path;
}

int recompui_keybinds_path_valid(void) {
    return s_ini_path_valid;
}
