// Player seats on the test hosts.
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_seats.h"
#include "tests/support/launcher_hosts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks how the launcher assigns input devices to player seats and which options each system
// allows. Tests build a model from a test host, sometimes with another system name or player
// count, then call the seat functions and read the model's settings. Seats are numbered from 0 in
// calls and arrays, while a stored pad slot is the device's instance id plus one, so 0 means no
// pad. Many steps build on the state left by the previous one. The struct has no destructor, so
// each test releases its model itself, while the host it was made from is still alive.
struct Built {
    RecompLauncherCHost host;
    LauncherTestPrefs prefs;
    LauncherModel model;
};

// A model made from a test host; `system` overrides the host's system name.
std::unique_ptr<Built> build(const char* host_name, const char* system = nullptr, int players = -1) {
    auto b = std::make_unique<Built>();
    memset(&b->host, 0, sizeof b->host);
    if (!launcher_test_host_by_name(host_name, &b->host, "", &b->prefs)) return nullptr;
    if (system) b->host.system_name = system;
    // The default of -1 keeps the host's own player count; 0 and above replace it. Like the system
    // name, the count has to be set before the model is initialised.
    if (players >= 0) b->host.player_count = players;
    launcher_model_init(&b->model, nullptr, &b->host, nullptr);
    return b;
}

// Makes a device as the poll would list it. The struct starts zeroed, and snprintf cuts a text
// that is too long and still ends it with a NUL.
LauncherPhysicalSource pad(int id, const char* name, const char* guid, const char* identity = "") {
    LauncherPhysicalSource d{};
    d.instance_id = id;
    snprintf(d.name, sizeof d.name, "%s", name);
    snprintf(d.guid, sizeof d.guid, "%s", guid);
    snprintf(d.identity, sizeof d.identity, "%s", identity);
    return d;
}

TEST(LauncherSeats, CdiHostHasOneSeat) {
    auto b = build("cdi");
    LauncherModel* m = &b->model;
    EXPECT_EQ(launcher_model_visible_player_count(m), 1);
    EXPECT_EQ(launcher_model_player_tabs(m), 0);
    EXPECT_EQ(launcher_model_controller_port(m, 0), 0);
    // Seats that don't exist on this host have port -1, whether the number is too high or
    // negative.
    EXPECT_EQ(launcher_model_controller_port(m, 1), -1);
    EXPECT_EQ(launcher_model_controller_port(m, -1), -1);
    // This host offers neither pointer kind, so choosing one leaves the seat without a source.
    for (int kind : {3, 4}) {
        launcher_model_set_primary_source(m, kind, 0, nullptr, nullptr);
        EXPECT_EQ(m->settings.SourceP[0], 0) << kind;
        EXPECT_STREQ(launcher_model_player_src_label(m, 0), "None");
    }
    // The mouse is not a source of its own here: the seat becomes a keyboard seat with the mouse
    // switched on beside it.
    launcher_model_set_mouse_source(m, 1);
    EXPECT_EQ(m->settings.SourceP[0], 1);
    EXPECT_EQ(m->settings.mouse_enabled, 1);
    EXPECT_STREQ(launcher_model_player_src_label(m, 0), "Keyboard + Mouse");
    // The second seat isn't visible on this host, but its source can still be set. The mouse
    // belongs to the first seat, so it isn't named here.
    launcher_model_set_source(m, 1, 1, 0, nullptr, nullptr);
    EXPECT_STREQ(launcher_model_player_src_label(m, 1), "Keyboard");
    // A pad picked from the list: a virtual pad has no identity.
    LauncherPhysicalSource p = pad(0, "Virtual Pad 0", "ff0006665669727475616c2050007601");
    launcher_model_set_physical_source(m, 0, &p);
    EXPECT_EQ(m->settings.SourceP[0], 2);
    // Instance id 0 is stored as slot 1, which keeps it apart from an empty slot. The empty
    // identity is replaced by the word "manual".
    EXPECT_EQ(m->settings.pad_slot[0], 1);
    EXPECT_STREQ(m->settings.GuidP[0], p.guid);
    EXPECT_STREQ(m->settings.IdentityP[0], "manual");
    EXPECT_STREQ(launcher_model_player_src_label(m, 0), "Virtual Pad 0");
    launcher_model_set_physical_source(m, 8, &p);  // outside 0..7: ignored
    launcher_model_set_physical_source(m, 0, nullptr);
    EXPECT_EQ(m->settings.pad_slot[0], 1);
    launcher_model_release(m);
}

