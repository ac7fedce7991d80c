// Launcher hotkeys and the PlayStation shortcut keys: the "KeyMap" section of
// the host's configuration file and the model's labels of it.
#include "launcher/bindings/launcher_binds.h"

#include "launcher/bindings/launcher_file_text.h"
#include "launcher/bindings/launcher_ini.h"

#include <SDL2/SDL.h>

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

namespace {

// Keeps the model's hotkey labels and PlayStation shortcut scancodes in step with one section of
// the configuration file. Loading puts the defaults into the model first and then lets matching
// lines replace them, so a missing or unreadable file leaves the defaults. The setters work the
// other way round: they write the file and touch the model only after the write succeeds. The
// shortcuts reuse hotkey names, so one line of the file can set both a label and a scancode.
const char* const kHotkeyKey[LAUNCHER_HOTKEY_COUNT] = {
    "Fullscreen",   "Reset",         "Pause",        "PauseDimmed",   "Turbo",         "WindowBigger",
    "WindowSmaller", "VolumeUp",     "VolumeDown",   "DisplayPerf",   "ToggleRenderer", "SolarBrighter",
    "SolarDimmer",  "SolarLive",     "Rewind",       "SaveStateMenu", "OpenLauncher",  "TurboToggle",
    "QuickSave",    "QuickLoad",     "Screenshot"};
// Matched to kHotkeyKey by index, so an entry added to one table needs its partner at the same
// place in the other. An empty default gives an empty label, not "(unbound)".
const char* const kHotkeyDef[LAUNCHER_HOTKEY_COUNT] = {
    "Alt+Return", "Ctrl+R", "Shift+P", "P",      "Tab",      "",          "",
    "Keypad +",   "Keypad -", "F",     "R",      "",         "",          "",
    "F8",         "F7",     "Ctrl+L",  "F9",     "F5",       "Shift+F5",  "PrintScreen"};

// The PlayStation host shortcuts that share a hotkey's key.
const int kShortcutCount = 4;
const char* const kShortcutKey[kShortcutCount] = {"Rewind", "SaveStateMenu", "Turbo", "TurboToggle"};
// These agree with the F8, F7, Tab and F9 labels that kHotkeyDef gives the same four names; change
// both together.
const int kShortcutDefault[kShortcutCount] = {SDL_SCANCODE_F8, SDL_SCANCODE_F7, SDL_SCANCODE_TAB, SDL_SCANCODE_F9};

const char kSection[] = "KeyMap";

bool playstation(const LauncherModel* m) {
    const char* id = m->profile ? m->profile->console_id : nullptr;
    return id && (strcmp(id, "psx") == 0 || strcmp(id, "ps2") == 0);
}

// Clamps assist_count to 0..4 so that loops stay inside the shortcut tables. Any other console
// gets 0, which leaves its assist keys alone.
int shortcut_count(const LauncherModel* m) {
    if (!playstation(m)) return 0;
    return m->assist_count < 0 ? 0 : m->assist_count < kShortcutCount ? m->assist_count : kShortcutCount;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trim_right(const std::string& text, bool carriage_returns) {
    size_t n = text.size();
    while (n > 0 && (blank(text[n - 1]) || (carriage_returns && text[n - 1] == '\r'))) --n;
    return text.substr(0, n);
}

std::string skip_left(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    return text.substr(i);
}

void set_label(LauncherModel* m, int index, const char* text) {
    snprintf(m->hotkey_labels[index][0], sizeof m->hotkey_labels[index][0], "%s", text);
}

// Both loops run for each line, because "Rewind", for example, is in both tables. A later line
// overwrites an earlier one, so the last duplicate wins.
void apply_line(LauncherModel* m, const std::string& key, const std::string& value) {
    for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) {
        if (strcasecmp(key.c_str(), kHotkeyKey[i]) != 0) continue;
        bool unbound = value.empty() || strcasecmp(value.c_str(), "None") == 0 ||
                       strcasecmp(value.c_str(), "(unbound)") == 0;
        set_label(m, i, unbound ? "(unbound)" : value.c_str());
    }
    for (int i = 0; i < shortcut_count(m); ++i) {
        if (strcasecmp(key.c_str(), kShortcutKey[i]) != 0) continue;
        // An assist key is a single scancode, so a chord cannot be held: "Ctrl+R" is stored as 0,
        // while "F8" is looked up by name.
        bool chord = value.find_first_of("+,") != std::string::npos;
        m->settings.assist_keys[i] = chord ? 0 : (int32_t)SDL_GetScancodeFromName(value.c_str());
    }
}

void write_failed(const char* path) {
    fprintf(stderr, "[binds] could not write %s; the binding is unchanged\n", path);
}

} // namespace

