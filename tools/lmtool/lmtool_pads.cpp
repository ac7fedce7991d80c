// lmtool pads identity GUID PATH [SERIAL] [--by-id DIR]
// lmtool pads list --virtual N [--capacity C]
// lmtool pads sources --host NAME [--virtual N [--same-name]] [--player P] [--source K]
// The launcher's gamepad list from the command line. `sources` prints the
// input-source entries of player P (0-based, default 0) for the host's model
// over the polled virtual pads ("Virtual Pad i", or all "Virtual Pad" with
// --same-name), after setting that player's source kind K when given.
#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/ui/launcher_sources.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/virtual_pads.h"
#include "tools/lmtool/lmtool.h"

#include <memory>

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Strict decimal parse for the option values: the whole string has to be a number from 0 to max.
// With max 8, "8" passes while "9", "-1", "3x" and "" are refused. On refusal *out is left as it
// was.
bool parse_count(const char* s, int max, int* out) {
    // strtol reports overflow through errno and does not clear it on success, so a stale value
    // would refuse a good number.
    errno = 0;
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < 0 || v > max) return false;
    *out = static_cast<int>(v);
    return true;
}

// Computes the identity without SDL or an attached pad, from the GUID, path and serial given as
// text. --by-id may stand before, between or after the positional arguments, because those are
// collected separately and counted once the loop is done.
int identity(int argc, char** argv) {
    std::vector<const char*> args;
    const char* by_id = "/dev/input/by-id";
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--by-id") == 0) {
            if (i + 1 >= argc) return lmtool_usage_error("pads", "--by-id takes a folder");
            by_id = argv[++i];
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.size() < 2 || args.size() > 3) return lmtool_usage_error("pads", "identity GUID PATH [SERIAL]");
    // An empty SERIAL counts as none: both "" and a missing third argument reach
    // launcher_input_identity as null.
    const char* serial = args.size() == 3 && args[2][0] ? args[2] : nullptr;
    // The path as the poll would pass it on.
    std::string stable(args[1]);
    // The result may be longer than the path passed in, so the buffer has 4096 bytes on top of
    // that path's length.
    std::vector<char> out(stable.size() + 4096);
    // When no stable path is found, the PATH argument itself goes into the identity.
    if (launcher_input_stable_path(args[1], by_id, out.data(), out.size())) stable = out.data();
    char id[65];
    launcher_input_identity(id, args[0], stable.c_str(), serial);
    printf("%s\n", id);
    return 0;
}

// Attaches SDL virtual game controllers with these names.
bool attach_virtual(const std::vector<std::string>& names) {
    if (virtual_pads_attach(names)) return true;
    fprintf(stderr, "lmtool: no virtual pad: %s\n", SDL_GetError());
    return false;
}

// Parses everything before touching SDL, so a bad command line needs no cleanup. The virtual pads
// have to be attached before the poll, and the poll has to come before source_entries, which
// builds its entries from the polled array. A requested source kind is set on the model in
// between, so the entries already reflect it.
int sources(int argc, char** argv) {
    static const char kForm[] = "sources --host NAME [--virtual N [--same-name]] [--player P] [--source K]";
    const char* host_name = nullptr;
    int count = 0, player = 0, source = -1;
    bool same = false;
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        // Without a following argument a valued option matches no branch and ends in the usage
        // error, so argv[i + 1] stays in range.
        const bool has = i + 1 < argc;
        if (strcmp(a, "--same-name") == 0) same = true;
        else if (strcmp(a, "--host") == 0 && has) host_name = argv[++i];
        else if (strcmp(a, "--virtual") == 0 && has && parse_count(argv[i + 1], 8, &count)) ++i;
        else if (strcmp(a, "--player") == 0 && has && parse_count(argv[i + 1], 7, &player)) ++i;
        else if (strcmp(a, "--source") == 0 && has && parse_count(argv[i + 1], 4, &source)) ++i;
        else return lmtool_usage_error("pads", kForm);
    }
    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    // --host is required; a missing name is caught before the lookup is called with null.
    if (!host_name || !launcher_test_host_by_name(host_name, &host, "", &prefs))
        return lmtool_usage_error("pads", kForm);
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "lmtool: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<std::string> names;
    // With --virtual 2 the names are "Virtual Pad 0" and "Virtual Pad 1"; --same-name makes both
    // "Virtual Pad", so the entries have to cope with equal names.
    for (int i = 0; i < count; ++i) names.push_back(same ? "Virtual Pad" : "Virtual Pad " + std::to_string(i));
    if (!attach_virtual(names)) return 1;
    LauncherPhysicalSource pads[LAUNCHER_INPUT_SLOTS];
    const int n = launcher_input_poll(pads, LAUNCHER_INPUT_SLOTS, 0);
    auto model = std::make_unique<LauncherModel>();
    // Static storage starts zeroed, so the model is initialised from blank settings.
    static LauncherSettings settings;
    launcher_model_init(model.get(), &settings, &host, nullptr);
    // source stays -1 unless --source was given, which keeps kind 0 usable as an explicit choice.
    if (source >= 0) launcher_model_set_source(model.get(), player, source, 0, nullptr, nullptr);
    SourceEntry entries[SOURCE_ENTRIES_MAX];
    const int k = source_entries(model.get(), player, pads, n, entries, SOURCE_ENTRIES_MAX);
    printf("[");
    for (int i = 0; i < k; ++i) {
        const SourceEntry& e = entries[i];
        printf("%s{\"label\":", i ? "," : "");
        lmtool_json_string(stdout, e.label);
        printf(",\"selected\":%s,\"disabled\":%s,\"tooltip\":", e.selected ? "true" : "false",
               e.disabled ? "true" : "false");
        if (e.tooltip) lmtool_json_string(stdout, e.tooltip);
        else printf("null");
        printf("}");
    }
    printf("]\n");
    launcher_input_shutdown();
    SDL_Quit();
    return 0;
}

