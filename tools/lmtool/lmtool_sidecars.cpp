// lmtool cached NAME: the image a remembered-image sidecar names.
// lmtool sidecars [options]: the setup sidecars written once for the CD-i
// test host, and what the host's persistence callback was given.
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_sidecars.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Prints nothing and exits with 1 when no image is found, so empty output and the status agree.
int cached(int argc, char** argv) {
    if (argc != 1) return lmtool_usage_error("cached", "expected one NAME");
    // The lookup is given no size, so this array has to hold the longest path it can write.
    char path[1024];
    if (!lm_try_cached_rom_name(argv[0], path)) return 1;
    printf("%s\n", path);
    return 0;
}

// What the persistence callbacks were given during the call under test. An empty kind means that
// neither was called; paths is filled by the disc set callback and image by the setup callback.
struct Heard {
    std::string kind;
    std::vector<std::string> paths;
    std::string image, bios;
};
Heard g_heard;
LauncherTestPrefs g_prefs;

// Records the arguments, then hands them to the test host's own callback and returns its answer,
// so the host still behaves as usual.
int heard_setup(void* user, const char* image, const char* bios) {
    g_heard.kind = "persist_setup";
    // A null pointer is recorded as the text "(null)", which keeps it apart from an empty string
    // in the output.
    g_heard.image = image ? image : "(null)";
    g_heard.bios = bios ? bios : "(null)";
    return launcher_test_persist_setup(user, image, bios);
}

// Unlike heard_setup this one forwards nothing: it records the call and reports success. Paths are
// appended, so g_heard has to be reset before the call of interest.
int heard_disc_set(void*, const char* const* paths, int count, const char* bios) {
    g_heard.kind = "persist_disc_set";
    for (int i = 0; i < count; ++i) g_heard.paths.push_back(paths[i] ? paths[i] : "(null)");
    g_heard.bios = bios ? bios : "(null)";
    return 1;
}

const char kUsage[] =
    "[--image P] [--bios P] [--disc P]... [--disc-set-callback] [--host-persists] [--rebuilt-exe P] [--no-model]";

// Sets up a CD-i host and model from the options, calls lm_persist_setup_sidecars once and prints
// which callback it reached, with its arguments. An empty object means that no callback was
// called.
int sidecars(int argc, char** argv) {
    static RecompLauncherCHost host;
    static LauncherSettings settings;
    static LauncherModel model;
    std::vector<RecompLauncherCDisc> discs;
    std::vector<std::string> disc_paths;
    const char* image = nullptr;
    const char* bios = nullptr;
    const char* rebuilt = nullptr;
    bool disc_set = false, host_persists = false, no_model = false;
    for (int i = 0; i < argc; ++i) {
        std::string opt = argv[i];
        const bool valued = opt == "--image" || opt == "--bios" || opt == "--disc" || opt == "--rebuilt-exe";
        // Checked once for all valued options, so the ++i in the branches below stays within argv.
        if (valued && i + 1 >= argc) return lmtool_usage_error("sidecars", "an option lacks its value");
        if (opt == "--image") image = argv[++i];
        else if (opt == "--bios") bios = argv[++i];
        else if (opt == "--disc") disc_paths.push_back(argv[++i]);
        else if (opt == "--rebuilt-exe") rebuilt = argv[++i];
        else if (opt == "--disc-set-callback") disc_set = true;
        else if (opt == "--host-persists") host_persists = true;
        else if (opt == "--no-model") no_model = true;
        else return lmtool_usage_error("sidecars", "unknown option");
    }
    // Shows that the call copes with a null model; the other options are parsed but have no effect
    // here.
    if (no_model) {
        lm_persist_setup_sidecars(nullptr);
        printf("{}\n");
        return 0;
    }
    launcher_test_host_cdi(&host, "", &g_prefs);
    // Replaces the callback after launcher_test_host_cdi has filled the host, since the fill would
    // otherwise overwrite it.
    host.persist_setup = heard_setup;
    if (disc_set) host.persist_disc_set = heard_disc_set;
    host.host_persists_setup = host_persists;
    // The disc entries point into disc_paths, so they are built after its last push_back; growing
    // the vector later could move the strings and leave the pointers dangling. Discs are numbered
    // from 1 in command line order.
    for (size_t i = 0; i < disc_paths.size(); ++i)
        discs.push_back(RecompLauncherCDisc{static_cast<int32_t>(i + 1), nullptr, disc_paths[i].c_str()});
    host.disc_table = discs.empty() ? nullptr : discs.data();
    host.disc_table_count = static_cast<int32_t>(discs.size());
    // Goes into the settings before launcher_model_init receives them, whereas the rebuilt path is
    // a field of the model and is set afterwards.
    if (bios) snprintf(settings.bios_path, sizeof settings.bios_path, "%s", bios);
    launcher_model_init(&model, &settings, &host, nullptr);
    // image is null when --image was not given, and the call is made all the same.
    launcher_model_set_rom(&model, image);
    if (rebuilt) snprintf(model.rebuilt_exe_path, sizeof model.rebuilt_exe_path, "%s", rebuilt);
    g_heard = Heard{};  // creation may have persisted nothing, but count only this call
    lm_persist_setup_sidecars(&model);
    if (g_heard.kind.empty()) {
        printf("{}\n");
    } else if (g_heard.kind == "persist_setup") {
        printf("{\"callback\":\"persist_setup\",\"image_path\":");
        lmtool_json_string(stdout, g_heard.image.c_str());
        printf(",\"bios_path\":");
        lmtool_json_string(stdout, g_heard.bios.c_str());
        printf("}\n");
    } else {
        printf("{\"callback\":\"persist_disc_set\",\"paths\":[");
        for (size_t i = 0; i < g_heard.paths.size(); ++i) {
            if (i) printf(",");
            lmtool_json_string(stdout, g_heard.paths[i].c_str());
        }
        printf("],\"bios_path\":");
        lmtool_json_string(stdout, g_heard.bios.c_str());
        printf("}\n");
    }
    launcher_model_release(&model);
    return 0;
}

}  // namespace

// The name in each row is a top-level command of its own, so this file adds two.
extern const LmtoolCommand kLmtoolSidecarCommands[] = {
    {"cached", "NAME", cached},
    {"sidecars", kUsage, sidecars},
};
// Counts the rows above; a new command needs both a row and a higher count.
extern const int kLmtoolSidecarCommandCount = 2;
