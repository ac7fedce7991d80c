// Feature selections, option values, resource paths and the listings. A
// change of a feature or an option validates again at once; a resource
// choice does not.
#include "mods/rmod_selection.h"
#include "mods/rmod_catalog_lookup.h"
#include "mods/rmod_text.h"
#include "mods/rmod_validate.h"

using RecompMod::Runtime;

// Null ids give 0 and leave last_error alone, while an unknown feature sets a text. Only features
// of the package's selected version can be switched.
int internal_mod_enable(const char* package_id, const char* feature_id, int enabled) {
    if (!package_id || !feature_id) return 0;
    Runtime& runtime = RecompMod::state();
    const RecompMod::Package* p = RecompMod::selected_package(runtime, package_id);
    const RecompMod::Feature* f = p ? RecompMod::find_feature(*p, feature_id) : nullptr;
    if (!f) {
        runtime.last_error = "Unknown package feature.";
        return 0;
    }
    RecompMod::FeatureSelection& s = RecompMod::selection_entry(runtime, *p, f->id);
    // Records that a choice was made, so switching a feature off is kept apart from never having
    // touched it.
    s.enabled_set = true;
    s.enabled = enabled != 0;
    // The outcome of the validation does not change the result: 1 means that the choice was
    // stored, not that the whole selection is valid.
    RecompMod::store_validation(runtime, RecompMod::validate(runtime));
    runtime.last_error.clear();
    return 1;
}

// The value is checked against the option's declaration before anything is stored, so a refused
// value leaves the earlier one in force.
int internal_mod_set_option(const char* package_id, const char* feature_id, const char* option_id, const char* value) {
    if (!package_id || !feature_id || !option_id || !value) return 0;
    Runtime& runtime = RecompMod::state();
    const RecompMod::Package* p = RecompMod::selected_package(runtime, package_id);
    const RecompMod::Option* option = nullptr;
    // Option ids are matched together with their feature, and the first match is used.
    if (p)
        for (const RecompMod::Option& o : p->options)
            if (!option && o.feature == feature_id && o.id == option_id) option = &o;
    if (!option) {
        runtime.last_error = "Unknown feature option.";
        return 0;
    }
    // On refusal the reason has been written straight into last_error.
    if (!RecompMod::validate_option_value(*option, value, &runtime.last_error)) return 0;
    RecompMod::selection_entry(runtime, *p, feature_id).values[option_id] = value;
    RecompMod::store_validation(runtime, RecompMod::validate(runtime));
    runtime.last_error.clear();
    return 1;
}

int rmod_enable(Runtime* handle, const char* package_id, const char* feature_id, int enabled) {
    return RecompMod::run_guarded(handle, [&](Runtime&) { return internal_mod_enable(package_id, feature_id, enabled); });
}

int rmod_option_set(Runtime* handle, const char* package_id, const char* feature_id, const char* option_id,
                    const char* value) {
    return RecompMod::run_guarded(
        handle, [&](Runtime&) { return internal_mod_set_option(package_id, feature_id, option_id, value); });
}

// The resource must be declared by the selected version under this very feature. The path itself
// is stored as given, without looking at the disk.
int rmod_resource_set(Runtime* handle, const char* package_id, const char* feature_id, const char* resource_id,
                      const char* path) {
    return RecompMod::run_guarded(handle, [&](Runtime& runtime) {
        if (!package_id || !feature_id || !resource_id || !path) return 0;
        const RecompMod::Package* p = RecompMod::selected_package(runtime, package_id);
        if (!p) return 0;
        bool known = false;
        for (const RecompMod::Resource& r : p->resources) known = known || (r.feature == feature_id && r.id == resource_id);
        if (!known) {
            runtime.last_error = "Unknown feature resource";
            return 0;
        }
        RecompMod::selection_entry(runtime, *p, feature_id).resources[resource_id] = path;
        runtime.last_error.clear();
        return 1;
    });
}

// The count is kept outside the body because run_guarded returns only an int. A null handle gives
// 0.
uint64_t rmod_feature_count(Runtime* handle) {
    uint64_t count = 0;
    RecompMod::run_guarded(handle, [&](Runtime& runtime) {
        for (const auto& [id, versions] : runtime.packages) {
            (void)versions;
            // Packages without a selected version add nothing; rmod_feature_at skips them too, so
            // both agree on the numbering.
            if (const RecompMod::Package* p = RecompMod::selected_package(runtime, id)) count += p->features.size();
        }
        return 1;
    });
    return count;
}

// Numbers the features across packages in the order of the map. The texts in out point into the
// runtime's packages, so they end with the next opening of the catalog.
int rmod_feature_at(Runtime* handle, uint64_t index, ModFeatureInfo* out) {
    return RecompMod::run_guarded(handle, [&](Runtime& runtime) {
        if (!out) return 0;
        uint64_t at = 0;
        for (const auto& [id, versions] : runtime.packages) {
            (void)versions;
            const RecompMod::Package* p = RecompMod::selected_package(runtime, id);
            if (!p) continue;
            // at is the number of features passed so far and never exceeds index, so the
            // subtraction cannot wrap. With packages of 2 and 3 features, index 3 passes the first
            // (at becomes 2) and picks position 1 of the second.
            if (index - at >= p->features.size()) {
                at += p->features.size();
                continue;
            }
            const RecompMod::Feature& f = p->features[size_t(index - at)];
            const bool enabled = RecompMod::feature_enabled(runtime, *p, f);
            *out = ModFeatureInfo{p->id.c_str(), f.id.c_str(), f.name.c_str(), f.description.c_str(), enabled ? 1 : 0};
            return 1;
        }
        // An index past the last feature ends here, with out untouched.
        return 0;
    });
}

uint64_t rmod_diagnostic_count(const Runtime* handle) { return handle ? handle->diagnostics.size() : 0; }

// The texts in out are borrowed from the stored diagnostic and are valid only while that list is
// unchanged; reopening the catalog drops it.
int rmod_diagnostic_at(const Runtime* handle, uint64_t index, ModDiagnosticInfo* out) {
    // The bound is tested on the full 64-bit index, before the cast to size_t could shorten it.
    if (!handle || !out || index >= handle->diagnostics.size()) return 0;
    const RecompMod::Diagnostic& d = handle->diagnostics[size_t(index)];
    *out = ModDiagnosticInfo{d.package_id.c_str(),         d.feature_id.c_str(), d.related_package_id.c_str(),
                             d.related_feature_id.c_str(), d.subject.c_str(),    d.message.c_str()};
    return 1;
}