extern "C" {

void launcher_binds_load_hotkeys(LauncherModel* m) {
    if (!m) return;
    for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) {
        set_label(m, i, kHotkeyDef[i]);
        m->hotkey_labels[i][1][0] = '\0';
        m->hotkey_labels[i][2][0] = '\0';
    }
    // Live keys and recorded defaults start out equal; lines of the file then change only the live
    // keys.
    for (int i = 0; i < shortcut_count(m); ++i)
        m->settings.assist_keys[i] = m->assist_default_keys[i] = kShortcutDefault[i];

    std::string data;
    if (launcher_file_read_all(launcher_binds_config_file(), &data) != kLauncherFileRead) return;
    std::vector<std::string> lines;
    launcher_text_lines(data, &lines);
    bool inside = false;
    for (const std::string& raw : lines) {
        std::string line = trim_right(skip_left(raw), true);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A header without "]" takes the rest of the line as its name, so "[KeyMap" still
            // opens the section.
            std::string name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            inside = strcasecmp(name.c_str(), kSection) == 0;
            continue;
        }
        size_t eq = line.find('=');
        if (!inside || eq == std::string::npos) continue;
        std::string value = skip_left(line.substr(eq + 1));
        size_t hash = value.find('#');
        // Cuts a trailing comment: "F8 # note" becomes "F8 ", and the trim below leaves "F8".
        if (hash != std::string::npos) value.resize(hash);
        apply_line(m, trim_right(line.substr(0, eq), false), trim_right(value, false));
    }
}

void launcher_binds_set_hotkey(LauncherModel* m, int index, int keycode, int modifiers) {
    if (!m || index < 0 || index >= LAUNCHER_HOTKEY_COUNT) return;
    char text[96] = "None";
    bool unbound = true;
    const char* name = keycode ? SDL_GetKeyName((SDL_Keycode)keycode) : nullptr;
    if (name && *name) {
        // Modifiers are written in a fixed order, whichever side's key was held: L with Ctrl and
        // Shift gives "Ctrl+Shift+L".
        snprintf(text, sizeof text, "%s%s%s%s", (modifiers & KMOD_CTRL) ? "Ctrl+" : "",
                 (modifiers & KMOD_ALT) ? "Alt+" : "", (modifiers & KMOD_SHIFT) ? "Shift+" : "", name);
        text[63] = '\0';
        unbound = false;
    }
    const char* path = launcher_binds_config_file();
    if (!launcher_ini_kv_write_status(path, kSection, kHotkeyKey[index], text)) {
        write_failed(path);
        return;
    }
    // The file says "None" here, and the loader turns that into the same "(unbound)" label.
    set_label(m, index, unbound ? "(unbound)" : text);
}

void launcher_binds_set_assist_key(LauncherModel* m, int index, int scancode) {
    // Outside the PlayStation consoles the count is 0, so every index is refused.
    if (!m || index < 0 || index >= shortcut_count(m)) return;
    const char* name =
        scancode > 0 && scancode < SDL_NUM_SCANCODES ? SDL_GetScancodeName((SDL_Scancode)scancode) : nullptr;
    const char* path = launcher_binds_config_file();
    if (!launcher_ini_kv_write_status(path, kSection, kShortcutKey[index], name && *name ? name : "None")) {
        write_failed(path);
        return;
    }
    m->settings.assist_keys[index] = scancode;
}

} // extern "C"
