// N64 bindings file: "<dev>.<input>.<slot>=<field>" lines, rewritten whole
// after every change.
#include "launcher/bindings/rui_n64_binds.h"

#include "launcher/bindings/launcher_file_text.h"
#include "platform/atomic_file.h"

#include <SDL.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct RuiN64Bind {
    // One of the RUI_N64_ kinds. It decides how index is read: a scancode, a button number or an
    // axis number.
    int kind;
    int index;
};

// An unbound slot, which is also what the getters report for out-of-range arguments.
const RuiN64Bind kNone = {RUI_N64_NONE, -1};

// The position of a name is its input number, so this order must match the rows of both default
// tables. The names are also the file form, and changing one orphans the lines already saved under
// it.
const char* const kN64InputKey[RUI_N64_INPUTS] = {
    "A",       "B",          "Z",       "START",    "DPAD_UP",  "DPAD_DOWN",  "DPAD_LEFT", "DPAD_RIGHT", "L",
    "R",       "C_UP",       "C_DOWN",  "C_LEFT",   "C_RIGHT",  "STICK_UP",   "STICK_DOWN", "STICK_LEFT",
    "STICK_RIGHT",
};

const RuiN64Bind kN64DefaultsKb[RUI_N64_INPUTS][RUI_N64_SLOTS] = {
    {{1, 27}, kNone},    // X
    {{1, 29}, kNone},    // Z
    {{1, 225}, {1, 44}}, // Left Shift, Space
    {{1, 40}, {1, 88}},  // Return, Keypad Enter
    {{1, 82}, kNone},    // Up
    {{1, 81}, kNone},    // Down
    {{1, 80}, kNone},    // Left
    {{1, 79}, kNone},    // Right
    {{1, 20}, kNone},    // Q
    {{1, 8}, kNone},     // E
    {{1, 12}, kNone},    // I
    {{1, 14}, kNone},    // K
    {{1, 13}, kNone},    // J
    {{1, 15}, kNone},    // L
    {{1, 26}, kNone},    // W
    {{1, 22}, kNone},    // S
    {{1, 4}, kNone},     // A
    {{1, 7}, kNone},     // D
};

// An axis is split into two bindings by kind. SDL's vertical axes grow downwards, so C_UP is {4,
// 3}, axis 3 pushed negative, and C_DOWN is {3, 3}.
const RuiN64Bind kN64DefaultsPad[RUI_N64_INPUTS][RUI_N64_SLOTS] = {
    {{2, 0}, kNone},    // A
    {{2, 1}, kNone},    // B
    {{3, 4}, {3, 5}},   // both triggers
    {{2, 6}, kNone},    // Start
    {{2, 11}, kNone},   // d-pad
    {{2, 12}, kNone},
    {{2, 13}, kNone},
    {{2, 14}, kNone},
    {{2, 9}, kNone},    // shoulders
    {{2, 10}, kNone},
    {{4, 3}, kNone},    // right stick as the C buttons
    {{3, 3}, kNone},
    {{4, 2}, kNone},
    {{3, 2}, kNone},
    {{4, 1}, kNone},    // left stick
    {{3, 1}, kNone},
    {{4, 0}, kNone},
    {{3, 0}, kNone},
};

const char* const kN64DeviceName[RUI_N64_DEVICES] = {"kb", "pad"};

// The file form of kinds 1..7: the text before the ":".
const char* const kN64FieldName[8] = {nullptr, "key", "button", "axis+", "axis-", "joybtn", "joyaxis+", "joyaxis-"};

const char kN64Header[] =
    "# Harnwick input bindings - managed by the launcher's\n"
    "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>\n"
    "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)\n"
    "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n";

// The single table behind the getters and setters. It holds both devices, and each write dumps all
// of it.
RuiN64Bind s_binds[RUI_N64_DEVICES][RUI_N64_INPUTS][RUI_N64_SLOTS];
bool s_init = false;

const char* n64_path(const char* path) {
    return path && *path ? path : "input.cfg";
}

// Does no range check: any device other than 0 takes the controller table, so callers check the
// indexes first.
const RuiN64Bind& n64_default(int device, int input, int slot) {
    return device == 0 ? kN64DefaultsKb[input][slot] : kN64DefaultsPad[input][slot];
}

bool n64_in_range(int device, int input, int slot) {
    return device >= 0 && device < RUI_N64_DEVICES && input >= 0 && input < RUI_N64_INPUTS && slot >= 0 &&
           slot < RUI_N64_SLOTS;
}

