// The launcher model's seat logic.
#include "launcher/model/launcher_seats.h"

#include "launcher/model/launcher_names.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSeats = LAUNCHER_MAX_PLAYERS;
// Stored as the identity of a device that reports none. The sync then finds such a seat only
// through its remembered slot, never by searching.
const char kManual[] = "manual";

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// An out-of-range player is moved to the nearest seat instead of being refused; -1 edits seat 0.
int seat_of(int player) { return clamp(player, 0, kSeats - 1); }

// Without a profile or a console id this is false for every console, so the PlayStation features
// are off.
bool console_is(const LauncherModel* m, const char* id) {
    return m->profile && m->profile->console_id && strcmp(m->profile->console_id, id) == 0;
}
bool psx(const LauncherModel* m) { return console_is(m, "psx"); }

int& kind_of(LauncherModel* m, int seat) { return m->settings.SourceP[seat]; }
int kind_of(const LauncherModel* m, int seat) { return m->settings.SourceP[seat]; }

// A pad_slot of 0 means no device, since slots hold the instance id plus 1. pad_instance cannot
// tell this, because 0 is also a possible id.
void clear_device(LauncherModel* m, int seat) {
    m->settings.IdentityP[seat][0] = '\0';
    m->settings.NameP[seat][0] = '\0';
    m->settings.GuidP[seat][0] = '\0';
    m->pad_instance[seat] = 0;
    m->settings.pad_slot[seat] = 0;
    m->pad_label[seat][0] = '\0';
}

bool has_mode_table(const LauncherModel* m) {
    return m->profile && m->profile->pad_modes && m->profile->pad_mode_count > 0;
}

// A keyboard seat plays on the D-Pad, a gamepad seat on the sticks, unless
// the seat is a NeGcon.
void pad_mode_follow_up(LauncherModel* m, int seat) {
    // A profile with its own mode table decides which modes exist, so the fixed values 1 and 2 are
    // not forced on it.
    if (!m->pad_modes_offered || !m->pad_mode_selectable || has_mode_table(m)) return;
    if (m->settings.pad_mode[seat] == 3) return;
    if (kind_of(m, seat) == LAUNCHER_SRC_KEYBOARD) m->settings.pad_mode[seat] = 2;
    else if (kind_of(m, seat) == LAUNCHER_SRC_GAMEPAD) m->settings.pad_mode[seat] = 1;
}

// The kind is stored first because pad_mode_follow_up reads it to choose the mode.
void set_plain(LauncherModel* m, int seat, int kind) {
    kind_of(m, seat) = kind;
    clear_device(m, seat);
    pad_mode_follow_up(m, seat);
}

// Exchanges what moves with a device between seats 1 and 2.
void swap_seats_0_1(LauncherModel* m) {
    LauncherSettings& s = m->settings;
    auto swap_int = [](int32_t& a, int32_t& b) {
        int32_t t = a;
        a = b;
        b = t;
    };
    swap_int(s.SourceP[0], s.SourceP[1]);
    // The mode travels with its source, so a swap needs no pad_mode_follow_up afterwards.
    swap_int(s.pad_mode[0], s.pad_mode[1]);
    swap_int(s.DeadzoneP[0], s.DeadzoneP[1]);
    swap_int(s.pad_slot[0], s.pad_slot[1]);
    swap_int(m->pad_instance[0], m->pad_instance[1]);
    char guid[sizeof s.GuidP[0]], label[sizeof m->pad_label[0]];
    memcpy(guid, s.GuidP[0], sizeof guid);
    memcpy(s.GuidP[0], s.GuidP[1], sizeof guid);
    memcpy(s.GuidP[1], guid, sizeof guid);
    memcpy(label, m->pad_label[0], sizeof label);
    memcpy(m->pad_label[0], m->pad_label[1], sizeof label);
    memcpy(m->pad_label[1], label, sizeof label);
}

// A player count of 0 or less is treated as one player too.
bool single_player(const LauncherModel* m) { return m->player_count <= 1; }

}  // namespace

