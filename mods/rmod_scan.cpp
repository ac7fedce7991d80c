// Catalog scan and initialization. Links are symbolic links here: a
// "packages" folder, package folder, version folder or manifest that is one
// is refused.
#include "mods/rmod_scan.h"
#include <cstdio>
#include <cstdlib>
#include "mods/rmod_catalog_lookup.h"
#include "mods/rmod_files.h"
#include "mods/rmod_manifest.h"
#include "mods/rmod_text.h"
#include "mods/rmod_validate.h"

namespace RecompMod {
namespace fs = std::filesystem;

namespace {

// Returns false so that a caller can store the message and leave in one statement.
bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// status follows links, so a link to a folder also counts as a folder; callers therefore test
// is_link first. A failed query counts as not a folder.
bool is_folder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::status(p, ec));
}

// Reads one package folder's versions; false on the first problem.
bool scan_package(Runtime& runtime, const fs::path& package_dir, std::string& error) {
    std::error_code ec;
    fs::directory_iterator it(package_dir, ec), end;
    if (ec) return fail(error, "cannot scan mods directory: " + ec.message());
    for (; it != end; it.increment(ec)) {
        const fs::path version_dir = it->path();
        // Tested before the folder check, so that a dangling link is refused as well instead of
        // being skipped as a non-folder.
        if (is_link(version_dir)) return fail(error, "package versions cannot be links");
        if (!is_folder(version_dir)) continue;
        const fs::path manifest = version_dir / "manifest.toml";
        if (is_link(manifest)) return fail(error, "manifest cannot be a link");
        // A version folder without a regular manifest file is passed over and does not fail the
        // scan.
        if (!fs::is_regular_file(fs::status(manifest, ec))) continue;
        Package package;
        // One unreadable manifest ends the whole scan, with the reader's message already in error.
        if (!read_manifest(manifest, package, &error)) return false;
        // The folder names must repeat the manifest: packages/foo/1.2/manifest.toml has to declare
        // id "foo" and version "1.2". This keeps two folders from claiming the same package
        // version.
        if (package_dir.filename().string() != package.id || version_dir.filename().string() != package.version)
            return fail(error, "package directory does not match manifest: " + manifest.string());
        package.root = version_dir;
        // The keys are copied before the package is moved into the map, so they do not depend on
        // the moved object.
        const std::string id = package.id, version = package.version;
        runtime.packages[id].insert_or_assign(version, std::move(package));
    }
    // A failing increment turns the iterator into the end iterator, so the loop stops normally and
    // only ec tells an error from a finished folder.
    if (ec) return fail(error, "cannot scan mods directory: " + ec.message());
    return true;
}

}  // namespace

bool scan(Runtime& runtime, std::string& error) {
    // The old packages go first, so after a failure the map holds just what was read before it.
    runtime.packages.clear();
    std::error_code ec;
    fs::create_directories(runtime.root, ec);
    if (ec) return fail(error, "cannot create mods root: " + ec.message());
    const fs::path packages = runtime.root / "packages";
    // Checked before the folder is created, so nothing is created through a link or outside the
    // root.
    if (is_link(packages) || !inside(runtime.root, packages))
        return fail(error, "package catalog must be inside the mods directory");
    fs::create_directories(packages, ec);
    if (ec) return fail(error, "cannot create mods directory: " + ec.message());
    fs::directory_iterator it(packages, ec), end;
    if (ec) return fail(error, "cannot scan mods directory: " + ec.message());
    for (; it != end; it.increment(ec)) {
        const fs::path package_dir = it->path();
        if (is_link(package_dir)) return fail(error, "package directories cannot be links");
        // Loose files beside the package folders are ignored.
        if (!is_folder(package_dir)) continue;
        if (!scan_package(runtime, package_dir, error)) return false;
    }
    if (ec) return fail(error, "cannot scan mods directory: " + ec.message());
    return true;
}

