// libFuzzer target for the two TOML-like readers of the mod catalog: each
// input is read as a "manifest.toml" (from a temporary file) and as a
// "state.toml" over a catalog holding one package; neither may crash, leak
// or throw anything but an allocation failure.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "mods/rmod_manifest.h"
#include "mods/rmod_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[] = "/tmp/fuzz_rmod_manifest_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    const bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    RecompMod::Package package;
    std::string error;
    if (written && !RecompMod::read_manifest(path, package, &error) && error.empty()) abort();
    unlink(path);

    RecompMod::Runtime runtime;
    RecompMod::Package& p = runtime.packages["alpha"]["1.0"];
    p.id = "alpha";
    p.version = "1.0";
    p.features.resize(1);
    p.features[0].id = "hud";
    p.resources.resize(1);
    p.resources[0].feature = "hud";
    p.resources[0].id = "track";
    if (FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb")) {
        RecompMod::read_state(runtime, f);
        fclose(f);
    }
    return 0;
}
