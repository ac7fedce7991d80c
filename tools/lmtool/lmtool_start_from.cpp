// lmtool start-from SAVES [--root R] [--discs N,...] STEP...
// The start-from list of the PlayStation test host: scan, then steps
// select:I, disc:I, record, sync, apply and apply-skip, each printing the
// selection and the hand-over.
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/psx_start_from.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Accepts the full int range, negative numbers included, so steps can pass out-of-range indexes
// such as select:-1 to the model. Anything but a complete number is refused and leaves *out alone.
bool parse_int(const char* s, int* out) {
    errno = 0;
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *out = (int)v;
    return true;
}

// An unset variable prints as null and one set to nothing as "", so the two can be told apart.
void print_env(const char* name) {
    const char* v = getenv(name);
    printf(",\"%s\":", name);
    if (v) lmtool_json_string(stdout, v);
    else printf("null");
}

// Printed after each step: the selection, the hand-over it would give, and the two environment
// variables as they are at that moment. A change that a step makes to the environment therefore
// shows up in its own line.
void print_step(const LauncherModel* m) {
    // Starting values in case the hand-over fills in neither; the path then prints as null.
    int slot = -1;
    const char* path = nullptr;
    int kind = launcher_model_start_handover(m, &slot, &path);
    printf("{\"selected\":%d,\"disc_selected\":%d,\"handover\":{\"kind\":%d,\"slot\":%d,\"path\":",
           launcher_model_start_selected(m), m->disc_selected, kind, slot);
    if (path) lmtool_json_string(stdout, path);
    else printf("null");
    printf("}");
    print_env("PSX_LOAD_SLOT");
    print_env("PSX_REPLAY_FILE");
    printf("}\n");
}

// Printed once, right after the scan, as a single line with the entries and the scan's four
// summary counts.
void print_entries(const LauncherModel* m) {
    printf("{\"entries\":[");
    for (int i = 0; i < launcher_model_start_count(m); ++i) {
        const LauncherStartEntry* e = launcher_model_start_entry(m, i);
        printf("%s{\"kind\":%d,\"slot\":%d,\"disc\":%d,\"build_match\":%d,\"from_power_on\":%d,\"frames\":%d,"
               "\"time\":%lld,\"label\":",
               i ? "," : "", e->kind, e->slot, e->disc, e->build_match, e->from_power_on, e->frames,
               (long long)e->time);
        lmtool_json_string(stdout, e->label);
        printf(",\"path\":");
        lmtool_json_string(stdout, e->path);
        printf(",\"thumb_path\":");
        lmtool_json_string(stdout, e->thumb_path);
        printf(",\"thumb_offset\":%u,\"thumb_width\":%u,\"thumb_height\":%u}", e->thumb_offset, e->thumb_width,
               e->thumb_height);
    }
    const StartScanSummary& s = m->start_summary;
    // The summary is a bare array, so the order of these four values is part of the output format.
    printf("],\"summary\":[%u,%u,%u,%u]}\n", s.build_hash_found, s.other_set, s.states_dropped, s.replays_dropped);
}

