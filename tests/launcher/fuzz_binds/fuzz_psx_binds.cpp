// libFuzzer target of the PlayStation "keybinds.ini": the load takes any
// bytes and keeps only codes the table can hold, and after one key is
// written a new load gives what memory held.
#include <vector>

#include "launcher/bindings/rui_psx_binds.h"
#include "tests/launcher/fuzz_binds/fuzz_binds_util.h"

namespace {
std::string g_file;

std::vector<int> all(const char* path) {
    std::vector<int> v;
    for (int p = 0; p < RUI_PSX_PLAYERS; ++p)
        for (int i = 0; i < RUI_PSX_INPUTS; ++i)
            for (int s = 0; s < 2; ++s) {
                const int c = rui_psx_binds_get_slot(path, p, i, s);
                fuzz_require(c == 0 || (c >= 1 && c <= 511) || (c >= 513 && c <= 517), "a code outside the key range");
                v.push_back(c);
            }
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_file = fuzz_folder("fuzz_psx_binds") + "/keybinds.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int pick = size > 0 ? data[0] : 0;
    fuzz_put(g_file, data, size);
    rui_psx_binds_init(g_file.c_str());
    all(g_file.c_str());
    rui_psx_binds_check_saved(g_file.c_str());
    rui_psx_binds_is_default(g_file.c_str(), pick % RUI_PSX_PLAYERS);
    // The comma key (54) is written "," and reads back unbound, as the format
    // has it; it is left out of the round trip.
    const int code = 4 + pick == 54 ? 55 : 4 + pick;
    if (rui_psx_binds_set_slot(g_file.c_str(), pick % RUI_PSX_PLAYERS, pick % RUI_PSX_INPUTS, pick & 1, code)) {
        const std::vector<int> held = all(g_file.c_str());
        rui_psx_binds_init(g_file.c_str());
        fuzz_require(all(g_file.c_str()) == held, "the written file loads differently");
    }
    return 0;
}
