// libFuzzer target of the generic "keybinds.ini": the load takes any bytes,
// every code it keeps is one the table can hold, and what a save writes
// loads back as the same table.
#include <cstring>

#include "launcher/bindings/recompui_keybinds.h"
#include "tests/launcher/fuzz_binds/fuzz_binds_util.h"

namespace {
std::string g_file;

bool valid(int32_t c) { return c == 0 || (c >= 1 && c <= 511) || (c >= 513 && c <= 517); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_file = fuzz_folder("fuzz_keybinds") + "/keybinds.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_put(g_file, data, size);
    recompui_keybinds_init_path(g_file.c_str());
    RecompuiKeybindsPlayer loaded[RECOMPUI_KEYBINDS_PLAYERS];
    memcpy(loaded, recompui_keybinds_get(), sizeof loaded);
    for (const auto& p : loaded)
        for (int32_t c : p.keys) fuzz_require(valid(c), "a loaded code outside the key range");
    fuzz_require(recompui_keybinds_save() == 1, "save");
    recompui_keybinds_init_path(g_file.c_str());
    fuzz_require(memcmp(loaded, recompui_keybinds_get(), sizeof loaded) == 0, "the saved file loads differently");
    return 0;
}
