// libFuzzer target of the battery file: "nvram.bin" of any length is loaded
// by the player's load; a refused file leaves the SRAM as it was, and a
// loaded one saves back byte for byte.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "player/devices/nvram.h"
#include "tests/support/fuzz_folder.h"

namespace {
std::string g_folder;
constexpr uint32_t kSram = 32768;

std::vector<uint8_t> sram() {
    std::vector<uint8_t> v(kSram);
    for (uint32_t i = 0; i < kSram; ++i) v[i] = nvram_get_byte(i);
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fuzz_folder("fuzz_nvram");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = g_folder + "/nvram.bin", again = g_folder + "/again.bin";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    const bool written = fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !written) abort();
    nvram_reset();
    const std::vector<uint8_t> before = sram();
    const int loaded = nvram_load_sram(path.c_str());
    if (loaded != 1) {
        if (loaded != -1 || size == kSram || sram() != before) abort();
        return 0;
    }
    if (size != kSram || nvram_save_sram(again.c_str()) != 1) abort();
    FILE* g = fopen(again.c_str(), "rb");
    std::vector<uint8_t> back(kSram + 1);
    const size_t n = g ? fread(back.data(), 1, back.size(), g) : 0;
    if (g) fclose(g);
    back.resize(n);
    if (back != std::vector<uint8_t>(data, data + size)) abort();
    return 0;
}
