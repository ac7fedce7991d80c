// Keyboard-profile adapters on consoles made for the case, the SNES pad
// claims, and the PlayStation gamepad profiles and seat sync.
#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_binds_kb.h"
#include "launcher/bindings/launcher_binds_pad_profiles.h"
#include "launcher/bindings/launcher_binds_snes_pad.h"
#include "launcher/bindings/rui_gb_binds.h"
#include "launcher/bindings/rui_pad_consoles.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_seats.h"
#include "tests/launcher/bindings/services_fixture.h"
#include "tests/support/launcher_hosts.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A model of one console whose profile the case makes.
struct Console {
    LauncherSystemProfile profile{};
    // The profile points into this vector, and the model points at the profile. The vector must
    // not grow after the constructor, and a Console must stay where it was built, or those
    // pointers go stale.
    std::vector<LauncherProfileButton> buttons;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    // Each button gets its position in the list as its input number, so the order of the names
    // decides what an index in the tests means. The config file is loaded by relative name, which
    // is why the tests create their scratch folder before the console.
    Console(const char* id, std::vector<const char*> names, int players = 8) {
        for (size_t i = 0; i < names.size(); ++i) buttons.push_back({names[i], (int32_t)i});
        profile.console_id = id;
        profile.buttons = buttons.data();
        profile.button_count = (int32_t)buttons.size();
        m->profile = &profile;
        m->player_count = players;
        launcher_binds_load(m.get(), "config.ini", nullptr);
    }
};