extern "C" int launcher_model_visible_player_count(const LauncherModel* m) {
    if (!m) return 1;
    if (m->player_count <= 1) {
        // A single player gets a second seat while the mouse occupies either of the first two,
        // because the pad then sits on the other.
        bool mouse = m->ps1_mouse_offered &&
                     (kind_of(m, 0) == LAUNCHER_SRC_PS1_MOUSE || kind_of(m, 1) == LAUNCHER_SRC_PS1_MOUSE);
        return mouse ? 2 : 1;
    }
    if (m->player_count == 2) return 2;
    int n = m->player_count > kSeats ? kSeats : m->player_count;
    // Without the multitap a PlayStation offers two seats however many players the game takes:
    // with a player count of 4 this gives 2, and n only once the multitap is on.
    if (psx(m) && !m->settings.multitap) return 2;
    return n;
}

extern "C" int launcher_model_player_tabs(const LauncherModel* m) {
    if (!m || m->player_tabs_hidden) return 0;
    // Only the low 8 bits of the mask count. 0x05 has two bits set and gives two tabs; 0x04 has
    // one, and a single tab is reported as 0 because there is nothing to switch between.
    int tabs = m->fixed_port_mask ? __builtin_popcount(m->fixed_port_mask & 0xFF) : launcher_model_visible_player_count(m);
    return tabs == 1 ? 0 : tabs;
}

// The stored tab is limited on reading and not changed, so a choice beyond the current tabs
// returns when more seats become visible.
extern "C" int launcher_model_player_tab(const LauncherModel* m) {
    int tabs = launcher_model_player_tabs(m);
    return tabs == 0 ? 0 : clamp(m->player_tab, 0, tabs - 1);
}

extern "C" void launcher_model_set_player_tab(LauncherModel* m, int tab) {
    if (m) m->player_tab = clamp(tab, 0, kSeats - 1);
}

extern "C" int launcher_model_controller_port(const LauncherModel* m, int tab) {
    if (!m || tab < 0) return -1;
    if (m->fixed_port_mask) {
        // Counts the set bits passed so far; the increment runs only for a port in the mask. With
        // 0x05, tab 0 is port 0, tab 1 is port 2 and tab 2 gives -1.
        int seen = 0;
        for (int port = 0; port < 8; ++port)
            if (m->fixed_port_mask & (1u << port) && seen++ == tab) return port;
        return -1;
    }
    return tab < launcher_model_visible_player_count(m) ? tab : -1;
}

extern "C" int launcher_model_dashboard_tabbed(const LauncherModel* m) {
    return m && m->profile ? m->profile->tabbed_home : 0;
}

// A fixed controller without a name is treated as absent.
extern "C" const RecompLauncherCFixedController* launcher_model_fixed_controller(const LauncherModel* m, int port) {
    if (!m || !m->fixed_controller || m->fixed_controller->port != port) return nullptr;
    const char* text = m->fixed_controller->name;
    return (text && *text) ? m->fixed_controller : nullptr;
}

extern "C" int launcher_model_netplay_room_max_players(const LauncherModel* m, int spectators) {
    if (!m) return 2;
    int seats = m->player_count < 1 ? 1 : (m->player_count > kSeats ? kSeats : m->player_count);
    // A room needs two places, so a one-player game starts from 2, while the callback is still
    // given the real seat count of 1.
    int room = seats == 1 ? 2 : seats;
    const RecompLauncherCNetplayCallbacks* np = m->netplay_callbacks;
    if (m->player_count >= 1 && m->netplay_offered && np && np->room_size_for) {
        int answer = np->room_size_for(np->user, spectators, seats);
        // An answer of 1 or less is ignored and keeps the default; a larger one is capped at the
        // seats the launcher has.
        if (answer > 1) room = answer > kSeats ? kSeats : answer;
    }
    return room < 2 ? 2 : room;
}

extern "C" int launcher_model_multitap_available(const LauncherModel* m) {
    return m && m->player_count > 2 && psx(m);
}

extern "C" int launcher_model_multitap_enabled(const LauncherModel* m) {
    return launcher_model_multitap_available(m) && m->settings.multitap;
}