// A decimal number at the start of `text` (blanks and a sign allowed, at
// least one digit); what follows the digits is not looked at.
bool n64_number(const char* text, int* out) {
    // strtol sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    // 3000000000 fails either way: where long has 32 bits errno reports it, and where it has 64
    // bits the INT_MAX test does. On failure *out is left alone.
    if (end == text || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    *out = (int)v;
    return true;
}

// The kind whose file form is `name` (of `length` bytes), or -1. Names of one
// length share the candidates: 3 key, 5 axis+/-, 6 button/joybtn, 8 joyaxis+/-.
int n64_field_kind(const char* name, size_t length) {
    // Starts at 1 because entry 0 is null and strlen could not take it.
    for (int kind = 1; kind < 8; ++kind)
        if (strlen(kN64FieldName[kind]) == length && memcmp(kN64FieldName[kind], name, length) == 0) return kind;
    return -1;
}

// Splits at the first and last dot before the "=". In "kb.DPAD_UP.0=key:82" the dots are at 2 and
// 10, giving "kb", then 10 - 2 - 1 = 7 bytes of input name, then slot 0 and the field. The outputs
// may be partly written when it returns false, so they count only after true.
bool n64_parse(const char* line, int* device, int* input, int* slot, RuiN64Bind* bind) {
    const char* eq = strchr(line, '=');
    if (!eq) return false;
    // The search stops at the "=", so a dot in the field is not taken for a separator.
    const char* first = (const char*)memchr(line, '.', (size_t)(eq - line));
    if (!first) return false;
    const char* last = first;
    for (const char* p = first + 1; p < eq; ++p)
        if (*p == '.') last = p;
    if (last == first) return false;

    size_t dev_len = (size_t)(first - line);
    *device = -1;
    for (int d = 0; d < RUI_N64_DEVICES; ++d)
        if (strlen(kN64DeviceName[d]) == dev_len && memcmp(kN64DeviceName[d], line, dev_len) == 0) *device = d;
    if (*device < 0) return false;

    size_t key_len = (size_t)(last - first - 1);
    *input = -1;
    // The name in the line has no terminator of its own, so the length must agree before the bytes
    // are compared. Case matters.
    for (int i = 0; i < RUI_N64_INPUTS; ++i)
        if (strlen(kN64InputKey[i]) == key_len && memcmp(kN64InputKey[i], first + 1, key_len) == 0) *input = i;
    if (*input < 0) return false;

    std::string slot_text(last + 1, eq);
    if (!n64_number(slot_text.c_str(), slot) || (*slot != 0 && *slot != 1)) return false;

    const char* field = eq + 1;
    // An explicit "none" is a valid binding and replaces the default, unlike a rejected line,
    // which leaves the slot as it was.
    if (strcmp(field, "none") == 0) {
        *bind = kNone;
        return true;
    }
    const char* colon = strchr(field, ':');
    if (!colon) return false;
    int kind = n64_field_kind(field, (size_t)(colon - field));
    if (kind < 0 || !n64_number(colon + 1, &bind->index)) return false;
    bind->kind = kind;
    return true;
}

void n64_read(const char* path) {
    // Defaults go in first, so the file only has to override them, and a missing file or a skipped
    // line still leaves a usable table.
    for (int d = 0; d < RUI_N64_DEVICES; ++d)
        for (int i = 0; i < RUI_N64_INPUTS; ++i)
            for (int s = 0; s < RUI_N64_SLOTS; ++s) s_binds[d][i][s] = n64_default(d, i, s);
    // Set before the file is read, so a failed read also counts as loaded and n64_ensure does not
    // try again.
    s_init = true;

    recomp_atomic_file_sweep(path);
    std::string data;
    LauncherFileRead read = launcher_file_read_all(path, &data);
    if (read == kLauncherFileUnreadable) fprintf(stderr, "[N64] cannot read %s; using the default bindings\n", path);
    if (read != kLauncherFileRead) return;

    std::vector<std::string> pieces;
    launcher_text_pieces(data, 255, &pieces);
    for (std::string& piece : pieces) {
        // Read as a C string: an embedded NUL ends the line there.
        std::string line(piece.c_str());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        int device, input, slot;
        RuiN64Bind bind;
        if (!n64_parse(line.c_str(), &device, &input, &slot, &bind)) continue;
        // For a repeated line the last one wins. A lone "kb.Z.0=key:27" also removes the default
        // Space from slot 1, because a slot-0 line clears the alternate.
        s_binds[device][input][slot] = bind;
        // A slot-1 line counts only after its slot-0 line.
        if (slot == 0) s_binds[device][input][1] = kNone;
    }
}

// The path matters only for the first load; later calls keep using the table in memory, whatever
// path they pass.
void n64_ensure(const char* path) {
    if (!s_init) n64_read(path);
}

// Every slot is written, an unbound one as "none": a missing line would
// bring the default back at the next read.
int n64_write(const char* path) {
    // The text is built from the table alone, so comments or unknown lines added to the file by
    // hand do not survive a write.
    std::string text = kN64Header;
    char line[128];
    for (int d = 0; d < RUI_N64_DEVICES; ++d)
        for (int i = 0; i < RUI_N64_INPUTS; ++i)
            for (int s = 0; s < RUI_N64_SLOTS; ++s) {
                const RuiN64Bind& b = s_binds[d][i][s];
                char field[32];
                // The range test keeps the name lookup inside its table. The longest field,
                // "joyaxis+:-2147483648", has 20 characters and fits in 32 bytes.
                if (b.kind >= 1 && b.kind <= 7) snprintf(field, sizeof field, "%s:%d", kN64FieldName[b.kind], b.index);
                else snprintf(field, sizeof field, "none");
                snprintf(line, sizeof line, "%s.%s.%d=%s\n", kN64DeviceName[d], kN64InputKey[i], s, field);
                text += line;
            }
    return recomp_atomic_file_store(path, text.data(), text.size());
}

// Indexed by SDL game-controller button number, 0 to 14; higher numbers get the plain "Button"
// label.
const char* const kN64ButtonLabel[15] = {"A",  "B",  "X",        "Y",          "Back",       "Guide",
                                         "Start", "L3", "R3",    "LB",         "RB",         "D-Pad Up",
                                         "D-Pad Down", "D-Pad Left", "D-Pad Right"};
// Indexed by SDL axis number. Both tables say LT and RT for 4 and 5, since a trigger has no
// opposite direction to name.
const char* const kN64AxisPosLabel[6] = {"L-Stick Right", "L-Stick Down", "R-Stick Right", "R-Stick Down", "LT", "RT"};
const char* const kN64AxisNegLabel[6] = {"L-Stick Left", "L-Stick Up", "R-Stick Left", "R-Stick Up", "LT", "RT"};

} // namespace

