// Input router and binding evaluator: up to eight players, each with a
// keyboard and/or a game controller; controllers re-attach by identity when
// they come back; bindings become button masks; new controller bindings are
// captured. The player itself uses only ri_binding_held.
//
// Binding codes: 0 unbound; 1..32 controller button code - 1; 100..111 axis
// (code - 100) / 2 below -threshold (even) or above +threshold (odd); 1000
// never held; 1001 and above a chord: every bit of code - 1000 in the button
// mask. 33..99 and 112..999 are invalid and never held.
#pragma once
#include <cstddef>
#include <cstdint>

// One connected controller; also the sample ri_binding_held reads.
struct RiDevice {
    int32_t instance_id;
    uint32_t buttons;  // bit b = button b down
    char name[64];
    char guid[40];
    char identity[128];  // such as a device path
    int16_t axes[6];     // left x, left y, right x, right y, left trigger, right trigger
    uint8_t user[8];     // copied along
};

enum : uint32_t { RI_KEYBOARD = 1, RI_CONTROLLER = 2 };

struct RiPlayer {
    uint32_t flags;      // RI_KEYBOARD | RI_CONTROLLER
    uint32_t dead_zone;  // percent, 0..100
    uint32_t pad[24];    // controller binding codes
    uint16_t keys[24];   // keyboard state indices, 0..511
    char guid[40];
    char identity[128];
    char label[64];
    uint8_t pending;  // keeps the label when a controller re-attaches
};

struct RiRouter;
// Asked before a configuration change of a player is applied; 0 vetoes it.
using RiChangeCallback = int (*)(void* user, uint32_t player, const RiPlayer* next);

int ri_binding_held(const RiDevice* sample, uint32_t code, int32_t threshold);

RiRouter* ri_create(uint32_t players, uint32_t buttons, RiChangeCallback callback, void* user);
void ri_destroy(RiRouter* router);
void ri_update(RiRouter* router, const RiDevice* devices, uint32_t count, const uint8_t* keyboard, size_t size);
uint32_t ri_devices(const RiRouter* router, RiDevice* out, uint32_t max);
int ri_device_label(const RiRouter* router, int32_t instance_id, char* buffer, size_t size);
int ri_assign(RiRouter* router, uint32_t player, uint32_t mode, int32_t instance_id);
int ri_configure(RiRouter* router, uint32_t player, const RiPlayer* record);
int ri_get_player(const RiRouter* router, uint32_t player, RiPlayer* out);
int ri_restore(RiRouter* router, const RiPlayer* records, uint32_t count);
int ri_connected(const RiRouter* router, uint32_t player);
const char* ri_player_label(const RiRouter* router, uint32_t player);
uint32_t ri_sample(const RiRouter* router, uint32_t player);
void ri_gameplay_blocked(RiRouter* router, int on);
int ri_at_rest(const RiRouter* router, uint32_t player);
int ri_capture_begin(RiRouter* router, uint32_t player);
uint32_t ri_capture_poll(RiRouter* router, uint32_t player);
