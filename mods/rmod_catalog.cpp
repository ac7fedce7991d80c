// Look-ups over the catalog records.
#include "mods/rmod_catalog_lookup.h"

namespace RecompMod {

// Resolves ids to records held in the catalog and returns pointers into it, not copies; null means
// that nothing matched.
const Feature* find_feature(const Package& package, const std::string& id) {
    for (const Feature& f : package.features)
        if (f.id == id) return &f;
    return nullptr;
}

const Package* selected_package(const Runtime& runtime, const std::string& id) {
    const auto versions = runtime.packages.find(id);
    if (versions == runtime.packages.end() || versions->second.empty()) return nullptr;
    const auto selection = runtime.selections.find(id);
    // A selected version that is empty or no longer installed is no failure: it falls through to
    // the greatest installed one, so null is returned just when the id has no installed version.
    if (selection != runtime.selections.end() && !selection->second.version.empty()) {
        const auto chosen = versions->second.find(selection->second.version);
        if (chosen != versions->second.end()) return &chosen->second;
    }
    // The greatest version key in byte order ("9.0" above "10.0").
    return &versions->second.rbegin()->second;
}

bool resource_is_directory(const Resource& resource) {
    return resource.format == "directory" || resource.format == "folder";
}

}  // namespace RecompMod
