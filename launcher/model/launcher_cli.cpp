// The launcher's command-line options and the host's game version.
#include "launcher/model/launcher_services.h"

#include <cstring>

namespace {
// Strips the launcher's own switches from argv, weighs the resulting choice against the host's
// default to decide whether to skip, and keeps a bounded copy of the version text. Language is
// fixed to English and texts come back untranslated.
char g_game_version[128];
}

int recomp_launcher_parse_cli_args(int* argc, char** argv) {
    if (!argc || !argv || *argc <= 0) return LAUNCHER_CLI_NONE;
    // A null entry leaves argc and argv untouched.
    for (int i = 1; i < *argc; ++i)
        if (!argv[i]) return LAUNCHER_CLI_NONE;
    int choice = LAUNCHER_CLI_NONE;
    int kept = 1, i = 1;
    for (; i < *argc; ++i) {
        const char* a = argv[i];
        // The "--" itself and everything after it stay for the game.
        if (strcmp(a, "--") == 0) break;
        if (strcmp(a, "--launcher") == 0) choice = LAUNCHER_CLI_FORCE;
        else if (strcmp(a, "--no-launcher") == 0 || strcmp(a, "--skip-launcher") == 0) choice = LAUNCHER_CLI_SKIP;
        else argv[kept++] = argv[i];
    }
    for (; i < *argc; ++i) argv[kept++] = argv[i];
    // kept never exceeds the old argc, so argv needs a writable slot at that index.
    argv[kept] = nullptr;
    *argc = kept;
    return choice;
}

int recomp_launcher_cli_should_skip(int choice, int skip_by_default) {
    return choice == LAUNCHER_CLI_SKIP || (skip_by_default && choice != LAUNCHER_CLI_FORCE);
}

void recomp_launcher_set_game_version(const char* text) {
    g_game_version[0] = '\0';
    if (!text) return;
    // Text past 127 bytes is cut.
    size_t n = strnlen(text, sizeof g_game_version - 1);
    memcpy(g_game_version, text, n);
    g_game_version[n] = '\0';
}

const char* recomp_launcher_get_game_version(void) {
    return g_game_version;
}

const char* launcher_i18n_language(void) {
    return "en";
}

const char* launcher_i18n_text(const char* text) {
    return text ? text : "";
}
