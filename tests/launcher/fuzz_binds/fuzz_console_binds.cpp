// libFuzzer target of the console runtimes' binding files: one input as the
// N64 "input.cfg", the NES "keybinds.ini", the Genesis "settings.ini" and the
// Game Boy "runtime_prefs.ini". Each load takes any bytes; after one change
// is written, loading the file again gives what memory held.
#include <array>
#include <vector>

#include "launcher/bindings/rui_gb_binds.h"
#include "launcher/bindings/rui_genesis_binds.h"
#include "launcher/bindings/rui_n64_binds.h"
#include "launcher/bindings/rui_nes_binds.h"
#include "tests/launcher/fuzz_binds/fuzz_binds_util.h"

namespace {
// Each input goes through four separate rounds, one per console. A round overwrites that console's
// file, loads it with the init call, reads it through the getters and stores one changed binding;
// if the setter reports success, it takes a snapshot of the answers, loads again and compares. The
// _all helpers flatten a store into a vector in a fixed loop order, so equal positions stand for
// the same binding. g_dir is filled once by LLVMFuzzerInitialize, before the first input, and all
// four paths are built from it.
std::string g_dir;

// The first answer that differs, printed before the run stops.
void same(const std::vector<int>& held, const std::vector<int>& got, const char* what) {
    // Each differing position is printed. The loop ends at the shorter vector, so a difference in
    // length alone prints no answer and is caught by the comparison below.
    for (size_t i = 0; i < held.size() && i < got.size(); ++i)
        if (held[i] != got[i]) fprintf(stderr, "%s answer %zu: held %d, loaded %d\n", what, i, held[i], got[i]);
    fuzz_require(held == got, what);
}

std::vector<int> n64_all(const char* path) {
    std::vector<int> v;
    for (int d = 0; d < RUI_N64_DEVICES; ++d)
        for (int i = 0; i < RUI_N64_INPUTS; ++i)
            for (int s = 0; s < RUI_N64_SLOTS; ++s) {
                // Preset so that an output the getter leaves alone still has a defined value, the
                // same in both snapshots.
                int kind = -1, index = -1;
                rui_n64_binds_get(path, d, i, s, &kind, &index);
                // The kind lands at 2 * ((d * RUI_N64_INPUTS + i) * RUI_N64_SLOTS + s) and the
                // index right after it, which turns an answer number printed by same() back into a
                // binding.
                v.push_back(kind);
                v.push_back(index);
            }
    return v;
}

std::vector<int> nes_all(const char* path) {
    std::vector<int> v;
    for (int p = 0; p < RUI_NES_PLAYERS; ++p)
        for (int i = 0; i < RUI_NES_INPUTS; ++i) v.push_back(rui_nes_binds_get(path, p, i));
    int mouse = -1, cross = -1;
    rui_nes_zapper_get(path, &mouse, &cross);
    v.push_back(mouse);
    v.push_back(cross);
    for (int c = 0; c < RUI_NES_CAMERA_KEYS; ++c) v.push_back(rui_nes_camera_bind_get(path, c));
    return v;
}

std::vector<int> genesis_all(const char* path) {
    std::vector<int> v;
    for (int p = 0; p < RUI_GENESIS_PLAYERS; ++p)
        for (int i = 0; i < RUI_GENESIS_INPUTS; ++i) {
            int kind = -1, index = -1, dir = -1;
            // Four answers per input: key, pad kind, pad index, direction. Answer 6 is therefore
            // the pad index of player 0's second input (6 / 4 = 1, remainder 2).
            v.push_back(rui_genesis_binds_get_key(path, p, i));
            rui_genesis_binds_get_pad(path, p, i, &kind, &index, &dir);
            v.push_back(kind);
            v.push_back(index);
            v.push_back(dir);
        }
    return v;
}

std::vector<int> gb_all(const char* path) {
    std::vector<int> v;
    for (int a = 0; a < RUI_GB_ACTIONS; ++a)
        for (int s = 0; s < RUI_GB_SLOTS; ++s) v.push_back(rui_gb_binds_get_slot(path, a, s));
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = fuzz_folder("fuzz_console_binds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The byte of the input picks the binding each store changes.
    const int pick = size > 0 ? data[0] : 0;

    const std::string n64 = g_dir + "/input.cfg";
    fuzz_put(n64, data, size);
    rui_n64_binds_init(n64.c_str());
    // The result is dropped: this pass only runs the getters over whatever the raw bytes loaded
    // as, before anything is stored.
    n64_all(n64.c_str());
    // pick is 0 to 255, so the remainders stay in range and the stored code runs from 4 to 259. A
    // setter that returns 0 skips the comparison.
    if (rui_n64_binds_set(n64.c_str(), pick % 2, pick % RUI_N64_INPUTS, 0, RUI_N64_KEY, 4 + pick)) {
        const std::vector<int> held = n64_all(n64.c_str());
        rui_n64_binds_init(n64.c_str());
        same(held, n64_all(n64.c_str()), "n64: the written file loads differently");
    }

    const std::string nes = g_dir + "/keybinds.ini";
    fuzz_put(nes, data, size);
    rui_nes_binds_init(nes.c_str());
    nes_all(nes.c_str());
    if (rui_nes_binds_set(nes.c_str(), pick % RUI_NES_PLAYERS, pick % RUI_NES_INPUTS, 4 + pick)) {
        const std::vector<int> held = nes_all(nes.c_str());
        rui_nes_binds_init(nes.c_str());
        same(held, nes_all(nes.c_str()), "nes: the written file loads differently");
    }

    const std::string genesis = g_dir + "/settings.ini";
    fuzz_put(genesis, data, size);
    rui_genesis_binds_init(genesis.c_str());
    genesis_all(genesis.c_str());
    // Only a key is changed, but the snapshots hold the pad bindings too, so a write that disturbs
    // those is also noticed.
    if (rui_genesis_binds_set_key(genesis.c_str(), pick % RUI_GENESIS_PLAYERS, pick % RUI_GENESIS_INPUTS, 4 + pick)) {
        const std::vector<int> held = genesis_all(genesis.c_str());
        rui_genesis_binds_init(genesis.c_str());
        same(held, genesis_all(genesis.c_str()), "genesis: the written file loads differently");
    }

    const std::string gb = g_dir + "/runtime_prefs.ini";
    fuzz_put(gb, data, size);
    rui_gb_binds_init(gb.c_str());
    gb_all(gb.c_str());
    if (rui_gb_binds_set_slot(gb.c_str(), pick % RUI_GB_ACTIONS, pick % RUI_GB_SLOTS, 4 + pick)) {
        const std::vector<int> held = gb_all(gb.c_str());
        rui_gb_binds_init(gb.c_str());
        same(held, gb_all(gb.c_str()), "gb: the written file loads differently");
    }
    return 0;
}
