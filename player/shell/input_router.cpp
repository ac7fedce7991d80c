// Input router and binding evaluator. All state lives in the router; the
// evaluator is a pure function of its sample.
#include "player/shell/input_router.h"

#include <cstdio>
#include <cstring>
#include <new>

static constexpr uint32_t kMaxPlayers = 8, kMaxButtons = 24, kMaxDevices = 8, kKeyboardBytes = 512;
static constexpr int32_t kRestLimit = 7999, kCaptureAxis = 20000;

enum CaptureState : uint8_t { kIdle = 0, kWaitForRest = 1, kListening = 2 };

// The device list and keyboard are copies of the last ri_update, so the caller's buffers need not
// outlive that call. A binding is stored as an instance id, not a pointer, because the device
// array is rebuilt on each update.
struct RiRouter {
    uint32_t players, buttons;
    RiChangeCallback callback;
    void* user;
    RiPlayer player[kMaxPlayers];
    RiDevice device[kMaxDevices];
    uint32_t device_count;
    int32_t bound[kMaxPlayers];  // instance id of the bound controller
    uint8_t live[kMaxPlayers];
    uint8_t keyboard[kKeyboardBytes];
    size_t keyboard_size;
    uint8_t capture[kMaxPlayers];
    uint8_t blocked;
};

// Evaluates one code against one sample. Code 5 tests bit 4; code 102 is axis 1 below -threshold
// and 103 the same axis above it; code 1003 needs both bits of mask 3, buttons 0 and 1, down
// together. Both axis comparisons are strict, so a value equal to the threshold is not held.
int ri_binding_held(const RiDevice* s, uint32_t code, int32_t threshold) {
    if (!s || code == 0) return 0;
    if (code <= 32) return (s->buttons >> (code - 1)) & 1;
    if (code >= 100 && code <= 111) {
        int32_t v = s->axes[(code - 100) / 2];
        return (code & 1) ? v > threshold : v < -threshold;
    }
    if (code > 1000) {
        uint32_t chord = code - 1000;
        return (s->buttons & chord) == chord;
    }
    return 0;  // 33..99, 112..999 invalid; 1000 never held
}

// Accepts 0 and 1000 too: they are legal to store although neither is ever held.
static bool valid_code(uint32_t code) {
    return code <= 32 || (code >= 100 && code <= 111) || code >= 1000;
}

// Records come from callers as fixed arrays; without a terminator inside the array, the later
// strcmp and "%s" would read past its end.
static bool terminated(const char* text, size_t size) { return memchr(text, '\0', size) != nullptr; }

static bool valid_device(const RiDevice& d) {
    return terminated(d.name, sizeof d.name) && terminated(d.guid, sizeof d.guid) &&
           terminated(d.identity, sizeof d.identity);
}

// Checks only the pad and key entries below the router's button count, the same ones ri_sample
// reads.
static bool valid_player(const RiPlayer& p, uint32_t buttons) {
    if (p.flags > (RI_KEYBOARD | RI_CONTROLLER) || p.dead_zone > 100) return false;
    if (!terminated(p.guid, sizeof p.guid) || !terminated(p.identity, sizeof p.identity) ||
        !terminated(p.label, sizeof p.label))
        return false;
    for (uint32_t i = 0; i < buttons; ++i)
        if (p.keys[i] > 511 || !valid_code(p.pad[i])) return false;
    return true;
}

static void copy_text(char* dst, size_t size, const char* src) { snprintf(dst, size, "%s", src); }

// The result points into the router's own array, so it is good only until the next ri_update.
static const RiDevice* find_device(const RiRouter* r, int32_t id) {
    for (uint32_t i = 0; i < r->device_count; ++i)
        if (r->device[i].instance_id == id) return &r->device[i];
    return nullptr;
}

// Null both for an unbound player and for one whose device is not in the current list.
static const RiDevice* live_device(const RiRouter* r, uint32_t p) {
    return r->live[p] ? find_device(r, r->bound[p]) : nullptr;
}