// Counts occurrences, not lines: two on one line count as 2. The results equal line counts below
// because a saved binding holds one " = ".
int count_lines_with(const std::string& text, const char* what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Positions are the input numbers used in the checks, so 0 is Up, 4 is A and 11 is Select. The NES
// and Genesis cases borrow the same list.
const std::vector<const char*> kSnesNames = {"Up", "Down", "Left", "Right", "A",     "B",
                                             "X",  "Y",    "L",    "R",     "Start", "Select"};

TEST(Adapters, GenericInputsFollowTheProfileAndTheMap) {
    ScratchFolder folder;
    Console snes("snes", kSnesNames);
    {
        ASSERT_EQ(launcher_binds_kb_profile_save_as(snes.m.get(), 1, "S", 0), 0);
        std::string text = folder.read("profiles/snes/S.ini");
        EXPECT_EQ(count_lines_with(text, " = "), 12) << text;
        // The newline before the key ensures that it starts a line. "Select" is the twelfth name,
        // so this also shows that the list was written to its end, in lower case.
        EXPECT_NE(text.find("\nselect "), std::string::npos) << text;
    }
    // 14 buttons, but the 3DO map has 11 entries.
    Console tdo("3do", {"Up", "Down", "Left", "Right", "A", "B", "C", "L Shoulder", "R", "Play", "Stop", "X", "",
                        "Z"});
    {
        ASSERT_EQ(launcher_binds_kb_profile_save_as(tdo.m.get(), 2, "T", 0), 0);
        std::string text = folder.read("profiles/3do/T.ini");
        // The eleven inputs run from Up to Stop. X, the empty name and Z lie beyond the map and
        // are not saved.
        EXPECT_EQ(count_lines_with(text, " = "), 11) << text;
        // The key is made from the button name, in lower case with the space turned into an
        // underscore.
        EXPECT_NE(text.find("\nl_shoulder "), std::string::npos) << text;
    }
    {
        // Without buttons there is nothing to save: support is denied and saving returns 6, the
        // code that loading also gives for an unsupported player further down.
        Console none("snes", {});
        EXPECT_EQ(launcher_binds_kb_profiles_supported(none.m.get(), 1), 0);
        EXPECT_EQ(launcher_binds_kb_profile_save_as(none.m.get(), 1, "S", 0), 6);
    }
}

TEST(Adapters, N64LoadChangesEveryPlayersKeyboardColumn) {
    ScratchFolder folder;
    std::vector<const char*> names = {"A", "B", "Z", "Start", "Up", "Down", "Left", "Right", "L Shoulder",
                                      "R", "C-Up", "C-Down", "", "C-Right", "S1", "S2", "S3", "S4"};
    Console n64("n64", names, 4);
    launcher_binds_set_button(n64.m.get(), 1, 0, SDL_SCANCODE_Q);
    ASSERT_EQ(launcher_binds_kb_profile_save_as(n64.m.get(), 1, "N", 0), 0);
    std::string text = folder.read("profiles/n64/N.ini");
    // The thirteenth name is empty, so the key is built from its index, 12.
    EXPECT_NE(text.find("\nbutton12 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nl_shoulder "), std::string::npos) << text;
    // Set through player 1 and read from player 4's column: the keyboard bindings are common to
    // all players. This also replaces Q, so the load has something to restore.
    launcher_binds_set_button(n64.m.get(), 1, 0, SDL_SCANCODE_W);
    EXPECT_STREQ(n64.m->bind_label[3][0], "W");
    // Loading for player 3 must bring Q back in all four columns, not just in the third.
    ASSERT_EQ(launcher_binds_kb_profile_load(n64.m.get(), 3, "N"), 0);
    for (int p = 0; p < 4; ++p) EXPECT_STREQ(n64.m->bind_label[p][0], "Q") << p;
    // Players are numbered from 1 and this console has four, so 5 is the first number refused.
    EXPECT_EQ(launcher_binds_kb_profiles_supported(n64.m.get(), 5), 0);
    EXPECT_EQ(launcher_binds_kb_profile_load(n64.m.get(), 5, "N"), 6);
}

TEST(Adapters, GameBoyLoadUnbindsFirst) {
    ScratchFolder folder;
    Console gb("gb", {"Up", "Down", "Left", "Right", "A", "B", "Start", "Select"}, 1);
    // Player 1's B (input 5) away from its default; the profile names A only.
    launcher_binds_set_button_slot(gb.m.get(), 1, 5, 0, SDL_SCANCODE_W);
    // Written by hand because the case needs a profile that leaves inputs out; this one names A
    // for player 1 and nothing else.
    ASSERT_EQ(system("mkdir -p profiles/gb && printf '[player1]\\na = Q\\n' > profiles/gb/G.ini"), 0);
    ASSERT_EQ(launcher_binds_kb_profile_load(gb.m.get(), 1, "G"), 0);
    EXPECT_STREQ(gb.m->bind_label[0][4], "Q");
    // The profile gives A a single key, so its second slot ends up empty and does not keep the key
    // it had.
    EXPECT_STREQ(gb.m->bind_label_alt[0][4], "(unbound)");
    // B is not named in the profile. Both its slots must be back at their defaults, so the W set
    // earlier is gone.
    for (int s = 0; s < 2; ++s) {
        char want[32];
        launcher_binds_key_label(rui_gb_binds_default(5, s), want);
        EXPECT_STREQ(s ? gb.m->bind_label_alt[0][5] : gb.m->bind_label[0][5], want) << s;
    }
    EXPECT_EQ(launcher_binds_kb_profiles_supported(gb.m.get(), 2), 0);
}

TEST(Adapters, SaveLoadInUse) {
    for (const char* id : {"nes", "genesis"}) {
        // Created inside the loop, so the second console starts without the first one's profiles
        // and the name "Mine" is free again.
        ScratchFolder folder;
        Console c(id, kSnesNames);
        char name[33];
        launcher_binds_set_button(c.m.get(), 2, 0, SDL_SCANCODE_KP_1);
        ASSERT_EQ(launcher_binds_kb_profile_save_as(c.m.get(), 2, "Mine", 0), 0) << id;
        // The same name again with 0 as the last argument is turned down with code 3 and not
        // written over.
        EXPECT_EQ(launcher_binds_kb_profile_save_as(c.m.get(), 2, "Mine", 0), 3) << id;
        launcher_binds_kb_profile_in_use(c.m.get(), 2, name, sizeof name);
        EXPECT_STREQ(name, "Mine") << id;
        // Changing one key is enough for the profile to stop counting as in use. Loading it again
        // restores both the key and the name.
        launcher_binds_set_button(c.m.get(), 2, 0, SDL_SCANCODE_KP_2);
        launcher_binds_kb_profile_in_use(c.m.get(), 2, name, sizeof name);
        EXPECT_STREQ(name, "") << id;
        ASSERT_EQ(launcher_binds_kb_profile_load(c.m.get(), 2, "Mine"), 0) << id;
        launcher_binds_kb_profile_in_use(c.m.get(), 2, name, sizeof name);
        EXPECT_STREQ(name, "Mine") << id;
        EXPECT_STREQ(c.m->bind_label[1][0], SDL_GetScancodeName(SDL_SCANCODE_KP_1)) << id;
        char names[4][33];
        // One profile was saved, yet the list has two entries. With room for none it returns 0.
        EXPECT_EQ(launcher_binds_kb_profile_list(c.m.get(), names, 4), 2) << id;
        EXPECT_EQ(launcher_binds_kb_profile_list(c.m.get(), names, 0), 0) << id;
        // The delete uses the new name, so its success also confirms the rename.
        EXPECT_EQ(launcher_binds_kb_profile_rename(c.m.get(), "Mine", "Yours"), 0) << id;
        EXPECT_EQ(launcher_binds_kb_profile_delete(c.m.get(), "Yours"), 0) << id;
    }
}

// ---- SNES claims

struct Snes : Console {
    Snes() : Console("snes", kSnesNames) {}
    void seat(int s, const char* guid, int id = 0) {
        launcher_model_set_source(m.get(), s, LAUNCHER_SRC_GAMEPAD, id, "Gamepad", guid);
    }
};

// Two seats want the same device and only one is connected. The first seat claims it; the second
// must be released, not share it.
TEST(Claims, OneGuidTwoSeatsOnePad) {
    ScratchFolder folder;
    Snes c;
    c.seat(0, kGuidA, 0);
    c.seat(1, kGuidA, 4);
    LauncherPhysicalSource pads[] = {pad(0, "Pad A", kGuidA)};
    launcher_binds_hydrate_snes_pad_names(c.m.get(), pads, 1);
    // The slot is the pad's instance number plus 1, so instance 0 gives 1 and 0 is left to mean no
    // pad.
    EXPECT_EQ(c.m->settings.pad_slot[0], 1);
    EXPECT_EQ(c.m->settings.pad_slot[1], 0);
    // The seat came in with instance 4, which no longer matches a pad and is cleared.
    EXPECT_EQ(c.m->pad_instance[1], 0);
    EXPECT_STREQ(c.m->pad_display_name[0], "Pad A");
    // Unplugged: the first seat lets go as well.
    launcher_binds_hydrate_snes_pad_names(c.m.get(), nullptr, 1);
    EXPECT_EQ(c.m->settings.pad_slot[0], 0);
}

TEST(Claims, SeatWithoutGuidTakesTheFirstFreePadAndItsProfile) {
    ScratchFolder folder;
    // The profile has to be on disk before the console is built, since its constructor loads the
    // file.
    folder.write("config.ini", std::string("[Controller.") + kGuidB +
                                   "]\nControls = DpadUp, DpadDown, DpadLeft, DpadRight, Back, Start, A, B\n"
                                   "Deadzone = 25\nName = Saved B\n");
    Snes c;
    c.seat(0, "", 7);
    // Nine pads, one more than there are seats. The first has no GUID and is passed over, so the
    // seat takes the second, and its old instance 7 matches none of them.
    LauncherPhysicalSource pads[9];
    pads[0] = pad(3, "No Guid", "");
    pads[1] = pad(5, "Pad B", kGuidB);
    for (int i = 2; i < 9; ++i) pads[i] = pad(10 + i, "Other", kGuidA);
    launcher_binds_hydrate_snes_pad_names(c.m.get(), pads, 9);
    EXPECT_STREQ(c.m->settings.GuidP[0], kGuidB);
    // Instance 5 plus 1.
    EXPECT_EQ(c.m->settings.pad_slot[0], 6);
    EXPECT_EQ(c.m->settings.DeadzoneP[0], 25);
    EXPECT_STREQ(c.m->pad_display_name[0], "Saved B");
    // The profile's controls became player 1's map: entry 6 (A) is now "A".
    EXPECT_STREQ(c.m->pad_bind_label[0][4], "A");
    // The map is also written back to the config file, not just changed in the model.
    EXPECT_NE(folder.read("config.ini").find("[GamepadMap]\nControls = DpadUp"), std::string::npos)
        << folder.read("config.ini");
}

TEST(Claims, SavedNameBeatsTheDevice) {
    ScratchFolder folder;
    folder.write("config.ini", std::string("[Controller.") + kGuidA + "]\nName = Mine\n");
    Snes c;
    // Both pads are connected, but just the first has a saved name. The second shows that the
    // device's name is used when nothing is saved.
    c.seat(0, kGuidA, 0);
    c.seat(1, kGuidB, 1);
    LauncherPhysicalSource pads[] = {pad(0, "Pad A", kGuidA), pad(1, "Pad B", kGuidB)};
    launcher_binds_hydrate_snes_pad_names(c.m.get(), pads, 2);
    EXPECT_STREQ(c.m->pad_display_name[0], "Mine");
    EXPECT_STREQ(c.m->pad_display_name[1], "Pad B");
}

TEST(Claims, BadSnesIndexesWriteNothing) {
    ScratchFolder folder;
    Snes c;
    // The two values next to the valid players 0 to 7. The calls below do the same for the inputs,
    // 0 to 11.
    for (int player : {-1, 8}) {
        EXPECT_EQ(snes_gamepad_reset_player(player), 0);
        snes_gamepad_set_button(c.m.get(), player, 0, 1, 0, 0);
    }
    snes_gamepad_set_button(c.m.get(), 0, 12, 1, 0, 0);
    snes_gamepad_set_button(c.m.get(), 0, -1, 1, 0, 0);
    // The file did not exist before, so its absence shows that none of the refused calls wrote
    // anything.
    EXPECT_FALSE(folder.has("config.ini"));
    char entries[SNES_PAD_ENTRIES][SNES_PAD_NAME_SIZE];
    // Reading for a player out of range still fills the entries, here with B at entry 6, and
    // leaves no array unset.
    snes_gamepad_read_config_order(9, entries);
    EXPECT_STREQ(entries[6], "B");
}

// ---- PlayStation

struct Psx {
    RecompLauncherCHost host{};
    LauncherSettings settings{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    Psx() {
        launcher_test_host_psx(&host, "");
        // Cleared before the model is built from the host, so the case runs without a keybinds
        // file.
        host.keybinds_path = nullptr;
        launcher_model_init(m.get(), &settings, &host, nullptr);
        launcher_binds_load(m.get(), host.config_path, nullptr);
    }
    // The name is put into the model directly and not into the pad file, so a test can tell what a
    // later call has stored.
    void seat(int s, const char* guid, const char* name = "Gamepad") {
        launcher_model_set_source(m.get(), s, LAUNCHER_SRC_GAMEPAD, 0, name, guid);
        snprintf(m->pad_display_name[s], sizeof m->pad_display_name[s], "%s", name);
    }
    // Looks the name up in the pad file's data and not in the model. Comparing both shows whether
    // a change reached the stored profile as well as the screen.
    std::string stored(const char* guid) {
        char out[64];
        rui_psx_pad_binds_name(launcher_binds_psx_pad_file(), guid, out, sizeof out);
        return out;
    }
};

TEST(Psx, SaveRenameDelete) {
    ScratchFolder folder;
    Psx c;
    c.seat(0, kGuidA);
    c.seat(1, kGuidB);
    // Seats 0 and 2 share one GUID, so a change to player 1's pad also concerns player 3.
    c.seat(2, kGuidA);
    ASSERT_EQ(launcher_binds_save_psx_gamepad(c.m.get(), 1), 1);
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // ones would become part of the last escape.
    EXPECT_EQ(c.stored(kGuidA), "Controller \xE2\x80\xA6" "11111111");
    EXPECT_STREQ(c.m->pad_display_name[0], "Controller \xE2\x80\xA6" "11111111");
    ASSERT_EQ(launcher_binds_rename_psx_gamepad(c.m.get(), 1, "Mine"), 1);
    EXPECT_EQ(launcher_binds_psx_name_is_custom(kGuidA), 1);
    EXPECT_EQ(launcher_binds_psx_name_is_custom(""), 0);
    // Each seat that uses the deleted GUID falls back to the keyboard. Seat 1 has another pad and
    // keeps it.
    ASSERT_EQ(launcher_binds_delete_psx_gamepad(c.m.get(), 1), 1);
    EXPECT_EQ(c.m->settings.SourceP[0], LAUNCHER_SRC_KEYBOARD);
    EXPECT_EQ(c.m->settings.SourceP[2], LAUNCHER_SRC_KEYBOARD);
    EXPECT_EQ(c.m->settings.SourceP[1], LAUNCHER_SRC_GAMEPAD);
    EXPECT_EQ(launcher_binds_save_psx_gamepad(c.m.get(), 9), 0);
}

TEST(Psx, SyncAttachesSeats) {
    ScratchFolder folder;
    Psx c;
    c.seat(0, "");
    c.seat(1, "");
    // With no pads connected the seats stay without a GUID and nothing is made up for them.
    launcher_binds_sync_psx_pad_sources(c.m.get(), nullptr, 0);
    EXPECT_STREQ(c.m->settings.GuidP[0], "");
    LauncherPhysicalSource pads[] = {pad(4, "Pad A", kGuidA)};
    launcher_binds_sync_psx_pad_sources(c.m.get(), pads, 1);
    // Every pad is taken when the second seat looks, so it shares the first.
    for (int s = 0; s < 2; ++s) {
        EXPECT_STREQ(c.m->settings.GuidP[s], kGuidA) << s;
        EXPECT_EQ(c.m->pad_instance[s], 4) << s;
        EXPECT_STREQ(c.m->pad_display_name[s], "Pad A") << s;
    }
    // Syncing stores the device's name for a pad that had none.
    EXPECT_EQ(c.stored(kGuidA), "Pad A");
    // Unplugged: the stored name stays and the instance goes.
    launcher_binds_sync_psx_pad_sources(c.m.get(), pads, 0);
    EXPECT_EQ(c.m->pad_instance[0], 0);
    EXPECT_STREQ(c.m->pad_display_name[0], "Pad A");
}

TEST(Psx, CustomNameStays) {
    ScratchFolder folder;
    Psx c;
    c.seat(0, kGuidA);
    // Renaming marks the name as custom. Neither the sync nor the launch preparation may then
    // replace it with the name the device reports.
    ASSERT_EQ(launcher_binds_rename_psx_gamepad(c.m.get(), 1, "My Pad"), 1);
    LauncherPhysicalSource pads[] = {pad(2, "Other Name", kGuidA)};
    launcher_binds_sync_psx_pad_sources(c.m.get(), pads, 1);
    EXPECT_STREQ(c.m->pad_display_name[0], "My Pad");
    launcher_binds_prepare_psx_launch(c.m.get(), pads, 1);
    EXPECT_EQ(c.stored(kGuidA), "My Pad");
    EXPECT_STREQ(c.m->pad_display_name[0], "My Pad");
}

TEST(Psx, PrepareGivesEachSeatItsPad) {
    ScratchFolder folder;
    Psx c;
    c.seat(0, "");
    c.seat(1, "");
    LauncherPhysicalSource pads[] = {pad(0, "Pad A", kGuidA), pad(1, "Pad B", kGuidB)};
    // With a free pad for each seat they are handed out in order, and both names are stored.
    // Sharing, as in the sync case with one pad, happens when no free pad is left.
    launcher_binds_prepare_psx_launch(c.m.get(), pads, 2);
    EXPECT_STREQ(c.m->settings.GuidP[0], kGuidA);
    EXPECT_STREQ(c.m->settings.GuidP[1], kGuidB);
    EXPECT_EQ(c.stored(kGuidA), "Pad A");
    EXPECT_EQ(c.stored(kGuidB), "Pad B");
    EXPECT_STREQ(c.m->pad_display_name[1], "Pad B");
}

TEST(Names, CutOnACharacterBoundary) {
    char out[64];
    // The buffer has room for 63 bytes and a NUL, and the name is 62 + 3 = 65 bytes long. A plain
    // cut would keep the first byte of the last character; the whole character goes instead,
    // leaving 62.
    std::string name(62, 'a');
    name += "\xE2\x80\xA6";  // bytes 62..64
    launcher_binds_copy_name(out, name.c_str());
    EXPECT_EQ(std::string(out), std::string(62, 'a'));
    // A null name gives an empty string, so the text from the copy before must not remain.
    launcher_binds_copy_name(out, nullptr);
    EXPECT_STREQ(out, "");
}

} // namespace
