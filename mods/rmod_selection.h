// The user's choices over the catalog: features on or off, option values,
// resource paths, and the listings of features and diagnostics.
#pragma once
#include <cstdint>
#include "mods/rmod_runtime.h"

struct ModFeatureInfo {
    const char* package_id;
    const char* feature_id;
    const char* name;
    const char* description;
    int32_t enabled;
};

struct ModDiagnosticInfo {
    const char* package_id;
    const char* feature_id;
    const char* related_package_id;
    const char* related_feature_id;
    const char* subject;
    const char* message;
};

int internal_mod_enable(const char* package_id, const char* feature_id, int enabled);
int internal_mod_set_option(const char* package_id, const char* feature_id, const char* option_id, const char* value);

int rmod_enable(RecompMod::Runtime* handle, const char* package_id, const char* feature_id, int enabled);
int rmod_option_set(RecompMod::Runtime* handle, const char* package_id, const char* feature_id, const char* option_id,
                    const char* value);
// Stores a path without validating again.
int rmod_resource_set(RecompMod::Runtime* handle, const char* package_id, const char* feature_id,
                      const char* resource_id, const char* path);
uint64_t rmod_feature_count(RecompMod::Runtime* handle);
int rmod_feature_at(RecompMod::Runtime* handle, uint64_t index, ModFeatureInfo* out);
// Plain accessors: the active runtime and last_error are left alone.
uint64_t rmod_diagnostic_count(const RecompMod::Runtime* handle);
int rmod_diagnostic_at(const RecompMod::Runtime* handle, uint64_t index, ModDiagnosticInfo* out);