// Identity text decides, or the GUID when the player has no identity.
static bool same_controller(const RiPlayer& p, const RiDevice& d) {
    return p.identity[0] ? strcmp(p.identity, d.identity) == 0 : strcmp(p.guid, d.guid) == 0;
}

static bool bound_elsewhere(const RiRouter* r, uint32_t p, int32_t id) {
    for (uint32_t q = 0; q < r->players; ++q)
        if (q != p && r->live[q] && r->bound[q] == id) return true;
    return false;
}

static void unbind(RiRouter* r, uint32_t p) {
    r->live[p] = 0;
    r->bound[p] = -1;
}

// Brings bindings in line with the current device list and player records. A player without the
// controller flag is released, an intact binding is left alone, and the others get a device only
// when the choice is unambiguous.
static void reconnect(RiRouter* r) {
    for (uint32_t p = 0; p < r->players; ++p) {
        RiPlayer& pl = r->player[p];
        if (!(pl.flags & RI_CONTROLLER)) {
            unbind(r, p);
            continue;
        }
        if (r->live[p]) {
            const RiDevice* d = find_device(r, r->bound[p]);
            // The id alone is not enough: the device now listed under it must also match the
            // player's record.
            if (d && same_controller(pl, *d)) continue;
            unbind(r, p);
        }
        const RiDevice* match = nullptr;
        uint32_t matches = 0;
        for (uint32_t i = 0; i < r->device_count; ++i) {
            const RiDevice& d = r->device[i];
            if (bound_elsewhere(r, p, d.instance_id) || !same_controller(pl, d)) continue;
            match = &d;
            matches += 1;
        }
        // With two identical free controllers the count is 2 and neither is picked. Once another
        // player holds one of them, the count drops to 1 and the other attaches.
        if (matches != 1) continue;
        r->bound[p] = match->instance_id;
        r->live[p] = 1;
        if (!pl.pending) copy_text(pl.label, sizeof pl.label, match->name[0] ? match->name : "Gamepad");
    }
}

RiRouter* ri_create(uint32_t players, uint32_t buttons, RiChangeCallback callback, void* user) {
    if (players < 1 || players > kMaxPlayers || buttons < 1 || buttons > kMaxButtons) return nullptr;
    RiRouter* r = new (std::nothrow) RiRouter{};
    if (!r) return nullptr;
    r->players = players;
    r->buttons = buttons;
    r->callback = callback;
    r->user = user;
    // Covers all eight slots, not just those in use. The zeroed router would otherwise leave 0 in
    // bound, which could be taken for an instance id.
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        r->player[p].dead_zone = 25;
        r->bound[p] = -1;
    }
    return r;
}

void ri_destroy(RiRouter* r) { delete r; }

// Replaces the whole input snapshot. Devices with unterminated text are skipped, the first of two
// equal instance ids wins, and devices beyond the eighth accepted one are dropped. A null array
// means no devices or no keyboard.
void ri_update(RiRouter* r, const RiDevice* devices, uint32_t count, const uint8_t* keyboard, size_t size) {
    if (!r) return;
    r->device_count = 0;
    for (uint32_t i = 0; devices && i < count && r->device_count < kMaxDevices; ++i) {
        const RiDevice& d = devices[i];
        if (!valid_device(d) || find_device(r, d.instance_id)) continue;
        r->device[r->device_count++] = d;
    }
    r->keyboard_size = keyboard ? (size < kKeyboardBytes ? size : kKeyboardBytes) : 0;
    memset(r->keyboard, 0, sizeof r->keyboard);
    if (r->keyboard_size) memcpy(r->keyboard, keyboard, r->keyboard_size);
    // Must come last, since it matches players against the list just built.
    reconnect(r);
}

uint32_t ri_devices(const RiRouter* r, RiDevice* out, uint32_t max) {
    if (!r || !out) return 0;
    uint32_t n = r->device_count < max ? r->device_count : max;
    memcpy(out, r->device, n * sizeof(RiDevice));
    return n;
}

static const char* shown_name(const RiDevice& d) { return d.name[0] ? d.name : "Gamepad"; }

