// The binding capture over SDL events.
#include "launcher/ui/launcher_capture_view.h"

#include <cstring>

#include "launcher/model/launcher_capture.h"
#include "launcher/ui/launcher_bind_calls.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Turns SDL keyboard, mouse and controller events into the binding that the model is waiting for.
// try_capture is the entry: it sends an event to the key, mouse or pad handler, which checks it,
// stores a value and ends the capture or, in a map-all run, moves to the next input. Where a value
// goes depends on the console, the number of binding slots and whether the host uses integer
// arrays: either the model's captured-value setters or the functions from bind_calls. Events that
// a handler rejects leave the capture waiting.
const char* console(const LauncherModel* m) {
    if (m->profile && m->profile->console_id) return m->profile->console_id;
    return m->console_id ? m->console_id : "";
}

bool is(const LauncherModel* m, const char* id) { return strcmp(console(m), id) == 0; }

// Clamps the tab so that it can index the per-player arrays; the binding calls count players from
// 1, hence the p + 1 passed to them.
int player(const LauncherModel* m) {
    const int p = m->controller_tab;
    return p < 0 ? 0 : (p >= LAUNCHER_MAX_PLAYERS ? LAUNCHER_MAX_PLAYERS - 1 : p);
}

bool integer_route(const LauncherModel* m) { return m->host_binding_arrays && !is(m, "psx"); }

// The profile's binding_players is read here as a slot count: 2 or more gives a primary and a
// second slot.
int slots(const LauncherModel* m) { return m->profile && m->profile->binding_players >= 2 ? 2 : 1; }

// On these consoles a pad must be selected before its input is taken; elsewhere, with none
// selected, console_pad accepts any pad.
bool exclusive(const LauncherModel* m) {
    const char* id = console(m);
    return launcher_console_is_wii(id) || launcher_console_is_gamecube(id) || is(m, "psx") || is(m, "n64") ||
           is(m, "gba");
}

bool any_capture(const LauncherModel* m) {
    return m->capture_active || m->hotkey_capture_active || m->camera_capture_active;
}

void finish(LauncherModel* m) {
    if (m->map_all_active) launcher_model_map_all_advance(m);
    else launcher_model_cancel_capture(m);
}

// Scancode 0 is SDL's unknown key, and staying at or below 511 keeps keys apart from mouse values,
// which start at 513.
bool scancode_ok(int sc) { return sc >= 1 && sc <= 511; }

bool modifier(SDL_Keycode k) {
    return k == SDLK_LCTRL || k == SDLK_RCTRL || k == SDLK_LSHIFT || k == SDLK_RSHIFT || k == SDLK_LALT ||
           k == SDLK_RALT || k == SDLK_LGUI || k == SDLK_RGUI;
}

// A key (or 0, or a mouse value) for the running key capture.
void store_key(LauncherModel* m, int code, bool n64_clear) {
    const BindCalls& c = bind_calls();
    const int p = player(m), i = m->capture_button, s = m->capture_second_slot ? 1 : 0;
    if (integer_route(m) || m->capture_assist) {
        launcher_model_set_captured_key(m, code);
        if (m->capture_assist) c.set_assist_key(m, i, code);
    } else if (slots(m) <= 1) {
        c.set_button(m, p + 1, i, code);
    } else if (is(m, "n64")) {
        if (n64_clear) c.set_field(m, p + 1, i, s, 0, -1);
        else c.set_field(m, p + 1, i, s, 1, code);
    } else {
        c.set_button_slot(m, p + 1, i, s, code);
    }
}

