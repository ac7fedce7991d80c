// The 22 system profiles, in layout order, and the choice of one by the
// host's system name.
#include "launcher/model/launcher_profiles.h"

#include "launcher/model/launcher_names.h"

namespace {

// SEGA SATURN
const LauncherProfileButton k_saturn_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"Start", 4}, {"A", 5}, {"B", 6}, {"C", 7}, {"X", 8}, {"Y", 9}, {"Z", 10}, {"L", 11}, {"R", 12}};
// Panel lists end in nullptr because a profile has no count field for them; without it a reader
// would have no place to stop. Panel ids are plain strings, so a misspelt one still compiles.
const char* const k_saturn_home_panels[] = {"game", "controller", nullptr};
const char* const k_saturn_settings_panels[] = {"video", "audio", "system", nullptr};
// The contents of this one-entry list are the same for all 22 systems, but each has its own array,
// so adding a panel here changes the Saturn alone.
const char* const k_saturn_controller_panels[] = {"controller_config", nullptr};
// Pattern lists have no terminator. Their length is repeated by hand as file_pattern_count, 1
// here, and a count above the real length would send a reader past the end of the array.
const char* const k_saturn_patterns[] = {"*.cue"};

// MASTER SYSTEM
const LauncherProfileButton k_smsgg_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"Button 1", 4}, {"Button 2", 5}, {"Start / Pause", 6}};
// The buttons above are numbered from 0 without gaps, Up 0 to Start / Pause 6, so the profile's
// button_count is the last number plus one, 7. The other button lists keep the same rule, and in
// each of them a button's number equals its position.
const char* const k_smsgg_home_panels[] = {"game", "controller", nullptr};
const char* const k_smsgg_settings_panels[] = {"video", "audio", nullptr};
const char* const k_smsgg_controller_panels[] = {"controller_config", nullptr};
// Both extensions belong to one profile, just as the names "MASTER SYSTEM" and "GAME GEAR" lead to
// the same row in kProfileChoice.
const char* const k_smsgg_patterns[] = {"*.sms", "*.gg"};

// 3DO
const LauncherProfileButton k_3do_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"C", 6}, {"L", 7}, {"R", 8}, {"Play / Pause", 9}, {"Stop", 10}};
const char* const k_3do_home_panels[] = {"game", "controller", nullptr};
// A settings list with "hotkeys" belongs to a profile with a nonzero hotkey_mask, and a list
// without it to a profile whose mask is 0. This holds for all 22 profiles, so add or remove the
// two together.
const char* const k_3do_settings_panels[] = {"video", "audio", "system", "hotkeys", nullptr};
const char* const k_3do_controller_panels[] = {"controller_config", nullptr};
const char* const k_3do_patterns[] = {"*.chd"};

// PHILIPS CD-I
const LauncherProfileButton k_cdi_buttons[] = {{"Left", 0}, {"Up", 1}, {"Right", 2}, {"Down", 3}, {"Button 1", 4}, {"Button 2", 5}};
// The directions above run clockwise from Left: Left 0, Up 1, Right 2, Down 3. Most other lists
// start with Up, so a table of button numbers made for another system gives wrong directions here;
// 0 means Up on the Saturn but Left on the CD-i.
const char* const k_cdi_home_panels[] = {"game", "controller", nullptr};
const char* const k_cdi_settings_panels[] = {"video", "audio", "system", nullptr};
const char* const k_cdi_controller_panels[] = {"controller_config", nullptr};
const char* const k_cdi_patterns[] = {"*.cue", "*.bin"};

// VIRTUAL BOY
const LauncherProfileButton k_vb_buttons[] = {{"Left Up", 0}, {"Left Down", 1}, {"Left Left", 2}, {"Left Right", 3}, {"Right Up", 4}, {"Right Down", 5}, {"Right Left", 6}, {"Right Right", 7}, {"A", 8}, {"B", 9}, {"L", 10}, {"R", 11}, {"Start", 12}, {"Select", 13}};
// The two direction pads are numbered as blocks of four in the same order, so a right-hand
// direction is its left-hand partner plus 4: Left Down is 1 and Right Down is 5. Moving a button
// in between would break that relation.
const char* const k_vb_home_panels[] = {"game", "controller", nullptr};
const char* const k_vb_settings_panels[] = {"video", "audio", "hotkeys", nullptr};
const char* const k_vb_controller_panels[] = {"controller_config", nullptr};
// "*.bin" also appears in the lists of several other systems, such as the Genesis and the
// PlayStation, so an extension cannot tell which system a file is for. The profile is chosen from
// the host's system name instead, in launcher_profile_choose.
const char* const k_vb_patterns[] = {"*.vb", "*.vboy", "*.bin"};

// DREAMCAST BIOS
const LauncherProfileButton k_dreamcast_bios_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"X", 6}, {"Y", 7}, {"L Trigger", 8}, {"R Trigger", 9}, {"Start", 10}, {"Stick Up", 11}, {"Stick Down", 12}, {"Stick Left", 13}, {"Stick Right", 14}};
// "save" is listed for the profiles whose save_kind is 2 or 3 and for no others. Profiles with
// save_kind 1 also have a card slot count, but their home lists leave the panel out.
const char* const k_dreamcast_bios_home_panels[] = {"game", "controller", "save", nullptr};
const char* const k_dreamcast_bios_settings_panels[] = {"video", "audio", "input", nullptr};
const char* const k_dreamcast_bios_controller_panels[] = {"controller_config", nullptr};
const char* const k_dreamcast_bios_patterns[] = {"*.bin"};

// SEGA DREAMCAST
const LauncherProfileButton k_dreamcast_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"X", 6}, {"Y", 7}, {"L Trigger", 8}, {"R Trigger", 9}, {"Start", 10}, {"Stick Up", 11}, {"Stick Down", 12}, {"Stick Left", 13}, {"Stick Right", 14}};
// The buttons above repeat the BIOS list, label for label and number for number. Both profiles
// carry the binds_id "dreamcast", so the two lists have to change together; otherwise one id would
// stand for two different numberings.
const char* const k_dreamcast_home_panels[] = {"game", "controller", "save", nullptr};
const char* const k_dreamcast_settings_panels[] = {"video", "audio", "system", "input", nullptr};
const char* const k_dreamcast_controller_panels[] = {"controller_config", nullptr};
const char* const k_dreamcast_patterns[] = {"*.gdi", "*.chd", "*.cdi"};