TEST(LauncherSeats, OneDevicePerSnesSeat) {
    auto snes = build("snes");
    LauncherModel* m = &snes->model;
    launcher_model_set_source(m, 0, 2, 4, "Pad", "g1");
    // The device is already on seat 0. Giving it to seat 2 clears source, slot, GUID and label
    // there, so one pad never drives two seats on this system.
    launcher_model_set_source(m, 2, 2, 4, "Pad", "g1");
    EXPECT_EQ(m->settings.SourceP[0], 0);
    EXPECT_EQ(m->settings.pad_slot[0], 0);
    EXPECT_STREQ(m->settings.GuidP[0], "");
    EXPECT_STREQ(m->pad_label[0], "");
    EXPECT_EQ(m->settings.pad_slot[2], 5);
    launcher_model_release(m);

    auto psx = build("psx");
    m = &psx->model;
    launcher_model_set_source(m, 0, 2, 4, "Pad", "g1");
    // The PlayStation host has no such rule: both seats keep instance 4, stored as slot 5.
    launcher_model_set_source(m, 1, 2, 4, "Pad", "g1");
    EXPECT_EQ(m->settings.pad_slot[0], 5);
    EXPECT_EQ(m->settings.pad_slot[1], 5);
    launcher_model_release(m);
}

TEST(LauncherSeats, PlayStationMousePairing) {
    auto b = build("psx", nullptr, 1);
    LauncherModel* m = &b->model;
    ASSERT_TRUE(launcher_model_mouse_pair_available(m));
    launcher_model_set_primary_source(m, 2, 3, "DualShock", "g-ds");
    // The dead zone and pad mode get unusual values so that they can be recognised when the pad
    // changes seats.
    m->settings.DeadzoneP[0] = 33;
    m->settings.pad_mode[0] = 1;
    EXPECT_EQ(launcher_model_visible_player_count(m), 1);
    // The mouse takes the first seat and pushes the pad to the second, along with its GUID, label,
    // slot, dead zone and mode. A host with one player then shows two seats.
    launcher_model_set_primary_source(m, 3, 0, nullptr, nullptr);
    EXPECT_EQ(m->settings.SourceP[0], 3);
    EXPECT_EQ(m->settings.SourceP[1], 2);
    EXPECT_STREQ(m->settings.GuidP[1], "g-ds");
    EXPECT_STREQ(m->pad_label[1], "DualShock");
    EXPECT_EQ(m->settings.pad_slot[1], 4);
    EXPECT_EQ(m->settings.DeadzoneP[1], 33);
    EXPECT_EQ(m->settings.pad_mode[1], 1);
    EXPECT_EQ(launcher_model_visible_player_count(m), 2);
    // The port counts from 1 and is where the mouse is plugged in; the pad seat counts from 0 and
    // is the other one.
    EXPECT_EQ(launcher_model_mouse_pair_port(m), 1);
    EXPECT_EQ(launcher_model_mouse_pair_pad_seat(m), 1);
    // Moving the mouse to port 2 swaps the two seats, so the pad returns to the first.
    launcher_model_set_mouse_pair_port(m, 2);
    EXPECT_EQ(m->settings.SourceP[0], 2);
    EXPECT_EQ(m->settings.SourceP[1], 3);
    EXPECT_EQ(launcher_model_mouse_pair_pad_seat(m), 0);
    // The mouse on seat 2: another source for seat 1 drops it.
    launcher_model_set_primary_source(m, 3, 0, nullptr, nullptr);  // changes nothing
    EXPECT_EQ(m->settings.SourceP[1], 3);
    // A keyboard on the first seat ends the pairing, so the mouse doesn't stay behind on the
    // second.
    launcher_model_set_primary_source(m, 1, 0, nullptr, nullptr);
    EXPECT_EQ(m->settings.SourceP[1], 0);
    EXPECT_EQ(m->settings.SourceP[0], 1);
    launcher_model_release(m);
}