extern "C" void launcher_model_toggle_multitap(LauncherModel* m) {
    if (!m || m->player_count < 3 || !psx(m)) return;
    m->settings.multitap = !m->settings.multitap;
    int seats = m->settings.multitap ? (m->player_count > kSeats ? kSeats : m->player_count) : 2;
    // Turning the multitap off leaves two seats, so a controller_tab of 3 moves back to 1. Unlike
    // player_tab, this value is corrected when the seat count changes.
    if (m->controller_tab > seats - 1) m->controller_tab = seats - 1;
}

extern "C" int launcher_model_multitap_analog_available(const LauncherModel* m) {
    // The analog option is withheld only when the player cannot choose the pad mode and the fixed
    // one is 2, the D-Pad.
    return launcher_model_multitap_available(m) && !(!m->pad_mode_selectable && m->fixed_pad_mode == 2);
}

extern "C" int launcher_model_multitap_analog_enabled(const LauncherModel* m) {
    // The stored setting survives while the option is unavailable; it merely reads as off.
    return launcher_model_multitap_analog_available(m) && m->settings.multitap_analog;
}

extern "C" void launcher_model_toggle_multitap_analog(LauncherModel* m) {
    if (!m || m->player_count < 3 || !psx(m) || (!m->pad_mode_selectable && m->fixed_pad_mode == 2)) return;
    m->settings.multitap_analog = !m->settings.multitap_analog;
}

// Sources without a remembered device go through set_plain, which wipes the seat's device fields;
// only a gamepad fills them. A pointer that is not offered, or not on a PlayStation, empties the
// seat instead of leaving it unchanged.
extern "C" void launcher_model_set_source(LauncherModel* m, int player, int kind, int id, const char* name,
                                          const char* guid) {
    if (!m) return;
    const int seat = seat_of(player);
    if (kind == LAUNCHER_SRC_PS1_MOUSE) {
        set_plain(m, seat, m->ps1_mouse_offered && psx(m) ? LAUNCHER_SRC_PS1_MOUSE : LAUNCHER_SRC_NONE);
    } else if (kind >= LAUNCHER_SRC_GUNCON) {
        set_plain(m, seat, m->guncon_offered && psx(m) ? LAUNCHER_SRC_GUNCON : LAUNCHER_SRC_NONE);
    } else if (kind < 0 || kind == LAUNCHER_SRC_NONE || kind == LAUNCHER_SRC_KEYBOARD) {
        set_plain(m, seat, kind < 0 ? LAUNCHER_SRC_NONE : kind);
    } else {
        // One device drives one SNES seat; other consoles let seats share it.
        if (console_is(m, "snes")) {
            // The nested call asks for no source, which takes the set_plain branch, so it goes
            // only one level deep.
            for (int other = 0; other < kSeats; ++other)
                if (other != seat && kind_of(m, other) == LAUNCHER_SRC_GAMEPAD && m->settings.pad_slot[other] == id + 1)
                    launcher_model_set_source(m, other, LAUNCHER_SRC_NONE, 0, nullptr, nullptr);
        }
        kind_of(m, seat) = LAUNCHER_SRC_GAMEPAD;
        // The old identity belongs to the previous device. launcher_model_set_physical_source
        // writes the new one after this call returns.
        m->settings.IdentityP[seat][0] = '\0';
        safe_copy(m->settings.NameP[seat], sizeof m->settings.NameP[seat], name ? name : "");
        m->pad_instance[seat] = id;
        // Stored plus 1 so that instance id 0 differs from no device: id 0 is kept as 1.
        m->settings.pad_slot[seat] = id + 1;
        safe_copy(m->pad_label[seat], sizeof m->pad_label[seat], name ? name : "Gamepad");
        safe_copy(m->settings.GuidP[seat], sizeof m->settings.GuidP[seat], guid ? guid : "");
        pad_mode_follow_up(m, seat);
    }
}

