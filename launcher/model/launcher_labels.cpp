// Labels and names of model values.
#include "launcher/model/launcher_labels.h"

#include "launcher/model/launcher_profiles.h"

#include <cstdio>
#include <cstring>

// Indexed by the seat's SourceP value. The extern matters, since a const array at namespace scope
// is otherwise private to its source file in C++.
extern "C" const char* const kSrcNames[5] = {"None", "Keyboard", "Gamepad", "PS1 Mouse", "GunCon"};
extern "C" const char* const kButtonNames[12] = {"Up", "Down", "Left", "Right", "A",     "B",
                                                 "X",  "Y",    "L",    "R",     "Start", "Select"};
extern "C" const char* const kViewNames[11] = {"Dashboard",    "Settings", "Controller", "Netplay",
                                               "Mods",         "Assist Tools", "Credits", "Lobby",
                                               "Netplay mode", "Sign in",  "Custom Content"};

namespace {

// N comes from the array itself, so the bound follows the table's length. With the twelve button
// names, 11 gives "Select", while 12 and -1 give "?".
template <size_t N>
const char* lookup(const char* const (&table)[N], int index) {
    return (index >= 0 && static_cast<size_t>(index) < N) ? table[index] : "?";
}

// The profile's console id takes precedence; the model's own is used only when there is no profile
// or it has no id.
bool console_is(const LauncherModel* m, const char* id) {
    const char* console = (m->profile && m->profile->console_id) ? m->profile->console_id : m->console_id;
    return console && strcmp(console, id) == 0;
}

}  // namespace

// The text lives in a static buffer that the next call overwrites, so use or copy it first. A
// scale of 3 gives "3x"; zero, negative or a null model gives "1x".
extern "C" const char* launcher_model_scale_label(const LauncherModel* m) {
    static char buffer[16];
    int scale = m ? m->settings.WindowScale : 1;
    snprintf(buffer, sizeof buffer, "%dx", scale > 0 ? scale : 1);
    return buffer;
}

extern "C" const char* launcher_model_freq_label(const LauncherModel* m) {
    static char buffer[16];
    snprintf(buffer, sizeof buffer, "%d Hz", m ? m->settings.AudioFreq : 0);
    return buffer;
}

// Seats out of range are clamped to the first or last. The result may point into the model's own
// strings, so it is good only while the model lives and those fields are unchanged.
extern "C" const char* launcher_model_player_src_label(const LauncherModel* m, int seat) {
    if (!m) return "None";
    if (seat < 0) seat = 0;
    if (seat > LAUNCHER_MAX_PLAYERS - 1) seat = LAUNCHER_MAX_PLAYERS - 1;
    const int kind = m->settings.SourceP[seat];
    if (kind < 0) return "None";
    // A stored mouse or GunCon choice shows as "None" unless the host offers the device and the
    // console is "psx".
    if (kind == 3) return (m->ps1_mouse_offered && console_is(m, "psx")) ? kSrcNames[3] : "None";
    if (kind >= 4) return (m->guncon_offered && console_is(m, "psx")) ? kSrcNames[4] : kSrcNames[0];
    if (kind == 1)
        return (seat == 0 && m->keyboard_mouse_offered && m->settings.mouse_enabled) ? "Keyboard + Mouse"
                                                                                     : "Keyboard";
    if (kind == 2) {
        // A specific pad label wins; the bare word "Gamepad" counts as no label. After that "wii"
        // falls back to the stored device name and other consoles to the stored GUID, each with a
        // generic text when empty.
        const char* label = m->pad_label[seat];
        if (label[0] && strcmp(label, "Gamepad") != 0) return label;
        if (console_is(m, "wii")) return m->settings.NameP[seat][0] ? m->settings.NameP[seat] : "Gamepad (choose device)";
        return m->settings.GuidP[seat][0] ? m->settings.GuidP[seat] : "Gamepad";
    }
    return "None";
}

extern "C" const char* launcher_button_name(int index) { return lookup(kButtonNames, index); }
extern "C" const char* launcher_hotkey_name(int index) { return lookup(kHotkeyNames, index); }
extern "C" const char* launcher_view_name(int index) { return lookup(kViewNames, index); }

// Returns null for an empty or unknown code, so callers must test the result before showing it.
// The flag matters only for "relay_unavailable", where it selects between two explanations.
extern "C" const char* launcher_model_relay_error_text(const char* code, int flag) {
    if (!code || !*code) return nullptr;
    if (strcmp(code, "ice_not_connected") == 0)
        return "Couldn't start: not every player has a connection to the host yet. Wait for each seat to show "
               "connected, remove anyone stuck, and press Play again. Spectators can't join a match carried by the "
               "host.";
    if (strcmp(code, "host_relay_unproven") == 0)
        return "Couldn't start through the host: a guest hasn't proven it can reach you. Wait for every seat to "
               "show connected, then press Play again.";
    if (strcmp(code, "host_relay_spectators") == 0)
        return "A match carried by the host can't include spectators. Remove them and press Play again.";
    if (strcmp(code, "relay_unavailable") == 0)
        return flag ? "Couldn't start through the host. A guest has no connection to you yet. Wait for each seat "
                      "to show connected and remove any spectators."
                    : "Couldn't start through the host. A guest can't reach your port, or no public endpoint was "
                      "found. Check port forwarding/UPnP and remove any spectators.";
    return nullptr;
}
