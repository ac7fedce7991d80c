// libFuzzer target of "config.ini": the first byte picks the host (the
// Super Nintendo, Wii, PlayStation or CD-i host of the tests), the rest is
// the file. The settings table's load reads it; loading again over the
// result changes nothing; the INI writer then sets one key of its own in it,
// and the settings read back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/bindings/launcher_ini.h"
#include "launcher/model/launcher_settings.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/fuzz_folder.h"

namespace {
std::string g_folder;
LauncherSettings g_loaded, g_again;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fuzz_folder("fuzz_launcher_ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kHosts[] = {"snes", "wii", "psx", "cdi"};
    const std::string path = g_folder + "/config.ini";
    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    if (!launcher_test_host_by_name(kHosts[data[0] % 4], &host, path.c_str(), &prefs)) abort();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    const bool written = fwrite(data + 1, 1, size - 1, f) == size - 1;
    if (fclose(f) != 0 || !written) abort();

    memset(&g_loaded, 0, sizeof g_loaded);
    launcher_settings_load(&g_loaded, &host);
    g_again = g_loaded;
    launcher_settings_load(&g_again, &host);
    if (memcmp(&g_loaded, &g_again, sizeof g_loaded) != 0) abort();
    if (launcher_ini_kv_write_status(path.c_str(), "FuzzSection", "FuzzKey", "1") != 1) abort();
    memset(&g_again, 0, sizeof g_again);
    launcher_settings_load(&g_again, &host);
    if (memcmp(&g_loaded, &g_again, sizeof g_loaded) != 0) abort();
    return 0;
}