namespace {

// The header last recognized, which decides how the following keys are read.
enum class StateSection { none, package, feature, values, resource };

// Applies the state file line by line straight to the runtime's selections. Ids are remembered
// from earlier keys, so their order matters: a feature's "enabled" has an effect only once
// "package_id" and "id" have been read.
struct StateReader {
    explicit StateReader(Runtime& r) : runtime(r) {}
    Runtime& runtime;
    StateSection section = StateSection::none;
    std::string package, feature, resource;  // the pending ids

    // Creates the package and feature entries when missing, so callers first make sure that
    // neither id is empty.
    FeatureSelection& feature_entry() { return runtime.selections[package].features[feature]; }

    // The first feature of the selected version declaring a resource of this id.
    void find_resource_feature(const std::string& id) {
        const Package* p = selected_package(runtime, package);
        if (!p) return;
        for (const Feature& f : p->features) {
            for (const Resource& r : p->resources) {
                if (r.feature == f.id && r.id == id) {
                    feature = f.id;
                    feature_entry();
                    return;
                }
            }
        }
    }

    void key(const std::string& key, const std::string& value) {
        std::string text;
        bool flag = false;
        switch (section) {
            // Keys ahead of the first known header are ignored.
            case StateSection::none:
                return;
            case StateSection::package:
                if (key == "id") {
                    // Indexing alone creates the selection, so a package named without a version
                    // still gets an entry.
                    if (parse_string(value, package) && !package.empty()) runtime.selections[package];
                } else if (key == "version") {
                    if (parse_string(value, text) && !package.empty()) runtime.selections[package].version = text;
                }
                return;
            case StateSection::feature:
                if (key == "package_id") {
                    if (parse_string(value, package) && !package.empty()) runtime.selections[package];
                } else if (key == "id") {
                    if (parse_string(value, feature) && !package.empty() && !feature.empty()) feature_entry();
                } else if (key == "enabled") {
                    if (parse_bool(value, flag) && !package.empty() && !feature.empty()) {
                        FeatureSelection& s = feature_entry();
                        s.enabled = flag;
                        // Marks the flag as explicitly chosen, which tells a stored "false" from a
                        // feature without any choice.
                        s.enabled_set = true;
                    }
                }
                return;
            case StateSection::values:
                // Keys here are option ids, stored without a check against the manifest. For
                // package "a" and feature "b", the line x = "1" ends up in
                // selections["a"].features["b"].values["x"].
                if (parse_string(value, text) && !package.empty() && !feature.empty()) feature_entry().values[key] = text;
                return;
            case StateSection::resource:
                if (key == "package_id") {
                    if (parse_string(value, package) && !package.empty()) runtime.selections[package];
                } else if (key == "feature_id") {
                    if (parse_string(value, feature) && !package.empty() && !feature.empty()) feature_entry();
                } else if (key == "id") {
                    if (!parse_string(value, resource) || package.empty()) return;
                    // A resource entry may leave out "feature_id"; the feature is then looked up
                    // from the resource id. If none declares it, feature stays empty and the later
                    // "path" has no effect.
                    if (feature.empty()) find_resource_feature(resource);
                    // try_emplace keeps a path already stored under this id, so a repeated entry
                    // does not blank it before its own "path" is read.
                    if (!feature.empty()) feature_entry().resources.try_emplace(resource);
                } else if (key == "path") {
                    if (parse_string(value, text) && !package.empty() && !feature.empty() && !resource.empty())
                        feature_entry().resources[resource] = text;
                }
                return;
        }
    }

    void line(const std::string& raw) {
        const std::string t = line_content(raw);
        if (t.empty()) return;
        const struct {
            const char* header;
            StateSection section;
        } headers[] = {{"[[package]]", StateSection::package},
                       {"[[feature]]", StateSection::feature},
                       {"[[resource]]", StateSection::resource}};
        for (const auto& h : headers) {
            // Each of these headers starts a new entry, and the pending ids are cleared so that
            // none carries over from the entry before.
            if (t == h.header) {
                section = h.section;
                package.clear();
                feature.clear();
                resource.clear();
                return;
            }
        }
        // Unlike the headers above, this one keeps the pending ids, because the values belong to
        // the feature just read.
        if (t == "[feature.values]") {
            section = StateSection::values;
            return;
        }
        // Splitting at the first equals sign leaves later ones in the value: a = "b=c" gives key a
        // and value "b=c".
        const size_t eq = t.find('=');
        if (eq == std::string::npos) return;
        key(trim(t.substr(0, eq)), trim(t.substr(eq + 1)));
    }
};

}  // namespace