// NINTENDO 3DS
const LauncherProfileButton k_3ds_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"X", 6}, {"Y", 7}, {"Start", 8}, {"Select", 9}, {"L", 10}, {"R", 11}, {"Circle Pad Up", 12}, {"Circle Pad Down", 13}, {"Circle Pad Left", 14}, {"Circle Pad Right", 15}};
// The Circle Pad's directions are four separate entries, 12 to 15, after the digital buttons. They
// are counted like the rest, which is how button_count comes to 16.
const char* const k_3ds_home_panels[] = {"game", "controller", nullptr};
const char* const k_3ds_settings_panels[] = {"video", "audio", nullptr};
const char* const k_3ds_controller_panels[] = {"controller_config", nullptr};
const char* const k_3ds_patterns[] = {"*.3ds", "*.cci"};

// NINTENDO WII
const LauncherProfileButton k_wii_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"1", 4}, {"2", 5}, {"+", 6}, {"-", 7}, {"A", 8}, {"B", 9}, {"HOME", 10}, {"Pointer up", 11}, {"Pointer down", 12}, {"Pointer left", 13}, {"Pointer right", 14}};
// The four pointer directions, 11 to 14, sit in the button list as ordinary entries and are part
// of the count of 15. Up on the pad is 0 while "Pointer up" is 11, so the two stay distinct.
const char* const k_wii_home_panels[] = {"game", "controller", nullptr};
const char* const k_wii_settings_panels[] = {"video", "audio", nullptr};
const char* const k_wii_controller_panels[] = {"controller_config", nullptr};
const char* const k_wii_patterns[] = {"*.wad"};

// NINTENDO GAMECUBE
const LauncherProfileButton k_gamecube_buttons[] = {{"Control Stick Left", 0}, {"Control Stick Right", 1}, {"Control Stick Up", 2}, {"Control Stick Down", 3}, {"C Stick Left", 4}, {"C Stick Right", 5}, {"C Stick Up", 6}, {"C Stick Down", 7}, {"L Analog", 8}, {"R Analog", 9}, {"L Click", 10}, {"R Click", 11}, {"A", 12}, {"B", 13}, {"X", 14}, {"Y", 15}, {"Z", 16}, {"Start", 17}, {"D-pad Left", 18}, {"D-pad Right", 19}, {"D-pad Up", 20}, {"D-pad Down", 21}};
// Each shoulder trigger takes two numbers, one for its analog travel and one for its click: L
// Analog is 8 and L Click is 10. Code that handles "L" on this system therefore has two entries to
// deal with, not one.
const char* const k_gamecube_home_panels[] = {"game", "controller", "save", nullptr};
// This is the one settings list with a single panel; "video" and "audio", which nearly all the
// others have, are absent. Code that reads these lists must not count on a fixed first entry.
const char* const k_gamecube_settings_panels[] = {"system", nullptr};
const char* const k_gamecube_controller_panels[] = {"controller_config", nullptr};
const char* const k_gamecube_patterns[] = {"*.iso", "*.gcm"};

// NINTENDO DS
const LauncherProfileButton k_nds_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"X", 6}, {"Y", 7}, {"L", 8}, {"R", 9}, {"Start", 10}, {"Select", 11}};
// "identity" is listed for the Nintendo DS alone, and no other field of the profile goes with it.
// Taking the string out of this list is enough to drop the panel from the profile.
const char* const k_nds_home_panels[] = {"game", "controller", "identity", nullptr};
const char* const k_nds_settings_panels[] = {"video", "audio", "input", nullptr};
const char* const k_nds_controller_panels[] = {"controller_config", nullptr};
const char* const k_nds_patterns[] = {"*.nds", "*.srl"};

// GAME BOY COLOR
const LauncherProfileButton k_gbc_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"Start", 6}, {"Select", 7}};
const char* const k_gbc_home_panels[] = {"game", "controller", nullptr};
const char* const k_gbc_settings_panels[] = {"video", "audio", "system", nullptr};
const char* const k_gbc_controller_panels[] = {"controller_config", nullptr};
const char* const k_gbc_patterns[] = {"*.gb", "*.gbc", "*.sgb"};
// These labels are told apart by position and counted by screen_kind_count, 7 here. Inserting one
// in the middle shifts the index of those after it: "Amber (Phosphor)" is 4 now and would become
// 5.
const char* const k_gbc_screen_kinds[] = {"DMG", "Game Boy Pocket", "Game Boy Light", "Black & White", "Amber (Phosphor)", "Super Game Boy", "Super Game Boy (No Border)"};

// GAME BOY
const LauncherProfileButton k_gb_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"Start", 6}, {"Select", 7}};
const char* const k_gb_home_panels[] = {"game", "controller", nullptr};
const char* const k_gb_settings_panels[] = {"video", "audio", "system", nullptr};
const char* const k_gb_controller_panels[] = {"controller_config", nullptr};
const char* const k_gb_patterns[] = {"*.gb", "*.gbc", "*.sgb"};
// Same seven labels in the same order as k_gbc_screen_kinds, but a separate array. An edit to one
// does not reach the other, so a new kind meant for both systems has to be added twice and both
// counts raised.
const char* const k_gb_screen_kinds[] = {"DMG", "Game Boy Pocket", "Game Boy Light", "Black & White", "Amber (Phosphor)", "Super Game Boy", "Super Game Boy (No Border)"};

// SEGA GENESIS
const LauncherProfileButton k_genesis_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"C", 6}, {"Start", 7}, {"X", 8}, {"Y", 9}, {"Z", 10}, {"Mode", 11}};
const char* const k_genesis_home_panels[] = {"game", "controller", nullptr};
const char* const k_genesis_settings_panels[] = {"video", "audio", nullptr};
const char* const k_genesis_controller_panels[] = {"controller_config", nullptr};
const char* const k_genesis_patterns[] = {"*.bin", "*.md", "*.gen", "*.smd"};
// The last number is 8 for the 3-button pad and 12 for the 6-button pad, which fits the order of
// the buttons above: entries 0 to 7 run from Up to Start, and X, Y, Z and Mode follow as 8 to 11.
// The smaller pad is thus a prefix of the full list, and moving Start behind X would break that.
const LauncherProfilePadMode k_genesis_pad_modes[] = {{0, "3-Button", 8}, {1, "6-Button", 12}};

