// libFuzzer target of keyboard-profile files: one input as a profile in a
// console's folder, read by the library's own reader (through an adapter
// over a table in memory) and by the PlayStation adapter's profile reader.
// A profile that loads is the one in use, and saved again under a new name
// it reads back as the keys that were loaded.
#include <cstring>

#include "launcher/bindings/rui_kbp.h"
#include "launcher/bindings/rui_psx_binds.h"
#include "tests/launcher/fuzz_binds/fuzz_binds_util.h"

namespace {
std::string g_dir, g_folder, g_keys;

constexpr int kInputs = 8, kSlots = 2, kPlayers = 2;
const char* const kIds[kInputs] = {"up", "down", "left", "right", "a", "b", "start", "select"};
int g_table[kPlayers][kInputs * kSlots];

int mem_get(const RuiKbpAdapter*, const char*, int player, int input, int slot) {
    return g_table[player][input * kSlots + slot];
}
int mem_default(const RuiKbpAdapter*, int player, int input, int slot) {
    return slot == 0 ? 4 + player * kInputs + input : 0;
}
int mem_apply(const RuiKbpAdapter*, const char*, int player, const int* values) {
    memcpy(g_table[player], values, sizeof g_table[player]);
    return 1;
}

const RuiKbpAdapter kMem = {
    "fuzz", nullptr, nullptr, nullptr, kPlayers, kInputs, kSlots, kIds, mem_get, mem_default, mem_apply,
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

bool valid(int c) { return c >= 0 && c <= 517 && c != 512; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = fuzz_folder("fuzz_keyboard_profiles");
    g_folder = g_dir + "/profiles";
    g_keys = g_dir + "/keybinds.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int player = size > 0 ? data[0] % kPlayers : 0;
    rui_kbp_delete(g_folder.c_str(), "Copy");
    rui_kbp_delete(g_folder.c_str(), "Mine");
    // A first save makes the folder; the input then replaces its file.
    for (int p = 0; p < kPlayers; ++p)
        for (int i = 0; i < kInputs * kSlots; ++i) g_table[p][i] = mem_default(&kMem, p, i / kSlots, i % kSlots);
    fuzz_require(rui_kbp_save_as(&kMem, g_folder.c_str(), "Mine", "", player, 1) == RUI_KBP_OK, "first save");
    const std::string file = g_folder + "/Mine.ini";
    fuzz_put(file, data, size);
    rui_kbp_invalidate();

    char names[8][RUI_KBP_NAME_SIZE];
    fuzz_require(rui_kbp_list(g_folder.c_str(), names, 8) == 2, "the list holds Default and the profile");

    int values[kInputs * kSlots];
    if (kbp_generic_read(&kMem, player, file.c_str(), values))
        for (int v : values) fuzz_require(valid(v), "a read code outside the key range");

    if (rui_kbp_load(&kMem, g_folder.c_str(), "Mine", "", player) == RUI_KBP_OK) {
        char in_use[RUI_KBP_NAME_SIZE];
        fuzz_require(rui_kbp_in_use(&kMem, g_folder.c_str(), "", player, in_use, sizeof in_use) == 1,
                     "a loaded profile is in use");
        int held[kInputs * kSlots];
        memcpy(held, g_table[player], sizeof held);
        fuzz_require(rui_kbp_save_as(&kMem, g_folder.c_str(), "Copy", "", player, 1) == RUI_KBP_OK, "save");
        int again[kInputs * kSlots];
        fuzz_require(kbp_generic_read(&kMem, player, (g_folder + "/Copy.ini").c_str(), again) == 1 &&
                         memcmp(again, held, sizeof held) == 0,
                     "the saved profile reads back differently");
    }

    // The PlayStation adapter reads profiles with its own reader.
    rui_psx_binds_init(g_keys.c_str());
    if (rui_kbp_load(&kPsxAdapter, g_folder.c_str(), "Mine", g_keys.c_str(), player) == RUI_KBP_OK) {
        char in_use[RUI_KBP_NAME_SIZE];
        fuzz_require(rui_kbp_in_use(&kPsxAdapter, g_folder.c_str(), g_keys.c_str(), player, in_use, sizeof in_use) == 1,
                     "a loaded PlayStation profile is in use");
    }
    rui_kbp_load_file(&kPs2Adapter, g_keys.c_str(), player, file.c_str());
    return 0;
}
