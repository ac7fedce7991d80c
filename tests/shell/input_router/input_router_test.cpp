// The binding evaluator and the input router.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "player/shell/input_router.h"

namespace {

// Drives the input router with hand-built device records, key states and player records, without
// real hardware. A test creates a router, binds players through ri_configure or ri_assign, hands
// over a device snapshot with ri_update, and then reads back samples, labels, connection state or
// captured codes. Each ri_update replaces the earlier snapshot, so a changed button or an
// unplugged device shows only after another call. The two builders here zero their records first,
// which leaves buttons and axes at rest.
RiDevice pad(int32_t id, const char* name, const char* guid, const char* identity) {
    RiDevice d{};
    d.instance_id = id;
    snprintf(d.name, sizeof d.name, "%s", name);
    snprintf(d.guid, sizeof d.guid, "%s", guid);
    snprintf(d.identity, sizeof d.identity, "%s", identity);
    return d;
}

// Binds player button i to pad code i + 1, which stands for device button i, so a sampled bit has
// the same index as the device button behind it. Tests that need an axis overwrite single entries
// afterwards.
RiPlayer controller_player(const char* guid, const char* identity) {
    RiPlayer p{};
    p.flags = RI_CONTROLLER;
    p.dead_zone = 25;
    for (int i = 0; i < 24; ++i) p.pad[i] = uint32_t(i + 1);
    snprintf(p.guid, sizeof p.guid, "%s", guid);
    snprintf(p.identity, sizeof p.identity, "%s", identity);
    return p;
}

}  // namespace