TEST(LauncherSeats, WiiRepairing) {
    auto b = build("wii");
    LauncherModel* m = &b->model;
    m->settings.SourceP[0] = m->settings.SourceP[1] = 2;
    // Slot 3 stands for instance 2. The first seat is remembered by slot and GUID, the second by
    // GUID and identity, so each finds its device with different data.
    m->settings.pad_slot[0] = 3;
    snprintf(m->settings.GuidP[0], sizeof m->settings.GuidP[0], "gw");
    snprintf(m->settings.GuidP[1], sizeof m->settings.GuidP[1], "gx");
    snprintf(m->settings.IdentityP[1], sizeof m->settings.IdentityP[1], "id-x");
    LauncherPhysicalSource devices[] = {pad(0, "Remote", "gx", "id-x"), pad(1, "Other", "go"), pad(2, "Remote", "gw")};
    launcher_model_sync_physical_sources(m, devices, 3);
    EXPECT_EQ(m->pad_instance[0], 2);
    // Two devices in the list are called "Remote", so their labels get numbers in list order:
    // instance 0 is (1) and instance 2 is (2).
    EXPECT_STREQ(m->pad_label[0], "Remote (2)");
    EXPECT_STREQ(m->settings.IdentityP[0], "manual");
    EXPECT_EQ(m->pad_instance[1], 0);
    EXPECT_EQ(m->settings.pad_slot[1], 1);
    EXPECT_STREQ(m->pad_label[1], "Remote (1)");

    // The remembered device is gone: the remembered name, slot and GUID stay.
    snprintf(m->settings.NameP[0], sizeof m->settings.NameP[0], "Remote");
    // The count of 1 hides all but the first device, so the pad of the first seat is missing from
    // this list.
    launcher_model_sync_physical_sources(m, devices, 1);
    EXPECT_STREQ(m->pad_label[0], "Remote");
    EXPECT_EQ(m->settings.pad_slot[0], 3);
    EXPECT_STREQ(m->settings.GuidP[0], "gw");
    m->settings.NameP[0][0] = '\0';
    launcher_model_sync_physical_sources(m, devices, 0);
    EXPECT_STREQ(m->pad_label[0], "Gamepad (choose device)");

    // An unmatched seat 1 holds 0, the first device's id: seat 2 still gets device 0.
    m->settings.pad_slot[0] = 9;
    m->settings.IdentityP[0][0] = '\0';
    launcher_model_sync_physical_sources(m, devices, 1);
    EXPECT_EQ(m->pad_instance[0], 0);
    EXPECT_STREQ(m->pad_label[0], "Gamepad (choose device)");
    // Only one "Remote" is listed now, so the label has no number.
    EXPECT_STREQ(m->pad_label[1], "Remote");
    EXPECT_EQ(m->settings.pad_slot[1], 1);

    // Refused lists change nothing.
    m->pad_instance[1] = 5;
    launcher_model_sync_physical_sources(m, nullptr, 1);
    launcher_model_sync_physical_sources(m, devices, 9);
    EXPECT_EQ(m->pad_instance[1], 5);
    launcher_model_release(m);
}

