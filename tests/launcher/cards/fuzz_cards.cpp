// libFuzzer target of the files a user hands the launcher as a memory card,
// a Transfer Pak file or a native save: the readability check of pak files,
// the size and whole-file reads of saves, and the import, which must leave
// the input as the save and the old save as its backup, byte for byte.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_saves.h"
#include "tests/support/fuzz_folder.h"

namespace {

std::string g_folder;
std::vector<uint8_t> g_old;

void put(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    const bool written = fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !written) abort();
}

bool holds(const std::string& path, const uint8_t* data, size_t size) {
    uint8_t* got = nullptr;
    size_t n = 0;
    if (!lm_read_whole_file(path.c_str(), &got, &n)) return false;
    const bool same = n == size && (size == 0 || memcmp(got, data, size) == 0);
    free(got);
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = fuzz_folder("fuzz_cards");
    g_old.resize(RECOMPUI_MEMCARD_BYTES);
    recompui_memcard_blank_image(g_old.data());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = g_folder + "/picked.bin", save = g_folder + "/saves/game.srm";
    put(source, data, size);
    if (launcher_model_tpak_file_readable(source.c_str()) != (size > 0 ? 1 : 0)) abort();
    if (launcher_native_save_size(source.c_str()) != int64_t(size)) abort();
    if (!holds(source, data, size)) abort();

    mkdir((g_folder + "/saves").c_str(), 0700);
    put(save, g_old.data(), g_old.size());
    if (!lm_import_file_atomic(source.c_str(), save.c_str())) abort();
    if (!holds(save, data, size) || !holds(save + ".bak", g_old.data(), g_old.size())) abort();
    return 0;
}
