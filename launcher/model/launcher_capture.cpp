// Binding capture on the launcher model.
#include "launcher/model/launcher_capture.h"

#include <cstring>

// Records what the launcher is waiting to bind and files the code that arrives. A begin call sets
// the flags for a button, assist, hotkey or camera target; the two set_captured calls pass button
// and assist codes to store, which picks the table and row from those flags. Storing does not end
// a capture: it stays active until it is cancelled, replaced or, in map-all, moved on to the next
// entry of this table. Hotkey and camera captures are only marked here, with no code stored.
extern "C" const int kPsxGamepadBindOrder[24] = {0, 1, 2,  3,  16, 17, 18, 19, 6,  5,  7,  4,
                                                 20, 21, 22, 23, 8,  9,  10, 11, 14, 15, 12, 13};

namespace {

constexpr int kSlots = LAUNCHER_BIND_SLOTS;

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

int profile_buttons(const LauncherModel* m) { return m->profile ? m->profile->button_count : 12; }

// Buttons a capture may start for: the profile's and the host's extras.
int start_limit(const LauncherModel* m) { return clamp(profile_buttons(m) + m->extra_button_count, 0, kSlots); }

// Buttons a seat stores: its pad-mode row's count when the profile lists it.
int stored_limit(const LauncherModel* m, int seat) {
    int base = profile_buttons(m);
    if (m->profile && m->profile->pad_modes) {
        for (int i = 0; i < m->profile->pad_mode_count; ++i)
            if (m->profile->pad_modes[i].mode == m->settings.pad_mode[seat]) {
                // The pad mode's count replaces the profile's; a mode that is not listed keeps the
                // profile's.
                base = m->profile->pad_modes[i].button_count;
                break;
            }
    }
    return clamp(base + m->extra_button_count, 0, kSlots);
}

bool assist_locked(const LauncherModel* m, int i) {
    // Bit i locks action i: a mask of 5 locks 0 and 2. Actions from 32 on have no bit and are
    // locked only by assist_locked_all.
    return m->assist_locked_all || (i < 32 && (m->assist_lock_mask >> i) & 1u);
}

// Drops the hotkey, camera and assist flags, so the code that arrives is filed under this button.
void start_capture(LauncherModel* m, int button, int slot, bool pad) {
    m->capture_active = 1;
    m->capture_button = button;
    m->capture_second_slot = slot == 1;
    m->capture_accepts_mouse = 1;
    m->capture_armed = 1;
    m->camera_capture_active = 0;
    m->capture_assist = 0;
    m->hotkey_capture_active = 0;
    m->capture_pad = pad;
}

int tab_seat(const LauncherModel* m) { return clamp(m->controller_tab, 0, LAUNCHER_MAX_PLAYERS - 1); }

bool pad_seat(const LauncherModel* m) {
    const int seat = tab_seat(m);
    // Source 2 without a GUID does not count as a pad, so map-all then captures keys.
    return m->settings.SourceP[seat] == 2 && m->settings.GuidP[seat][0];
}

// The walking order is made for one pad layout, so other consoles get no map-all.
bool map_all_offered(const LauncherModel* m) {
    return m->profile && m->profile->console_id && strcmp(m->profile->console_id, "psx") == 0;
}

void store(LauncherModel* m, int code, bool pad) {
    // A code from the other kind of device is dropped: a key pressed during a pad capture changes
    // nothing.
    if (!m || !m->capture_active || m->capture_pad != pad) return;
    const int b = m->capture_button;
    if (m->capture_assist) {
        if (b < 0 || b >= m->assist_count || b >= LAUNCHER_ASSIST_SLOTS) return;
        if (!pad) {
            if (!assist_locked(m, b)) m->settings.assist_keys[b] = code;
        } else {
            // A locked action must not fall back to its default.
            m->settings.assist_pads[b] = (code == 0 && assist_locked(m, b)) ? -1 : code;
        }
        return;
    }
    const int seat = tab_seat(m);
    // This limit can be below the one a capture starts with. With 12 profile buttons, a pad mode
    // of 10 and no extras, a capture of button 11 starts but its code is not stored.
    if (b < 0 || b >= stored_limit(m, seat)) return;
    (pad ? m->settings.pad_binds : m->settings.key_binds)[seat][b] = code;
}

}  // namespace

