// lmtool settings HOST CONFIG [SECTION/KEY=VALUE]...
// Loads CONFIG (empty: nothing) into a zeroed settings record for the host,
// prints every applicable row as one JSON object, then assigns the given
// members their raw values and saves against the loaded copy.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_settings.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

namespace {

// Splits at the first slash, so "Video/Scale" looks for key "Scale" in section "Video". Returns a
// pointer into the kSettings table, or null when the slash is missing or no row matches.
const LauncherSettingDef* settings_find_row(const std::string& name) {
    size_t slash = name.find('/');
    if (slash == std::string::npos) return nullptr;
    std::string section = name.substr(0, slash), key = name.substr(slash + 1);
    for (int i = 0; i < LAUNCHER_SETTINGS_ROWS; ++i)
        if (lps_streq_ci(kSettings[i].section, section.c_str()) && lps_streq_ci(kSettings[i].key, key.c_str()))
            return &kSettings[i];
    return nullptr;
}

// A host without a resolution list offers nothing: with a null array the loop body does not run
// and the answer is false.
bool resolution_offered(const RecompLauncherCHost& host, int32_t v) {
    for (int32_t i = 0; host.resolution_values && i < host.resolution_count; ++i)
        if (host.resolution_values[i] == v) return true;
    return false;
}

// Prints the settings as loaded, before any assignment, so the output does not show the new
// values. Assignments go into a second copy that is saved once at the end; a bad one returns
// early, and then the earlier ones are not saved either.
int settings_run(int argc, char** argv) {
    if (argc < 2) return lmtool_usage_error("settings", "HOST and CONFIG are required");
    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    if (!launcher_test_host_by_name(argv[0], &host, argv[1], &prefs))
        return lmtool_usage_error("settings", "HOST is snes, wii or cdi");
    static LauncherSettings loaded, current;
    memset(&loaded, 0, sizeof loaded);
    if (argv[1][0]) launcher_settings_load(&loaded, &host);
    lmtool_print_settings(stdout, &loaded, launcher_settings_supported(&host) ? &host : nullptr, "");
    printf("\n");
    // loaded has to stay unchanged from here on, because the save is given both records to
    // compare.
    current = loaded;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // The first "=" separates name and value, so a text value may itself contain one:
        // "A/B=x=y" assigns "x=y".
        size_t eq = arg.find('=');
        if (eq == std::string::npos) return lmtool_usage_error("settings", "assignments are SECTION/KEY=VALUE");
        const LauncherSettingDef* row = settings_find_row(arg.substr(0, eq));
        if (!row) {
            fprintf(stderr, "lmtool: no settings row %s\n", arg.substr(0, eq).c_str());
            return 2;
        }
        std::string value = arg.substr(eq + 1);
        // row->field is the member's byte offset within LauncherSettings.
        char* member = (char*)&current + row->field;
        if (row->type == LAUNCHER_SETTING_TEXT) {
            // Clearing the whole member wipes the tail of a longer old text and supplies the
            // terminator. At most size - 1 bytes are copied, so a 16-byte member takes 15.
            memset(member, 0, row->size);
            memcpy(member, value.data(), value.size() < row->size - 1 ? value.size() : row->size - 1);
        } else {
            char* end = nullptr;
            errno = 0;
            long v = strtol(value.c_str(), &end, 10);
            // The empty value needs its own test: strtol would give 0 for it with *end already at
            // the terminator.
            if (value.empty() || *end) return lmtool_usage_error("settings", "a number row takes a number");
            // A value the save would pass over is refused here, so the tool
            // never ends well with nothing saved.
            int32_t low = row->min, high = row->max;
            // View modes are limited by the host's labels instead of the table: three labels allow
            // 0 to 2.
            if (row->type == LAUNCHER_SETTING_VIEW_MODE) high = host.view_mode_label_count - 1;
            if (errno == ERANGE || v < low || v > high) {
                fprintf(stderr, "lmtool: %s is outside the row's range %d..%d\n", arg.c_str(), low, high);
                return 2;
            }
            if (row->type == LAUNCHER_SETTING_INTERNAL_RESOLUTION && !resolution_offered(host, (int32_t)v)) {
                fprintf(stderr, "lmtool: %s is not one of the host's resolutions\n", arg.c_str());
                return 2;
            }
            // Narrowed only after the range check, whose bounds are int32_t themselves, so no
            // digits are lost.
            int32_t v32 = (int32_t)v;
            memcpy(member, &v32, sizeof v32);
        }
    }
    // Without assignments the command only prints and leaves the file alone.
    if (argc > 2) launcher_settings_save(&current, &loaded, &host);
    return 0;
}

} // namespace

extern const LmtoolCommand kLmtoolSettingsCommands[] = {
    {"settings", "HOST CONFIG [SECTION/KEY=VALUE]...", settings_run},
};
extern const int kLmtoolSettingsCommandCount = 1;
