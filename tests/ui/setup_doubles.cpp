// The demo host's first-run setup doubles.
#include "tests/ui/setup_doubles.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "player/core/sha256.h"
#include "player/devices/disc_image.h"
#include "launcher/model/launcher_discs.h"
#include "tests/support/launcher_hosts.h"

namespace {

int g_installed; // the fake toolchain: 0 none, 1 installed, 2 installed with an update
RecompLauncherCDisc g_discs[LAUNCHER_MAX_DISCS];
// Owns the label and file name that g_discs points into. It is static because the host keeps those
// pointers after setup_doubles_apply returns; changing a string later could leave them dangling.
std::string g_disc_text[LAUNCHER_MAX_DISCS][2];

int toolchain_check(void*) {
    return g_installed != 0;
}

// With nothing installed it returns 0 and leaves both buffers untouched.
int toolchain_version(void*, char* installed, size_t installed_size, char* latest, size_t latest_size) {
    if (!g_installed) return 0;
    snprintf(installed, installed_size, "%s", "cmake-clang-v1.2");
    snprintf(latest, latest_size, "%s", g_installed == 2 ? "cmake-clang-v1.3" : "cmake-clang-v1.2");
    return 1;
}

// A fake install: progress in ten steps over about 1.5 seconds.
int toolchain_ensure(void*, int, const char*, RecompLauncherCProgressFn progress, void* context, char*, size_t) {
    for (int i = 1; i <= 10; ++i) {
        // Blocks the calling thread, so progress is reported from that thread too, from 0.1 up to
        // 1.0.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (progress) progress(context, i / 10.0f, "Unpacking cmake/clang\xE2\x80\xA6");
    }
    // Also ends a pending update: state 2 becomes 1, after which both version strings match.
    g_installed = 1;
    return 1;
}

// The prepared image is the input itself.
int prepare_copy(void*, const char* path, char* out, size_t out_size, char* error, size_t error_size) {
    // A path as long as the buffer is refused as well, since the NUL needs a byte: 1024 bytes hold
    // at most 1023 characters.
    if (!path || strlen(path) >= out_size) {
        snprintf(error, error_size, "%s", "No disc to prepare.");
        return 0;
    }
    snprintf(out, out_size, "%s", path);
    return 1;
}

// Splits at the first comma, so the BIOS path cannot contain one while the cue path can. The
// digests and sector count go into g_launcher_test_cdi as the values of the test CD-i host.
bool cdi_images(const char* arg) {
    const char* comma = strchr(arg, ',');
    if (!comma || comma == arg || !comma[1]) return false;
    const std::string bios(arg, comma - arg);
    if (!cdi_sha256_file(bios.c_str(), g_launcher_test_cdi.bios_sha256)) return false;
    CdiDiscImage img;
    if (!cdi_disc_open(comma + 1, &img)) return false;
    g_launcher_test_cdi.disc_sectors = img.sector_count;
    // Kept in a variable so that the image is closed whether or not hashing its track file worked.
    const bool ok = cdi_sha256_file(img.bin_path, g_launcher_test_cdi.disc_sha256) != 0;
    cdi_disc_close(&img);
    return ok;
}

} // namespace

// The flags are handled in order and a failure stops at once, leaving the host with whatever
// earlier flags set. Each failing return uses the comma operator: it stores the text in *bad, then
// yields false.
bool setup_doubles_apply(const SetupDoubleFlags& f, RecompLauncherCHost* host, const char** bad) {
    const bool cdi = host->console_id && strcmp(host->console_id, "cdi") == 0;
    if (f.setup) {
        // The CD-i host never runs in setup mode.
        if (cdi) return *bad = "--setup (not with the CD-i host)", false;
        host->setup_mode = 1;
        host->bios_prepare_offered = 1;
    }
    if (f.toolchain) {
        if (strcmp(f.toolchain, "none") == 0) g_installed = 0;
        else if (strcmp(f.toolchain, "installed") == 0) g_installed = 1;
        else if (strcmp(f.toolchain, "update") == 0) g_installed = 2;
        else return *bad = "--toolchain", false;
        // Checked after the value, so an unknown word is reported as "--toolchain" even when
        // --setup is missing.
        if (!f.setup) return *bad = "--toolchain (needs --setup)", false;
        host->toolchain_offered = 1;
        host->toolchain_step = 1;
        host->toolchain_check = toolchain_check;
        host->toolchain_version = g_installed ? toolchain_version : nullptr;
        host->toolchain_ensure = toolchain_ensure;
    }
    if (f.discs) {
        char* end = nullptr;
        const long n = strtol(f.discs, &end, 10);
        // *end rejects trailing text such as "3x"; an empty argument parses as 0 and fails the
        // lower bound.
        if (*end || n < 2 || n > LAUNCHER_MAX_DISCS) return *bad = "--discs", false;
        for (long k = 0; k < n; ++k) {
            g_disc_text[k][0] = "Disc " + std::to_string(k + 1);
            g_disc_text[k][1] = "Game (Disc " + std::to_string(k + 1) + ").cue";
            g_discs[k] = {(int32_t)(k + 1), g_disc_text[k][0].c_str(), g_disc_text[k][1].c_str()};
        }
        host->disc_table = g_discs;
        host->disc_table_count = (int32_t)n;
    }
    if (f.prepare) {
        if (!f.setup) return *bad = "--prepare (needs --setup)", false;
        host->prepare_disc = prepare_copy;
    }
    if (f.cdi_images) {
        if (!cdi) return *bad = "--cdi-images (needs --host cdi)", false;
        if (!cdi_images(f.cdi_images)) return *bad = "--cdi-images", false;
    }
    return true;
}

void setup_doubles_model_ready(LauncherModel* m) {
    if (!m) return;
    // --disc names the current disc's file, as a Browse on its row would.
    if (g_disc_text[0][0].size() && m->image_loaded) launcher_model_set_disc_path(m, m->disc_selected, m->image_path);
    if (g_installed != 2 || !m->toolchain_offered) return;
    m->toolchain_update_available = 1;
    // Cleared although a toolchain is installed, so that the wizard stops at the build-tools step
    // and offers the update.
    m->toolchain_ready = 0;
}