// Sets player 1's source. Only a one-player PlayStation game that offers the mouse reaches the
// pairing at the end, where seats 0 and 1 are changed together; the earlier cases touch seat 0 and
// return.
extern "C" void launcher_model_set_primary_source(LauncherModel* m, int kind, int id, const char* name,
                                                  const char* guid) {
    if (!m) return;
    const bool pointer = kind == LAUNCHER_SRC_PS1_MOUSE || kind == LAUNCHER_SRC_GUNCON;
    if (!m->ps1_mouse_offered) {
        if (kind == LAUNCHER_SRC_PS1_MOUSE) set_plain(m, 0, LAUNCHER_SRC_NONE);
        else if (kind == LAUNCHER_SRC_GUNCON)
            set_plain(m, 0, m->guncon_offered && psx(m) ? LAUNCHER_SRC_GUNCON : LAUNCHER_SRC_NONE);
        else launcher_model_set_source(m, 0, kind, id, name, guid);
        return;
    }
    if (!psx(m)) {
        if (pointer) set_plain(m, 0, LAUNCHER_SRC_NONE);
        else launcher_model_set_source(m, 0, kind, id, name, guid);
        return;
    }
    // With more players seat 1 belongs to someone else, so it must not be used for pairing.
    if (!single_player(m)) {
        if (kind == LAUNCHER_SRC_PS1_MOUSE) set_plain(m, 0, LAUNCHER_SRC_PS1_MOUSE);
        else if (kind == LAUNCHER_SRC_GUNCON) set_plain(m, 0, m->guncon_offered ? LAUNCHER_SRC_GUNCON : LAUNCHER_SRC_NONE);
        else launcher_model_set_source(m, 0, kind, id, name, guid);
        return;
    }
    // One PlayStation player: the mouse shares player 1's port with a pad seat.
    const bool seat1_mouse = kind_of(m, 0) == LAUNCHER_SRC_PS1_MOUSE;
    const bool seat2_mouse = kind_of(m, 1) == LAUNCHER_SRC_PS1_MOUSE;
    // The mouse already sits in the second seat of the pair. Asking for it again changes nothing,
    // while any other source for player 1 ends the pair and empties that seat.
    if (!seat1_mouse && seat2_mouse) {
        if (kind == LAUNCHER_SRC_PS1_MOUSE) return;
        launcher_model_set_source(m, 1, LAUNCHER_SRC_NONE, 0, nullptr, nullptr);
    }
    if (kind == LAUNCHER_SRC_PS1_MOUSE) {
        if (seat1_mouse) return;
        // With a pad on seat 0 and seat 1 empty, the swap moves the pad to seat 1 before the mouse
        // takes seat 0. If seat 1 is occupied, it keeps its source and the one on seat 0 is
        // dropped.
        if (kind_of(m, 1) == LAUNCHER_SRC_NONE && kind_of(m, 0) != LAUNCHER_SRC_NONE) swap_seats_0_1(m);
        set_plain(m, 0, LAUNCHER_SRC_PS1_MOUSE);
        return;
    }
    launcher_model_set_source(m, 0, kind, id, name, guid);
    // A matching GUID on seat 1 is taken as the same pad, so that seat is emptied and one player
    // does not hold the pad twice.
    if (kind == LAUNCHER_SRC_GAMEPAD && guid && *guid && kind_of(m, 1) == LAUNCHER_SRC_GAMEPAD &&
        strcmp(m->settings.GuidP[1], guid) == 0)
        launcher_model_set_source(m, 1, LAUNCHER_SRC_NONE, 0, nullptr, nullptr);
}

extern "C" void launcher_model_set_physical_source(LauncherModel* m, int player, const LauncherPhysicalSource* d) {
    // An invalid player is refused here and not clamped, because the player number is used
    // directly as a subscript below.
    if (!m || !d || player < 0 || player >= kSeats) return;
    launcher_model_set_source(m, player, LAUNCHER_SRC_GAMEPAD, d->instance_id, d->name, d->guid);
    // Must follow launcher_model_set_source, which clears the identity of the seat.
    safe_copy(m->settings.IdentityP[player], sizeof m->settings.IdentityP[player],
              d->identity[0] ? d->identity : kManual);
}

