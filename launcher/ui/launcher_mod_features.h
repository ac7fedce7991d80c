// The Mods page's feature view: the ordered, grouped feature list with its
// detail pane, "Disable all", the one enable switch the pages share, and the
// Home screen's Quick Mods list.
#pragma once
#include <vector>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

struct ModFeatureListItem {
    int index;
    RecompLauncherCModFeature feature;
};

// The list's order (group "Advanced" last, "debug-server" last in its group).
bool mod_feature_less(const ModFeatureListItem& a, const ModFeatureListItem& b);
// Whether a package id is one of the Settings page's own packages.
bool mod_settings_package(const char* package_id);
// Byte-wise A-Z lower-cased substring test; an empty needle matches.
bool mod_search_matches(const char* haystack, const char* search);

// One frame's list data: the sorted rows matching `search`, how many
// features are listed at all, and the selection after its fallback.
struct ModFeatureRows {
    std::vector<ModFeatureListItem> rows;
    int listed = 0;
    int first_listed = -1;
    int selected = 0;
};
ModFeatureRows mod_feature_rows(const LauncherModel* model, const char* search);

// The installable package's extension and file label (provider's or ours).
const char* mod_package_extension(const RecompLauncherCModProvider* provider);
const char* mod_package_file_label(const RecompLauncherCModProvider* provider);
// Installs one package file (the Install pick's completion); 1 on success.
int mod_install_path(LauncherModel* model, const char* path);
// Opens the Install pick.
void mod_install_pick(LauncherModel* model);

// "Disable all": 1 when every listed enabled feature was switched off; a
// refusal enables again what this pass turned off.
int mod_disable_all(LauncherModel* model);
// The one way a page switches a feature; 1 when the provider took it.
int change_mod_feature(LauncherModel* model, const RecompLauncherCModFeature& feature, bool enable);
// The feature `id` of the same package as `feature`; copied into out when given.
bool diagnostic_sibling(const RecompLauncherCModProvider* provider, const RecompLauncherCModFeature& feature,
                        const char* id, RecompLauncherCModFeature* out);

void draw_mod_features(LauncherModel* model, const LauncherTheme& theme);
void draw_quick_mods(LauncherModel* model, const LauncherTheme& theme);
