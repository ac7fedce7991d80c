// The Assist page and the host-shortcut editors: the cells, the Controller
// column's availability, the fast-forward speed and Reset.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_assist_page.h"
#include "tests/ui/ctrlpage/ctrlpage_fixture.h"

using namespace cap;

namespace {

// The index is the shortcut number used in the rest of the test: "Save state" is 2, so it owns bit
// 2 of the hotkey mask and the items ending in ".2".
const char* const kThree[] = {"Rewind", "Fast-forward", "Save state"};
const char kGuid[] = "030000005e0400008e02000010010000";

// Answers from the named items of the latest frame, so draw after changing the model and before
// asking. The item's position is thrown away.
bool drew_item(const char* name) {
    UiNamedItem it;
    return ui_item_find(name, &it) != 0;
}

// Player 1 of a PlayStation model on a gamepad; `connected` puts its pad in
// the poll's list.
void psx_pad(LauncherModel* m, bool connected) {
    m->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD;
    std::snprintf(m->settings.GuidP[0], sizeof m->settings.GuidP[0], "%s", kGuid);
    // Entry 0 is filled in either case and the count alone decides whether it is listed. A
    // disconnected pad therefore still has a matching GUID in the array, which a lookup must not
    // reach.
    g_pad_count = connected ? 1 : 0;
    g_pads[0] = LauncherPhysicalSource{};
    std::snprintf(g_pads[0].guid, sizeof g_pads[0].guid, "%s", kGuid);
}

} // namespace

TEST(AssistShortcuts, HotkeyCellShowsSeeHotkeysAndItsPadCellCaptures) {
    Page page("snes");
    page.view = draw_assist_tools;
    LauncherModel* m = page.m();
    m->assist_count = 3;
    m->assist_names = kThree;
    // Bit 2 marks the third shortcut as a hotkey: its key cell becomes the "See Hotkeys" text and
    // registers no item, while its pad cell stays clickable.
    m->shortcut_hotkey_mask = 1u << 2;
    // Regions take their height from the previous frame, so the text is read from a second one.
    page.draw();
    const std::string text = page.draw();
    EXPECT_TRUE(page.drew_child("assist_tools_page"));
    EXPECT_TRUE(drew_item("assist.assist_binds"));
    EXPECT_TRUE(has(text, "HOST SHORTCUTS")) << text;
    EXPECT_TRUE(has(text, "See Hotkeys")) << text;
    EXPECT_TRUE(drew_item("assist.key.1"));
    EXPECT_FALSE(drew_item("assist.key.2"));
    page.click_item("assist.pad.2");
    EXPECT_TRUE(m->capture_active && m->capture_assist && m->capture_pad);
    // During a shortcut capture this field holds the shortcut's index, not a pad button.
    EXPECT_EQ(m->capture_button, 2);
    const std::string listening = page.draw();
    EXPECT_TRUE(has(listening, "[ press a button... ]")) << listening;
    EXPECT_TRUE(has(listening, "Listening... (Esc cancels, Backspace unbinds)"));
    EXPECT_TRUE(page.gui.stacks_empty());

    // On the controller page a hotkey bit gives the same editor.
    launcher_model_cancel_capture(m);
    page.view = draw_controller_config_view;
    page.draw();
    page.draw();
    // The two names tell the editors apart: with a hotkey bit set the page draws this one, and
    // with no bit set it draws assist.controller_assist_binds, as PresetStoresItsSpeedInUnits
    // expects.
    EXPECT_TRUE(drew_item("assist.controller_shortcuts"));
    EXPECT_FALSE(drew_item("assist.controller_assist_binds"));
    EXPECT_TRUE(page.gui.stacks_empty());
}

TEST(AssistShortcuts, PadColumnOnThePlayStation) {
    // Without a model the column counts as available.
    EXPECT_TRUE(assist_pad_column_available(nullptr));
    {
        Model snes("snes");
        EXPECT_TRUE(assist_pad_column_available(snes.get())); // whatever the source
    }
    FakeBridge fake;
    Model psx("psx");
    LauncherModel* m = psx.get();
    m->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
    EXPECT_FALSE(assist_pad_column_available(m));
    psx_pad(m, false);
    EXPECT_FALSE(assist_pad_column_available(m));
    psx_pad(m, true);
    EXPECT_TRUE(assist_pad_column_available(m)); // the GUID
    // Emptying the listed GUID leaves only the instance numbers to match on. psx_pad zeroed the
    // record, so both sides are 0 here, and equal zeros must not pass for a connected pad; 7
    // against 7 does.
    g_pads[0].guid[0] = '\0';
    m->pad_instance[0] = 0;
    EXPECT_FALSE(assist_pad_column_available(m)); // instance 0 is no match
    g_pads[0].instance_id = m->pad_instance[0] = 7;
    EXPECT_TRUE(assist_pad_column_available(m));
}