// Reconnects gamepad seats to the devices now present. Each visible seat first tries its
// remembered slot, then a search by GUID and identity that must give one answer. The result is
// dropped if it is ambiguous or taken, and the label is rewritten either way.
extern "C" void launcher_model_sync_physical_sources(LauncherModel* m, const LauncherPhysicalSource* devices,
                                                     int count) {
    if (!m || !devices || count < 0 || count > LAUNCHER_INPUT_SLOTS) return;
    const int visible = launcher_model_visible_player_count(m);
    // Separates a seat that holds instance id 0 from one that found nothing, as pad_instance is 0
    // in both cases.
    bool matched[kSeats] = {};
    for (int i = 0; i < visible; ++i) {
        m->pad_instance[i] = 0;
        if (kind_of(m, i) != LAUNCHER_SRC_GAMEPAD) continue;
        const int slot = m->settings.pad_slot[i];
        const char* g = m->settings.GuidP[i];
        char* id_text = m->settings.IdentityP[i];
        const bool manual = strcmp(id_text, kManual) == 0;
        const LauncherPhysicalSource* candidate = nullptr;
        // A slot of 3 looks for instance id 2. A stored GUID or identity must agree as well, since
        // another device may now have that id; the "manual" marker is not compared.
        if (slot != 0) {
            for (int k = 0; k < count && !candidate; ++k) {
                const LauncherPhysicalSource& d = devices[k];
                if (d.instance_id == slot - 1 && (!g[0] || strcmp(d.guid, g) == 0) &&
                    (!id_text[0] || manual || strcmp(d.identity, id_text) == 0))
                    candidate = &d;
            }
        }
        // A seat marked "manual", or one with a slot but no identity, waits for exactly its slot
        // and takes no similar device.
        if (!candidate && !manual && !(slot != 0 && !id_text[0])) {
            const LauncherPhysicalSource* only = nullptr;
            int found = 0;
            for (int k = 0; k < count; ++k) {
                const LauncherPhysicalSource& d = devices[k];
                bool fits;
                // The stored facts narrow the search: a GUID, with the identity if known, or else
                // the identity alone. A seat that knows neither fits only when a single device is
                // connected.
                if (g[0]) fits = strcmp(d.guid, g) == 0 && (!id_text[0] || strcmp(d.identity, id_text) == 0);
                else if (id_text[0]) fits = strcmp(d.identity, id_text) == 0;
                else fits = count == 1;
                if (fits) {
                    only = &d;
                    ++found;
                }
            }
            // Two fitting devices are not guessed between; the seat stays unmatched.
            if (found == 1) candidate = only;
        }
        // Seats that remember nothing but a GUID they share cannot be told apart.
        if (candidate && slot == 0 && !id_text[0]) {
            for (int j = 0; j < visible; ++j)
                if (j != i && kind_of(m, j) == LAUNCHER_SRC_GAMEPAD && strcmp(m->settings.GuidP[j], g) == 0)
                    candidate = nullptr;
        }
        // A device an earlier seat took in this pass is not taken again.
        for (int j = 0; j < i && candidate; ++j)
            if (matched[j] && kind_of(m, j) == LAUNCHER_SRC_GAMEPAD && m->pad_instance[j] == candidate->instance_id)
                candidate = nullptr;
        if (candidate) {
            matched[i] = true;
            m->pad_instance[i] = candidate->instance_id;
            // A device found by the search can have a new instance id, so the slot is renewed and
            // the next sync finds it directly.
            m->settings.pad_slot[i] = candidate->instance_id + 1;
            // The seat now learns its device's identity, which lets later passes tell it from
            // others with the same GUID.
            if (!id_text[0])
                safe_copy(id_text, sizeof m->settings.IdentityP[i],
                          candidate->identity[0] ? candidate->identity : kManual);
            const char* name = candidate->name[0] ? candidate->name : nullptr;
            int same = 0, rank = 0;
            // Devices of the same name are numbered by their place in the array. With "Pad",
            // "Stick", "Pad" and the third one matched, same and rank both reach 2 and the label
            // is "Pad (2)".
            for (int k = 0; name && k < count; ++k) {
                if (strcmp(devices[k].name, name) != 0) continue;
                ++same;
                // candidate points into devices, so comparing addresses finds its own entry even
                // among equal names.
                if (&devices[k] == candidate) rank = same;
            }
            if (!name) safe_copy(m->pad_label[i], sizeof m->pad_label[i], "Gamepad");
            else if (same >= 2) {
                char label[96];
                snprintf(label, sizeof label, "%s (%d)", name, rank);
                safe_copy(m->pad_label[i], sizeof m->pad_label[i], label);
            }
            else safe_copy(m->pad_label[i], sizeof m->pad_label[i], name);
        } else {
            // Only the label changes for an unmatched seat. Its kind, slot, GUID and identity
            // stay, so a later sync can find the device again.
            safe_copy(m->pad_label[i], sizeof m->pad_label[i],
                      m->settings.NameP[i][0] ? m->settings.NameP[i] : "Gamepad (choose device)");
        }
    }
}

