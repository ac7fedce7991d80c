// The "Files" section of a mod feature: the files and folders the user
// supplies for it, their picks, and the walk through the required ones
// still missing after the feature is enabled. UI thread only.
#pragma once
#include <functional>
#include <string>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// Kind "directory" or "folder".
bool mod_resource_is_directory(const RecompLauncherCModResource& resource);
// The "File types" text of a comma-separated pattern list ("Any file" when
// it names none).
std::string mod_file_types(const char* patterns);
// The colour of a resource's status line.
RezColor mod_resource_status_colour(const RecompLauncherCModResource& resource, const LauncherTheme& theme);

// The section inside a feature's detail; nothing when the provider offers
// no resources for the feature.
void draw_mod_resources(LauncherModel* model, const RecompLauncherCModFeature& feature);

// Starts one pick for the resource. `completion` (may be empty) gets the
// path, or null when cancelled, and whether the provider took it (false for
// an import, which the prepare worker reports).
void pick_mod_feature_resource(LauncherModel* model, const char* package_id, const char* feature_id,
                               const RecompLauncherCModResource& resource,
                               std::function<void(const char* path, bool ok)> completion);
// Picks the next required resource without a path from `first_index` on;
// each accepted pick continues the walk from the following index.
void prompt_missing_mod_resources(LauncherModel* model, const char* package_id, const char* feature_id,
                                  int first_index);