TEST(LauncherSeats, MultitapPadModesAndRoomSize) {
    auto b = build("psx", nullptr, 4);
    LauncherModel* m = &b->model;
    // The host has four players, but two seats are shown until the multitap is switched on.
    EXPECT_EQ(launcher_model_visible_player_count(m), 2);
    ASSERT_TRUE(launcher_model_multitap_available(m));
    launcher_model_toggle_multitap(m);
    EXPECT_EQ(launcher_model_visible_player_count(m), 4);
    // The fourth tab disappears with the multitap, so the selection has to move to the last seat
    // still shown, index 1.
    m->controller_tab = 3;
    launcher_model_toggle_multitap(m);
    EXPECT_EQ(m->controller_tab, 1);
    EXPECT_EQ(launcher_model_dashboard_tabbed(m), 1);
    // The psx table has one row, "Auto" (mode 1); NeGcon is taken at once.
    launcher_model_set_pad_mode(m, 0, 1);
    launcher_model_set_pad_mode(m, 0, 2);  // not in the table
    EXPECT_EQ(m->settings.pad_mode[0], 1);
    launcher_model_set_pad_mode(m, 0, 3);
    EXPECT_EQ(m->settings.pad_mode[0], 3);
    launcher_model_set_pad_mode(m, 0, 1);
    EXPECT_EQ(m->settings.pad_mode[0], 1);
    launcher_model_release(m);

    auto genesis = build("snes", "SEGA GENESIS");
    m = &genesis->model;
    // With this system name the modes 0 and 1 are taken as given. Mode 2 is refused and leaves the
    // last one in place.
    for (int mode : {0, 1}) {
        launcher_model_set_pad_mode(m, 0, mode);
        EXPECT_EQ(m->settings.pad_mode[0], mode);
    }
    launcher_model_set_pad_mode(m, 0, 2);
    EXPECT_EQ(m->settings.pad_mode[0], 1);
    launcher_model_release(m);

    auto snes = build("snes");
    m = &snes->model;
    launcher_model_set_source(m, 0, 1, 0, nullptr, nullptr);
    EXPECT_EQ(m->settings.pad_mode[0], 2);  // a keyboard plays the D-Pad
    // While the keyboard is the source, the mode is fixed at 2 and this request has no effect.
    // Changing to a pad sets it to 1.
    launcher_model_set_pad_mode(m, 0, 1);
    EXPECT_EQ(m->settings.pad_mode[0], 2);
    launcher_model_set_source(m, 0, 2, 0, "Pad", "g");
    EXPECT_EQ(m->settings.pad_mode[0], 1);
    // With a pad, the mode is brought into the range 1 to 2: 9 becomes 2 and -4 becomes 1.
    launcher_model_set_pad_mode(m, 0, 9);
    EXPECT_EQ(m->settings.pad_mode[0], 2);
    launcher_model_set_pad_mode(m, 0, -4);
    EXPECT_EQ(m->settings.pad_mode[0], 1);

    EXPECT_EQ(launcher_model_netplay_room_max_players(m, 0), 2);
    // Without a callback, the room size is the player count held between 2 and 8, so 1 gives 2 and
    // 12 gives 8.
    m->player_count = 1;
    EXPECT_EQ(launcher_model_netplay_room_max_players(m, 0), 2);
    m->player_count = 12;
    EXPECT_EQ(launcher_model_netplay_room_max_players(m, 0), 8);
    static RecompLauncherCNetplayCallbacks np{};
    // The answer depends on both arguments, so the test can see what is passed: two seats without
    // spectators give 2 * 3 = 6. With spectators the answer is 1, and the size falls back to the
    // player count of 2.
    np.room_size_for = [](void*, int spectators, int seats) { return spectators ? 1 : seats * 3; };
    m->netplay_callbacks = &np;
    m->netplay_offered = 1;
    m->player_count = 2;
    EXPECT_EQ(launcher_model_netplay_room_max_players(m, 0), 6);
    EXPECT_EQ(launcher_model_netplay_room_max_players(m, 1), 2);  // an answer of 1 is not used
    EXPECT_EQ(launcher_model_netplay_room_max_players(nullptr, 0), 2);
    launcher_model_release(m);
}