extern "C" void launcher_model_cycle_player_src(LauncherModel* m, int player) {
    if (!m) return;
    const int seat = seat_of(player);
    int kind = (kind_of(m, seat) + 1) % 5;
    // The remainder of a negative number is negative in C++: a stored -3 gives -2, which becomes
    // 0.
    if (kind < 0) kind = 0;
    // The order matters: a mouse that is not available passes to the GunCon, and the next test can
    // pass that on to no source.
    if (kind == LAUNCHER_SRC_PS1_MOUSE && !(m->ps1_mouse_offered && psx(m))) kind = LAUNCHER_SRC_GUNCON;
    if (kind == LAUNCHER_SRC_GUNCON && !(m->guncon_offered && psx(m))) kind = LAUNCHER_SRC_NONE;
    // Only the kind changes; the remembered device fields stay, unlike in
    // launcher_model_set_source.
    kind_of(m, seat) = kind;
    pad_mode_follow_up(m, seat);
}

extern "C" int launcher_model_source_is_pointer(int kind) {
    return kind == LAUNCHER_SRC_PS1_MOUSE || kind == LAUNCHER_SRC_GUNCON;
}

extern "C" int launcher_model_mouse_source_available(const LauncherModel* m) { return m && m->ps1_mouse_offered && psx(m); }
extern "C" int launcher_model_guncon_source_available(const LauncherModel* m) { return m && m->guncon_offered && psx(m); }
extern "C" int launcher_model_negcon_mode_available(const LauncherModel* m) { return m && m->negcon_offered && psx(m); }

extern "C" int launcher_model_mouse_pair_available(const LauncherModel* m) {
    return m && psx(m) && single_player(m) && m->ps1_mouse_offered;
}

// Ports count from 1 and seats from 0, so 0 is free to mean that no mouse is paired.
extern "C" int launcher_model_mouse_pair_port(const LauncherModel* m) {
    if (!launcher_model_mouse_pair_available(m)) return 0;
    if (kind_of(m, 0) == LAUNCHER_SRC_PS1_MOUSE) return 1;
    if (kind_of(m, 1) == LAUNCHER_SRC_PS1_MOUSE) return 2;
    return 0;
}

// The pad uses the seat the mouse does not: port 1 gives seat 1, port 2 gives seat 0, and without
// a pair the result is -1.
extern "C" int launcher_model_mouse_pair_pad_seat(const LauncherModel* m) {
    int port = launcher_model_mouse_pair_port(m);
    return port == 1 ? 1 : (port == 2 ? 0 : -1);
}

extern "C" void launcher_model_set_mouse_pair_port(LauncherModel* m, int port) {
    const int current = launcher_model_mouse_pair_port(m);
    // A null model also gives a current port of 0, so the swap below runs only on a real one.
    if (current == 0 || (port != 1 && port != 2) || port == current) return;
    swap_seats_0_1(m);
}