// NINTENDO ENTERTAINMENT SYSTEM
const LauncherProfileButton k_nes_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"Start", 6}, {"Select", 7}};
const char* const k_nes_home_panels[] = {"game", "controller", nullptr};
const char* const k_nes_settings_panels[] = {"video", "audio", "system", nullptr};
const char* const k_nes_controller_panels[] = {"controller_config", nullptr};
const char* const k_nes_patterns[] = {"*.nes"};
// This list has neither a terminator nor a count in the profile. Code that reads it has to know
// that there are two labels, so a third one here would not be noticed by itself.
const char* const k_nes_renderers[] = {"Accelerated", "Software"};

// NINTENDO 64
const LauncherProfileButton k_n64_buttons[] = {{"A", 0}, {"B", 1}, {"Z", 2}, {"Start", 3}, {"D-Pad Up", 4}, {"D-Pad Down", 5}, {"D-Pad Left", 6}, {"D-Pad Right", 7}, {"L", 8}, {"R", 9}, {"C-Up", 10}, {"C-Down", 11}, {"C-Left", 12}, {"C-Right", 13}, {"Stick Up", 14}, {"Stick Down", 15}, {"Stick Left", 16}, {"Stick Right", 17}};
// "tpak" goes with the n64_paks flag, which is 1 in this system's profile and 0 in the others.
const char* const k_n64_home_panels[] = {"game", "controller", "tpak", nullptr};
const char* const k_n64_settings_panels[] = {"video", "audio", nullptr};
const char* const k_n64_controller_panels[] = {"controller_config", nullptr};
const char* const k_n64_patterns[] = {"*.z64", "*.n64", "*.v64"};
// Holds button numbers, not labels, and must name each of the 18 buttons once. It runs through the
// D-pad (4 to 7), then A, B, Z and Start (0 to 3), the stick (14 to 17), the C buttons (10 to 13)
// and finally L and R (8, 9). If k_n64_buttons is renumbered, this list has to follow, since
// nothing ties the two together at compile time.
const int32_t k_n64_bind_order[] = {4, 5, 6, 7, 0, 1, 2, 3, 14, 15, 16, 17, 10, 11, 12, 13, 8, 9};

// GAME BOY ADVANCE
const LauncherProfileButton k_gba_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"L", 6}, {"R", 7}, {"Start", 8}, {"Select", 9}};
const char* const k_gba_home_panels[] = {"game", "controller", nullptr};
// The longest settings list together with the PlayStation's, at five panels. "solar" is found here
// alone, while "hotkeys" needs the nonzero mask that the profile sets.
const char* const k_gba_settings_panels[] = {"video", "audio", "system", "solar", "hotkeys", nullptr};
const char* const k_gba_controller_panels[] = {"controller_config", nullptr};
const char* const k_gba_patterns[] = {"*.gba", "*.agb", "*.bin"};
// Five labels, matched by screen_kind_count 5. They have nothing in common with the Game Boy list,
// so an index into one means nothing in the other: 1 is "Unlit" here and "Game Boy Pocket" there.
const char* const k_gba_screen_kinds[] = {"Raw", "Unlit", "Frontlit", "Backlit", "Classic"};

// PLAYSTATION VITA
const LauncherProfileButton k_psvita_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"Cross", 4}, {"Circle", 5}, {"Square", 6}, {"Triangle", 7}, {"L", 8}, {"R", 9}, {"Start", 10}, {"Select", 11}, {"Left stick up", 12}, {"Left stick down", 13}, {"Left stick left", 14}, {"Left stick right", 15}, {"Right stick up", 16}, {"Right stick down", 17}, {"Right stick left", 18}, {"Right stick right", 19}};
// The face buttons start with Cross at 4, while the other PlayStation family lists start with
// Triangle at 4. Numbers saved or compared across those systems would swap the two.
const char* const k_psvita_home_panels[] = {"game", "controller", nullptr};
const char* const k_psvita_settings_panels[] = {"video", "audio", nullptr};
const char* const k_psvita_controller_panels[] = {"controller_config", nullptr};
// Four patterns for two kinds of file: the picker label in the profile speaks of a backup or
// firmware, and names the same four extensions. Keep label, list and count in step.
const char* const k_psvita_patterns[] = {"*.vpk", "*.zip", "*.rar", "*.pup"};

// PSP
const LauncherProfileButton k_psp_buttons[] = {{"Up", 0}, {"Right", 1}, {"Down", 2}, {"Left", 3}, {"Triangle", 4}, {"Circle", 5}, {"Cross", 6}, {"Square", 7}, {"L", 8}, {"R", 9}, {"Start", 10}, {"Select", 11}};
// Directions run clockwise from Up here: Up 0, Right 1, Down 2, Left 3. On the PlayStation and
// PlayStation 2 the number 1 is Down and 3 is Right, so D-pad numbers cannot be carried over,
// although the face buttons 4 to 7 do agree.
const char* const k_psp_home_panels[] = {"game", "controller", nullptr};
const char* const k_psp_settings_panels[] = {"system", "audio", nullptr};
const char* const k_psp_controller_panels[] = {"controller_config", nullptr};
const char* const k_psp_patterns[] = {"*.iso", "*.prx"};

// PLAYSTATION 2
const LauncherProfileButton k_ps2_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"Triangle", 4}, {"Circle", 5}, {"Cross", 6}, {"Square", 7}, {"L1", 8}, {"L2", 9}, {"R1", 10}, {"R2", 11}, {"L3", 12}, {"R3", 13}, {"Start", 14}, {"Select", 15}, {"L-Stick Up", 16}, {"L-Stick Down", 17}, {"L-Stick Left", 18}, {"L-Stick Right", 19}, {"R-Stick Up", 20}, {"R-Stick Down", 21}, {"R-Stick Left", 22}, {"R-Stick Right", 23}};
// The buttons above match the PlayStation list entry for entry, 0 to 23, but are kept in an array
// of their own. A change to one leaves the other as it was.
const char* const k_ps2_home_panels[] = {"game", "controller", nullptr};
const char* const k_ps2_settings_panels[] = {"video", "audio", nullptr};
const char* const k_ps2_controller_panels[] = {"controller_config", nullptr};
const char* const k_ps2_patterns[] = {"*.cue", "*.bin", "*.car", "*.sbi", "*.chd"};

