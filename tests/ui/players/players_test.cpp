// The Home page's players: tab rows and the player strip, the input-source
// list per console, the host-controls form, the player cards, the
// keyboard-profile cache and the controller panel's layouts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_binds_pad_profiles.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_controller_panel.h"
#include "launcher/ui/launcher_player_card.h"
#include "launcher/ui/launcher_sources.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/imgui_headless.h"

namespace {

// Tests the launcher's player code at three levels: plain functions against case tables, source
// lists built from made-up pads, and drawn frames whose items are looked up by name. Model sets up
// a launcher model from a named test host, and in_window, click and child run drawing code inside
// an ImguiHeadless and look at the outcome. FakeHost and FakeBridge answer the launcher's
// callbacks through file-level pointers, so each must be installed before the code that asks it
// runs and taken out before it is destroyed. Some tests also set launcher globals directly and put
// them back.
const char kGuidA[] = "030000005e0400008e02000010010000";
const char kGuidB[] = "03000000c82d00000161000000010000";

// Owns what one test's launcher model needs. md->x reaches the launcher model, while md.x reaches
// this wrapper, so md.prof is the editable profile and md->settings the model's settings. The
// object must stay where it was built, because m->profile points at its own prof and g_th at its
// own th. Building a second Model moves g_th to the newer theme.
struct Model {
    RecompLauncherCHost host{};
    LauncherSettings settings{};
    LauncherTestPrefs prefs{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherSystemProfile prof{};
    LauncherTheme th{};
    explicit Model(const char* name, const char* console = nullptr) {
        launcher_test_host_by_name(name, &host, "", &prefs);
        // Cleared before launcher_model_init, so the model starts without a keybinds path from the
        // test host.
        host.keybinds_path = nullptr;
        if (console) {
            // An unknown console name is passed over silently and the named host keeps its own
            // system, so a test that depends on the switch should check the profile it got.
            const LauncherSystemProfile* p = launcher_profile_for_name(console);
            if (p) {
                host.system_name = console;
                host.console_id = p->console_id;
            }
        }
        launcher_model_init(m.get(), &settings, &host, nullptr);
        launcher_theme_for_game(&th, name);
        g_th = &th;
        if (m->profile) {
            // Works on a copy, so a test can change profile fields through prof and have the model
            // see them at once, without altering the profile the launcher handed out.
            prof = *m->profile;
            m->profile = &prof;
        }
    }
    LauncherModel* operator->() { return m.get(); }
    std::vector<SourceEntry> entries(int p, const std::vector<LauncherPhysicalSource>& pads) {
        SourceEntry out[SOURCE_ENTRIES_MAX];
        // The return value is the number of entries written, which bounds the copy into the
        // vector.
        const int n = source_entries(m.get(), p, pads.data(), (int)pads.size(), out, SOURCE_ENTRIES_MAX);
        return std::vector<SourceEntry>(out, out + n);
    }
};

LauncherPhysicalSource pad(int id, const char* name, const char* guid) {
    LauncherPhysicalSource p;
    // Zeroing first gives the fields not set here a known value. The two snprintf calls cut long
    // texts to the field and end them.
    memset(&p, 0, sizeof p);
    p.instance_id = id;
    snprintf(p.name, sizeof p.name, "%s", name);
    snprintf(p.guid, sizeof p.guid, "%s", guid);
    return p;
}

std::vector<std::string> labels(const std::vector<SourceEntry>& e) {
    std::vector<std::string> out;
    for (const SourceEntry& x : e) out.push_back(x.label);
    return out;
}

// Returns the first match, so it cannot tell two entries with equal labels apart. The pointer goes
// into the caller's vector and dies when that is reassigned.
const SourceEntry* find(const std::vector<SourceEntry>& e, const char* label) {
    for (const SourceEntry& x : e)
        if (strcmp(x.label, label) == 0) return &x;
    return nullptr;
}

// A working folder of its own for the binding files.
using Scratch = ScratchCwd;

// A full-window frame around the body.
void in_window(ImguiHeadless& gui, const std::function<void()>& body, int frames = 2) {
    gui.frames(frames, [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("home", nullptr, ImGuiWindowFlags_NoDecoration);
        body();
        ImGui::End();
    });
}

// Draws one frame first so that the named item is on record when click_item looks it up; further
// frames come from the same body. A failed ASSERT leaves this helper but not the calling test,
// which then goes on to its own checks.
void click(ImguiHeadless& gui, const char* name, const std::function<void()>& body) {
    in_window(gui, body, 1);
    ASSERT_TRUE(gui.click_item(name, [&] { in_window(gui, body, 1); })) << name;
}

// ImGui names a child window after its parent, a slash, the id, an underscore and a hash, so the
// key matches "/pc_" anywhere in the full name. That also fits "pc_tab" and windows nested in the
// child, and the first match in the context's list wins. The Active test skips windows left from
// earlier frames that are no longer drawn.
ImGuiWindow* child(ImguiHeadless& gui, const char* id) {
    const std::string key = std::string("/") + id + "_";
    for (ImGuiWindow* w : gui.context()->Windows)
        if (w->Active && std::string(w->Name).find(key) != std::string::npos) return w;
    return nullptr;
}

} // namespace

// ---- tab rows

TEST(PlayersTabs, LayoutFallsBackFromFourToTwoToOne) {
    const float narrow[4] = {10, 10, 10, 10};
    // Four fit in 4 x 60 + 3 gaps when the widest tab is 42.
    RuiTabLayout l = rui_tab_layout(4, narrow, nullptr, 252, 4, 4);
    EXPECT_EQ(l.columns, 4);
    EXPECT_FLOAT_EQ(l.tab_width, 60);
    const struct {
        float widest_label, width;
        int columns;
    } kCases[] = {
        {80, 252, 2},  // 112 per tab: three columns (81.3) would not fit either, two do
        {50, 252, 2},  // three (81.3) would fit, but the row never tries 3
        {200, 252, 1}, // two (124) too narrow: one column as wide as the row
    };
    for (const auto& c : kCases) {
        // One wide label decides for the whole row. With 50, padding pushes the tab past the 60 of
        // four columns, so the row drops to two of (252 - 4) / 2 = 124.
        const float w[4] = {10, c.widest_label, 10, 10};
        l = rui_tab_layout(4, w, nullptr, c.width, 4, 4);
        EXPECT_EQ(l.columns, c.columns) << c.widest_label;
        EXPECT_FLOAT_EQ(l.tab_width, c.columns == 1 ? c.width : (c.width - 4) / 2) << c.widest_label;
    }
    // Icons change the tab's room: none 0, glyph 22, dot 16, plus 16.
    const RuiTabIcon icons[2] = {{1}, {2}};
    const float w2[2] = {100, 100};
    // The glyph tab is the wider one: 100 + 22 + 16 = 138. Two of them and a gap of 4 need 280; at
    // 279 each gets 137.5 and the row falls to one column.
    EXPECT_EQ(rui_tab_layout(2, w2, icons, 2 * 138 + 4, 4, 4).columns, 2);
    EXPECT_EQ(rui_tab_layout(2, w2, icons, 2 * 138 + 3, 4, 4).columns, 1);
    // The labels are narrow and 300 is ample, so it is the last argument, 1 instead of 4, that
    // holds this row to one column.
    EXPECT_EQ(rui_tab_layout(3, narrow, nullptr, 300, 4, 1).columns, 1);
}

TEST(PlayersTabs, StepClampsAndWraps) {
    // The selection is clamped before the step: 12 of 3 becomes 2, and -4 becomes 0. A count of 9
    // is treated as 8, so stepping on from 7 wraps to 0 and stepping back from 0 gives 7. A count
    // of 0 gives 0.
    const struct {
        int count, selected, step, want;
    } kCases[] = {
        {3, 12, 0, 2}, {3, 2, 1, 0}, {3, 0, -1, 2}, {9, 7, 1, 0}, {9, 0, -1, 7}, {3, -4, 0, 0}, {0, 5, 1, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(rui_tab_step(c.count, c.selected, c.step), c.want) << c.count << " " << c.selected << " " << c.step;
}

TEST(PlayersTabs, RowDrawsEightAndAClickIsTheResult) {
    ImguiHeadless gui;
    Model md("cdi");
    // Nine names are handed over to show the limit of eight: t.7 is registered and t.8 is not.
    const char* names[9] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    int result = -1;
    auto body = [&] {
        result = rui_tab_rows("t", 9, 0, names, nullptr, 600, dash_tabs_look(md.th), 4, 0, nullptr, nullptr);
    };
    in_window(gui, body);
    UiNamedItem it;
    EXPECT_TRUE(ui_item_find("t.7", &it));
    EXPECT_FALSE(ui_item_find("t.8", &it));
    // Rows are exactly `gap` apart: tab 4 starts a second row.
    UiNamedItem first, fifth;
    ASSERT_TRUE(ui_item_find("t.0", &first));
    ASSERT_TRUE(ui_item_find("t.4", &fifth));
    // A tab is 34 high here, so with the gap of 4 the second row starts 38 below the first.
    EXPECT_FLOAT_EQ(fifth.y, first.y + 34 + 4);
    EXPECT_FLOAT_EQ(fifth.x, first.x);
    click(gui, "t.2", body);
    // the press frame reports 2; afterwards the caller's 0 stands again
    in_window(gui, [&] {
        // Without a click the result is the selection passed in, here 1.
        EXPECT_EQ(rui_tab_rows("t", 3, 1, names, nullptr, 600, dash_tabs_look(md.th), 4, 0, nullptr, nullptr), 1);
        // No tabs, or no names as in the next call, give 0 even though the selection passed in is
        // 1.
        EXPECT_EQ(rui_tab_rows("n", 0, 1, names, nullptr, 600, dash_tabs_look(md.th), 4, 0, nullptr, nullptr), 0);
        EXPECT_EQ(rui_tab_rows("z", 3, 1, nullptr, nullptr, 600, dash_tabs_look(md.th), 4, 1, nullptr, nullptr), 0);
    });
    EXPECT_FALSE(ui_item_find("z.0", &it));
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(PlayersTabs, ClickOnTabTwoReturnsTwo) {
    ImguiHeadless gui;
    Model md("cdi");
    const char* names[3] = {"A", "B", "C"};
    // Keeps the result of each frame, because the clicked tab is reported in passing and click
    // decides how many frames are drawn.
    std::vector<int> results;
    auto body = [&] {
        results.push_back(
            rui_tab_rows("t", 3, 0, names, nullptr, 600, dash_tabs_look(md.th), 4, 0, nullptr, nullptr));
    };
    click(gui, "t.2", body);
    in_window(gui, body, 1);
    EXPECT_NE(std::find(results.begin(), results.end(), 2), results.end());
    EXPECT_EQ(results.back(), 0); // nothing stored: the next frame is the caller's selection again
}

TEST(PlayersStrip, ShoulderStepsAndItsFreeze) {
    // One shoulder button alone steps by 1 or -1, and both together cancel out. Text input, an
    // active item, an open popup or a held face-left button each turn the step into 0.
    const struct {
        bool text, active, popup, face_left, next, prev;
        int want;
    } kCases[] = {
        {false, false, false, false, true, false, 1},  {false, false, false, false, false, true, -1},
        {false, false, false, false, true, true, 0},   {true, false, false, false, true, false, 0},
        {false, true, false, false, true, false, 0},   {false, false, true, false, true, false, 0},
        {false, false, false, true, true, false, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(player_strip_step(c.text, c.active, c.popup, c.face_left, c.next, c.prev), c.want);

    ImguiHeadless gui;
    Model md("psx"); // two players: "Player 1", "Player 2"
    ImGuiID tab1 = 0;
    bool popup = false;
    auto body = [&] {
        // Opening and beginning the popup in the same window keeps both calls in one ID scope. The
        // flag lets one body serve the tests with and without a popup.
        if (popup) ImGui::OpenPopup("p");
        if (ImGui::BeginPopup("p")) ImGui::EndPopup();
        draw_player_strip(md.m.get(), md.th);
        // Repeats the strip's ID path, "player_tabs", the tab index and "##tab", to get the ID the
        // second tab should have. It must be computed inside the window, whose own ID seeds the
        // hash.
        ImGui::PushID("player_tabs");
        ImGui::PushID(1);
        tab1 = ImGui::GetID("##tab");
        ImGui::PopID();
        ImGui::PopID();
    };
    in_window(gui, body);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("player_tabs.1", &it));
    EXPECT_EQ(launcher_model_player_tab(md.m.get()), 0);
    // Face-left held: R1 does nothing.
    gui.nav_input(ImGuiNavInput_Menu, 1);
    // An input set to 1 stays held until it is set to 0, so Menu is down on the frame in which R1
    // arrives.
    gui.nav_input(ImGuiNavInput_FocusNext, 1);
    in_window(gui, body, 1);
    EXPECT_EQ(launcher_model_player_tab(md.m.get()), 0);
    gui.nav_input(ImGuiNavInput_Menu, 0);
    // R1 is released and drawn released before it is pressed again, so that ImGui sees a new press
    // and not a held button.
    gui.nav_input(ImGuiNavInput_FocusNext, 0);
    in_window(gui, body, 2);
    gui.nav_input(ImGuiNavInput_FocusNext, 1);
    in_window(gui, body, 1);
    EXPECT_EQ(launcher_model_player_tab(md.m.get()), 1);
    // The step moves the navigation focus along with the selected player.
    EXPECT_EQ(gui.context()->NavId, tab1);
    gui.nav_input(ImGuiNavInput_FocusNext, 0);
    in_window(gui, body, 1);
    gui.nav_input(ImGuiNavInput_FocusNext, 1); // R1 on the last tab wraps to the first
    in_window(gui, body, 1);
    EXPECT_EQ(launcher_model_player_tab(md.m.get()), 0);
    gui.nav_input(ImGuiNavInput_FocusNext, 0);
    EXPECT_TRUE(gui.stacks_empty());

    // A popup open: frozen too.
    ImguiHeadless other;
    // The first two frames in the new context get the popup open before R1 is pressed. The model
    // is shared with the first half, which left it on tab 0, so a step would show as 1.
    popup = true;
    in_window(other, body, 2);
    other.nav_input(ImGuiNavInput_FocusNext, 1);
    in_window(other, body, 1);
    EXPECT_EQ(launcher_model_player_tab(md.m.get()), 0);
}

// ---- input sources

TEST(PlayersSources, CdiWithoutAndWithPads) {
    Model md("cdi");
    std::vector<SourceEntry> e = md.entries(0, {});
    // The last entry is a disabled placeholder that stands in when there is no pad to list. Player
    // 1 starts on the keyboard with the mouse.
    EXPECT_EQ(labels(e), (std::vector<std::string>{"None", "Keyboard + Mouse", "Keyboard", "(no gamepad connected)"}));
    EXPECT_TRUE(e[1].selected);
    EXPECT_FALSE(e[0].selected || e[2].selected);
    EXPECT_TRUE(e[3].disabled);
    for (const SourceEntry& x : e) EXPECT_EQ(x.tooltip, nullptr);

    e = md.entries(0, {pad(0, "Virtual Pad", kGuidA), pad(1, "Virtual Pad", kGuidA), pad(2, "Nameless", "")});
    // Pads with equal names get a running number from the second one on, so the user can tell them
    // apart.
    ASSERT_EQ(labels(e), (std::vector<std::string>{"None", "Keyboard + Mouse", "Keyboard", "Virtual Pad",
                                                   "Virtual Pad (2)"}));
    EXPECT_FALSE(e[3].disabled || e[4].disabled);
    source_entry_apply(md.m.get(), 0, e[4], nullptr, 0);
    EXPECT_EQ(md->settings.SourceP[0], 2);
    // pad_slot holds the instance id plus one, which leaves 0 to mean no device: pad 1 is stored
    // as 2.
    EXPECT_EQ(md->settings.pad_slot[0], 2);
    EXPECT_STREQ(md->settings.GuidP[0], kGuidA);
    // Both pads share one GUID, so the stored slot has to decide which entry is shown as selected.
    e = md.entries(0, {pad(0, "Virtual Pad", kGuidA), pad(1, "Virtual Pad", kGuidA)});
    EXPECT_FALSE(e[3].selected);
    EXPECT_TRUE(e[4].selected);
    source_entry_apply(md.m.get(), 0, e[2], nullptr, 0); // "Keyboard": without the mouse
    EXPECT_EQ(md->settings.SourceP[0], 1);
    EXPECT_EQ(md->settings.mouse_enabled, 0);
    EXPECT_TRUE(md.entries(0, {})[2].selected);
    // Bad input.
    SourceEntry out[4];
    // A null model, player index 8 and a capacity of 0 each give an empty list. The last call
    // shows that a short buffer cuts the list at 2 entries and returns the count written.
    EXPECT_EQ(source_entries(nullptr, 0, nullptr, 0, out, 4), 0);
    EXPECT_EQ(source_entries(md.m.get(), 8, nullptr, 0, out, 4), 0);
    EXPECT_EQ(source_entries(md.m.get(), 0, nullptr, 0, out, 0), 0);
    EXPECT_EQ(source_entries(md.m.get(), 0, nullptr, 0, out, 2), 2);
}

TEST(PlayersSources, LabelsCutBetweenCharactersAndNamesReadTo64Bytes) {
    char out[6];
    label_copy(out, sizeof out, "ab\xC3\xA9\xC3\xA9"); // "abéé": 6 bytes do not fit in 5
    // "ab" and one é fill four of the five usable bytes. The next é needs two, so it is dropped
    // whole and not split in the middle.
    EXPECT_STREQ(out, "ab\xC3\xA9");
    label_copy(out, sizeof out, nullptr);
    EXPECT_STREQ(out, "");
    Model md("cdi");
    LauncherPhysicalSource p = pad(0, "", kGuidA);
    // Overwrites the terminator too, so code that read the name as a plain C string would run past
    // the field.
    memset(p.name, 'a', sizeof p.name); // no terminator in the field
    std::vector<SourceEntry> e = md.entries(0, {p});
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(std::string(e[3].label), std::string(63, 'a'));
}

TEST(PlayersSources, SnesTakenPadMovesWithATooltip) {
    Model md("snes");
    // Player 2 holds pad 5 before the list for player 1 is built, which makes that pad taken.
    launcher_model_set_source(md.m.get(), 1, LAUNCHER_SRC_GAMEPAD, 5, "Pad", kGuidB);
    const std::vector<LauncherPhysicalSource> pads = {pad(4, "Pad", kGuidA), pad(5, "Pad", kGuidB)};
    std::vector<SourceEntry> e = md.entries(0, pads);
    const SourceEntry* taken = nullptr;
    // Looked up by id because both pads are called "Pad" and a search by label could return the
    // wrong one.
    for (const SourceEntry& x : e)
        if (x.kind == SOURCE_CANDIDATE && x.id == 5) taken = &x;
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(taken->disabled);
    ASSERT_NE(taken->tooltip, nullptr);
    EXPECT_STREQ(taken->tooltip, "Move this controller to this player. Its current player will be unassigned.");
    source_entry_apply(md.m.get(), 0, *taken, pads.data(), (int)pads.size());
    // The id 5 plus one. Moving the pad must also clear player 2, or two players would share it.
    EXPECT_EQ(md->settings.pad_slot[0], 6);
    EXPECT_EQ(md->settings.SourceP[1], 0); // its former player is unassigned
}

TEST(PlayersSources, PsxKnownPadsAndPointers) {
    // Declared before the model so that the working folder is in place before bindings are loaded
    // or saved, and goes away after the model.
    Scratch dir;
    Model md("psx");
    launcher_binds_load(md.m.get(), md.host.config_path, nullptr);
    // The pad is assigned just long enough to save bindings for it, then removed again. No pad is
    // polled below, so the entry for it must come from what was saved.
    launcher_model_set_source(md.m.get(), 0, LAUNCHER_SRC_GAMEPAD, 0, "Gamepad", kGuidA);
    ASSERT_EQ(launcher_binds_save_psx_gamepad(md.m.get(), 1), 1);
    launcher_model_set_source(md.m.get(), 0, LAUNCHER_SRC_NONE, 0, nullptr, nullptr);
    launcher_model_set_source(md.m.get(), 1, LAUNCHER_SRC_GUNCON, 0, nullptr, nullptr);
    ASSERT_EQ(md->settings.SourceP[1], LAUNCHER_SRC_GUNCON);
    std::vector<SourceEntry> e = md.entries(0, {});
    // Both pointers refer into e, which must not be rebuilt while they are in use.
    const SourceEntry* mouse = find(e, "PS1 Mouse");
    const SourceEntry* gun = find(e, "GunCon");
    ASSERT_TRUE(mouse && gun);
    EXPECT_TRUE(mouse->disabled && gun->disabled);
    EXPECT_EQ(mouse->tooltip, nullptr);
    ASSERT_NE(gun->tooltip, nullptr);
    EXPECT_NE(std::string(gun->tooltip).find("Native pointer device."), std::string::npos);
    const SourceEntry* known = nullptr;
    for (const SourceEntry& x : e)
        if (x.kind == SOURCE_CANDIDATE) known = &x;
    ASSERT_NE(known, nullptr);
    EXPECT_NE(std::string(known->label).find(" (disconnected)"), std::string::npos) << known->label;
    EXPECT_FALSE(known->disabled);
    // The remembered pad is a choice of its own, so the placeholder is not added.
    EXPECT_EQ(find(e, "(no gamepad connected)"), nullptr);
    source_entry_apply(md.m.get(), 0, *known, nullptr, 0);
    EXPECT_EQ(md->settings.SourceP[0], 2);
    EXPECT_STREQ(md->settings.GuidP[0], kGuidA);
    EXPECT_EQ(md->settings.pad_slot[0], 0); // no device behind it yet
    // A disabled pointer entry ignores the click.
    source_entry_apply(md.m.get(), 0, *gun, nullptr, 0);
    // Still the gamepad chosen above; a disabled entry must not change the model.
    EXPECT_EQ(md->settings.SourceP[0], 2);
}

TEST(PlayersSources, NesRanksPadsByName) {
    Model md("snes", "NINTENDO ENTERTAINMENT SYSTEM");
    // Model passes over a console name it cannot find, so without this check the test could run on
    // the SNES profile unnoticed.
    ASSERT_STREQ(md->profile->console_id, "nes");
    const std::vector<LauncherPhysicalSource> pads = {pad(3, "Pad", kGuidA), pad(4, "Pad", kGuidB),
                                                      pad(5, "Other", kGuidA)};
    std::vector<SourceEntry> e = md.entries(1, pads);
    // None, one keyboard entry and the three pads; there is no mouse entry as on the CD-i.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(std::string(e[2].label), "Pad"); // raw names shown, ranks handed on
    EXPECT_EQ(std::string(e[2].name), "Pad (1)");
    EXPECT_EQ(std::string(e[3].name), "Pad (2)");
    EXPECT_EQ(std::string(e[4].name), "Other");
    source_entry_apply(md.m.get(), 1, e[3], pads.data(), (int)pads.size());
    // Entry 3 is the pad with id 4, so its slot is 5. The next check builds the list again and
    // finds that same entry selected, although both pads show the label "Pad".
    EXPECT_EQ(md->settings.pad_slot[1], 5);
    EXPECT_TRUE(md.entries(1, pads)[3].selected);
    EXPECT_EQ(labels(md.entries(1, {})).back(), "(no gamepad connected)");
}

// ---- host controls

namespace {

// Plays the host's side of the input record. answer is what a query returns; a set is counted and
// stored in last_set either way, but replaces answer only when accept is true. Tests can thus look
// at a request that was refused.
struct FakeHost {
    RecompLauncherCHostInput answer{};
    bool accept = true;
    bool unterminated = false;
    int sets = 0;
    RecompLauncherCHostInput last_set{};
};
FakeHost* g_fake;

void fake_query(void*, RecompLauncherCHostInput* out) {
    *out = g_fake->answer;
    // Fills the whole name field of the copy with no terminator; the stored answer stays as it
    // was.
    if (g_fake->unterminated) memset(out->name, 'x', sizeof out->name);
}
int fake_set(void*, const RecompLauncherCHostInput* r) {
    ++g_fake->sets;
    g_fake->last_set = *r;
    if (g_fake->accept) g_fake->answer = *r;
    return g_fake->accept;
}

// Each is too long to be accepted as a path or a name. They are globals because fake_lookup hands
// out pointers to their text.
std::string g_long_path(1025, 'p');
std::string g_long_name(256, 'n');
// Each id stands for one case: 1 passes, 2 has too long a path, 4 too long a name and 5 is not
// open. Id 3 looks good here; its flaw is the 31-digit GUID the test gives the pad.
bool fake_lookup(int id, const char** path, const char** name) {
    switch (id) {
    case 1: *path = "/dev/input/event1"; *name = "Good Pad"; return true;
    case 2: *path = g_long_path.c_str(); *name = "Long Path"; return true;
    case 3: *path = "/dev/input/event3"; *name = "Short Guid"; return true;
    case 4: *path = "/dev/input/event4"; *name = g_long_name.c_str(); return true;
    default: return false; // 5: no open controller
    }
}

// Installs the fake host for one scope. g_fake is set before the table is registered because the
// callbacks use it without a null check, and the destructor goes the other way round. As a
// destructor, this also runs when a failed ASSERT leaves the test early, so the fake does not
// reach the next one.
struct HostControls {
    FakeHost fake;
    RecompLauncherCHostControls table{};
    HostControls() {
        g_fake = &fake;
        table.query_input = fake_query;
        table.set_input = fake_set;
        recomp_launcher_set_host_controls(&table);
        launcher_sources_set_pad_lookup(fake_lookup);
    }
    ~HostControls() {
        recomp_launcher_set_host_controls(nullptr);
        launcher_sources_set_pad_lookup(nullptr);
        g_fake = nullptr;
    }
};

} // namespace

TEST(PlayersHost, OnlyValidPadsAndTheHostDecides) {
    HostControls hc;
    // In these records 1 is the keyboard, 3 is none and 4 is a controller.
    hc.fake.answer.kind = 1;
    Model md("cdi");
    const std::vector<LauncherPhysicalSource> pads = {pad(1, "Good", kGuidA), pad(2, "Long", kGuidA),
                                                      pad(3, "Short", "030000005e0400008e0200001001000"),
                                                      pad(4, "Long name", kGuidA), pad(5, "Closed", kGuidA)};
    std::vector<SourceEntry> e = md.entries(0, pads);
    // Of the five pads just the first survives. Its label is the looked-up "Good Pad" and not the
    // polled name "Good", and the entry for keyboard with mouse is gone.
    EXPECT_EQ(labels(e), (std::vector<std::string>{"None", "Keyboard", "Good Pad"}));
    EXPECT_TRUE(e[1].selected);
    EXPECT_EQ(labels(md.entries(1, pads)).front(), "None"); // player 2 keeps the launcher's list
    // Refused: the model keeps its source.
    hc.fake.accept = false;
    const int before = md->settings.SourceP[0];
    source_entry_apply(md.m.get(), 0, e[2], pads.data(), (int)pads.size());
    // The full request reached the host before it was refused, so last_set has the controller's
    // path while the model is unchanged.
    EXPECT_EQ(hc.fake.last_set.kind, 4);
    EXPECT_STREQ(hc.fake.last_set.path, "/dev/input/event1");
    EXPECT_EQ(md->settings.SourceP[0], before);
    source_entry_apply(md.m.get(), 0, e[0], pads.data(), (int)pads.size());
    EXPECT_EQ(hc.fake.last_set.kind, 3);
    EXPECT_EQ(md->settings.SourceP[0], before);
    // Accepted.
    hc.fake.accept = true;
    source_entry_apply(md.m.get(), 0, e[2], pads.data(), (int)pads.size());
    // Once the host accepts, the model takes the gamepad and its GUID. The fake's answer is now
    // that request, which is why the rebuilt list and host_source_label agree on "Good Pad".
    EXPECT_EQ(md->settings.SourceP[0], 2);
    EXPECT_STREQ(md->settings.GuidP[0], kGuidA);
    e = md.entries(0, pads);
    EXPECT_TRUE(e[2].selected);
    EXPECT_STREQ(host_source_label(), "Good Pad");
    // The one pad offered has too long a path, so the list is treated as if no pad were there.
    EXPECT_EQ(labels(md.entries(0, {pad(2, "Long", kGuidA)})).back(), "(no gamepad connected)");
}

TEST(PlayersHost, RecordForms) {
    HostControls hc;
    // Kind 0 is offered once as kind 1; accepted, it is the answer.
    hc.fake.answer.kind = 0;
    RecompLauncherCHostInput r = host_input();
    EXPECT_EQ(r.kind, 1);
    // A single offer is made for the single query.
    EXPECT_EQ(hc.fake.sets, 1);
    EXPECT_EQ(hc.fake.last_set.kind, 1);
    hc.fake.answer.kind = 2;
    hc.fake.accept = false;
    EXPECT_EQ(host_input().kind, 2); // refused: the host's own record stands
    hc.fake.accept = true;
    // Starts from a cleared record so that no name from an earlier step can become the label.
    hc.fake.answer = RecompLauncherCHostInput{};
    hc.fake.answer.kind = 4;
    EXPECT_STREQ(host_source_label(), "Selected controller");
    hc.fake.answer.kind = 3;
    EXPECT_STREQ(host_source_label(), "None");
    // No input is never live, whereas the keyboard counts as live without any polled pad.
    EXPECT_FALSE(host_selected_pad_live());
    hc.fake.answer.kind = 1;
    EXPECT_STREQ(host_source_label(), "Keyboard");
    EXPECT_TRUE(host_selected_pad_live());
    // A host that leaves its texts unterminated: the launcher ends them.
    hc.fake.answer.kind = 4;
    hc.fake.unterminated = true;
    // The last byte of the field is given up for the terminator, leaving 255 characters.
    EXPECT_EQ(strlen(host_input().name), 255u);
    EXPECT_EQ(strlen(host_source_label()), 255u);
    hc.fake.unterminated = false;
    // Live: a polled pad with the record's path and GUID.
    snprintf(hc.fake.answer.path, sizeof hc.fake.answer.path, "/dev/input/event1");
    snprintf(hc.fake.answer.guid, sizeof hc.fake.answer.guid, "%s", kGuidA);
    // Writes the launcher's own pad list in place of polling. Id 1 leads fake_lookup to the path
    // set in the record above, so path and GUID both match.
    g_pads[0] = pad(1, "Good", kGuidA);
    g_pad_count = 1;
    EXPECT_TRUE(host_selected_pad_live());
    // Same path but another GUID: a different controller at the same place does not count as the
    // selected one.
    g_pads[0] = pad(1, "Good", kGuidB);
    EXPECT_FALSE(host_selected_pad_live());
    // The list is global, so it is emptied again for the tests that follow.
    g_pad_count = 0;
    // Without the table: nothing is asked.
    recomp_launcher_set_host_controls(nullptr);
    EXPECT_EQ(host_input().kind, 0);
    EXPECT_FALSE(host_controls_usable());
}

// ---- cards

TEST(PlayersCards, PadPictureAndStatusTables) {
    Model md("psx");
    static const char kAnalog[] = "pad_analog.tga";
    // Without an analog picture the generic one is used whatever the mode. On a keyboard (source
    // 1) without mode rows the picture is digital even in mode 1; with rows, or with a gamepad,
    // the mode decides, 1 for analog and 2 for digital.
    const struct {
        const char* analog;
        bool rows;
        int source, mode, want;
    } kPictures[] = {
        {nullptr, false, 1, 2, PLAYER_PAD_GENERIC}, {kAnalog, false, 1, 1, PLAYER_PAD_DIGITAL},
        {kAnalog, true, 1, 1, PLAYER_PAD_ANALOG},   {kAnalog, true, 2, 2, PLAYER_PAD_DIGITAL},
        {kAnalog, false, 2, 1, PLAYER_PAD_ANALOG},
    };
    // Static because md.prof keeps a plain pointer to the rows.
    static const LauncherProfilePadMode kRows[] = {{1, "A", 0}, {2, "B", 0}};
    for (const auto& c : kPictures) {
        md.prof.pad_picture_analog = c.analog;
        md.prof.pad_modes = c.rows ? kRows : nullptr;
        md.prof.pad_mode_count = c.rows ? 2 : 0;
        md->settings.SourceP[0] = c.source;
        md->settings.pad_mode[0] = c.mode;
        EXPECT_EQ(player_pad_picture(md.m.get(), 0), c.want) << (c.analog ? 1 : 0) << c.rows << c.source << c.mode;
    }
    // Compares addresses, so this proves that the same texture object is returned and not a copy
    // of it.
    EXPECT_EQ(&player_pad_texture(PLAYER_PAD_GENERIC), &g_pad);
    Model cdi("cdi");
    EXPECT_EQ(player_pad_picture(cdi.m.get(), 0), PLAYER_PAD_GENERIC); // the CD-i profile names no picture

    // In the column form, a gamepad on Saturn or GCN needs a nonzero instance to read as
    // connected, and the case of the console id does not matter. PlayStation does not look at the
    // instance, and neither does a keyboard. Source 0 is not assigned on any console.
    const struct {
        const char* console;
        int source, instance;
        bool column;
        const char* text;
        bool on;
    } kStatus[] = {
        {"saturn", 2, 0, true, "disconnected", false}, {"Saturn", 2, 0, false, "connected", true},
        {"GCN", 2, 0, true, "disconnected", false},    {"saturn", 2, 7, true, "connected", true},
        {"psx", 2, 0, true, "connected", true},        {"saturn", 0, 0, true, "not assigned", false},
        {"wii", 1, 0, true, "connected", true},
    };
    for (const auto& c : kStatus) {
        // The model's profile pointer leads to md.prof, so the new console applies to the very
        // next call.
        md.prof.console_id = c.console;
        md->settings.SourceP[1] = c.source;
        md->pad_instance[1] = c.instance;
        const PlayerStatus s = player_status(md.m.get(), 1, c.column);
        EXPECT_STREQ(s.text, c.text) << c.console << c.source << c.instance << c.column;
        EXPECT_EQ(s.on, c.on);
    }
    EXPECT_STREQ(player_status(nullptr, 0, true).text, "not assigned");
}

TEST(PlayersCards, KeyboardLockPointerAndMousePort) {
    ImguiHeadless gui;
    Model md("psx"); // pad modes shown and switchable, no mode rows
    md.prof.pad_modes = nullptr;
    // With no mode rows a keyboard is locked to the digital pad, which the first half of this test
    // relies on.
    md.prof.pad_mode_count = 0;
    launcher_model_set_source(md.m.get(), 0, LAUNCHER_SRC_KEYBOARD, 0, nullptr, nullptr);
    md->settings.pad_mode[0] = 1;
    auto panel = [&] { draw_player_panel(md.m.get(), md.th, 0, 400); };
    in_window(gui, panel);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("controller.mode.0", &it)); // Analog
    // No button of the row is highlighted: no accent in it.
    auto accent_in_row = [&] {
        int n = 0;
        // Counts the accent-coloured vertices of the last frame within the button's height. It
        // reads the item by reference, so a successful lookup must have filled it first.
        for (const ImDrawVert& v : gui.vertices())
            n += v.col == ui_col(md.th.accent) && v.pos.y >= it.y && v.pos.y <= it.y + it.h;
        return n;
    };
    EXPECT_EQ(accent_in_row(), 0);
    md->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD;
    in_window(gui, panel);
    EXPECT_GT(accent_in_row(), 0); // unlocked, Analog is the current button
    md->settings.SourceP[0] = LAUNCHER_SRC_KEYBOARD;
    click(gui, "controller.mode.0", panel);
    EXPECT_EQ(md->settings.pad_mode[0], 1); // inert
    // The lock holds back the Analog button alone; the second one can still be clicked and stores
    // mode 2.
    click(gui, "controller.mode.1", panel);
    EXPECT_EQ(md->settings.pad_mode[0], 2);
    md->settings.pad_mode[0] = 1;
    // The lock changes what is shown, not what is stored: mode 1 appears as 2 on the keyboard and
    // comes back as 1 once the source is a gamepad.
    EXPECT_EQ(player_displayed_mode(md.m.get(), 0), 2); // the dashboard's "D-Pad"
    md->settings.SourceP[0] = LAUNCHER_SRC_GAMEPAD;
    EXPECT_EQ(player_displayed_mode(md.m.get(), 0), 1);
    // A pointer source hides the buttons.
    md->settings.SourceP[0] = LAUNCHER_SRC_PS1_MOUSE;
    in_window(gui, panel);
    EXPECT_FALSE(ui_item_find("controller.mode.0", &it));
    EXPECT_FALSE(ui_item_find("controller.mouse_port", &it)); // two players: no pairing
    EXPECT_TRUE(ui_item_find("controller.configure", &it));
    EXPECT_TRUE(gui.stacks_empty());
    // One PlayStation player with the mouse paired: the port combo on port 0 only.
    md->player_count = 1;
    // The combo depends on this pairing, so its checks below would say nothing if the port were 0.
    ASSERT_NE(launcher_model_mouse_pair_port(md.m.get()), 0);
    in_window(gui, panel);
    EXPECT_TRUE(ui_item_find("controller.mouse_port", &it));
    in_window(gui, [&] { draw_player_panel(md.m.get(), md.th, 1, 400); });
    EXPECT_FALSE(ui_item_find("controller.mouse_port", &it));
    // Configure opens the controller view on that player.
    click(gui, "controller.configure", panel);
    // View 2 is the controller view.
    EXPECT_EQ(md->view, 2);
}

TEST(PlayersCards, ImageFitCentered) {
    ImguiHeadless gui;
    // The box is 120 by 78 in an area 200 wide. A 240 by 78 image is halved to 120 by 39, and (200
    // - 120) / 2 = 40 is the left offset in all three cases. Id 0 means not loaded; a height of 0
    // has no usable ratio, so the box keeps its size.
    const struct {
        LauncherTexture tex;
        float want_w, want_h, want_x;
    } kCases[] = {
        {{7, 240, 78}, 120, 39, 40},   // loaded: scaled by min(120/240, 78/78)
        {{0, 240, 78}, 120, 78, 40},   // not loaded: the box
        {{7, 240, 0}, 120, 78, 40},    // height 0: the box, no image
    };
    for (const auto& c : kCases) {
        ImVec2 min, size;
        float left = 0;
        in_window(gui, [&] {
            // Read before the image is drawn, since drawing moves the cursor.
            left = ImGui::GetCursorScreenPos().x;
            image_fit_centered(c.tex, 120, 78, 200);
            min = ImGui::GetItemRectMin();
            size = ImGui::GetItemRectSize();
        });
        EXPECT_FLOAT_EQ(size.x, c.want_w) << c.tex.id << " " << c.tex.height;
        EXPECT_FLOAT_EQ(size.y, c.want_h);
        EXPECT_FLOAT_EQ(min.x - left, c.want_x);
    }
}

// ---- keyboard-profile cache

namespace {

// Answers for the profile cache and counts the calls, so a test can tell a real read from a cached
// one. names is the list, in_use the profile reported as active, and a changed stamp signals that
// the list may be out of date.
struct FakeBridge {
    int lists = 0, uses = 0, stamps = 0;
    std::vector<std::string> names{"Default", "Fast"};
    std::string in_use;
    uint32_t stamp = 1;
};
FakeBridge* g_bridge;

// Each row is 33 bytes, 32 characters and a terminator. Names beyond cap are left out of both the
// rows and the returned count.
int fake_list(LauncherModel*, char (*out)[33], int cap) {
    ++g_bridge->lists;
    int n = 0;
    for (const std::string& s : g_bridge->names)
        if (n < cap) snprintf(out[n++], 33, "%s", s.c_str());
    return n;
}
void fake_in_use(LauncherModel*, int, char* out, int size) {
    ++g_bridge->uses;
    snprintf(out, size, "%s", g_bridge->in_use.c_str());
}
uint32_t fake_stamp(LauncherModel*, int) {
    ++g_bridge->stamps;
    return g_bridge->stamp;
}

} // namespace

TEST(PlayersKbCache, ReadsWhenDueAndKeepsListedSpelling) {
    FakeBridge fake;
    g_bridge = &fake;
    const KbProfileBridge bridge = {fake_list, fake_in_use, fake_stamp};
    // The bridge and the fake are locals, so the bridge is taken out again at the end. The checks
    // between are all EXPECT, which do not leave the test early and so cannot skip that step.
    kb_profile_set_bridge(&bridge);
    Model md("cdi");
    // The cache is global and may hold what another test read; marking it stale forces the first
    // read.
    g_kb_profiles.stale = 1;
    // Reads just when the cache says it is due, so the list counter shows which changes cause a
    // read: staleness, a new stamp or another player.
    auto draw = [&](int p) {
        if (kb_profile_due(md.m.get(), p)) kb_profile_read(md.m.get(), p);
    };
    draw(0); // stale
    EXPECT_EQ(fake.lists, 1);
    EXPECT_STREQ(g_kb_profiles.selected, "Default");
    draw(0); // same player, same stamp
    EXPECT_EQ(fake.lists, 1);
    fake.stamp = 2;
    draw(0);
    EXPECT_EQ(fake.lists, 2);
    draw(1); // another player
    EXPECT_EQ(fake.lists, 3);
    EXPECT_EQ(g_kb_profiles.player, 1);
    // "fast" with "Fast" listed keeps "Fast".
    snprintf(g_kb_profiles.selected, sizeof g_kb_profiles.selected, "fast");
    // Called directly because player and stamp are unchanged and draw would skip the read. The
    // match ignores case and the listed spelling replaces the stored one.
    kb_profile_read(md.m.get(), 1);
    EXPECT_STREQ(g_kb_profiles.selected, "Fast");
    // Renamed away: the name in use, else "Default".
    fake.names = {"Default", "Slow"};
    fake.in_use = "Slow";
    // "Fast" is no longer in the list, so the selection moves to the profile in use.
    kb_profile_read(md.m.get(), 1);
    EXPECT_STREQ(g_kb_profiles.selected, "Slow");
    snprintf(g_kb_profiles.selected, sizeof g_kb_profiles.selected, "Gone");
    fake.in_use = "";
    kb_profile_read(md.m.get(), 1);
    EXPECT_STREQ(g_kb_profiles.selected, "Default");
    EXPECT_EQ(g_kb_profiles.count, 2);
    EXPECT_EQ(g_kb_profiles.stale, 0);
    kb_profile_set_bridge(nullptr);
    g_bridge = nullptr;
}

// ---- the panel

TEST(PlayersPanel, LayoutsByWidthPaksAndForms) {
    Model md("cdi");
    EXPECT_TRUE(controller_panel_two_columns(600 + md.th.space_md, md.th));
    EXPECT_FALSE(controller_panel_two_columns(600 + md.th.space_md - 1, md.th));
    ImguiHeadless gui(1100, 700);
    // The body captures this by reference, so one lambda draws the column at whatever width is set
    // before the call.
    float width = 0;
    auto body = [&] {
        ImGui::BeginChild("col", ImVec2(width, 600));
        panel_controller_draw(md.m.get(), md.th);
        ImGui::EndChild();
    };
    // CD-i: one full-width card, no strip.
    width = 500;
    in_window(gui, body, 3);
    ImGuiWindow* pc = child(gui, "pc");
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(child(gui, "player0"), nullptr);
    UiNamedItem it;
    EXPECT_FALSE(ui_item_find("player_tabs.0", &it));
    EXPECT_TRUE(ui_item_find("controller.src", &it));
    const float inner = pc->Size.x;
    // A pak port: half the width from exactly 600 + space_md on.
    md->pak_ports = 1;
    md->tpak_override[0] = 1;
    // The width checks that follow need a pak to show beside the card, so the test stops here if
    // the override did not produce one.
    ASSERT_EQ(launcher_model_n64_pak_kind(md.m.get(), 0), 1);
    // At exactly the limit the gap comes off first and the card gets 600 / 2 = 300. One unit less
    // gives a single column, and the card takes the full width.
    for (const float extra : {0.0f, -1.0f}) {
        ImGuiWindow* col = nullptr;
        width = 0;
        in_window(gui, [&] {
            ImGui::BeginChild("col2", ImVec2(600 + md.th.space_md + extra, 600));
            col = ImGui::GetCurrentWindow();
            const float avail = ImGui::GetContentRegionAvail().x;
            // Confirms that the child adds no padding, otherwise the limit would be tested at the
            // wrong width.
            EXPECT_FLOAT_EQ(avail, 600 + md.th.space_md + extra);
            panel_controller_draw(md.m.get(), md.th);
            ImGui::EndChild();
        }, 3);
        (void)col;
        ImGuiWindow* card = child(gui, "pc");
        ASSERT_NE(card, nullptr);
        EXPECT_FLOAT_EQ(card->Size.x, extra == 0 ? 300 : 600 + md.th.space_md - 1) << extra;
    }
    // Both settings go back so that the next sections run without a pak.
    md->tpak_override[0] = 0;
    md->pak_ports = 0;
    (void)inner;
    // The tabbed dashboard: the card inside "pc_tab".
    md.prof.tabbed_home = 1;
    width = 700;
    in_window(gui, body, 3);
    EXPECT_NE(child(gui, "pc_tab"), nullptr);
    EXPECT_NE(child(gui, "player0"), nullptr);
    md.prof.tabbed_home = 0;
    // Hidden cards: only the peripherals box.
    md->controller_cards_hidden = 1;
    in_window(gui, body, 2);
    EXPECT_EQ(child(gui, "player0"), nullptr);
    EXPECT_FALSE(ui_item_find("controller.src", &it));
    EXPECT_TRUE(gui.stacks_empty());
    // Nothing for a null model.
    in_window(gui, [&] { panel_controller_draw(nullptr, md.th); });
    // Player index 8 is one past the last. Like the null model, it must return without leaving
    // anything on ImGui's stacks.
    in_window(gui, [&] { draw_player_panel(md.m.get(), md.th, 8, 300); });
    EXPECT_TRUE(gui.stacks_empty());
}

TEST(PlayersPanel, PsxStripTabs) {
    ImguiHeadless gui;
    Model md("psx");
    auto body = [&] { panel_controller_draw(md.m.get(), md.th); };
    in_window(gui, body, 2);
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find("player_tabs.1", &it));
    // Two players give two tabs, with indexes 0 and 1.
    EXPECT_FALSE(ui_item_find("player_tabs.2", &it));
    EXPECT_NE(child(gui, "player0"), nullptr);
    click(gui, "player_tabs.1", body);
    EXPECT_EQ(launcher_model_player_tab(md.m.get()), 1);
    // Drawn again so that the old card is no longer active; child skips it then, and the checks
    // show that one card is drawn at a time.
    in_window(gui, body, 2);
    EXPECT_NE(child(gui, "player1"), nullptr);
    EXPECT_EQ(child(gui, "player0"), nullptr);
}