void read_state(Runtime& runtime, FILE* file) {
    StateReader reader(runtime);
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t got;
    try {
        // getline allocates and grows the buffer itself, so it must be freed on both ways out,
        // even when storing a selection throws.
        while ((got = getline(&buffer, &capacity, file)) >= 0) {
            std::string raw(buffer, size_t(got));
            if (!raw.empty() && raw.back() == '\n') raw.pop_back();
            reader.line(raw);
        }
    } catch (...) {
        free(buffer);
        throw;
    }
    free(buffer);
}

// Ends the previous session first, then rebuilds the runtime in place, so the caller's handle
// stays valid. On failure initialized stays false and the text is in last_error, copied to error
// when given.
bool mod_runtime_initialize(const fs::path& root, const std::string& game_id, const std::string& rom_sha256,
                            std::string* error) {
    Runtime& r = state();
    r.frame_callbacks.clear();
    // Reset callbacks run while the old catalog is still in place; position and length are read
    // anew, since a callback may change the list.
    for (size_t i = 0; i < r.reset_callbacks.size(); ++i) {
        const PluginFunction fn = r.reset_callbacks[i];
        if (fn) fn();
    }
    r.activating = nullptr;
    {
        // The registry and reset callbacks are moved aside because the assignment replaces every
        // field. The commit flag is reset with the rest, so activation does nothing until a new
        // commit.
        auto plugins = std::move(r.plugins);
        auto resets = std::move(r.reset_callbacks);
        r = Runtime();
        r.plugins = std::move(plugins);
        r.reset_callbacks = std::move(resets);
    }
    r.root = root;
    r.target_game_id = game_id;
    r.rom_sha256 = rom_sha256;
    bool ok = false;
    // The hash must be 64 lowercase hex digits; this is checked before the disk is touched.
    if (game_id.empty() || !is_sha256_hex(rom_sha256)) {
        r.last_error = "Invalid mod target identity";
    } else if (scan(r, r.last_error)) {
        sweep_abandoned(root);
        const fs::path state_file = root / "state.toml";
        // The throwing form: a query that fails (a looping link) ends the
        // opening with the system's text instead of passing for a missing file.
        if (fs::exists(state_file)) {
            FILE* f = open_regular_file(state_file);
            if (!f) {
                r.last_error = "cannot read mod state";
            } else {
                try {
                    // The scan has to come first, since reading the state looks up resources in
                    // the scanned packages.
                    read_state(r, f);
                } catch (...) {
                    fclose(f);
                    // The file is closed here because nothing else owns it once the exception
                    // passes on.
                    throw;
                }
                fclose(f);
                ok = true;
            }
        } else {
            ok = true;
        }
    }
    if (ok) {
        // The stored choices are validated against the scanned packages before the runtime counts
        // as initialized.
        store_validation(r, validate(r));
        r.initialized = true;
        r.last_error.clear();
        return true;
    }
    if (error) *error = r.last_error;
    return false;
}

}  // namespace RecompMod

int internal_mod_runtime_initialize_c(const char* root, const char* game_id, const char* rom_sha256) {
    const std::filesystem::path path = root ? RecompMod::utf8_path(root) : std::filesystem::path("mods");
    return RecompMod::mod_runtime_initialize(path, game_id ? game_id : "", rom_sha256 ? rom_sha256 : "", nullptr) ? 1 : 0;
}

int rmod_initialize(RecompMod::Runtime* handle, const char* root, const char* game_id, const char* rom_sha256) {
    return RecompMod::run_guarded(handle,
                                  [&](RecompMod::Runtime&) { return internal_mod_runtime_initialize_c(root, game_id, rom_sha256); });
}