// Adds a number only when several listed devices show the same name: two called "Pad" become "Pad
// (1)" and "Pad (2)". The number follows list order, so it can change after an update. Returns 0
// with an empty buffer for an unknown id.
int ri_device_label(const RiRouter* r, int32_t id, char* buffer, size_t size) {
    if (buffer && size) buffer[0] = '\0';
    const RiDevice* d = r ? find_device(r, id) : nullptr;
    if (!d || !buffer || !size) return 0;
    const char* name = shown_name(*d);
    uint32_t same = 0, number = 0;
    for (uint32_t i = 0; i < r->device_count; ++i) {
        if (strcmp(shown_name(r->device[i]), name) != 0) continue;
        same += 1;
        if (&r->device[i] == d) number = same;
    }
    if (same > 1)
        snprintf(buffer, size, "%s (%u)", name, number);
    else
        snprintf(buffer, size, "%s", name);
    return 1;
}

static bool allowed(RiRouter* r, uint32_t p, const RiPlayer& next) {
    return !r->callback || r->callback(r->user, p, &next) != 0;
}

// Builds the new record in a copy, so an unknown device or a veto from the callback leaves the
// player untouched. The id matters only when mode includes the controller; otherwise the old GUID
// and identity stay in the record.
int ri_assign(RiRouter* r, uint32_t p, uint32_t mode, int32_t id) {
    if (!r || p >= r->players || mode > (RI_KEYBOARD | RI_CONTROLLER)) return 0;
    RiPlayer next = r->player[p];
    next.flags = mode;
    const RiDevice* d = nullptr;
    if (mode & RI_CONTROLLER) {
        d = find_device(r, id);
        if (!d) return 0;
        copy_text(next.guid, sizeof next.guid, d->guid);
        copy_text(next.identity, sizeof next.identity, d->identity);
        copy_text(next.label, sizeof next.label, shown_name(*d));
    }
    if (!allowed(r, p, next)) return 0;
    r->player[p] = next;
    unbind(r, p);
    if (d) {
        // One controller drives one player: others bound to it lose it.
        for (uint32_t q = 0; q < r->players; ++q) {
            if (q == p || !r->live[q] || r->bound[q] != id) continue;
            // Clearing the flag as well as the binding keeps reconnect from giving the controller
            // back to that player later.
            r->player[q].flags &= ~RI_CONTROLLER;
            unbind(r, q);
        }
        r->bound[p] = id;
        r->live[p] = 1;
    }
    return 1;
}

int ri_configure(RiRouter* r, uint32_t p, const RiPlayer* record) {
    if (!r || !record || p >= r->players || !valid_player(*record, r->buttons)) return 0;
    if (!allowed(r, p, *record)) return 0;
    const RiPlayer& old = r->player[p];
    // Worked out before the record is overwritten, because old refers to that same slot. An
    // unchanged controller keeps its binding, which matters when two identical ones are connected
    // and a fresh match would be ambiguous.
    bool keep = (record->flags & RI_CONTROLLER) && strcmp(old.guid, record->guid) == 0 &&
                strcmp(old.identity, record->identity) == 0;
    r->player[p] = *record;
    if (!keep) unbind(r, p);
    reconnect(r);
    return 1;
}

int ri_get_player(const RiRouter* r, uint32_t p, RiPlayer* out) {
    if (!r || !out || p >= r->players) return 0;
    *out = r->player[p];
    return 1;
}

// All or nothing: each record is checked before the first is written. The change callback is not
// asked, and captures in progress are dropped.
int ri_restore(RiRouter* r, const RiPlayer* records, uint32_t count) {
    if (!r || !records || count != r->players) return 0;
    for (uint32_t p = 0; p < count; ++p)
        if (!valid_player(records[p], r->buttons)) return 0;
    for (uint32_t p = 0; p < count; ++p) {
        r->player[p] = records[p];
        unbind(r, p);
        r->capture[p] = kIdle;
    }
    // Runs after the loop so that no binding from before the restore can block a match.
    reconnect(r);
    return 1;
}