extern "C" void launcher_model_set_pad_mode(LauncherModel* m, int player, int mode) {
    if (!m || !m->pad_modes_offered || !m->pad_mode_selectable) return;
    const int seat = seat_of(player);
    // Tested before the mode table, so an offered NeGcon can be chosen even when the table does
    // not list it.
    if (mode == 3 && m->negcon_offered && psx(m)) {
        m->settings.pad_mode[seat] = 3;
        return;
    }
    // With a table only the listed modes are stored; any other request leaves the seat unchanged.
    if (has_mode_table(m)) {
        for (int i = 0; i < m->profile->pad_mode_count; ++i)
            if (m->profile->pad_modes[i].mode == mode) {
                m->settings.pad_mode[seat] = mode;
                return;
            }
        return;
    }
    // With a profile, a NeGcon request that was not accepted above is dropped and not clamped to
    // 2.
    if (mode == 3 && m->profile) return;
    if (kind_of(m, seat) == LAUNCHER_SRC_KEYBOARD) {
        // A keyboard seat accepts only the D-Pad; other modes are ignored.
        if (mode == 2) m->settings.pad_mode[seat] = 2;
        return;
    }
    // A negative mode or 0 becomes 1, and anything above 2 becomes 2.
    m->settings.pad_mode[seat] = mode < 0 ? 1 : clamp(mode, 1, 2);
}

extern "C" void launcher_model_set_deadzone(LauncherModel* m, int player, int value) {
    if (m) m->settings.DeadzoneP[seat_of(player)] = clamp(value, 0, 100);
}

extern "C" void launcher_model_deadzone_delta(LauncherModel* m, int player, int step) {
    if (!m) return;
    const int seat = seat_of(player);
    // The sum is limited to 0 through 100 before it is stored: 95 with a step of 10 gives 105 and
    // is kept as 100.
    long v = static_cast<long>(m->settings.DeadzoneP[seat]) + step;
    m->settings.DeadzoneP[seat] = static_cast<int>(v < 0 ? 0 : (v > 100 ? 100 : v));
}

extern "C" void launcher_model_set_mouse_source(LauncherModel* m, int on) {
    if (!m || !m->keyboard_mouse_offered) return;
    // Player 1 becomes a keyboard seat whether the mouse is switched on or off, and loses any
    // remembered pad.
    set_plain(m, 0, LAUNCHER_SRC_KEYBOARD);
    m->settings.mouse_enabled = on ? 1 : 0;
}

extern "C" void launcher_model_set_mouse_sensitivity(LauncherModel* m, float value) {
    // NaN fails both range comparisons and would otherwise be stored unchanged.
    if (!m || std::isnan(value)) return;
    m->settings.mouse_sensitivity = value < 0.01f ? 0.01f : (value > 0.5f ? 0.5f : value);
}

extern "C" void launcher_model_toggle_mouse_invert_x(LauncherModel* m) {
    if (m) m->settings.mouse_invert_x = !m->settings.mouse_invert_x;
}

extern "C" void launcher_model_toggle_mouse_invert_y(LauncherModel* m) {
    if (m) m->settings.mouse_invert_y = !m->settings.mouse_invert_y;
}

extern "C" void launcher_model_set_mouse_bind(LauncherModel* m, int index, int value) {
    // Every negative value is stored as -1; an index outside 0 to 2 is ignored.
    if (m && index >= 0 && index < 3) m->settings.mouse_binds[index] = value < 0 ? -1 : value;
}

extern "C" void launcher_model_set_gyro_sensitivity(LauncherModel* m, float value) {
    if (!m || !m->gyro_offered || std::isnan(value)) return;
    // Kept between 0.25 and 4: a request for 5 stores 4, one for 0.1 stores 0.25.
    m->settings.gyro_sensitivity = value < 0.25f ? 0.25f : (value > 4.0f ? 4.0f : value);
}

extern "C" int launcher_model_virtual_stylus_available(const LauncherModel* m) { return m && m->virtual_stylus_offered; }

extern "C" int launcher_model_virtual_stylus_enabled(const LauncherModel* m) {
    // Only a negative setting means off, so 0 counts as on.
    return launcher_model_virtual_stylus_available(m) && m->settings.virtual_stylus >= 0;
}

extern "C" void launcher_model_toggle_virtual_stylus(LauncherModel* m) {
    if (!launcher_model_virtual_stylus_available(m)) return;
    // Writes 1 or -1 and never 0. A stored 0 counts as on, so the first toggle turns it to -1.
    m->settings.virtual_stylus = m->settings.virtual_stylus < 0 ? 1 : -1;
}