extern "C" int launcher_model_active_button_count(const LauncherModel* m, int seat) {
    return m ? stored_limit(m, clamp(seat, 0, LAUNCHER_MAX_PLAYERS - 1)) : 0;
}

extern "C" const char* launcher_model_button_label(const LauncherModel* m, int button) {
    if (!m || !m->profile || button < 0) return "?";
    // Extras follow the profile's own buttons: with 16 of its own, button 17 reads extra label 1.
    const int own = m->profile->button_count;
    const char* label = nullptr;
    if (button < own) {
        if (m->profile->buttons) label = m->profile->buttons[button].name;
    } else if (button - own < m->extra_button_count && m->extra_button_labels) {
        label = m->extra_button_labels[button - own];
    }
    return (label && *label) ? label : "?";
}

extern "C" void launcher_model_begin_capture(LauncherModel* m, int button) {
    if (m && button >= 0 && button < start_limit(m)) start_capture(m, button, 0, false);
}

extern "C" void launcher_model_begin_capture_slot(LauncherModel* m, int button, int slot) {
    if (m && button >= 0 && button < start_limit(m)) start_capture(m, button, slot == 1 ? 1 : 0, false);
}

extern "C" void launcher_model_begin_pad_capture(LauncherModel* m, int button) {
    if (!m) return;
    if (button >= 0 && button < start_limit(m)) start_capture(m, button, 0, true);
    else m->capture_pad = 1;
}

extern "C" void launcher_model_begin_map_all(LauncherModel* m) {
    if (!m || !map_all_offered(m)) return;
    // The captures below name button 0 directly because it is the order table's first entry; the
    // two must change together.
    m->map_all_step = 0;
    m->map_all_active = 1;
    m->map_all_wait_release = 0;
    const bool any = start_limit(m) > 0;
    if (pad_seat(m)) {
        if (any) start_capture(m, 0, 0, true);
        else m->capture_pad = 1;
    } else if (any) {
        start_capture(m, 0, 0, false);
    }
}

extern "C" void launcher_model_map_all_advance(LauncherModel* m) {
    if (!m || !m->map_all_active) return;
    m->map_all_step += 1;
    // 23 is the last index of the order table. Past it the walk is reset, and the active and pad
    // flags with it.
    if (m->map_all_step > 23) {
        m->map_all_wait_release = 0;
        m->map_all_step = 0;
        m->capture_active = 0;
        m->capture_pad = 0;
        m->map_all_active = 0;
        return;
    }
    // The step is a position, not a button: step 4 gives button 16, step 9 gives button 5.
    const int button = kPsxGamepadBindOrder[m->map_all_step];
    const bool below = button < start_limit(m);
    if (pad_seat(m)) {
        m->map_all_wait_release = 1;
        if (below) start_capture(m, button, 0, true);
        else m->capture_pad = 1;
    } else {
        m->map_all_wait_release = 0;
        if (below) start_capture(m, button, 0, false);
    }
}

extern "C" void launcher_model_begin_assist_capture(LauncherModel* m, int assist, int pad) {
    if (!m || assist < 0 || assist >= m->assist_count) return;
    // The lock covers keys alone; a locked action can still take a pad code, and store turns a 0
    // for it into -1.
    if (!pad && assist_locked(m, assist)) return;
    m->capture_active = 1;
    m->capture_assist = 1;
    m->hotkey_capture_active = 0;
    m->capture_accepts_mouse = 1;
    m->capture_armed = 1;
    m->capture_pad = pad ? 1 : 0;
    m->capture_button = assist;
    m->capture_second_slot = 0;
}

