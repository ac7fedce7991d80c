// Catalog validation. Every failing check becomes its own diagnostic; the
// walk never stops at the first problem.
#include "mods/rmod_validate.h"
#include <sys/stat.h>
#include "mods/rmod_catalog_lookup.h"
#include "mods/rmod_files.h"

namespace RecompMod {
namespace {

// Gathers the diagnostics and plugin claims of one validation pass. validate walks the installed
// packages and hands each enabled feature of the selected version to Run::feature, which checks
// target, requirements, resources and plugins in that order. Plugins that win their key collect in
// claims and move to the result at the end, even when other checks failed, so a reader must look
// at valid before using them. Nothing but the selections is changed in the runtime until
// store_validation is called.
struct Run {
    Runtime& runtime;
    Validation result;
    std::map<std::string, ResolvedPlugin> claims;

    void add(const Package& p, const Feature& f, std::string subject, const char* message) {
        result.valid = false;
        result.diagnostics.push_back(Diagnostic{p.id, f.id, "", "", std::move(subject), message});
    }

    bool target_matches(const Package& p) const {
        for (const auto& t : p.targets)
            if (t.first == runtime.target_game_id && t.second == runtime.rom_sha256) return true;
        return false;
    }

    // The text has the form package/feature. The feature must exist in the selected version of
    // that package and be enabled there; its own checks are not run here, so a feature that is on
    // but failing still satisfies the requirement.
    bool requirement_holds(const std::string& text) {
        const size_t slash = text.find('/');
        const Package* other = selected_package(runtime, text.substr(0, slash));
        if (!other) return false;
        const Feature* f = find_feature(*other, text.substr(slash + 1));
        return f && feature_enabled(runtime, *other, *f);
    }

    // The first failing test's message, or null.
    const char* check_resource(const Resource& r, const std::string& chosen) {
        const bool folder = resource_is_directory(r);
        // An empty choice is an error only for a required resource; an optional one is then
        // skipped without touching the disk.
        if (chosen.empty()) {
            if (!r.required) return nullptr;
            return folder ? "Required: select a folder" : "Required: select a file";
        }
        const std::filesystem::path path = utf8_path(chosen);
        struct stat st;
        const bool exists = stat(path.c_str(), &st) == 0;
        if (folder) return exists && S_ISDIR(st.st_mode) ? nullptr : "Folder not found";
        if (!exists || !S_ISREG(st.st_mode)) return "File not found";
        // A size of 0 means that none was declared. Testing the size first spares hashing a file
        // that cannot match.
        if (r.size != 0 && st.st_size != r.size) return "File size does not match";
        if (!r.sha256.empty()) {
            std::string digest;
            if (!sha256_file(path, digest, nullptr) || digest != r.sha256) return "Resource SHA-256 does not match";
        }
        return nullptr;
    }

    void feature(const Package& p, const Feature& f) {
        // A wrong target ends the checks for this feature, so it yields this one diagnostic and
        // claims no plugins.
        if (!target_matches(p)) {
            add(p, f, "target:" + runtime.target_game_id, "This feature does not support the selected stock ROM.");
            return;
        }
        for (const std::string& text : f.requires_)
            if (!requirement_holds(text)) add(p, f, "requires:" + text, "Required feature is not enabled.");
        for (const Resource& r : p.resources) {
            if (r.feature != f.id) continue;
            const FeatureSelection& s = selection_entry(runtime, p, f.id);
            const auto chosen = s.resources.find(r.id);
            // A resource without a stored choice is treated like an empty one.
            if (const char* message = check_resource(r, chosen == s.resources.end() ? std::string() : chosen->second))
                add(p, f, "resource:" + r.id, message);
        }
        for (const std::string& id : f.plugins) {
            const auto& registry = state().plugins;
            const auto registered = registry.find(id);
            // An unregistered plugin is reported and skipped, while the feature's other plugins
            // are still checked.
            if (registered == registry.end()) {
                add(p, f, "plugin:" + id, "The executable does not provide this trusted plugin.");
                continue;
            }
            const FeatureSelection& s = selection_entry(runtime, p, f.id);
            ResolvedPlugin plugin{id, p.id, f.id, registered->second.entry, {}, p.root, {}};
            for (const Resource& r : p.resources) {
                if (r.feature != f.id) continue;
                const auto chosen = s.resources.find(r.id);
                plugin.resources[r.id] = chosen == s.resources.end() ? std::string() : chosen->second;
            }
            // An option the user never set takes its default for this run; the default is not
            // written to the selection.
            for (const Option& o : p.options) {
                if (o.feature != f.id) continue;
                const auto stored = s.values.find(o.id);
                plugin.options[o.id] = stored == s.values.end() ? o.default_ : stored->second;
            }
            // Plugins with the same exclusive name share one key and so exclude each other. The
            // prefixes keep a plugin id and an exclusive name with equal spelling apart.
            const std::string key = registered->second.exclusive.empty() ? "plugin:" + id
                                                                          : "exclusive:" + registered->second.exclusive;
            const auto holder = claims.find(key);
            // The first claimant keeps the key. Each later one is reported against that holder,
            // once from either side, so both features show the conflict.
            if (holder == claims.end()) {
                claims.emplace(key, std::move(plugin));
                continue;
            }
            static const char kConflict[] = "Two enabled features claim the same plugin or exclusive resource.";
            result.valid = false;
            result.diagnostics.push_back(
                Diagnostic{p.id, f.id, holder->second.package_id, holder->second.feature_id, key, kConflict});
            result.diagnostics.push_back(
                Diagnostic{holder->second.package_id, holder->second.feature_id, p.id, f.id, key, kConflict});
        }
    }
};

}  // namespace

FeatureSelection& selection_entry(Runtime& runtime, const Package& package, const std::string& feature_id) {
    PackageSelection& ps = runtime.selections[package.id];
    // Only an empty version is filled in; a version already chosen stays, even if it differs from
    // this package's.
    if (ps.version.empty()) ps.version = package.version;
    return ps.features[feature_id];
}

bool feature_enabled(Runtime& runtime, const Package& package, const Feature& feature) {
    FeatureSelection& s = selection_entry(runtime, package, feature.id);
    // enabled_set stays false, so the default is applied afresh on each call and a changed default
    // still takes effect until the user chooses.
    if (!s.enabled_set) s.enabled = feature.default_enabled;
    return s.enabled;
}

Validation validate(Runtime& runtime) {
    Run run{runtime, {}, {}};
    for (const auto& [id, versions] : runtime.packages) {
        (void)versions;
        const Package* p = selected_package(runtime, id);
        if (!p) continue;
        // Asking whether a feature is on may create its selection entry, so validation can add to
        // runtime.selections, though not to the packages being walked.
        for (const Feature& f : p->features)
            if (feature_enabled(runtime, *p, f)) run.feature(*p, f);
    }
    // The map is ordered by key, which gives resolved its ascending order.
    for (auto& [key, plugin] : run.claims) run.result.resolved.push_back(std::move(plugin));
    return std::move(run.result);
}

// Replaces the earlier result as a whole, so old diagnostics never mix with new ones.
void store_validation(Runtime& runtime, Validation&& result) {
    runtime.valid = result.valid;
    runtime.diagnostics = std::move(result.diagnostics);
    runtime.resolved = std::move(result.resolved);
}

}  // namespace RecompMod