void key_down(LauncherModel* m, const SDL_KeyboardEvent& k) {
    const BindCalls& c = bind_calls();
    const SDL_Keycode sym = k.keysym.sym;
    const int sc = (int)k.keysym.scancode;
    // Escape is tested first and cancels all three capture kinds, so it cannot be bound itself.
    if (sym == SDLK_ESCAPE) {
        launcher_model_cancel_capture(m);
        launcher_model_cancel_hk_capture(m);
        launcher_model_cancel_camera_capture(m);
        return;
    }
    if (sym == SDLK_BACKSPACE && !k.repeat) {
        if (m->camera_capture_active) {
            c.set_camera(m, m->camera_capture_index, 0);
            launcher_model_cancel_camera_capture(m);
        } else if (m->hotkey_capture_active) {
            c.set_hotkey(m, m->hotkey_capture_index, 0, 0);
            launcher_model_cancel_hk_capture(m);
        } else if (m->capture_active) {
            if (!m->capture_pad) store_key(m, 0, true);
            else if (integer_route(m) || m->capture_assist) launcher_model_set_captured_pad(m, 0);
            else
                c.set_pad_button_slot(m, player(m) + 1, m->capture_button, m->capture_second_slot ? 1 : 0, 0, 0, 0);
            // Clearing counts as an answer, so a map-all run moves on to the next input.
            finish(m);
        }
        return;
    }
    if (m->camera_capture_active) {
        if (!scancode_ok(sc)) return;
        c.set_camera(m, m->camera_capture_index, sc);
        launcher_model_cancel_camera_capture(m);
        return;
    }
    if (m->hotkey_capture_active && !m->capture_active) {
        // A modifier alone is ignored so that a combination can be completed: Ctrl then S stores S
        // with Ctrl in the modifier bits. Hotkeys keep the keycode, while the other captures keep
        // the scancode.
        if (modifier(sym)) return;
        c.set_hotkey(m, m->hotkey_capture_index, (int)sym, (int)(k.keysym.mod & 0xFFFF));
        launcher_model_cancel_hk_capture(m);
        return;
    }
    if (!m->capture_active || m->capture_pad) return;
    // Without this, one held key would fill input after input through auto-repeat.
    if (m->map_all_active && k.repeat) return;
    if (!scancode_ok(sc)) return;
    store_key(m, sc, false);
    finish(m);
}

void mouse_down(LauncherModel* m, const SDL_MouseButtonEvent& b) {
    if (!m->capture_active || m->capture_pad) return;
    const bool two = slots(m) >= 2;
    // Two-slot profiles take mouse buttons regardless; with one slot, mouse_button_binding must be
    // on.
    if (!two && !m->mouse_button_binding) return;
    if (!m->capture_armed) return;
    // Presses that SDL synthesizes from touch pass only with two slots and mouse_button_binding
    // off.
    if (b.which == SDL_TOUCH_MOUSEID && !(two && !m->mouse_button_binding)) return;
    if (b.button < 1 || b.button > 5) return;
    // Buttons 1 to 5 become 513 to 517, just past the key range.
    const int value = 512 + b.button;
    const BindCalls& c = bind_calls();
    const int p = player(m), i = m->capture_button;
    if (m->capture_assist || integer_route(m)) {
        launcher_model_set_captured_key(m, value);
        if (m->capture_assist) c.set_assist_key(m, i, value);
    } else if (!two) {
        c.set_button(m, p + 1, i, value);
    } else {
        c.set_button_slot(m, p + 1, i, m->capture_second_slot ? 1 : 0, value);
    }
    finish(m);
}

bool past_threshold(int v) { return v >= kCaptureAxisThreshold || v <= -kCaptureAxisThreshold; }

void shortcut_pad(LauncherModel* m, const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        const int b = e.cbutton.button;
        // A shift by 32 or more is undefined for a 32-bit value.
        if (b > 31) return;
        const uint32_t mask = bind_calls().button_mask(e.cbutton.which) | (1u << b);
        // Nonzero when more than one bit is set. Holding button 4 and pressing 6 gives 16 + 64 =
        // 80, and 80 & 79 is 64, so the chord is stored as 1080.
        if (mask & (mask - 1)) {
            if (mask >= 0x80000000u) return; // 1000 + mask must fit an int
            launcher_model_set_captured_pad(m, 1000 + (int)mask);
        } else {
            const char* label = settings_pad_button_label(b);
            // A lone select leaves the capture running, so it can be held as the first half of a
            // chord; only the input at select_shortcut_index takes it alone.
            if (label && strcmp(label, "select") == 0 && m->select_shortcut_index != m->capture_button) return;
            launcher_model_set_captured_pad(m, launcher_model_assist_pad_button_capture_binding(m, m->capture_button, b));
        }
        launcher_model_cancel_capture(m);
    } else if (e.type == SDL_CONTROLLERAXISMOTION) {
        const int a = e.caxis.axis;
        if (a > 5 || !past_threshold(e.caxis.value)) return;
        // Two codes per axis, negative then positive: axis 1 gives 102 or 103, and the whole range
        // is 100 to 111.
        launcher_model_set_captured_pad(m, 100 + 2 * a + (e.caxis.value > 0 ? 1 : 0));
        launcher_model_cancel_capture(m);
    }
}