extern "C" void launcher_model_set_captured_key(LauncherModel* m, int code) { store(m, code, false); }
extern "C" void launcher_model_set_captured_pad(LauncherModel* m, int code) { store(m, code, true); }

extern "C" int launcher_model_assist_pad_button_capture_binding(const LauncherModel* m, int assist, int button) {
    // 1000 + 2^31 would not fit an int: the mask stops at button 30.
    if (button < 0 || button >= 32) return 0;
    // The shortcut action gets a button mask on top of 1000, so button 3 gives 1008. Other actions
    // get the button plus one, 4 here, which keeps button 0 apart from the 0 returned for an
    // unusable button.
    if (m && assist == m->select_shortcut_index && assist >= 0) return button < 31 ? 1000 + (1 << button) : 0;
    return button + 1;
}

extern "C" void launcher_model_reset_player_bindings(LauncherModel* m, int seat) {
    if (!m || !m->host_binding_arrays || !m->host_defaults_present) return;
    const int s = clamp(seat, 0, LAUNCHER_MAX_PLAYERS - 1);
    memcpy(m->settings.key_binds[s], m->host_defaults.key_binds[s], sizeof m->settings.key_binds[s]);
    memcpy(m->settings.pad_binds[s], m->host_defaults.pad_binds[s], sizeof m->settings.pad_binds[s]);
}

extern "C" void launcher_model_reset_assist_bindings(LauncherModel* m) {
    if (!m) return;
    // Locked keys keep their value, while the pad codes below are reset for locked actions too.
    if (!m->assist_locked_all) {
        for (int i = 0; i < m->assist_count && i < LAUNCHER_ASSIST_SLOTS; ++i)
            if (!assist_locked(m, i)) m->settings.assist_keys[i] = m->assist_default_keys[i];
    }
    memcpy(m->settings.assist_pads, m->assist_default_pads, sizeof m->settings.assist_pads);
}

// Codes already stored stay; only the waiting state and the map-all walk are reset.
extern "C" void launcher_model_cancel_capture(LauncherModel* m) {
    if (!m) return;
    m->capture_active = 0;
    m->capture_assist = 0;
    m->capture_pad = 0;
    m->map_all_active = 0;
    m->map_all_wait_release = 0;
    m->map_all_step = 0;
}

extern "C" void launcher_model_begin_hk_capture(LauncherModel* m, int index) {
    // An index outside 0 to 20 leaves a running capture as it was.
    if (!m || index < 0 || index > 20) return;
    m->capture_active = 0;
    m->camera_capture_active = 0;
    m->hotkey_capture_active = 1;
    m->hotkey_capture_index = index;
}

extern "C" void launcher_model_cancel_hk_capture(LauncherModel* m) {
    if (m) m->hotkey_capture_active = 0;
}

extern "C" void launcher_model_begin_camera_capture(LauncherModel* m, int index) {
    if (!m || index < 0 || index > 11) return;
    m->capture_active = 0;
    m->capture_pad = 0;
    m->hotkey_capture_active = 0;
    m->camera_capture_active = 1;
    m->camera_capture_index = index;
}

extern "C" void launcher_model_cancel_camera_capture(LauncherModel* m) {
    if (m) m->camera_capture_active = 0;
}

extern "C" void launcher_model_request_skip_toggle(LauncherModel* m) {
    if (!m) return;
    // Turning it off takes effect at once; turning it on waits for launcher_model_skip_confirm.
    if (m->settings.SkipLauncher) m->settings.SkipLauncher = 0;
    else m->skip_prompt_open = 1;
}

extern "C" void launcher_model_skip_confirm(LauncherModel* m) {
    if (!m) return;
    m->settings.SkipLauncher = 1;
    m->skip_prompt_open = 0;
}

extern "C" void launcher_model_skip_cancel(LauncherModel* m) {
    if (!m) return;
    m->skip_prompt_open = 0;
}