// Works in three stages: parse the options, check all steps, then build the host and model and run
// the steps in order on that one model. Later steps see what earlier ones changed, so their order
// matters.
int start_from(int argc, char** argv) {
    const char* usage = "SAVES [--root R] [--discs N,...] STEP...";
    if (argc < 1) return lmtool_usage_error("start-from", usage);
    const char* saves = argv[0];
    const char* root = nullptr;
    std::vector<int> numbers;
    int i = 1;
    // Options come in pairs and end at the first argument that does not start with "--", so they
    // have to stand before the steps.
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (i + 1 >= argc) return lmtool_usage_error("start-from", usage);
        if (strcmp(argv[i], "--root") == 0) {
            root = argv[i + 1];
        } else if (strcmp(argv[i], "--discs") == 0) {
            std::string list = argv[i + 1];
            // "1,3" gives 1, then at = 2 gives 3, and at = 4 ends the loop. The <= lets an empty
            // piece through to parse_int, so "1," and an empty list are refused.
            for (size_t at = 0; at <= list.size();) {
                size_t comma = list.find(',', at);
                if (comma == std::string::npos) comma = list.size();
                int n = 0;
                if (!parse_int(list.substr(at, comma - at).c_str(), &n))
                    return lmtool_usage_error("start-from", "--discs takes numbers separated by commas");
                numbers.push_back(n);
                at = comma + 1;
            }
        } else {
            return lmtool_usage_error("start-from", usage);
        }
    }
    // All steps are checked before the first one runs, so a typo in the last step does not leave
    // half a run's output behind.
    for (int k = i; k < argc; ++k) {
        int n = 0;
        const char* s = argv[k];
        bool ok = strcmp(s, "record") == 0 || strcmp(s, "sync") == 0 || strcmp(s, "apply") == 0 ||
                  strcmp(s, "apply-skip") == 0 || (strncmp(s, "select:", 7) == 0 && parse_int(s + 7, &n)) ||
                  (strncmp(s, "disc:", 5) == 0 && parse_int(s + 5, &n));
        if (!ok) return lmtool_usage_error("start-from", "steps are select:I, disc:I, record, sync, apply, apply-skip");
    }

    RecompLauncherCHost host;
    launcher_test_host_psx(&host, "");
    std::vector<std::string> paths;
    std::vector<RecompLauncherCDisc> discs;
    // All paths are made before the discs take pointers to them, as a growing vector could move
    // the strings. File names follow the position and numbers follow the option: --discs 2,5 gives
    // disc1.cue number 2 and disc2.cue number 5.
    for (size_t k = 0; k < numbers.size(); ++k) paths.push_back("disc" + std::to_string(k + 1) + ".cue");
    for (size_t k = 0; k < numbers.size(); ++k) discs.push_back({numbers[k], nullptr, paths[k].c_str()});
    // Without --discs the host keeps whatever disc table launcher_test_host_psx gave it.
    if (!discs.empty()) {
        host.disc_table = discs.data();
        host.disc_table_count = (int32_t)discs.size();
    }
    std::unique_ptr<LauncherModel> model(new LauncherModel());
    std::unique_ptr<LauncherSettings> settings(new LauncherSettings());
    LauncherModel* m = model.get();
    launcher_model_init(m, settings.get(), &host, nullptr);
    // Set by hand after launcher_model_init and before the saves folder is loaded.
    m->start_from_offered = 1;
    psx_start_from_load(m, root, saves);
    print_entries(m);

    for (int k = i; k < argc; ++k) {
        const char* s = argv[k];
        int n = 0;
        if (strncmp(s, "select:", 7) == 0) {
            // The result needs no check, since the same text was parsed successfully in the loop
            // above.
            parse_int(s + 7, &n);
            launcher_model_select_start(m, n);
        } else if (strncmp(s, "disc:", 5) == 0) {
            parse_int(s + 5, &n);
            launcher_model_select_disc(m, n);
        } else if (strcmp(s, "record") == 0) {
            // Changes the setting alone; the hand-over printed next shows whether that affects it.
            m->settings.record_replay = 1;
        } else if (strcmp(s, "sync") == 0) {
            launcher_model_start_sync(m);
        } else {
            // After the earlier check only apply and apply-skip are left here, and the flag is
            // true for apply-skip.
            psx_start_from_apply(m, strcmp(s, "apply-skip") == 0);
        }
        print_step(m);
    }
    return 0;
}

} // namespace

// The step names are not in this table; they are spelled out in the step check and its message,
// which have to change together with the run loop.
extern const LmtoolCommand kLmtoolStartFromCommands[] = {
    {"start-from", "SAVES [--root R] [--discs N,...] STEP...", start_from},
};
extern const int kLmtoolStartFromCommandCount = 1;
