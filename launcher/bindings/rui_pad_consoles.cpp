// The console pad layouts and their thin front ends over the mapping store.
#include "launcher/bindings/rui_pad_consoles.h"

#include <cstring>

namespace {

// Describes each console's pad to the shared mapping store as a constant layout, and wraps the
// store's operations for PlayStation, SNES and N64 by supplying that layout's address. An input
// number is a position that indexes a layout's key names and its default sources alike, so both
// arrays need the same order and as many entries as the layout's input count. The maps themselves
// live in the store, not here. Small helpers at the end find the N64 file and translate older SNES
// control names and launcher button positions.
const char* const kPsxPadKeyName[] = {
    "up",    "down",  "left",   "right",   "triangle", "circle",  "cross",   "square",
    "l1",    "l2",    "r1",     "r2",      "l3",       "r3",      "start",   "select",
    "ls_up", "ls_down", "ls_left", "ls_right", "rs_up", "rs_down", "rs_left", "rs_right",
};
// Paired with the keys by position: input 4, "triangle", starts on "y", and input 16, "ls_up", on
// "lefty-", since SDL reports stick up as negative.
const char* const kPsxPadDefaults[] = {
    "dpup",       "dpdown",     "dpleft",  "dpright", "y",       "b",       "a",       "x",
    "leftshoulder", "lefttrigger", "rightshoulder", "righttrigger", "leftstick", "rightstick", "start", "back",
    "lefty-",     "lefty+",     "leftx-",  "leftx+",  "righty-", "righty+", "rightx-", "rightx+",
};
const char* const kPsxLegacyProbe[] = {"ls_", "rs_", nullptr};
// Unlike the SNES and N64 seeds, which hold only comment lines and a blank one, this also opens a
// [controller] section with settings.
const char kPsxSeed[] =
    "; Kestrune input mapping. PSX buttons are active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "\n"
    "[controller]\n"
    "enabled = true\n"
    "device = 0\n"
    "deadzone = 3277\n"
    "\n";

const char* const kSnesPadKeyName[] = {"up", "down", "left", "right", "select", "start",
                                       "a",  "b",    "x",    "y",     "l",      "r"};
// Face buttons pair by place, not by letter: SNES A sits on the right, where SDL has "b", and SNES
// X at the top, where SDL has "y".
const char* const kSnesPadDefaults[] = {"dpup", "dpdown", "dpleft", "dpright", "back",         "start",
                                        "b",    "a",      "y",      "x",       "leftshoulder", "rightshoulder"};
const char kSnesSeed[] =
    "; dovrail input mapping. A SNES button is active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
    "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "\n";

// The D-pad begins at input 4, after a, b, z and start; kN64PadSpec repeats that 4 as its first
// cardinal, so the two have to move together.
const char* const kN64PadKeyName[] = {
    "a",     "b",      "z",      "start",   "dpad_up",  "dpad_down",  "dpad_left",  "dpad_right",  "l",
    "r",     "c_up",   "c_down", "c_left",  "c_right",  "stick_up",   "stick_down", "stick_left",  "stick_right",
};
// The C buttons take the right stick's half axes and the analog stick the left one's: input 10,
// "c_up", starts on "righty-".
const char* const kN64PadDefaults[] = {
    "a",            "b",             "lefttrigger+", "start",   "dpup",    "dpdown",  "dpleft",  "dpright", "leftshoulder",
    "rightshoulder", "righty-",      "righty+",      "rightx-", "rightx+", "lefty-",  "lefty+",  "leftx-",  "leftx+",
};
// The three escaped bytes are a UTF-8 dash. A hex escape runs on through any hex digits after it,
// so the space behind \x94 is needed to end it.
const char kN64Seed[] =
    "; brannock input mapping. An N64 input is active when its listed source is\n"
    "; pressed. Per-device overrides live in [mapping.<guid>], keyed by SDL\n"
    "; joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "; Keyboard binds are NOT here \xE2\x80\x94 they stay in the runners' own input.cfg.\n"
    "\n";

// Inputs 10 to 19 repeat 0 to 9 in the same order, which is what makes i + 10 the second slot: "a"
// is 4 and "a_alt" is 14. An input added to one half must be added to the other, and the step of
// 10 changes with it.
const char* const kGbaPadKeyName[] = {
    "up",     "down",     "left",     "right",     "a",     "b",     "l",     "r",     "start",     "select",
    "up_alt", "down_alt", "left_alt", "right_alt", "a_alt", "b_alt", "l_alt", "r_alt", "start_alt", "select_alt",
};
// The nulls leave the second slots unbound, but must be present because the layout counts 20
// inputs.
const char* const kGbaPadDefaults[] = {
    "dpup", "dpdown", "dpleft", "dpright", "a", "b", "leftshoulder", "rightshoulder", "start", "back",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

struct LegacyToken {
    const char* old_name;
    const char* token;
};

// Old names must be lower case, because the lookup lowers its argument before comparing. Two of
// them may share a token, as "l1" and "lb" do.
const LegacyToken kLegacyToken[] = {
    {"dpadup", "dpup"},        {"dpaddown", "dpdown"},     {"dpadleft", "dpleft"},   {"dpadright", "dpright"},
    {"a", "a"},                {"b", "b"},                 {"x", "x"},               {"y", "y"},
    {"back", "back"},          {"start", "start"},         {"guide", "guide"},       {"l1", "leftshoulder"},
    {"lb", "leftshoulder"},    {"r1", "rightshoulder"},    {"rb", "rightshoulder"},  {"l2", "lefttrigger"},
    {"r2", "righttrigger"},    {"l3", "leftstick"},        {"r3", "rightstick"},
};
static_assert(sizeof kLegacyToken / sizeof kLegacyToken[0] == 19, "19 older SNES names");

// Up, Down, Left, Right, A, B, X, Y, L, R, Start, Select.
const signed char kUiToStore[12] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};

} // namespace

