// lmtool settings HOST CONFIG [SECTION/KEY=VALUE]...
// Loads CONFIG (empty: nothing) into a zeroed settings record for the host,
// prints every applicable row as one JSON object, then assigns the given
// members their raw values and saves against the loaded copy.
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_settings.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

namespace {

const LauncherSettingDef* settings_find_row(const std::string& name) {
    size_t slash = name.find('/');
    if (slash == std::string::npos) return nullptr;
    std::string section = name.substr(0, slash), key = name.substr(slash + 1);
    for (int i = 0; i < LAUNCHER_SETTINGS_ROWS; ++i)
        if (lps_streq_ci(kSettings[i].section, section.c_str()) && lps_streq_ci(kSettings[i].key, key.c_str()))
            return &kSettings[i];
    return nullptr;
}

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
    current = loaded;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        if (eq == std::string::npos) return lmtool_usage_error("settings", "assignments are SECTION/KEY=VALUE");
        const LauncherSettingDef* row = settings_find_row(arg.substr(0, eq));
        if (!row) {
            fprintf(stderr, "lmtool: no settings row %s\n", arg.substr(0, eq).c_str());
            return 2;
        }
        std::string value = arg.substr(eq + 1);
        char* member = (char*)&current + row->field;
        if (row->type == LAUNCHER_SETTING_TEXT) {
            memset(member, 0, row->size);
            memcpy(member, value.data(), value.size() < row->size - 1 ? value.size() : row->size - 1);
        } else {
            char* end = nullptr;
            long v = strtol(value.c_str(), &end, 10);
            if (value.empty() || *end) return lmtool_usage_error("settings", "a number row takes a number");
            int32_t v32 = (int32_t)v;
            memcpy(member, &v32, sizeof v32);
        }
    }
    if (argc > 2) launcher_settings_save(&current, &loaded, &host);
    return 0;
}

} // namespace

extern const LmtoolCommand kLmtoolSettingsCommands[] = {
    {"settings", "HOST CONFIG [SECTION/KEY=VALUE]...", settings_run},
};
extern const int kLmtoolSettingsCommandCount = 1;