// Prints what one poll returns for N virtual pads. The capacity is separate from the number of
// pads, so a poll with less room than pads can be tried: --virtual 3 --capacity 2 offers two slots
// for three pads.
int list(int argc, char** argv) {
    int count = -1, capacity = 8;
    // Options are read in pairs; a last argument without a partner is not visited here and is
    // caught by the argc % 2 test below.
    for (int i = 0; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--virtual") == 0 && parse_count(argv[i + 1], 64, &count)) continue;
        if (strcmp(argv[i], "--capacity") == 0 && parse_count(argv[i + 1], 64, &capacity)) continue;
        return lmtool_usage_error("pads", "list --virtual N [--capacity C]");
    }
    // count starts at -1 so that a missing --virtual is refused while --virtual 0 is a valid
    // request for an empty set.
    if (count < 0 || argc % 2 != 0) return lmtool_usage_error("pads", "list --virtual N [--capacity C]");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "lmtool: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("Virtual Pad " + std::to_string(i));
    if (!attach_virtual(names)) return 1;
    // The vector holds at least one element even for capacity 0; in that case the poll gets a null
    // array and a capacity of 0 instead of the vector's storage.
    std::vector<LauncherPhysicalSource> pads(capacity > 0 ? capacity : 1);
    int n = launcher_input_poll(capacity > 0 ? pads.data() : nullptr, capacity, 0);
    printf("[");
    for (int i = 0; i < n; ++i) {
        const LauncherPhysicalSource& p = pads[i];
        printf("%s{\"instance_id\":%d,\"name\":", i ? "," : "", p.instance_id);
        lmtool_json_string(stdout, p.name);
        printf(",\"guid\":");
        lmtool_json_string(stdout, p.guid);
        printf(",\"gyro_valid\":%d,\"identity\":", p.gyro_valid);
        lmtool_json_string(stdout, p.identity);
        printf("}");
    }
    printf("]\n");
    launcher_input_shutdown();
    SDL_Quit();
    return 0;
}

// Picks the handler by the first word and passes on the arguments after it, so in the handlers
// argv[0] is the first argument after the subcommand.
int pads(int argc, char** argv) {
    if (argc >= 1 && strcmp(argv[0], "identity") == 0) return identity(argc - 1, argv + 1);
    if (argc >= 1 && strcmp(argv[0], "list") == 0) return list(argc - 1, argv + 1);
    if (argc >= 1 && strcmp(argv[0], "sources") == 0) return sources(argc - 1, argv + 1);
    return lmtool_usage_error("pads", "identity, list or sources");
}

}  // namespace

// A const at namespace scope has internal linkage by default in C++; extern makes the table
// visible to other source files.
extern const LmtoolCommand kLmtoolPadsCommands[] = {
    {"pads",
     "identity GUID PATH [SERIAL] [--by-id DIR] | list --virtual N [--capacity C] | "
     "sources --host NAME [--virtual N [--same-name]] [--player P] [--source K]",
     pads},
};
// Has to match the number of rows in the table above.
extern const int kLmtoolPadsCommandCount = 1;