// The PlayStation layout fills all 24 inputs a store can hold. Its key width is fixed at 9, one
// more than its longest keys, such as "triangle" with 8; the other layouts pass 0 and have it
// computed.
extern const RuiPadSpec kPsxPadSpec = {kPsxPadKeyName, kPsxPadDefaults, 24, 4, 10, 9, kPsxSeed, kPsxLegacyProbe, 0};
extern const RuiPadSpec kSnesPadSpec = {kSnesPadKeyName, kSnesPadDefaults, 12, 4, 10, 0, kSnesSeed, nullptr, 0};
// Four cardinals from input 4 cover dpad_up to dpad_right, inputs 4 to 7. A first cardinal of 0
// would point the healing step at a, b, z and start.
extern const RuiPadSpec kN64PadSpec = {kN64PadKeyName, kN64PadDefaults, 18, 4, 15, 0, kN64Seed, nullptr, 4};
// The cardinals are inputs 0 to 3, so the "_alt" directions from 10 on lie outside the healing
// step's range.
extern const RuiPadSpec kRuiGbaPadSpec = {kGbaPadKeyName, kGbaPadDefaults, 20, 4, 20, 0, nullptr, nullptr, 0};

// The layout is a constant with static storage, so the pointer a store holds to it stays valid for
// the whole run.
int rui_psx_pad_binds_init(const char* path) {
    return rui_pad_binds_init(&kPsxPadSpec, path);
}

void rui_psx_pad_binds_label(const char* path, const char* guid, int input, char* out, int size) {
    rui_pad_binds_label(&kPsxPadSpec, path, guid, input, out, size);
}

// Input numbers belong to one layout: 4 is triangle here, but select in the SNES call and dpad_up
// in the N64 one.
int rui_psx_pad_binds_set(const char* path, const char* guid, int input, int kind, int code, int direction) {
    return rui_pad_binds_set(&kPsxPadSpec, path, guid, input, kind, code, direction);
}

int rui_psx_pad_binds_reset(const char* path, const char* guid) {
    return rui_pad_binds_reset(&kPsxPadSpec, path, guid);
}

int rui_psx_pad_binds_remember(const char* path, const char* guid, const char* name, int deadzone) {
    return rui_pad_binds_remember(&kPsxPadSpec, path, guid, name, deadzone);
}

