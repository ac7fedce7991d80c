// libFuzzer target of the "player.cfg" reader: each input is read from a
// temporary file by the player's own load. What it accepts must save, and
// the saved file must read back and save again to the same preferences (a
// real is written to six places, so the first save may round it).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "player/shell/player_config.h"
#include "tests/support/fuzz_folder.h"

namespace {

std::string g_folder;

// Text fields compare up to their NUL.
void tidy(char* text, size_t size) {
    size_t n = strnlen(text, size);
    memset(text + n, 0, size - n);
}

bool round_trip(const PlayerConfig& in, const std::string& path, PlayerConfig* out) {
    if (cdi_player_config_save(path.c_str(), &in) != 1) return false;
    cdi_player_config_defaults(out);
    if (cdi_player_config_load(path.c_str(), out) != 1) return false;
    tidy(out->gamepad_guid, sizeof out->gamepad_guid);
    tidy(out->bios, sizeof out->bios);
    tidy(out->disc, sizeof out->disc);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fuzz_folder("fuzz_player_config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = g_folder + "/player.cfg", again = g_folder + "/again.cfg";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    const bool written = fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !written) abort();
    PlayerConfig c, first, second;
    cdi_player_config_defaults(&c);
    if (cdi_player_config_load(path.c_str(), &c) != 1) return 0;
    if (!round_trip(c, again, &first) || !round_trip(first, again, &second)) abort();
    if (memcmp(&first, &second, sizeof first) != 0) abort();
    return 0;
}