int ri_connected(const RiRouter* r, uint32_t p) {
    if (!r || p >= r->players) return 0;
    // A keyboard player counts as connected even while its controller is missing.
    return (r->player[p].flags & RI_KEYBOARD) || live_device(r, p) ? 1 : 0;
}

const char* ri_player_label(const RiRouter* r, uint32_t p) {
    if (!r || p >= r->players || r->player[p].flags == 0) return "None";
    const RiPlayer& pl = r->player[p];
    if (pl.flags == RI_KEYBOARD) return "Keyboard";
    if (!live_device(r, p)) return "Disconnected gamepad";
    return pl.label[0] ? pl.label : "Gamepad";
}

// Bit n of the result is set when button n is held by key or controller. While gameplay is blocked
// the result is 0 for every player.
uint32_t ri_sample(const RiRouter* r, uint32_t p) {
    if (!r || p >= r->players || r->blocked) return 0;
    const RiPlayer& pl = r->player[p];
    const RiDevice* d = (pl.flags & RI_CONTROLLER) ? live_device(r, p) : nullptr;
    // The default 25 percent gives 25 * 32767 / 100 = 8191. At 100 percent the threshold is 32767,
    // which no positive axis value can exceed.
    int32_t threshold = int32_t(pl.dead_zone * 32767u / 100u);
    uint32_t mask = 0;
    for (uint32_t n = 0; n < r->buttons; ++n) {
        uint16_t key = pl.keys[n];
        // Code 0 is unbound; codes past the state given are never down.
        bool held = (pl.flags & RI_KEYBOARD) && key != 0 && key < r->keyboard_size && r->keyboard[key];
        if (!held && d) held = ri_binding_held(d, pl.pad[n], threshold);
        if (held) mask |= 1u << n;
    }
    return mask;
}

void ri_gameplay_blocked(RiRouter* r, int on) {
    if (r) r->blocked = on ? 1 : 0;
}

static bool device_at_rest(const RiDevice* d) {
    // No device counts as at rest, so a capture can start listening before a controller is
    // attached.
    if (!d) return true;
    if (d->buttons) return false;
    for (int16_t v : d->axes)
        if (v > kRestLimit || v < -kRestLimit) return false;
    return true;
}

int ri_at_rest(const RiRouter* r, uint32_t p) {
    if (!r || p >= r->players) return 1;
    return device_at_rest(live_device(r, p)) ? 1 : 0;
}

// Waiting for rest first keeps a button that is still down from being taken as the new binding.
int ri_capture_begin(RiRouter* r, uint32_t p) {
    if (!r || p >= r->players) return 0;
    r->capture[p] = kWaitForRest;
    return 1;
}

// Meant to be called repeatedly: one poll sees the device at rest and starts listening, later ones
// look for input. Returns 0 until something is found, and a missing device leaves the capture
// open.
uint32_t ri_capture_poll(RiRouter* r, uint32_t p) {
    if (!r || p >= r->players) return 0;
    const RiDevice* d = live_device(r, p);
    if (r->capture[p] == kWaitForRest) {
        if (device_at_rest(d)) r->capture[p] = kListening;
        return 0;
    }
    if (r->capture[p] != kListening || !d) return 0;
    uint32_t code = 0;
    // Buttons go before axes and the lowest number wins. Bit 4 gives code 5; axis 1 at -25000
    // gives 102 and at 25000 gives 103. The capture limit lies well above the rest limit, so
    // slight stick movement is not captured.
    for (uint32_t b = 0; b < 32 && !code; ++b)
        if ((d->buttons >> b) & 1) code = b + 1;
    for (uint32_t a = 0; a < 6 && !code; ++a) {
        if (d->axes[a] > kCaptureAxis) code = 100 + 2 * a + 1;
        if (d->axes[a] < -kCaptureAxis) code = 100 + 2 * a;
    }
    // One capture yields one code; another needs a new ri_capture_begin.
    if (code) r->capture[p] = kIdle;
    return code;
}
