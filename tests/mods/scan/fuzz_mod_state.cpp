// libFuzzer target of the files the mod catalog reads when it opens: the
// input up to its first NUL is "state.toml", the rest (when there is a NUL)
// the "manifest.toml" of the one installed package, else a fixed manifest
// with a feature, an option and a resource. The catalog is opened through
// its flat interface, as the player and the launcher open it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mods/rmod.h"
#include "mods/rmod_scan.h"
#include "tests/support/fuzz_folder.h"

namespace {

std::string g_root;
// The SHA-256 of the image the seeds were committed for.
const std::string kSha = "6105d6cc76af400325e94d588ce511be5bfdbb73b437dc51eca43917d7a43e3d";
const char kManifest[] =
    "format_version = 1\nid = \"alpha\"\nversion = \"1.0\"\nname = \"Alpha\"\n"
    "[[target]]\ngame_id = \"cdi.orvane-pellin\"\nrom_sha256 = \"6105d6cc76af400325e94d588ce511be5bfdbb73b437dc51eca43917d7a43e3d\"\n"
    "[[feature]]\nid = \"hud\"\nname = \"Hud\"\ndefault_enabled = true\n"
    "[[option]]\nfeature = \"hud\"\nid = \"speed\"\nlabel = \"Speed\"\ntype = \"integer\"\nmax = 9\ndefault = 3\n"
    "[[resource]]\nfeature = \"hud\"\nid = \"track\"\nlabel = \"Track\"\nrequired = false\n";

void put(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    const bool written = fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !written) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_root = fuzz_folder("fuzz_mod_state") + "/mods";
    for (const char* d : {"", "/packages", "/packages/alpha", "/packages/alpha/1.0"})
        if (mkdir((g_root + d).c_str(), 0700) != 0) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nul = static_cast<const uint8_t*>(memchr(data, 0, size));
    const size_t state_size = nul ? size_t(nul - data) : size;
    put(g_root + "/state.toml", data, state_size);
    if (nul)
        put(g_root + "/packages/alpha/1.0/manifest.toml", nul + 1, size - state_size - 1);
    else
        put(g_root + "/packages/alpha/1.0/manifest.toml", reinterpret_cast<const uint8_t*>(kManifest),
            sizeof kManifest - 1);
    Runtime* h = rmod_create();
    if (!h) abort();
    if (!rmod_initialize(h, g_root.c_str(), "cdi.orvane-pellin", kSha.c_str()) && !rmod_error(h)[0]) abort();
    rmod_destroy(h);
    return 0;
}