TEST(AssistShortcuts, PlayStationKeyboardHidesTheControllerColumn) {
    Page page("psx");
    page.view = draw_assist_tools;
    LauncherModel* m = page.m();
    m->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
    page.draw();
    std::string text = page.draw();
    EXPECT_FALSE(drew_item("assist.pad.0"));
    EXPECT_TRUE(drew_item("assist.key.0"));
    EXPECT_TRUE(has(text, "Controller shortcuts hidden: set Player 1's input source to a gamepad.")) << text;

    // The column stays hidden, but the reason given moves from the source to the missing
    // connection.
    psx_pad(m, false);
    text = page.draw();
    EXPECT_TRUE(has(text, "Controller shortcuts hidden: Player 1's gamepad is not connected.")) << text;

    // Connected, with a single button bound: "select + ..." and the hint.
    psx_pad(m, true);
    m->settings.assist_pads[1] = 1;
    text = page.draw();
    EXPECT_TRUE(drew_item("assist.pad.0"));
    EXPECT_TRUE(has(text, "select + ")) << text;
    EXPECT_TRUE(has(text, "Single-button shortcuts fire with Select held")) << text;
    m->settings.assist_pads[1] = 1003; // a chord: no Select, no hint
    text = page.draw();
    EXPECT_FALSE(has(text, "select + ")) << text;
    EXPECT_FALSE(has(text, "Single-button shortcuts")) << text;
    EXPECT_TRUE(page.gui.stacks_empty());
}

TEST(AssistShortcuts, FastForwardSpeed) {
    Model model("snes");
    LauncherModel* m = model.get();
    // With a unit of 10 the stored range 10 to 50 stands for speeds 1.0 to 5.0.
    m->ff_speed_min = 10;
    m->ff_speed_max = 50;
    m->ff_speed_unit = 10;
    struct Case {
        float typed;
        int stored;
    };
    // The typed speed is multiplied by the unit, rounded, then clamped: 2.26 gives 22.6 and stores
    // 23, 7 gives 70 and stores 50, 0.2 gives 2 and stores 10. Input that is not finite returns
    // the third argument, 42, so infinity does not become the maximum.
    for (const Case& c : std::vector<Case>{{7.0f, 50},
                                           {3.0f, 30},
                                           {2.26f, 23},
                                           {0.2f, 10},
                                           {NAN, 42},
                                           {INFINITY, 42},
                                           {-INFINITY, 42}})
        EXPECT_EQ(assist_ff_speed_for(m, c.typed, 42), c.stored) << c.typed;
}

TEST(AssistShortcuts, PresetStoresItsSpeedInUnits) {
    Page page("snes");
    LauncherModel* m = page.m();
    m->ff_speed_min = 10;
    m->ff_speed_max = 50;
    m->ff_speed_unit = 10;
    // Starts at a value neither preset stores, so each click has to change it: preset 3 stores 3 x
    // 10 = 30, preset 5 stores 50, the top of the range.
    m->settings.ff_speed = 20;
    page.draw();
    const std::string text = page.draw();
    EXPECT_TRUE(has(text, "FAST FORWARD")) << text;
    EXPECT_TRUE(has(text, "HOST SHORTCUTS")) << text;
    EXPECT_TRUE(drew_item("assist.controller_assist_binds"));
    page.click_item("assist.preset.3");
    EXPECT_EQ(m->settings.ff_speed, 30);
    page.click_item("assist.preset.5");
    EXPECT_EQ(m->settings.ff_speed, 50);
    EXPECT_TRUE(page.gui.stacks_empty());

    // Whole-number speeds: no fast-forward block on the controller page,
    // the Assist page's slider instead.
    m->ff_speed_unit = 1;
    m->ff_speed_min = 2;
    m->ff_speed_max = 4;
    page.draw();
    EXPECT_FALSE(drew_item("assist.preset.3"));
    page.view = draw_assist_tools;
    EXPECT_TRUE(has(page.draw(), "FAST-FORWARD SPEED"));
}

TEST(AssistShortcuts, ResetSendsEachDefaultKeyToTheBridge) {
    Page page("snes");
    page.view = draw_assist_tools;
    LauncherModel* m = page.m();
    // Both keys and the pad start away from their defaults, so a reset that skipped one would
    // show.
    m->settings.assist_keys[0] = 4;
    m->settings.assist_keys[1] = 5;
    m->settings.assist_pads[0] = 9;
    page.draw();
    page.click_item("assist.reset");
    // The whole log is compared: one call per shortcut, in index order, and none for the pad,
    // whose binding is cleared in the settings only.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"set_assist_key(0,65)", "set_assist_key(1,64)"}));
    EXPECT_EQ(m->settings.assist_keys[0], 65);
    EXPECT_EQ(m->settings.assist_pads[0], 0);

    // Controller-only shortcuts: the pads reset, no key reaches the bridge.
    g_calls.clear();
    m->shortcut_keys_hidden = 1;
    // Bound again because the first reset left 0, which would let the last check pass without a
    // second reset.
    m->settings.assist_pads[0] = 9;
    page.draw();
    EXPECT_FALSE(drew_item("assist.key.0"));
    page.click_item("assist.reset");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(m->settings.assist_pads[0], 0);
}
