// libFuzzer target of the launcher's small list files. Each input is given
// to every reader as the file it reads: a setup sidecar ("rom.cfg", found in
// the working folder), the moderation list ("moderation.ini"), and for the
// start-from list a save state, its thumbnail, a recorded replay and the
// build's codegen header. The moderation list must save and load back the
// same entries.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_sidecars.h"
#include "launcher/model/psx_start_from.h"
#include "launcher/model/recomp_moderation.h"
#include "tests/support/fuzz_folder.h"

namespace {

std::string g_folder;

void put(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    const bool written = fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !written) abort();
}

struct Entry {
    std::string id, label;
    int level;
    bool operator==(const Entry& o) const { return id == o.id && label == o.label && level == o.level; }
};

std::vector<Entry> moderation_entries() {
    std::vector<Entry> out;
    for (int i = 0; i < recomp_moderation_count(); ++i) {
        char id[64], label[256];
        int level = 0;
        if (!recomp_moderation_get(i, id, sizeof id, label, sizeof label, &level)) abort();
        out.push_back({id, label, level});
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fuzz_folder("fuzz_launcher_lists");
    // The sidecar is looked up in the working folder, then beside the
    // executable: both are the temporary folder.
    if (chdir(g_folder.c_str()) != 0) abort();
    lm_set_executable_path((g_folder + "/launcher").c_str());
    for (const char* d : {"/saves", "/saves/scph1001", "/saves/replays", "/root"})
        if (mkdir((g_folder + d).c_str(), 0700) != 0) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    put(g_folder + "/rom.cfg", data, size);
    char found[1024];
    if (lm_try_cached_rom_name("rom.cfg", found) && !memchr(found, 0, sizeof found)) abort();

    put(g_folder + "/moderation.ini", data, size);
    recomp_moderation_load(g_folder.c_str());
    char blocked[4096];
    recomp_moderation_blocked_list(blocked, sizeof blocked);
    // The save writes the ignored entries first, each group in its order.
    std::vector<Entry> loaded = moderation_entries();
    std::stable_sort(loaded.begin(), loaded.end(), [](const Entry& a, const Entry& b) { return a.level < b.level; });
    if (recomp_moderation_save() == 0) {
        recomp_moderation_load(g_folder.c_str());
        if (moderation_entries() != loaded) abort();
    }

    const std::string states = g_folder + "/saves/scph1001/";
    put(states + "state_1a2b3c4d_slot1.pst", data, size);
    put(states + "state_1a2b3c4d_disc2_slot3.thumb", data, size);
    put(states + "state_1a2b3c4d_disc2_slot3.pst", data, size);
    put(g_folder + "/saves/replays/game-boot-20260101-120000Z.psxrpl", data, size);
    put(g_folder + "/root/overlay_codegen_hash.h", data, size);
    LauncherStartEntry entries[64];
    StartScanSummary summary;
    const int n = psx_start_scan((g_folder + "/saves").c_str(), (g_folder + "/root").c_str(), entries, 64, &summary);
    if (n < 0 || n > 64) abort();
    for (int i = 0; i < n; ++i)
        if (!memchr(entries[i].path, 0, sizeof entries[i].path) || !memchr(entries[i].label, 0, sizeof entries[i].label))
            abort();
    return 0;
}