TEST(RiBindingHeld, Codes) {
    struct Case {
        uint32_t code;
        uint32_t buttons;
        int axis;  // index set to value, -1 none
        int16_t value;
        int held;
    };
    // Codes 1 to 32 name device button code - 1, so 13 needs bit 12. Codes 100 to 111 name axis
    // (code - 100) / 2, odd codes for the positive direction: 103 is axis 1 positive. 1003 carries
    // the mask 3 and is held only with buttons 0 and 1 both down, while 1000, an empty mask, is
    // never held. The numbers tried in the gaps, such as 33, 99 and 112, are not held whatever the
    // device reports.
    const Case cases[] = {
        {0, 0xFFFFFFFF, -1, 0, 0},
        {13, 1u << 12, -1, 0, 1},
        {13, 1u << 13, -1, 0, 0},
        {1, 1, -1, 0, 1},
        {32, 1u << 31, -1, 0, 1},
        {33, 0xFFFFFFFF, -1, 0, 0},
        {99, 0xFFFFFFFF, -1, 0, 0},
        {112, 0xFFFFFFFF, 5, 32767, 0},
        {999, 0xFFFFFFFF, 0, -32768, 0},
        {1000, 0xFFFFFFFF, -1, 0, 0},
        {1003, 3, -1, 0, 1},
        {1003, 1, -1, 0, 0},
        {1003, 2, -1, 0, 0},
        {101, 0, 0, 16001, 1},
        {101, 0, 0, 16000, 0},
        {100, 0, 0, -16001, 1},
        {100, 0, 0, -16000, 0},
        {100, 0, 0, 32767, 0},
        {111, 0, 5, 16001, 1},
        {110, 0, 5, -16001, 1},
        {103, 0, 1, 20000, 1},
        {103, 0, 0, 20000, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        RiDevice d{};
        d.buttons = k.buttons;
        if (k.axis >= 0) d.axes[k.axis] = k.value;
        // The threshold itself does not count as held: with 16000, an axis at 16001 is held and
        // one at 16000 is not, and the same goes for the negative side.
        EXPECT_EQ(ri_binding_held(&d, k.code, 16000), k.held);
    }
    EXPECT_EQ(ri_binding_held(nullptr, 1, 16000), 0);
}

TEST(RiRouter, CreateLimits) {
    EXPECT_EQ(ri_create(0, 6, nullptr, nullptr), nullptr);
    EXPECT_EQ(ri_create(9, 6, nullptr, nullptr), nullptr);
    EXPECT_EQ(ri_create(1, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(ri_create(1, 25, nullptr, nullptr), nullptr);
    // Eight players and 24 buttons are the largest sizes taken; one more of either, or zero, gives
    // null above. Player indices then run from 0 to 7, and index 8 still yields the label "None"
    // instead of a null pointer.
    RiRouter* r = ri_create(8, 24, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    RiPlayer p;
    ASSERT_EQ(ri_get_player(r, 7, &p), 1);
    EXPECT_EQ(p.dead_zone, 25u);
    EXPECT_EQ(ri_get_player(r, 8, &p), 0);
    EXPECT_STREQ(ri_player_label(r, 0), "None");
    EXPECT_STREQ(ri_player_label(r, 8), "None");
    ri_destroy(r);
}

TEST(RiRouter, DeviceListAndLabels) {
    RiRouter* r = ri_create(2, 6, nullptr, nullptr);
    RiDevice list[10];
    list[0] = pad(5, "Pad", "g1", "/dev/input/event5");
    list[1] = pad(7, "Other", "g2", "/dev/input/event7");
    list[2] = pad(5, "Repeat", "g3", "x");  // repeated id: skipped
    list[3] = pad(9, "Pad", "g1", "/dev/input/event9");
    list[4] = pad(11, "", "g4", "");
    list[5] = pad(12, "x", "g5", "");
    memset(list[5].guid, 'z', sizeof list[5].guid);  // not terminated: skipped
    ri_update(r, list, 6, nullptr, 0);
    RiDevice out[8];
    // Six records go in; the repeated id 5 and the unterminated GUID drop out, leaving 5, 7, 9 and
    // 11 in their given order. That is why index 2 holds id 9.
    ASSERT_EQ(ri_devices(r, out, 8), 4u);
    EXPECT_EQ(out[2].instance_id, 9);
    EXPECT_EQ(ri_devices(r, out, 2), 2u);
    char label[64];
    // Devices sharing a name are numbered in list order, so ids 5 and 9 become "Pad (1)" and "Pad
    // (2)" while the unique "Other" stays bare. An id that was not taken returns 0 and leaves an
    // empty string in the buffer.
    EXPECT_EQ(ri_device_label(r, 5, label, sizeof label), 1);
    EXPECT_STREQ(label, "Pad (1)");
    EXPECT_EQ(ri_device_label(r, 9, label, sizeof label), 1);
    EXPECT_STREQ(label, "Pad (2)");
    EXPECT_EQ(ri_device_label(r, 7, label, sizeof label), 1);
    EXPECT_STREQ(label, "Other");
    EXPECT_EQ(ri_device_label(r, 11, label, sizeof label), 1);
    EXPECT_STREQ(label, "Gamepad");
    EXPECT_EQ(ri_device_label(r, 12, label, sizeof label), 0);
    EXPECT_STREQ(label, "");

    // At most eight devices are taken.
    for (int i = 0; i < 10; ++i) list[i] = pad(100 + i, "P", "g", "");
    ri_update(r, list, 10, nullptr, 0);
    EXPECT_EQ(ri_devices(r, out, 8), 8u);
    ri_destroy(r);
}

TEST(RiRouter, ConfigureChecksRecords) {
    RiRouter* r = ri_create(1, 6, nullptr, nullptr);
    RiPlayer good = controller_player("g", "");
    EXPECT_EQ(ri_configure(r, 0, &good), 1);
    struct Case {
        const char* what;
        void (*spoil)(RiPlayer&);
    };
    // Each row spoils one field of a valid record, so a refusal can have only that cause. 50 lies
    // between the button codes and the axis codes, 500 between the axis codes and the masks, and
    // 512 is one past the last key code, 511.
    const Case cases[] = {
        {"code 50", [](RiPlayer& p) { p.pad[3] = 50; }},
        {"code 500", [](RiPlayer& p) { p.pad[0] = 500; }},
        {"key 512", [](RiPlayer& p) { p.keys[5] = 512; }},
        {"flags 4", [](RiPlayer& p) { p.flags = 4; }},
        {"dead zone 101", [](RiPlayer& p) { p.dead_zone = 101; }},
        {"label not terminated", [](RiPlayer& p) { memset(p.label, 'x', sizeof p.label); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RiPlayer bad = good;
        k.spoil(bad);
        EXPECT_EQ(ri_configure(r, 0, &bad), 0);
        EXPECT_EQ(ri_restore(r, &bad, 1), 0);
    }
    // Codes past the player's buttons are not looked at.
    RiPlayer spare = good;
    spare.pad[10] = 50;
    EXPECT_EQ(ri_configure(r, 0, &spare), 1);
    // The router has one player, so a count of 2 is refused even though the record itself is
    // valid.
    EXPECT_EQ(ri_restore(r, &good, 2), 0);
    ri_destroy(r);
}

TEST(RiRouter, ReattachesByIdentity) {
    RiRouter* r = ri_create(2, 6, nullptr, nullptr);
    RiDevice d = pad(3, "Arcade Stick", "guid-a", "usb-1.2");
    ri_update(r, &d, 1, nullptr, 0);
    RiPlayer bindings = controller_player("", "");
    bindings.flags = 0;
    ASSERT_EQ(ri_configure(r, 0, &bindings), 1);
    // Assigning records which device was chosen, although the configured record had an empty GUID
    // and identity. The later steps depend on this: "usb-1.2" is found again under id 8, while
    // "usb-3.1" is not taken despite an equal name and GUID.
    ASSERT_EQ(ri_assign(r, 0, RI_CONTROLLER, 3), 1);
    EXPECT_STREQ(ri_player_label(r, 0), "Arcade Stick");
    EXPECT_EQ(ri_connected(r, 0), 1);

    ri_update(r, nullptr, 0, nullptr, 0);  // unplugged
    EXPECT_EQ(ri_connected(r, 0), 0);
    EXPECT_STREQ(ri_player_label(r, 0), "Disconnected gamepad");

    // Same identity under a new instance id: bound again.
    d.instance_id = 8;
    d.buttons = 1;
    ri_update(r, &d, 1, nullptr, 0);
    EXPECT_EQ(ri_connected(r, 0), 1);
    EXPECT_EQ(ri_sample(r, 0), 1u);  // pad code 1 = button 0

    // Another identity does not take the player.
    RiDevice other = pad(9, "Arcade Stick", "guid-a", "usb-3.1");
    ri_update(r, &other, 1, nullptr, 0);
    EXPECT_EQ(ri_connected(r, 0), 0);

    // Two equal candidates: none is taken.
    RiPlayer byguid = controller_player("guid-a", "");
    ASSERT_EQ(ri_configure(r, 1, &byguid), 1);
    RiDevice twins[2] = {pad(20, "A", "guid-a", ""), pad(21, "B", "guid-a", "")};
    ri_update(r, twins, 2, nullptr, 0);
    EXPECT_EQ(ri_connected(r, 1), 0);
    ri_update(r, twins, 1, nullptr, 0);
    EXPECT_EQ(ri_connected(r, 1), 1);
    EXPECT_STREQ(ri_player_label(r, 1), "A");
    ri_destroy(r);
}

TEST(RiRouter, AssignMovesTheControllerAndAsksTheCallback) {
    struct Veto {
        int calls = 0;
        bool allow = true;
    } veto;
    // A lambda without captures converts to the plain function pointer the router wants, so the
    // state travels through the user pointer and must outlive the router.
    RiRouter* r = ri_create(2, 6, [](void* u, uint32_t, const RiPlayer*) {
        Veto* v = static_cast<Veto*>(u);
        v->calls += 1;
        return v->allow ? 1 : 0;
    }, &veto);
    RiDevice d = pad(4, "", "g", "id4");
    ri_update(r, &d, 1, nullptr, 0);
    ASSERT_EQ(ri_assign(r, 0, RI_CONTROLLER | RI_KEYBOARD, 4), 1);
    EXPECT_STREQ(ri_player_label(r, 0), "Gamepad");
    // A device serves one player at a time. Giving it to player 1 takes only the controller flag
    // from player 0, whose keyboard flag stays.
    ASSERT_EQ(ri_assign(r, 1, RI_CONTROLLER, 4), 1);
    RiPlayer p0;
    ri_get_player(r, 0, &p0);
    EXPECT_EQ(p0.flags, uint32_t(RI_KEYBOARD));
    EXPECT_STREQ(ri_player_label(r, 0), "Keyboard");
    EXPECT_EQ(ri_connected(r, 1), 1);
    EXPECT_EQ(ri_assign(r, 1, RI_CONTROLLER, 99), 0);  // not listed

    veto.allow = false;
    // A refused change must leave the old assignment working, which the connection check after it
    // confirms.
    EXPECT_EQ(ri_assign(r, 1, 0, -1), 0);
    EXPECT_EQ(ri_connected(r, 1), 1);
    veto.allow = true;
    EXPECT_EQ(ri_assign(r, 1, 0, -1), 1);
    EXPECT_STREQ(ri_player_label(r, 1), "None");
    // The four calls are the two successful controller assignments, the vetoed release and the
    // allowed release. The unlisted device 99 fails without a call, and taking the controller from
    // player 0 adds none.
    EXPECT_EQ(veto.calls, 4);
    ri_destroy(r);
}

TEST(RiRouter, SampleKeyboardAndBlocking) {
    RiRouter* r = ri_create(1, 6, nullptr, nullptr);
    RiPlayer p{};
    p.flags = RI_KEYBOARD;
    p.dead_zone = 25;
    const uint16_t keys[6] = {0, 4, 7, 100, 511, 300};
    memcpy(p.keys, keys, sizeof keys);
    ASSERT_EQ(ri_configure(r, 0, &p), 1);
    uint8_t state[512] = {};
    state[0] = 1;  // code 0 is unbound, never held
    state[4] = 1;
    state[100] = 1;
    state[300] = 1;
    state[511] = 1;
    // Only the first 301 bytes are given: 511 lies past them.
    ri_update(r, nullptr, 0, state, 301);
    // Keys 4, 100 and 300 sit at player buttons 1, 3 and 5, giving 2 + 8 + 32 = 0x2A. With all 512
    // bytes key 511 at button 4 adds 16, hence 0x3A.
    EXPECT_EQ(ri_sample(r, 0), 0x2Au);
    ri_update(r, nullptr, 0, state, 512);
    EXPECT_EQ(ri_sample(r, 0), 0x3Au);
    ri_gameplay_blocked(r, 1);
    EXPECT_EQ(ri_sample(r, 0), 0u);
    ri_gameplay_blocked(r, 0);
    EXPECT_EQ(ri_sample(r, 0), 0x3Au);
    ri_destroy(r);
}

TEST(RiRouter, DeadZoneThreshold) {
    RiRouter* r = ri_create(1, 2, nullptr, nullptr);
    RiPlayer p = controller_player("", "stick");
    p.pad[0] = 101;  // left x positive
    p.dead_zone = 50;  // threshold 16,383
    ASSERT_EQ(ri_configure(r, 0, &p), 1);
    RiDevice d = pad(1, "S", "", "stick");
    // 50 percent of 32767 is 16383.5, cut to 16383. The axis must go beyond that, so 16383 samples
    // as 0 and 16384 as 1.
    d.axes[0] = 16383;
    ri_update(r, &d, 1, nullptr, 0);
    EXPECT_EQ(ri_sample(r, 0), 0u);
    d.axes[0] = 16384;
    ri_update(r, &d, 1, nullptr, 0);
    EXPECT_EQ(ri_sample(r, 0), 1u);
    ri_destroy(r);
}

TEST(RiRouter, CaptureWaitsForRestThenTakesTheFirstInput) {
    RiRouter* r = ri_create(1, 6, nullptr, nullptr);
    RiPlayer p = controller_player("", "pad");
    ASSERT_EQ(ri_configure(r, 0, &p), 1);
    RiDevice d = pad(2, "P", "", "pad");
    d.buttons = 1u << 3;  // held from before the capture
    ri_update(r, &d, 1, nullptr, 0);
    EXPECT_EQ(ri_at_rest(r, 0), 0);
    ASSERT_EQ(ri_capture_begin(r, 0), 1);
    EXPECT_EQ(ri_capture_poll(r, 0), 0u);
    EXPECT_EQ(ri_capture_poll(r, 0), 0u);  // still waiting for rest
    d.buttons = 0;
    d.axes[2] = 7999;  // within the rest limit
    ri_update(r, &d, 1, nullptr, 0);
    EXPECT_EQ(ri_at_rest(r, 0), 1);
    // The poll that first sees the pad at rest only switches to listening and returns 0. Without
    // it the button press below would count as input held from before.
    EXPECT_EQ(ri_capture_poll(r, 0), 0u);  // now listening
    EXPECT_EQ(ri_capture_poll(r, 0), 0u);  // nothing pressed yet
    d.buttons = (1u << 9) | (1u << 4);
    d.axes[1] = -30000;
    ri_update(r, &d, 1, nullptr, 0);
    // Buttons 4 and 9 and axis 1 are all active at once; buttons are looked at before axes, and
    // the lowest wins, so the code is 4 + 1.
    EXPECT_EQ(ri_capture_poll(r, 0), 5u);  // lowest button + 1 first
    EXPECT_EQ(ri_capture_poll(r, 0), 0u);  // done

    struct AxisCase {
        int axis;
        int16_t value;
        uint32_t code;
    };
    // The codes follow 100 + 2 * axis, plus 1 for the positive direction: axis 3 at 20001 gives
    // 100 + 6 + 1 = 107.
    for (const AxisCase& k : {AxisCase{1, -30000, 102}, AxisCase{3, 20001, 107}, AxisCase{5, 32767, 111}}) {
        RiDevice rest = pad(2, "P", "", "pad");
        ri_update(r, &rest, 1, nullptr, 0);
        ri_capture_begin(r, 0);
        EXPECT_EQ(ri_capture_poll(r, 0), 0u);
        RiDevice moved = rest;
        moved.axes[k.axis] = k.value;
        // Axis 0 comes before the axis under test, so counting 20000 as a movement could return
        // its code instead.
        moved.axes[0] = 20000;  // not beyond: ignored
        ri_update(r, &moved, 1, nullptr, 0);
        EXPECT_EQ(ri_capture_poll(r, 0), k.code);
    }
    ri_destroy(r);
}
