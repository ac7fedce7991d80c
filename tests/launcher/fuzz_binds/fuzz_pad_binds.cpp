// libFuzzer target of the gamepad mapping store's "input.ini", read with each
// console's pad layout: the load takes any bytes, every device it lists
// answers its name, deadzone and labels, and after one change is written a
// new load gives what memory held.
#include <algorithm>
#include <string>
#include <vector>

#include "launcher/bindings/rui_pad_binds.h"
#include "launcher/bindings/rui_pad_consoles.h"
#include "tests/launcher/fuzz_binds/fuzz_binds_util.h"

namespace {
std::string g_dir;
const RuiPadSpec* const kLayouts[] = {&kPsxPadSpec, &kSnesPadSpec, &kN64PadSpec, &kRuiGbaPadSpec};
const char kGuid[] = "030000005e0400008e02000014010000";

// Every device and its answers, one text each, the default map ("") first.
// The order of the known list is not compared: a rewrite may change it.
std::vector<std::string> all(const RuiPadSpec* l, const char* path) {
    std::vector<std::string> guids = {""};
    const int n = rui_pad_binds_known_count(l, path);
    fuzz_require(n >= 0 && n <= RUI_PAD_MAX_DEVICES, "device count");
    for (int i = 0; i < n; ++i) {
        char guid[RUI_PAD_GUID_SIZE], name[RUI_PAD_NAME_SIZE];
        if (rui_pad_binds_known_at(l, path, i, guid, sizeof guid, name, sizeof name)) guids.push_back(guid);
    }
    std::vector<std::string> v;
    for (const std::string& g : guids) {
        char text[RUI_PAD_NAME_SIZE];
        rui_pad_binds_name(l, path, g.c_str(), text, sizeof text);
        std::string one = g + "|" + text + "|" + std::to_string(rui_pad_binds_name_is_custom(l, path, g.c_str())) +
                          "|" + std::to_string(rui_pad_binds_deadzone(l, path, g.c_str()));
        for (int input = 0; input < l->input_count && input < RUI_PAD_MAX_INPUTS; ++input) {
            char label[RUI_PAD_TOKEN_SIZE + 16];
            rui_pad_binds_label(l, path, g.c_str(), input, label, sizeof label);
            one += std::string("|") + label;
        }
        v.push_back(one);
    }
    std::sort(v.begin() + 1, v.end());
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = fuzz_folder("fuzz_pad_binds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int pick = size > 0 ? data[0] : 0;
    for (size_t k = 0; k < sizeof kLayouts / sizeof kLayouts[0]; ++k) {
        const RuiPadSpec* l = kLayouts[k];
        const std::string path = g_dir + "/input" + std::to_string(k) + ".ini";
        fuzz_put(path, data, size);
        rui_pad_binds_init(l, path.c_str());
        all(l, path.c_str());
        if (rui_pad_binds_set(l, path.c_str(), kGuid, pick % l->input_count, 1 + pick % 2, pick % 11,
                              pick & 4 ? -1 : 1)) {
            const std::vector<std::string> held = all(l, path.c_str());
            rui_pad_binds_init(l, path.c_str());
            const std::vector<std::string> got = all(l, path.c_str());
            for (size_t i = 0; i < held.size() || i < got.size(); ++i)
                if (i >= held.size() || i >= got.size() || held[i] != got[i])
                    fprintf(stderr, "layout %zu answer %zu: held \"%s\", loaded \"%s\"\n", k, i,
                            i < held.size() ? held[i].c_str() : "", i < got.size() ? got[i].c_str() : "");
            fuzz_require(got == held, "the written file loads differently");
        }
    }
    return 0;
}