// PLAYSTATION
const LauncherProfileButton k_psx_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"Triangle", 4}, {"Circle", 5}, {"Cross", 6}, {"Square", 7}, {"L1", 8}, {"L2", 9}, {"R1", 10}, {"R2", 11}, {"L3", 12}, {"R3", 13}, {"Start", 14}, {"Select", 15}, {"L-Stick Up", 16}, {"L-Stick Down", 17}, {"L-Stick Left", 18}, {"L-Stick Right", 19}, {"R-Stick Up", 20}, {"R-Stick Down", 21}, {"R-Stick Left", 22}, {"R-Stick Right", 23}};
const char* const k_psx_home_panels[] = {"game", "controller", "save", nullptr};
const char* const k_psx_settings_panels[] = {"video", "audio", "input", "system", "hotkeys", nullptr};
const char* const k_psx_controller_panels[] = {"controller_config", nullptr};
const char* const k_psx_patterns[] = {"*.cue", "*.bin", "*.car", "*.sbi", "*.chd"};
// A single mode whose last number, 24, equals the length of the button list, so "Auto" covers all
// of it. Its first number is 1 although the row is at index 0; code must not take the two for the
// same thing.
const LauncherProfilePadMode k_psx_pad_modes[] = {{1, "Auto", 24}};

// SUPER NINTENDO
const LauncherProfileButton k_snes_buttons[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}, {"A", 4}, {"B", 5}, {"X", 6}, {"Y", 7}, {"L", 8}, {"R", 9}, {"Start", 10}, {"Select", 11}};
const char* const k_snes_home_panels[] = {"game", "controller", nullptr};
const char* const k_snes_settings_panels[] = {"video", "audio", "hotkeys", nullptr};
const char* const k_snes_controller_panels[] = {"controller_config", nullptr};
const char* const k_snes_patterns[] = {"*.sfc", "*.smc", "*.fig", "*.swc"};
// An identity order: each place holds its own number, 0 to 11. It is still spelled out, because
// the profile pairs it with a 3 by 4 grid, and 3 times 4 has to equal the 12 entries here.
const int32_t k_snes_bind_order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

} // namespace