// Passes on the caller's name_custom flag, for which rui_psx_pad_binds_remember has no parameter.
int rui_psx_pad_binds_save_profile(const char* path, const char* guid, const char* name, int name_custom, int deadzone) {
    return rui_pad_binds_save_profile(&kPsxPadSpec, path, guid, name, name_custom, deadzone);
}

int rui_psx_pad_binds_rename(const char* path, const char* guid, const char* name) {
    return rui_pad_binds_rename(&kPsxPadSpec, path, guid, name);
}

int rui_psx_pad_binds_delete(const char* path, const char* guid) {
    return rui_pad_binds_delete(&kPsxPadSpec, path, guid);
}

int rui_psx_pad_binds_known_count(const char* path) {
    return rui_pad_binds_known_count(&kPsxPadSpec, path);
}

int rui_psx_pad_binds_known_at(const char* path, int n, char* guid_out, int guid_size, char* name_out, int name_size) {
    return rui_pad_binds_known_at(&kPsxPadSpec, path, n, guid_out, guid_size, name_out, name_size);
}

void rui_psx_pad_binds_name(const char* path, const char* guid, char* out, int size) {
    rui_pad_binds_name(&kPsxPadSpec, path, guid, out, size);
}

int rui_psx_pad_binds_name_is_custom(const char* path, const char* guid) {
    return rui_pad_binds_name_is_custom(&kPsxPadSpec, path, guid);
}

int rui_psx_pad_binds_deadzone(const char* path, const char* guid) {
    return rui_pad_binds_deadzone(&kPsxPadSpec, path, guid);
}

int rui_snes_pad_binds_init(const char* path) {
    return rui_pad_binds_init(&kSnesPadSpec, path);
}

void rui_snes_pad_binds_label(const char* path, const char* guid, int input, char* out, int size) {
    rui_pad_binds_label(&kSnesPadSpec, path, guid, input, out, size);
}

int rui_snes_pad_binds_set(const char* path, const char* guid, int input, int kind, int code, int direction) {
    return rui_pad_binds_set(&kSnesPadSpec, path, guid, input, kind, code, direction);
}

int rui_snes_pad_binds_reset(const char* path, const char* guid) {
    return rui_pad_binds_reset(&kSnesPadSpec, path, guid);
}

int rui_snes_pad_binds_remember(const char* path, const char* guid, const char* name, int deadzone) {
    return rui_pad_binds_remember(&kSnesPadSpec, path, guid, name, deadzone);
}

int rui_snes_pad_binds_save_profile(const char* path, const char* guid, const char* name, int name_custom, int deadzone) {
    return rui_pad_binds_save_profile(&kSnesPadSpec, path, guid, name, name_custom, deadzone);
}

int rui_snes_pad_binds_rename(const char* path, const char* guid, const char* name) {
    return rui_pad_binds_rename(&kSnesPadSpec, path, guid, name);
}

int rui_snes_pad_binds_delete(const char* path, const char* guid) {
    return rui_pad_binds_delete(&kSnesPadSpec, path, guid);
}

int rui_snes_pad_binds_known_count(const char* path) {
    return rui_pad_binds_known_count(&kSnesPadSpec, path);
}

int rui_snes_pad_binds_known_at(const char* path, int n, char* guid_out, int guid_size, char* name_out, int name_size) {
    return rui_pad_binds_known_at(&kSnesPadSpec, path, n, guid_out, guid_size, name_out, name_size);
}

void rui_snes_pad_binds_name(const char* path, const char* guid, char* out, int size) {
    rui_pad_binds_name(&kSnesPadSpec, path, guid, out, size);
}

int rui_snes_pad_binds_name_is_custom(const char* path, const char* guid) {
    return rui_pad_binds_name_is_custom(&kSnesPadSpec, path, guid);
}

int rui_snes_pad_binds_deadzone(const char* path, const char* guid) {
    return rui_pad_binds_deadzone(&kSnesPadSpec, path, guid);
}