void rui_n64_binds_init(const char* path) {
    // Reads the file even when a table is already loaded, replacing what is in memory.
    n64_read(n64_path(path));
}

void rui_n64_binds_get(const char* path, int device, int input, int slot, int* kind, int* index) {
    // The outputs are filled before the range check, so a caller with bad indexes still gets
    // defined values. Either pointer may be null.
    if (kind) *kind = RUI_N64_NONE;
    if (index) *index = -1;
    if (!n64_in_range(device, input, slot)) return;
    n64_ensure(n64_path(path));
    const RuiN64Bind& b = s_binds[device][input][slot];
    if (kind) *kind = b.kind;
    if (index) *index = b.index;
}

int rui_n64_binds_set(const char* path, int device, int input, int slot, int kind, int index) {
    if (!n64_in_range(device, input, slot)) return 0;
    path = n64_path(path);
    n64_ensure(path);
    RuiN64Bind old = s_binds[device][input][slot];
    // The table changes before the write because n64_write takes its text from it; the saved copy
    // undoes the change if the store fails, keeping memory in step with the file.
    s_binds[device][input][slot] = {kind, index};
    if (n64_write(path)) return 1;
    s_binds[device][input][slot] = old;
    return 0;
}

void rui_n64_binds_default(int device, int input, int slot, int* kind, int* index) {
    if (kind) *kind = RUI_N64_NONE;
    if (index) *index = -1;
    if (!n64_in_range(device, input, slot)) return;
    // Reads only the constant tables, so it needs no path and no earlier load.
    const RuiN64Bind& b = n64_default(device, input, slot);
    if (kind) *kind = b.kind;
    if (index) *index = b.index;
}

int rui_n64_binds_reset_device(const char* path, int device) {
    if (device < 0 || device >= RUI_N64_DEVICES) return 0;
    path = n64_path(path);
    n64_ensure(path);
    RuiN64Bind old[RUI_N64_INPUTS][RUI_N64_SLOTS];
    // Copies the 18 x 2 bindings of this device; the other device is not touched, so one block is
    // enough to roll back.
    memcpy(old, s_binds[device], sizeof old);
    for (int i = 0; i < RUI_N64_INPUTS; ++i)
        for (int s = 0; s < RUI_N64_SLOTS; ++s) s_binds[device][i][s] = n64_default(device, i, s);
    if (n64_write(path)) return 1;
    memcpy(s_binds[device], old, sizeof old);
    return 0;
}

void rui_n64_binds_label(int kind, int index, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    switch (kind) {
    case RUI_N64_KEY: {
        // Scancode 0 is SDL's unknown key. It, out-of-range numbers and keys SDL has no name for
        // are shown by number, such as "Key 0".
        const char* name = index > 0 && index < SDL_NUM_SCANCODES ? SDL_GetScancodeName((SDL_Scancode)index) : "";
        if (name && *name) snprintf(buffer, size, "%s", name);
        else snprintf(buffer, size, "Key %d", index);
        return;
    }
    case RUI_N64_BUTTON:
        snprintf(buffer, size, "%s", index >= 0 && index < 15 ? kN64ButtonLabel[index] : "Button");
        return;
    case RUI_N64_AXIS_POS:
        snprintf(buffer, size, "%s", index >= 0 && index < 6 ? kN64AxisPosLabel[index] : "Axis+");
        return;
    case RUI_N64_AXIS_NEG:
        snprintf(buffer, size, "%s", index >= 0 && index < 6 ? kN64AxisNegLabel[index] : "Axis-");
        return;
    case RUI_N64_JOY_BUTTON: snprintf(buffer, size, "Btn %d", index); return;
    case RUI_N64_JOY_AXIS_POS: snprintf(buffer, size, "Axis %d+", index); return;
    case RUI_N64_JOY_AXIS_NEG: snprintf(buffer, size, "Axis %d-", index); return;
    default: snprintf(buffer, size, "\xE2\x80\x94"); return; // an em dash
    }
}
