// Small launcher services: the assets folder, the launcher's command-line
// options, the game version, the mod text-path registry, the translation
// hooks, which mod features the pages list, and boot timing marks.
#pragma once
#include <stddef.h>

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

// The "assets" subfolder of `dir` when it exists, else `dir` without its
// trailing separators; its length, or 0 (and `out` empty) when it does not fit.
size_t launcher_assets_dir_resolve(const char* dir, char* out, size_t out_size);

enum { LAUNCHER_CLI_NONE = 0, LAUNCHER_CLI_FORCE = 1, LAUNCHER_CLI_SKIP = 2 };
// Removes --launcher, --no-launcher and --skip-launcher (before any "--")
// from the argument list; the last one decides the returned choice.
int recomp_launcher_parse_cli_args(int* argc, char** argv);
int recomp_launcher_cli_should_skip(int choice, int skip_by_default);

void recomp_launcher_set_game_version(const char* text);
const char* recomp_launcher_get_game_version(void);

typedef struct ModTextPathValue {
    char base[128];
    int count; /* 0..8 */
    char parts[8][64];
} ModTextPathValue;

// Registers, updates or (null value) removes one text-option path; 1 on success.
int recomp_launcher_register_mod_text_path_v1(const RecompLauncherCModProvider* provider, const char* package_id,
                                              const char* feature_id, const char* option_id,
                                              const ModTextPathValue* value);
int recomp_launcher_get_mod_text_path_v1(const RecompLauncherCModProvider* provider, const char* package_id,
                                         const char* feature_id, const char* option_id, ModTextPathValue* out);
void recomp_launcher_unregister_mod_text_paths(const RecompLauncherCModProvider* provider);
// Stores a text option's value through the provider; 1 when it accepted.
int launcher_mod_text_path_set(const RecompLauncherCModProvider* provider, const char* package_id,
                               const char* feature_id, const char* option_id, const char* value);

const char* launcher_i18n_language(void);
const char* launcher_i18n_text(const char* text);

int launcher_mod_feature_concealed(const RecompLauncherCModProvider* provider, const RecompLauncherCModFeature* feature);
int launcher_mod_feature_listed(const RecompLauncherCModProvider* provider, const RecompLauncherCModFeature* feature);
int launcher_mod_package_listed(const RecompLauncherCModProvider* provider, const char* package_id);
int launcher_mod_listed_feature_count(const RecompLauncherCModProvider* provider);

// Writes a timing line to standard error when PSX_LAUNCHER_BOOT_TIMING or
// REZ_BOOT_TIMING asks for it.
void launcher_boot_timing_mark(const char* label);

#ifdef __cplusplus
}
#endif