int rui_n64_pad_binds_init(const char* path) {
    return rui_pad_binds_init(&kN64PadSpec, path);
}

// The N64 counterpart of the PlayStation and SNES label calls; it reaches the same store operation
// under another name.
void rui_n64_pad_binds_source(const char* path, const char* guid, int input, char* out, int size) {
    rui_pad_binds_label(&kN64PadSpec, path, guid, input, out, size);
}

int rui_n64_pad_binds_set(const char* path, const char* guid, int input, int kind, int code, int direction) {
    return rui_pad_binds_set(&kN64PadSpec, path, guid, input, kind, code, direction);
}

int rui_n64_pad_binds_reset(const char* path, const char* guid) {
    return rui_pad_binds_reset(&kN64PadSpec, path, guid);
}

int rui_n64_pad_binds_remember(const char* path, const char* guid, const char* name, int deadzone) {
    return rui_pad_binds_remember(&kN64PadSpec, path, guid, name, deadzone);
}

int rui_n64_pad_binds_save_profile(const char* path, const char* guid, const char* name, int name_custom, int deadzone) {
    return rui_pad_binds_save_profile(&kN64PadSpec, path, guid, name, name_custom, deadzone);
}

int rui_n64_pad_binds_rename(const char* path, const char* guid, const char* name) {
    return rui_pad_binds_rename(&kN64PadSpec, path, guid, name);
}

int rui_n64_pad_binds_delete(const char* path, const char* guid) {
    return rui_pad_binds_delete(&kN64PadSpec, path, guid);
}

int rui_n64_pad_binds_known_count(const char* path) {
    return rui_pad_binds_known_count(&kN64PadSpec, path);
}

int rui_n64_pad_binds_known_at(const char* path, int n, char* guid_out, int guid_size, char* name_out, int name_size) {
    return rui_pad_binds_known_at(&kN64PadSpec, path, n, guid_out, guid_size, name_out, name_size);
}

void rui_n64_pad_binds_name(const char* path, const char* guid, char* out, int size) {
    rui_pad_binds_name(&kN64PadSpec, path, guid, out, size);
}

int rui_n64_pad_binds_name_is_custom(const char* path, const char* guid) {
    return rui_pad_binds_name_is_custom(&kN64PadSpec, path, guid);
}

int rui_n64_pad_binds_deadzone(const char* path, const char* guid) {
    return rui_pad_binds_deadzone(&kN64PadSpec, path, guid);
}

// Only the folder of runner_path counts: "n64/input.cfg" gives "n64/input.ini". The fallback name
// has no folder, so it leads to "input.ini" in the working directory.
void rui_n64_pad_binds_path(const char* runner_path, char* out, int size) {
    rui_pad_binds_sibling_path(runner_path && *runner_path ? runner_path : "input.cfg", "input.ini", out, size);
}

// Compares the whole name, ignoring ASCII case: "DPadUp" gives "dpup". Names outside the old list
// give null, even a current token such as "leftshoulder", so null alone does not make a name
// invalid. The result points to constant text and must not be freed.
const char* rui_snes_pad_binds_legacy_token(const char* name) {
    if (!name || !*name) return nullptr;
    size_t n = strlen(name);
    // Keeps the name and its terminator within the 24 bytes of low. The longest old name,
    // "dpadright", has 9 characters, so no possible match is lost.
    if (n > 23) return nullptr;
    char low[24];
    // Running to i <= n copies the terminator too, which strcmp relies on.
    for (size_t i = 0; i <= n; ++i) low[i] = (name[i] >= 'A' && name[i] <= 'Z') ? (char)(name[i] - 'A' + 'a') : name[i];
    for (const LegacyToken& t : kLegacyToken)
        if (strcmp(low, t.old_name) == 0) return t.token;
    return nullptr;
}

// The launcher puts Start and Select last, the store before the face buttons: position 4, A, gives
// input 6, and position 10, Start, gives 5. Callers have to test for -1 before using the result as
// an input.
int rui_snes_pad_binds_index_from_ui(int position) {
    return position >= 0 && position < 12 ? kUiToStore[position] : -1;
}
