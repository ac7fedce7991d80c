// Validation of the user's choices over the installed catalog: every
// enabled feature's target, requirements, resources and plugins, reported
// all at once, and the plugins that activation will run.
#pragma once
#include "mods/rmod_runtime.h"

namespace RecompMod {

struct Validation {
    bool valid = true;
    std::vector<Diagnostic> diagnostics;
    std::vector<ResolvedPlugin> resolved;  // ascending claim key
};

// The selection entry of a feature of this package version, made when
// missing; an empty selected version is pinned to this one.
FeatureSelection& selection_entry(Runtime& runtime, const Package& package, const std::string& feature_id);
// Whether the feature is on: the explicit choice, else its default (which is
// then cached in the entry's enabled).
bool feature_enabled(Runtime& runtime, const Package& package, const Feature& feature);

// A full recomputation; plugins are looked up in the active runtime's
// registry. Throws for a chosen path that is not UTF-8.
Validation validate(Runtime& runtime);

// Stores a validation result in the handle.
void store_validation(Runtime& runtime, Validation&& result);

}  // namespace RecompMod