void release_check(LauncherModel* m, int which) {
    if (m->map_all_wait_release && bind_calls().at_rest(which)) m->map_all_wait_release = 0;
}

void console_pad(LauncherModel* m, const SDL_Event& e) {
    int which;
    if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) which = e.cbutton.which;
    else if (e.type == SDL_CONTROLLERAXISMOTION) which = e.caxis.which;
    else return;
    const int s = selected_capture_pad_instance(m);
    // s is an instance id plus one, which leaves 0 free to mean no selection.
    const bool routed = s == 0 ? !exclusive(m) : which + 1 == s;
    if (!routed) return;
    // During the wait, events serve only to test whether the pad is at rest; otherwise a stick
    // still held over could bind the next input as well.
    if (e.type == SDL_CONTROLLERBUTTONUP || m->map_all_wait_release) {
        release_check(m, which);
        return;
    }
    const BindCalls& c = bind_calls();
    const int p = player(m), i = m->capture_button, slot = m->capture_second_slot ? 1 : 0;
    const bool psx = is(m, "psx");
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        const int a = e.caxis.axis;
        const int v = e.caxis.value;
        if (a > 5 || !past_threshold(v)) return;
        // On psx, axes 0 to 3 may bind inputs 16 to 23 only, while axes 4 and 5 are open to every
        // input.
        if (psx && a <= 3 && !(i >= 16 && i <= 23)) return;
        if (integer_route(m)) launcher_model_set_captured_pad(m, 100 + 2 * a + (v > 0 ? 1 : 0));
        else c.set_pad_button_slot(m, p + 1, i, slot, 2, a, v > 0 ? 1 : -1);
    } else {
        const int b = e.cbutton.button;
        if (b > 31) return;
        if (psx) {
            const bool dpad = b >= 11 && b <= 14;
            // Inputs 0 to 3 each accept just their own d-pad button, so input 2 takes only button
            // 13; all other inputs refuse the d-pad.
            if (i >= 0 && i <= 3 ? b != i + 11 : dpad) return;
        }
        // Shifted by one because 0 means cleared: button 0 is stored as 1.
        if (integer_route(m)) launcher_model_set_captured_pad(m, b + 1);
        else c.set_pad_button_slot(m, p + 1, i, slot, 1, b, 0);
    }
    finish(m);
}

bool pad_event(Uint32 t) {
    return t == SDL_CONTROLLERBUTTONDOWN || t == SDL_CONTROLLERBUTTONUP || t == SDL_CONTROLLERAXISMOTION;
}

} // namespace

bool try_capture(LauncherModel* m, const SDL_Event& e) {
    if (!m || !any_capture(m)) return false;
    if (e.type == SDL_KEYDOWN) {
        key_down(m, e.key);
    } else if (e.type == SDL_MOUSEBUTTONDOWN) {
        mouse_down(m, e.button);
    } else if (pad_event(e.type) && m->capture_active && m->capture_pad) {
        if (m->capture_assist) shortcut_pad(m, e);
        else console_pad(m, e);
    }
    // Even an ignored event is reported as taken while a capture is active.
    return true;
}

int selected_capture_pad_instance(const LauncherModel* m) {
    if (!m) return 0;
    const int p = player(m);
    // A nonzero instance wins without being looked up in g_pads.
    if (m->pad_instance[p] != 0) return m->pad_instance[p] + 1;
    if (m->settings.SourceP[p] != 2) return 0;
    const int slot = m->settings.pad_slot[p];
    // The saved slot counts only while that pad is listed; otherwise the search falls back to the
    // GUID, where the first match wins if several pads share it.
    for (int k = 0; k < g_pad_count && slot != 0; ++k)
        if (g_pads[k].instance_id + 1 == slot) return slot;
    const char* guid = m->settings.GuidP[p];
    if (!guid[0]) return 0;
    for (int k = 0; k < g_pad_count; ++k)
        if (strncmp(g_pads[k].guid, guid, sizeof g_pads[k].guid) == 0) return g_pads[k].instance_id + 1;
    return 0;
}