// The extern "C" in front of a single declaration also gives this const object external linkage; a
// plain const at namespace scope would be visible in this file alone. The designators have to
// follow the order in which LauncherSystemProfile declares its members, so a new field goes to the
// same place in all 22 profiles.
extern "C" const LauncherSystemProfile kSystemProfileSaturn = {
    .console_id = "saturn",
    .system_name = "SEGA SATURN",
    .binds_id = "saturn",
    .media_noun = "Disc",
    .buttons = k_saturn_buttons,
    .button_count = 13,
    .pad_picture = "pad_saturn.jpg",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 2,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 1,
    .disc_reader = nullptr,
    .verdict_details = 1,
    .hotkey_mask = 0x000000u,
    .home_panels = k_saturn_home_panels,
    .settings_panels = k_saturn_settings_panels,
    .controller_panels = k_saturn_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_saturn_patterns,
    .file_pattern_count = 1,
    .picker_label = "Sega Saturn disc image (.cue)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// binds_id is nullptr here, as it is for the 3DO, 3DS, Wii, Vita and Super Nintendo. Code that
// uses the field has to check for null before treating it as a string, while console_id is set in
// all the profiles.
extern "C" const LauncherSystemProfile kSystemProfile_smsgg = {
    .console_id = "smsgg",
    .system_name = "MASTER SYSTEM",
    .binds_id = nullptr,
    .media_noun = "ROM",
    .buttons = k_smsgg_buttons,
    .button_count = 7,
    .pad_picture = nullptr,
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 1,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_smsgg_home_panels,
    .settings_panels = k_smsgg_settings_panels,
    .controller_panels = k_smsgg_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_smsgg_patterns,
    .file_pattern_count = 2,
    .picker_label = "Master System / Game Gear ROM",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// The mask 0x0001E7 has bits 0, 1, 2, 5, 6, 7 and 8 set, seven in all; bits 3 and 4 are clear. It
// is nonzero, so the settings list carries "hotkeys". No reader functions are set: card_reader and
// disc_reader are null in this and all other profiles.
extern "C" const LauncherSystemProfile kSystemProfile3do = {
    .console_id = "3do",
    .system_name = "3DO",
    .binds_id = nullptr,
    .media_noun = "Disc",
    .buttons = k_3do_buttons,
    .button_count = 11,
    .pad_picture = nullptr,
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x0001E7u,
    .home_panels = k_3do_home_panels,
    .settings_panels = k_3do_settings_panels,
    .controller_panels = k_3do_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_3do_patterns,
    .file_pattern_count = 1,
    .picker_label = "3DO disc image (.chd)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// verify_media and verdict_details are both 1. Details never appear without verification in these
// profiles, but the reverse happens: the Dreamcast and the PlayStation verify media and leave the
// details at 0.
extern "C" const LauncherSystemProfile kSystemProfileCdi = {
    .console_id = "cdi",
    .system_name = "PHILIPS CD-I",
    .binds_id = "cdi",
    .media_noun = "Disc",
    .buttons = k_cdi_buttons,
    .button_count = 6,
    .pad_picture = nullptr,
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 1,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 1,
    .disc_reader = nullptr,
    .verdict_details = 1,
    .hotkey_mask = 0x000000u,
    .home_panels = k_cdi_home_panels,
    .settings_panels = k_cdi_settings_panels,
    .controller_panels = k_cdi_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_cdi_patterns,
    .file_pattern_count = 2,
    .picker_label = "CD-i disc (.cue .bin)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// The mask 0x0007FF is the lowest eleven bits, 0 to 10, without a gap. players is 4 while
// binding_players is 1; the two are separate settings and agree in some profiles only, such as the
// CD-i with 1 and 1.
extern "C" const LauncherSystemProfile kSystemProfile_vb = {
    .console_id = "vb",
    .system_name = "VIRTUAL BOY",
    .binds_id = "vb",
    .media_noun = "ROM",
    .buttons = k_vb_buttons,
    .button_count = 14,
    .pad_picture = "pad_vb.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 4,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 1,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x0007FFu,
    .home_panels = k_vb_home_panels,
    .settings_panels = k_vb_settings_panels,
    .controller_panels = k_vb_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_vb_patterns,
    .file_pattern_count = 3,
    .picker_label = "Virtual Boy ROM (.vb .vboy .bin)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = "brand_vb.tga",
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// The one profile whose binds_id is set but differs from its console_id: it borrows "dreamcast"
// from the disc profile, while "dreamcast-bios" stays its own. The name "DREAMCAST BIOS" has a row
// of its own in kProfileChoice, and that row is the way a host gets this profile instead of the
// disc one.
extern "C" const LauncherSystemProfile kSystemProfileDreamcastBios = {
    .console_id = "dreamcast-bios",
    .system_name = "DREAMCAST BIOS",
    .binds_id = "dreamcast",
    .media_noun = "BIOS",
    .buttons = k_dreamcast_bios_buttons,
    .button_count = 15,
    .pad_picture = nullptr,
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 4,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 3,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_dreamcast_bios_home_panels,
    .settings_panels = k_dreamcast_bios_settings_panels,
    .controller_panels = k_dreamcast_bios_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_dreamcast_bios_patterns,
    .file_pattern_count = 1,
    .picker_label = "Dreamcast BIOS (.bin)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// Close to the BIOS profile: same pad, players, save_kind and card slot. It differs in its ids and
// texts, in accepting three disc formats, in the extra "system" settings panel, and in
// verify_media, which is 1 here and 0 there. A change to the shared part belongs in both.
extern "C" const LauncherSystemProfile kSystemProfileDreamcast = {
    .console_id = "dreamcast",
    .system_name = "SEGA DREAMCAST",
    .binds_id = "dreamcast",
    .media_noun = "Disc",
    .buttons = k_dreamcast_buttons,
    .button_count = 15,
    .pad_picture = nullptr,
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 4,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 3,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 1,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_dreamcast_home_panels,
    .settings_panels = k_dreamcast_settings_panels,
    .controller_panels = k_dreamcast_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_dreamcast_patterns,
    .file_pattern_count = 3,
    .picker_label = "Dreamcast disc (.gdi, .chd, .cdi)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// Most fields are zero or null and are still written out. Leaving a designator out would compile
// too and give the member its default, so a forgotten field shows no error; the full list makes it
// possible to compare profiles line by line.
extern "C" const LauncherSystemProfile kSystemProfile3ds = {
    .console_id = "3ds",
    .system_name = "NINTENDO 3DS",
    .binds_id = nullptr,
    .media_noun = "Cartridge",
    .buttons = k_3ds_buttons,
    .button_count = 16,
    .pad_picture = nullptr,
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_3ds_home_panels,
    .settings_panels = k_3ds_settings_panels,
    .controller_panels = k_3ds_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_3ds_patterns,
    .file_pattern_count = 2,
    .picker_label = "Nintendo 3DS cartridge (.3ds .cci)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// frame_interpolation is 1 in this profile and 0 in the other 21. The system is also without
// save_kind and card slots, which are 0 together here; in these profiles card_slots is 0 exactly
// when save_kind is 0.
extern "C" const LauncherSystemProfile kSystemProfileWii = {
    .console_id = "wii",
    .system_name = "NINTENDO WII",
    .binds_id = nullptr,
    .media_noun = "Game",
    .buttons = k_wii_buttons,
    .button_count = 15,
    .pad_picture = "pad_wii.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 4,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 1,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 1,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_wii_home_panels,
    .settings_panels = k_wii_settings_panels,
    .controller_panels = k_wii_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_wii_patterns,
    .file_pattern_count = 1,
    .picker_label = "Original Wii channel (.wad)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// save_kind 3 is shared with the two Dreamcast profiles, but card_slots is 2 here and 1 there, so
// the number of slots cannot be worked out from the kind. The count of 22 buttons comes from
// entries 0 to 21.
extern "C" const LauncherSystemProfile kSystemProfileGameCube = {
    .console_id = "gamecube",
    .system_name = "NINTENDO GAMECUBE",
    .binds_id = "gamecube",
    .media_noun = "disc image",
    .buttons = k_gamecube_buttons,
    .button_count = 22,
    .pad_picture = nullptr,
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 4,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 3,
    .card_slots = 2,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 1,
    .disc_reader = nullptr,
    .verdict_details = 1,
    .hotkey_mask = 0x000000u,
    .home_panels = k_gamecube_home_panels,
    .settings_panels = k_gamecube_settings_panels,
    .controller_panels = k_gamecube_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_gamecube_patterns,
    .file_pattern_count = 2,
    .picker_label = "GameCube disc image",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// Pictures are given as bare file names without a folder, so renaming an image means changing the
// string here as well; the compiler cannot notice a name that no longer fits. A null picture, as
// for the analog and digital pads, means the profile names none.
extern "C" const LauncherSystemProfile kSystemProfileNds = {
    .console_id = "nds",
    .system_name = "NINTENDO DS",
    .binds_id = "nds",
    .media_noun = "ROM",
    .buttons = k_nds_buttons,
    .button_count = 12,
    .pad_picture = "pad_nds.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_nds_home_panels,
    .settings_panels = k_nds_settings_panels,
    .controller_panels = k_nds_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_nds_patterns,
    .file_pattern_count = 2,
    .picker_label = "Nintendo DS ROM (.nds .srl)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = "brand_nds.tga",
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// screen_kinds and screen_kind_count have to be set together: three profiles have a list and a
// count above 0, the others nullptr and 0. audio_layout is 0 here, as for the Game Boy, Genesis,
// Nintendo 64, Game Boy Advance and Super Nintendo; the other 16 have 1.
extern "C" const LauncherSystemProfile kSystemProfileGbc = {
    .console_id = "gbc",
    .system_name = "GAME BOY COLOR",
    .binds_id = "gbc",
    .media_noun = "ROM",
    .buttons = k_gbc_buttons,
    .button_count = 8,
    .pad_picture = "pad_gbc.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 2,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_gbc_home_panels,
    .settings_panels = k_gbc_settings_panels,
    .controller_panels = k_gbc_controller_panels,
    .screen_kinds = k_gbc_screen_kinds,
    .screen_kind_count = 7,
    .file_patterns = k_gbc_patterns,
    .file_pattern_count = 3,
    .picker_label = "Game Boy Color ROM (.gbc/.gb)",
    .renderer_labels = nullptr,
    .audio_layout = 0,
    .brand_picture = "brand_gbc.tga",
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// Apart from ids, system name, pictures and picker label, this profile has the same values as the
// Game Boy Color one, and the arrays it points to have equal contents. They are separate objects
// all the same, so a fix in behaviour for both systems needs two edits.
extern "C" const LauncherSystemProfile kSystemProfileGb = {
    .console_id = "gb",
    .system_name = "GAME BOY",
    .binds_id = "gb",
    .media_noun = "ROM",
    .buttons = k_gb_buttons,
    .button_count = 8,
    .pad_picture = "pad_gb.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 2,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_gb_home_panels,
    .settings_panels = k_gb_settings_panels,
    .controller_panels = k_gb_controller_panels,
    .screen_kinds = k_gb_screen_kinds,
    .screen_kind_count = 7,
    .file_patterns = k_gb_patterns,
    .file_pattern_count = 3,
    .picker_label = "Game Boy ROM (.gb/.gbc)",
    .renderer_labels = nullptr,
    .audio_layout = 0,
    .brand_picture = "brand_gb.tga",
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// Serves three host names, "SEGA GENESIS", "GENESIS" and "SEGA 32X". Whichever of them the host
// gives, system_name in the profile stays "SEGA GENESIS", so the host's own string is the one that
// still tells them apart. ws_cells is 1 here and 0 in all other profiles.
extern "C" const LauncherSystemProfile kSystemProfileGenesis = {
    .console_id = "genesis",
    .system_name = "SEGA GENESIS",
    .binds_id = "genesis",
    .media_noun = "ROM",
    .buttons = k_genesis_buttons,
    .button_count = 12,
    .pad_picture = "pad_genesis.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 6,
    .binding_players = 1,
    .pad_modes = k_genesis_pad_modes,
    .pad_mode_count = 2,
    .controller_layout = 1,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 1,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_genesis_home_panels,
    .settings_panels = k_genesis_settings_panels,
    .controller_panels = k_genesis_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_genesis_patterns,
    .file_pattern_count = 4,
    .picker_label = "Sega Genesis ROM (.bin/.md/.gen/.smd)",
    .renderer_labels = nullptr,
    .audio_layout = 0,
    .brand_picture = "brand_genesis.tga",
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// The one profile with renderer_labels; the rest have nullptr, which code must check before
// reading the two labels. It is also the chosen profile for the names "NINTENDO", "FAMICOM" and
// "FAMICOM DISK SYSTEM".
extern "C" const LauncherSystemProfile kSystemProfileNes = {
    .console_id = "nes",
    .system_name = "NINTENDO ENTERTAINMENT SYSTEM",
    .binds_id = "nes",
    .media_noun = "ROM",
    .buttons = k_nes_buttons,
    .button_count = 8,
    .pad_picture = "pad_nes.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 4,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_nes_home_panels,
    .settings_panels = k_nes_settings_panels,
    .controller_panels = k_nes_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_nes_patterns,
    .file_pattern_count = 1,
    .picker_label = "NES ROM (.nes)",
    .renderer_labels = k_nes_renderers,
    .audio_layout = 1,
    .brand_picture = "brand_nes.tga",
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// The bind grid has to fit its list: 3 rows times 6 columns is 18, the length of k_n64_bind_order
// and the button_count. Adding a button means changing all of them. Where the other profiles with
// artwork use brand_picture, this one leaves it null and sets wordmark_picture.
extern "C" const LauncherSystemProfile kSystemProfileN64 = {
    .console_id = "n64",
    .system_name = "NINTENDO 64",
    .binds_id = "n64",
    .media_noun = "ROM",
    .buttons = k_n64_buttons,
    .button_count = 18,
    .pad_picture = "pad_n64.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 4,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 1,
    .gamepad_bind_order = k_n64_bind_order,
    .bind_order_rows = 3,
    .bind_order_columns = 6,
    .n64_paks = 1,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_n64_home_panels,
    .settings_panels = k_n64_settings_panels,
    .controller_panels = k_n64_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_n64_patterns,
    .file_pattern_count = 3,
    .picker_label = "N64 ROM (.z64 .n64 .v64)",
    .renderer_labels = nullptr,
    .audio_layout = 0,
    .brand_picture = nullptr,
    .wordmark_picture = "wordmark_n64.tga",
    .start_from_supported = 0,
};
// The mask 0x0003F5 has bits 0, 2 and 4 to 9 set. Bits 1 and 3 are clear, so it is not a plain run
// from 0 like the Virtual Boy's, and adding to it calls for setting a bit, not raising the number.
extern "C" const LauncherSystemProfile kSystemProfileGba = {
    .console_id = "gba",
    .system_name = "GAME BOY ADVANCE",
    .binds_id = "gba",
    .media_noun = "ROM",
    .buttons = k_gba_buttons,
    .button_count = 10,
    .pad_picture = "pad_gba.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 1,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x0003F5u,
    .home_panels = k_gba_home_panels,
    .settings_panels = k_gba_settings_panels,
    .controller_panels = k_gba_controller_panels,
    .screen_kinds = k_gba_screen_kinds,
    .screen_kind_count = 5,
    .file_patterns = k_gba_patterns,
    .file_pattern_count = 3,
    .picker_label = "Game Boy Advance ROM (.gba)",
    .renderer_labels = nullptr,
    .audio_layout = 0,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// Twenty buttons: twelve digital ones, then two sticks of four directions each, 12 to 15 on the
// left and 16 to 19 on the right. Both verification fields are on, while save_kind, card_slots and
// the hotkey mask are all 0.
extern "C" const LauncherSystemProfile kSystemProfileVita = {
    .console_id = "psvita",
    .system_name = "PLAYSTATION VITA",
    .binds_id = nullptr,
    .media_noun = "Backup",
    .buttons = k_psvita_buttons,
    .button_count = 20,
    .pad_picture = "pad_vita.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 1,
    .disc_reader = nullptr,
    .verdict_details = 1,
    .hotkey_mask = 0x000000u,
    .home_panels = k_psvita_home_panels,
    .settings_panels = k_psvita_settings_panels,
    .controller_panels = k_psvita_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_psvita_patterns,
    .file_pattern_count = 4,
    .picker_label = "Vita original backup or firmware (.vpk .zip .rar .pup)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// media_noun and picker_label each name two things because the two patterns stand for different
// kinds of file, a disc image and a module. If one of the patterns goes, both texts and the count
// of 2 have to be adjusted.
extern "C" const LauncherSystemProfile kSystemProfilePsp = {
    .console_id = "psp",
    .system_name = "PSP",
    .binds_id = "psp",
    .media_noun = "Game / VSH",
    .buttons = k_psp_buttons,
    .button_count = 12,
    .pad_picture = nullptr,
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 1,
    .binding_players = 0,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 1,
    .disc_reader = nullptr,
    .verdict_details = 1,
    .hotkey_mask = 0x000000u,
    .home_panels = k_psp_home_panels,
    .settings_panels = k_psp_settings_panels,
    .controller_panels = k_psp_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_psp_patterns,
    .file_pattern_count = 2,
    .picker_label = "PSP ISO / VSH module",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// Shares the PlayStation's button numbering but little else: no pad modes, save_kind and
// card_slots at 0, a plain home page and an empty hotkey mask. Do not assume that a setting
// changed for the PlayStation applies here too.
extern "C" const LauncherSystemProfile kSystemProfilePs2 = {
    .console_id = "ps2",
    .system_name = "PLAYSTATION 2",
    .binds_id = "ps2",
    .media_noun = "Disc",
    .buttons = k_ps2_buttons,
    .button_count = 24,
    .pad_picture = "pad_ps2.png",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 2,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 0,
    .card_slots = 0,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x000000u,
    .home_panels = k_ps2_home_panels,
    .settings_panels = k_ps2_settings_panels,
    .controller_panels = k_ps2_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_ps2_patterns,
    .file_pattern_count = 5,
    .picker_label = "PlayStation 2 disc (.iso/.bin)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// Also the fallback for hosts with an unknown name that offer at least one console setting, so a
// change here reaches more than PlayStation hosts. The mask 0x0EC391 has bits 0, 4, 7, 8, 9, 14,
// 15, 17, 18 and 19 set. tabbed_home, save_kind 2 and the separate analog and digital pictures
// occur in no other profile.
extern "C" const LauncherSystemProfile kSystemProfilePsx = {
    .console_id = "psx",
    .system_name = "PLAYSTATION",
    .binds_id = "psx",
    .media_noun = "Disc",
    .buttons = k_psx_buttons,
    .button_count = 24,
    .pad_picture = "pad.tga",
    .pad_picture_analog = "pad_analog.tga",
    .pad_picture_digital = "pad_digital.tga",
    .players = 8,
    .binding_players = 2,
    .pad_modes = k_psx_pad_modes,
    .pad_mode_count = 1,
    .controller_layout = 0,
    .gamepad_bind_order = nullptr,
    .bind_order_rows = 0,
    .bind_order_columns = 0,
    .n64_paks = 0,
    .tabbed_home = 1,
    .save_kind = 2,
    .card_slots = 2,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 1,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x0EC391u,
    .home_panels = k_psx_home_panels,
    .settings_panels = k_psx_settings_panels,
    .controller_panels = k_psx_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_psx_patterns,
    .file_pattern_count = 5,
    .picker_label = "PlayStation disc / SBI (.cue/.bin/.car/.sbi/.chd)",
    .renderer_labels = nullptr,
    .audio_layout = 1,
    .brand_picture = "brand_psx.tga",
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};
// The last resort of launcher_profile_choose, for a null host and for unknown names without
// console settings, so edits here affect those hosts as well. pad_picture has the same file name
// as the PlayStation's, "pad.tga"; replacing that image changes both. The mask 0x00C7FF sets bits
// 0 to 10, 14 and 15.
extern "C" const LauncherSystemProfile kSystemProfileSnes = {
    .console_id = "snes",
    .system_name = "SUPER NINTENDO",
    .binds_id = nullptr,
    .media_noun = "ROM",
    .buttons = k_snes_buttons,
    .button_count = 12,
    .pad_picture = "pad.tga",
    .pad_picture_analog = nullptr,
    .pad_picture_digital = nullptr,
    .players = 8,
    .binding_players = 1,
    .pad_modes = nullptr,
    .pad_mode_count = 0,
    .controller_layout = 1,
    .gamepad_bind_order = k_snes_bind_order,
    .bind_order_rows = 3,
    .bind_order_columns = 4,
    .n64_paks = 0,
    .tabbed_home = 0,
    .save_kind = 1,
    .card_slots = 1,
    .card_reader = nullptr,
    .ws_cells = 0,
    .frame_interpolation = 0,
    .verify_media = 0,
    .disc_reader = nullptr,
    .verdict_details = 0,
    .hotkey_mask = 0x00C7FFu,
    .home_panels = k_snes_home_panels,
    .settings_panels = k_snes_settings_panels,
    .controller_panels = k_snes_controller_panels,
    .screen_kinds = nullptr,
    .screen_kind_count = 0,
    .file_patterns = k_snes_patterns,
    .file_pattern_count = 4,
    .picker_label = "SNES ROM (.sfc .smc .fig .swc)",
    .renderer_labels = nullptr,
    .audio_layout = 0,
    .brand_picture = nullptr,
    .wordmark_picture = nullptr,
    .start_from_supported = 0,
};

// Lists the profiles in the order in which they are defined above, 22 pointers in all. Too many
// entries for LAUNCHER_PROFILE_COUNT fail to compile, but too few leave null pointers at the end
// without an error, so a new profile needs its entry here and the count raised. Being listed does
// not make it selectable by name; that takes a row in kProfileChoice.
extern "C" const LauncherSystemProfile* const kSystemProfiles[LAUNCHER_PROFILE_COUNT] = {
    &kSystemProfileSaturn, &kSystemProfile_smsgg, &kSystemProfile3do, &kSystemProfileCdi,
    &kSystemProfile_vb, &kSystemProfileDreamcastBios, &kSystemProfileDreamcast, &kSystemProfile3ds,
    &kSystemProfileWii, &kSystemProfileGameCube, &kSystemProfileNds, &kSystemProfileGbc,
    &kSystemProfileGb, &kSystemProfileGenesis, &kSystemProfileNes, &kSystemProfileN64,
    &kSystemProfileGba, &kSystemProfileVita, &kSystemProfilePsp, &kSystemProfilePs2,
    &kSystemProfilePsx, &kSystemProfileSnes,
};

// A positional list of 21 names, 0 "Fullscreen" to 20 "Screenshot". New names belong at the end:
// inserting one earlier would shift the index of all that follow. As with the profile table, a
// larger LAUNCHER_HOTKEY_COUNT without a matching name here leaves a null entry.
extern "C" const char* const kHotkeyNames[LAUNCHER_HOTKEY_COUNT] = {
    "Fullscreen", "Reset", "Pause", "Pause (dimmed)", "Fast-forward", "Window bigger", "Window smaller", "Volume up", "Volume down", "FPS readout", "Toggle renderer", "Solar level up", "Solar level down", "Resume live solar", "Rewind", "Save states menu", "Open launcher", "Fast-forward toggle", "Quick save", "Quick load", "Screenshot",
};

namespace {

// Links the names a host may use to one profile. Several names can share a row, which is how "SEGA
// 32X" gets the Genesis profile without having one of its own.
struct ProfileNames {
    // Unused places are filled with nullptr by the initialisation, and the search skips them. The
    // Nintendo Entertainment System row already uses all four, so a fifth name there needs a
    // larger array.
    const char* names[4];
    // Points to one of the constant profiles above and owns nothing. The objects last for the
    // whole run of the program, so the pointer can be handed out and kept.
    const LauncherSystemProfile* profile;
};

// Tried in this order; the first name that matches selects the profile.
const ProfileNames kProfileChoice[] = {
    {{"SATURN", "sega saturn"}, &kSystemProfileSaturn},
    {{"PHILIPS CD-I"}, &kSystemProfileCdi},
    {{"PLAYSTATION VITA"}, &kSystemProfileVita},
    {{"PSP"}, &kSystemProfilePsp},
    {{"PLAYSTATION 2"}, &kSystemProfilePs2},
    {{"DREAMCAST BIOS"}, &kSystemProfileDreamcastBios},
    {{"PLAYSTATION"}, &kSystemProfilePsx},
    {{"SUPER NINTENDO"}, &kSystemProfileSnes},
    {{"NINTENDO 64"}, &kSystemProfileN64},
    {{"SEGA GENESIS", "GENESIS", "SEGA 32X"}, &kSystemProfileGenesis},
    {{"GAME BOY ADVANCE"}, &kSystemProfileGba},
    {{"NINTENDO ENTERTAINMENT SYSTEM", "NINTENDO", "FAMICOM", "FAMICOM DISK SYSTEM"}, &kSystemProfileNes},
    {{"GAME BOY COLOR"}, &kSystemProfileGbc},
    {{"GAME BOY"}, &kSystemProfileGb},
    {{"NINTENDO DS"}, &kSystemProfileNds},
    {{"NINTENDO GAMECUBE"}, &kSystemProfileGameCube},
    {{"NINTENDO WII"}, &kSystemProfileWii},
    {{"NINTENDO 3DS"}, &kSystemProfile3ds},
    {{"3DO"}, &kSystemProfile3do},
    {{"MASTER SYSTEM", "GAME GEAR"}, &kSystemProfile_smsgg},
    {{"SEGA DREAMCAST"}, &kSystemProfileDreamcast},
    {{"VIRTUAL BOY"}, &kSystemProfile_vb},
};

} // namespace

// Goes through kProfileChoice row by row and compares the given name with each name in the row.
// "FAMICOM" fails on the first eleven rows, matches the third name of the twelfth, and gives the
// Nintendo Entertainment System profile. The names tried come from the table, not from the
// profiles' system_name fields, so changing system_name alone does not change the choice.
const LauncherSystemProfile* launcher_profile_for_name(const char* system_name) {
    // A host may have no name at all; returning here keeps a null pointer away from the comparison
    // and lets launcher_profile_choose go on to its fallback.
    if (!system_name) return nullptr;
    // The table relies on whole names being compared. "NINTENDO" stands in a row before "NINTENDO
    // DS" and "NINTENDO GAMECUBE", so a comparison that accepted a matching beginning would give
    // those systems the Nintendo Entertainment System profile.
    for (const ProfileNames& row : kProfileChoice)
        for (const char* name : row.names)
            if (name && lps_streq_ci(system_name, name)) return row.profile;
    // An unknown name gives nullptr, not a default, so a caller can tell "not found" from a real
    // match. Callers that need a profile in every case use launcher_profile_choose.
    return nullptr;
}

// Decides in three steps: no host, a known name, then the console settings the host offers. It
// returns a profile on every path, never nullptr, and the result is a shared constant that the
// caller must not free.
const LauncherSystemProfile* launcher_profile_choose(const RecompLauncherCHost* host) {
    // Has to come first, since the lines below read the host's fields.
    if (!host) return &kSystemProfileSnes;
    // A name that is null or unknown gives nullptr here and leads on to the settings test. A known
    // name wins over that test: a host called "SEGA GENESIS" gets the Genesis profile even if
    // bios_used is set.
    const LauncherSystemProfile* p = launcher_profile_for_name(host->system_name);
    if (p) return p;
    // One of the five settings is enough. A host with an unknown name and nothing but bios_used
    // set gets the PlayStation profile; with all five unset it gets the Super Nintendo one. A new
    // host setting that should count as a console setting has to be added to this test.
    bool console_switches = host->pad_modes_offered || host->window_size_offered || host->renderer_offered ||
                            host->resolution_offered || host->bios_used;
    // The two fallbacks differ widely, for example 24 buttons and two card slots against 12
    // buttons and one, so a new system should get its own row in kProfileChoice and not depend on
    // this line.
    return console_switches ? &kSystemProfilePsx : &kSystemProfileSnes;
}
