// lmtool cdi-road --bios-sha256 HEX --disc-sha256 HEX --disc-sectors N
//                 [--bios F] [--disc F] [--persist F]
// The CD-i road to Play on the cdi test host: creation, the BIOS pick, the
// disc pick, the launch request and the frames up to the launch. One JSON
// line per step.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_rom_select.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

namespace {

// Drives a launcher model through an optional BIOS pick, an optional disc pick and a launch, and
// prints the model's state as a JSON line after each step. The options are parsed first, because
// the expected hashes and the sector count go into the test host's globals before the host is
// built from them. The host carries road_persist as its hook, which finds its output path in
// g_persist_path. The launch steps run only when the model says that it can launch.
std::string g_persist_path;

// The host's persistence, recorded as two lines: the image, then the BIOS.
int road_persist(void*, const char* image_path, const char* bios_path) {
    // Without --persist the hook reports success and writes nothing. A file that cannot be opened
    // is reported as 1.
    if (g_persist_path.empty()) return 0;
    FILE* f = fopen(g_persist_path.c_str(), "wb");
    if (!f) return 1;
    // A null path becomes an empty line, so the file keeps its two lines and the BIOS is on the
    // second.
    fprintf(f, "%s\n%s\n", image_path ? image_path : "", bios_path ? bios_path : "");
    fclose(f);
    return 0;
}

// Takes two digits per byte, so "0a" at position 2 * i becomes out[i] = 10. Checking the length
// first keeps text + 2 * i inside the string. On failure out may already hold some of the new
// bytes.
bool parse_hex(const char* text, uint8_t out[32]) {
    if (strlen(text) != 64) return false;
    for (int i = 0; i < 32; ++i) {
        unsigned v;
        if (sscanf(text + 2 * i, "%2x", &v) != 1) return false;
        out[i] = (uint8_t)v;
    }
    return true;
}

void road_line(const char* step, const LauncherModel* m, int due) {
    printf("{\"step\": \"%s\", \"bios_ok\": %s, \"builtin_bios\": %s, \"bios_refused\": %s, \"bios_message\": ", step,
           m->bios_ok ? "true" : "false", m->builtin_bios ? "true" : "false", m->bios_refused ? "true" : "false");
    lmtool_json_string(stdout, m->bios_message);
    printf(", \"disc_status\": %d, \"identified\": %s, \"track_count\": %d, \"region\": ", m->disc_check.status,
           m->disc_check.identified ? "true" : "false", m->disc_check.track_count);
    lmtool_json_string(stdout, m->disc_check.region);
    printf(", \"can_launch\": %d, \"launch_state\": %d", launcher_model_can_launch(m), m->launch_state);
    // A negative due means that the step has no such answer, and the field is left out. The steps
    // other than "frame" pass -1.
    if (due >= 0) printf(", \"due\": %s", due ? "true" : "false");
    printf("}\n");
}

int road_run(int argc, char** argv) {
    std::string bios, disc;
    bool have_bios_hash = false, have_disc_hash = false, have_sectors = false;
    // Words are taken in pairs, so an odd count fails at the last word: with three words, i = 2
    // has no partner.
    for (int i = 0; i < argc; i += 2) {
        if (i + 1 >= argc) return lmtool_usage_error("cdi-road", "every option takes a value");
        std::string opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--bios-sha256") have_bios_hash = parse_hex(v, g_launcher_test_cdi.bios_sha256);
        else if (opt == "--disc-sha256") have_disc_hash = parse_hex(v, g_launcher_test_cdi.disc_sha256);
        else if (opt == "--disc-sectors") {
            char* end = nullptr;
            unsigned long n = strtoul(v, &end, 10);
            // Both tests are needed. "12x" leaves end on the x, while an empty string leaves end
            // on its terminator and is caught only by *v.
            have_sectors = *v && !*end;
            g_launcher_test_cdi.disc_sectors = (uint32_t)n;
        } else if (opt == "--bios") bios = v;
        else if (opt == "--disc") disc = v;
        else if (opt == "--persist") g_persist_path = v;
        else return lmtool_usage_error("cdi-road", "unknown option");
    }
    // A hash that does not parse leaves its flag false, so it ends here with the same message as a
    // missing one.
    if (!have_bios_hash || !have_disc_hash || !have_sectors)
        return lmtool_usage_error("cdi-road", "--bios-sha256, --disc-sha256 (64 hex digits) and --disc-sectors are required");
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    launcher_test_host_cdi(&host, "", &prefs);
    // Installed after the host is filled in and before the model is initialised with it.
    host.persist_setup = road_persist;
    LauncherModel* m = (LauncherModel*)calloc(1, sizeof(LauncherModel));
    launcher_model_init(m, nullptr, &host, nullptr);
    road_line("init", m, -1);
    if (!bios.empty()) {
        launcher_model_request_bios_path(m, bios.c_str());
        road_line("bios", m, -1);
    }
    if (!disc.empty()) {
        launcher_model_set_rom(m, disc.c_str());
        road_line("disc", m, -1);
    }
    if (launcher_model_can_launch(m)) {
        launcher_model_launch_request(m);
        road_line("request", m, -1);
        // Asks at most three times and stops at the first frame that is due. If none is, the model
        // is released without a "finish" line and the exit status is still 0.
        for (int frame = 0; frame < 3; ++frame) {
            int due = launcher_model_launch_due(m);
            road_line("frame", m, due);
            if (due) {
                launcher_model_launch_finish(m, 1);
                road_line("finish", m, -1);
                break;
            }
        }
    }
    launcher_model_release(m);
    free(m);
    return 0;
}

} // namespace

// The extern is needed: a const array at namespace scope is otherwise private to its file in C++,
// and the command table could not link to it.
extern const LmtoolCommand kLmtoolCdiRoadCommands[] = {
    {"cdi-road",
     "--bios-sha256 HEX --disc-sha256 HEX --disc-sectors N [--bios F] [--disc F] [--persist F]", road_run},
};
extern const int kLmtoolCdiRoadCommandCount = 1;