TEST(LauncherSeats, OptionsAndCycling) {
    auto b = build("snes");
    LauncherModel* m = &b->model;
    // Mouse sensitivity is held between 0.01 and 0.5. Comparisons with NaN are false, so a simple
    // range check would let it through; here the setting still reads 0.5 afterwards.
    launcher_model_set_mouse_sensitivity(m, 2.0f);
    EXPECT_FLOAT_EQ(m->settings.mouse_sensitivity, 0.5f);
    launcher_model_set_mouse_sensitivity(m, NAN);
    EXPECT_FLOAT_EQ(m->settings.mouse_sensitivity, 0.5f);
    launcher_model_set_mouse_sensitivity(m, 0.0f);
    EXPECT_FLOAT_EQ(m->settings.mouse_sensitivity, 0.01f);
    launcher_model_set_gyro_sensitivity(m, 0.1f);
    EXPECT_FLOAT_EQ(m->settings.gyro_sensitivity, 0.25f);
    launcher_model_set_gyro_sensitivity(m, 9.0f);
    EXPECT_FLOAT_EQ(m->settings.gyro_sensitivity, 4.0f);
    launcher_model_set_deadzone(m, 3, 150);
    EXPECT_EQ(m->settings.DeadzoneP[3], 100);
    // The change is applied to the limited value: 100 - 250 = -150, which is raised to 0.
    launcher_model_deadzone_delta(m, 3, -250);
    EXPECT_EQ(m->settings.DeadzoneP[3], 0);
    launcher_model_set_deadzone(m, 99, 40);  // clamped to seat 8
    EXPECT_EQ(m->settings.DeadzoneP[7], 40);
    // Any negative code is stored as -1.
    launcher_model_set_mouse_bind(m, 2, -7);
    EXPECT_EQ(m->settings.mouse_binds[2], -1);
    launcher_model_set_mouse_bind(m, 1, 4);
    // Two mouse bindings may share a code: setting the second doesn't clear the first.
    launcher_model_set_mouse_bind(m, 3, 4);
    EXPECT_EQ(m->settings.mouse_binds[1], 4);
    // The starting value comes from the host, so the test compares with it rather than with a
    // fixed 0 or 1.
    const int invert_y = m->settings.mouse_invert_y;
    launcher_model_toggle_mouse_invert_y(m);
    EXPECT_EQ(m->settings.mouse_invert_y, !invert_y);
    // From -1, which is neither on nor off, the first toggle switches the stylus on and the second
    // switches it off.
    m->settings.virtual_stylus = -1;
    launcher_model_toggle_virtual_stylus(m);
    EXPECT_TRUE(launcher_model_virtual_stylus_enabled(m));
    launcher_model_toggle_virtual_stylus(m);
    EXPECT_FALSE(launcher_model_virtual_stylus_enabled(m));
    EXPECT_TRUE(launcher_model_source_is_pointer(3) && launcher_model_source_is_pointer(4));
    EXPECT_FALSE(launcher_model_source_is_pointer(2));
    launcher_model_release(m);

    auto cdi = build("cdi");
    m = &cdi->model;
    // Cycling starts at the pad, source 2. As no pointer is offered, the next step wraps round to
    // 0, then goes on to the keyboard. The GUID stays, so the pad is still remembered while the
    // seat has no source.
    launcher_model_set_source(m, 0, 2, 1, "Pad", "g-keep");
    launcher_model_cycle_player_src(m, 0);  // 3 and 4 are not offered here
    EXPECT_EQ(m->settings.SourceP[0], 0);
    EXPECT_STREQ(m->settings.GuidP[0], "g-keep");
    launcher_model_cycle_player_src(m, 0);
    EXPECT_EQ(m->settings.SourceP[0], 1);
    launcher_model_release(m);
}

}  // namespace
