// The catalog mod provider.
#include "tests/support/catalog_mod_provider.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "mods/rmod_catalog_lookup.h"
#include "mods/rmod_commit.h"
#include "mods/rmod_install.h"
#include "mods/rmod_scan.h"
#include "mods/rmod_selection.h"
#include "mods/rmod_files.h"
#include "mods/rmod_validate.h"

namespace {

using RecompMod::Feature;
using RecompMod::Package;

// Copies text into a fixed field, cut to N - 1 characters and always terminated: "abcdef" into a
// field of 4 becomes "abc". N is deduced from the array, so a plain pointer does not compile here.
template <size_t N> void put(char (&to)[N], const std::string& text) {
    snprintf(to, N, "%s", text.c_str());
}

// The constructor stores this in provider.user, so the object must stay at its address for as long
// as the callbacks are used.
CatalogModProvider* self(void* user) {
    return static_cast<CatalogModProvider*>(user);
}

// Without a root the handle exists but nothing was loaded into it, so that case counts as closed
// as well. The lists are then empty and the setters return 0.
bool open(const CatalogModProvider* c) {
    return c->handle && !c->root.empty() && c->open_error.empty();
}

// Selected package versions in catalog (byte) order.
std::vector<const Package*> packages(const CatalogModProvider* c) {
    // The result points into the catalog and owns nothing. It is built afresh for each call and
    // must not be kept across a change to the catalog.
    std::vector<const Package*> out;
    if (!open(c)) return out;
    for (const auto& entry : c->handle->packages)
        if (const Package* p = RecompMod::selected_package(*c->handle, entry.first)) out.push_back(p);
    return out;
}

// Pairs a feature with the package that holds it, as borrowed pointers into the catalog.
struct FeatureRef {
    const Package* package;
    const Feature* feature;
};

// Flattens the features of the selected versions, package by package. A position in this list is
// the index that feature_get takes, so selecting another version can shift the indices.
std::vector<FeatureRef> features(const CatalogModProvider* c) {
    std::vector<FeatureRef> out;
    for (const Package* p : packages(c))
        for (const Feature& f : p->features) out.push_back({p, &f});
    return out;
}

// Looks up what was stored for one feature, or null when there is no entry. It does not check that
// the catalog is open: callers must have done so, since it reads through c->handle.
const RecompMod::FeatureSelection* selection(const CatalogModProvider* c, const std::string& package,
                                             const std::string& feature) {
    auto p = c->handle->selections.find(package);
    if (p == c->handle->selections.end()) return nullptr;
    auto f = p->second.features.find(feature);
    return f == p->second.features.end() ? nullptr : &f->second;
}

// A stored entry may exist just because an option or a resource was set. Unless enabled_set is
// true, the package's own default decides.
bool enabled(const CatalogModProvider* c, const Package& p, const Feature& f) {
    const RecompMod::FeatureSelection* s = selection(c, p.id, f.id);
    return s && s->enabled_set ? s->enabled : f.default_enabled;
}

// Resolves a feature within the selected version of its package. *package is left untouched on the
// early return and can be set, even to null, when the feature is not found; callers therefore
// start it at null and use it only after a non-null result.
const Feature* find(const CatalogModProvider* c, const char* package_id, const char* feature_id,
                    const Package** package) {
    if (!open(c) || !package_id || !feature_id) return nullptr;
    const Package* p = RecompMod::selected_package(*c->handle, package_id);
    if (package) *package = p;
    return p ? RecompMod::find_feature(*p, feature_id) : nullptr;
}

// Options are stored per package, so they are filtered by feature here. The order left is the one
// option_get indexes: if options 0 and 2 of the package belong to the feature, they become 0 and
// 1.
std::vector<const RecompMod::Option*> options_of(const Package& p, const std::string& feature) {
    std::vector<const RecompMod::Option*> out;
    for (const RecompMod::Option& o : p.options)
        if (o.feature == feature) out.push_back(&o);
    return out;
}

std::vector<const RecompMod::Resource*> resources_of(const Package& p, const std::string& feature) {
    std::vector<const RecompMod::Resource*> out;
    for (const RecompMod::Resource& r : p.resources)
        if (r.feature == feature) out.push_back(&r);
    return out;
}

// Both ids must match. The count and the getter share this filter, so their indices agree while
// the diagnostics do not change.
std::vector<const RecompMod::Diagnostic*> findings(const CatalogModProvider* c, const char* package_id,
                                                   const RecompLauncherCModFeature* f) {
    std::vector<const RecompMod::Diagnostic*> out;
    if (!open(c) || !package_id || !f) return out;
    for (const RecompMod::Diagnostic& d : c->handle->diagnostics)
        if (d.package_id == package_id && d.feature_id == f->id) out.push_back(&d);
    return out;
}

int feature_count(void* user) {
    return (int)features(self(user)).size();
}

int feature_get(void* user, int index, RecompLauncherCModFeature* out) {
    CatalogModProvider* c = self(user);
    const std::vector<FeatureRef> all = features(c);
    // An index from an earlier count can be out of date by now, so it is checked against the list
    // just built.
    if (!out || index < 0 || index >= (int)all.size()) return 0;
    const Package& p = *all[(size_t)index].package;
    const Feature& f = *all[(size_t)index].feature;
    // Clearing the whole record first leaves the fields not set below as zero or empty text.
    memset(out, 0, sizeof *out);
    put(out->id, f.id);
    put(out->package_id, p.id);
    put(out->version, p.version);
    put(out->package_name, p.name);
    put(out->name, f.name);
    put(out->authors, p.author);
    put(out->description, f.description);
    put(out->group, f.group);
    out->enabled = enabled(c, p, f) ? 1 : 0;
    out->option_count = (int32_t)options_of(p, f.id).size();
    // Any channel other than these two, an empty one included, reads as 0.
    out->stability = f.channel == "experimental" ? 1 : f.channel == "developer" ? 2 : 0;
    return 1;
}

// Fills the record with both the package default and the value in force, so the caller can tell
// them apart. Without a stored value the two texts are the same.
void fill_option(const CatalogModProvider* c, const Package& p, const RecompMod::Option& o,
                 RecompLauncherCModOption* out) {
    memset(out, 0, sizeof *out);
    put(out->id, o.id);
    put(out->label, o.label.empty() ? o.id : o.label);
    put(out->description, o.description);
    put(out->section, o.group);
    put(out->default_text, o.default_);
    // Starts from the default and is replaced only if the selection has an entry for this option.
    // An entry with empty text still counts and wins over the default.
    std::string value = o.default_;
    if (const RecompMod::FeatureSelection* s = selection(c, p.id, o.feature)) {
        auto v = s->values.find(o.id);
        if (v != s->values.end()) value = v->second;
    }
    put(out->value_text, value);
    // Boolean is 0 and choice is 1; every other type is reported as 2.
    out->kind = o.type == RecompMod::OptionType::boolean ? 0 : o.type == RecompMod::OptionType::choice ? 1 : 2;
    out->minimum = o.min;
    out->maximum = o.max;
    out->step = o.step;
    out->choice_count = (int32_t)o.choices.size();
}

int option_get(void* user, const char* package_id, const RecompLauncherCModFeature* f, int index,
               RecompLauncherCModOption* out) {
    CatalogModProvider* c = self(user);
    const Package* p = nullptr;
    // A non-null result from find also means that p is set, which the lines below rely on.
    if (!f || !out || !find(c, package_id, f->id, &p)) return 0;
    const auto list = options_of(*p, f->id);
    if (index < 0 || index >= (int)list.size()) return 0;
    fill_option(c, *p, *list[(size_t)index], out);
    return 1;
}

int choice_get(void* user, const char* package_id, const RecompLauncherCModFeature* f,
               const RecompLauncherCModOption* option, int index, RecompLauncherCModChoice* out) {
    CatalogModProvider* c = self(user);
    const Package* p = nullptr;
    if (!f || !option || !out || !find(c, package_id, f->id, &p)) return 0;
    for (const RecompMod::Option* o : options_of(*p, f->id)) {
        // Compares text, as option->id is the copy that fill_option put into the record.
        if (o->id != option->id) continue;
        // The option has been found by now, so a bad index ends the search instead of trying the
        // others.
        if (index < 0 || index >= (int)o->choices.size()) return 0;
        memset(out, 0, sizeof *out);
        put(out->value, o->choices[(size_t)index].first);
        put(out->label, o->choices[(size_t)index].second);
        return 1;
    }
    return 0;
}

int set_feature_enabled(void* user, const char* package_id, const char* feature_id, int on) {
    CatalogModProvider* c = self(user);
    return open(c) ? rmod_enable(c->handle, package_id, feature_id, on) : 0;
}

int set_option(void* user, const char* package_id, const RecompLauncherCModFeature* f,
               const RecompLauncherCModOption* option, const char* value) {
    CatalogModProvider* c = self(user);
    if (!open(c) || !f || !option) return 0;
    return rmod_option_set(c->handle, package_id, f->id, option->id, value);
}

int validation_count(void* user, const char* package_id, const RecompLauncherCModFeature* f) {
    return (int)findings(self(user), package_id, f).size();
}

int validation_get(void* user, const char* package_id, const RecompLauncherCModFeature* f, int index,
                   RecompLauncherCModDiagnostic* out) {
    const auto list = findings(self(user), package_id, f);
    if (!out || index < 0 || index >= (int)list.size()) return 0;
    const RecompMod::Diagnostic& d = *list[(size_t)index];
    memset(out, 0, sizeof *out);
    out->severity = 2;
    put(out->subject, d.subject);
    put(out->message, d.message);
    // These ids name the other side of the finding, not the package and feature that were asked
    // about.
    put(out->package_id, d.related_package_id);
    put(out->feature_id, d.related_feature_id);
    return 1;
}

int resource_count(void* user, const char* package_id, const char* feature_id) {
    const Package* p = nullptr;
    if (!find(self(user), package_id, feature_id, &p)) return 0;
    return (int)resources_of(*p, feature_id).size();
}

int resource_get(void* user, const char* package_id, const char* feature_id, int index,
                 RecompLauncherCModResource* out) {
    CatalogModProvider* c = self(user);
    const Package* p = nullptr;
    if (!out || !find(c, package_id, feature_id, &p)) return 0;
    // The same filter as in resource_count, so an index below that count is valid here while the
    // catalog stays unchanged.
    const auto list = resources_of(*p, feature_id);
    if (index < 0 || index >= (int)list.size()) return 0;
    const RecompMod::Resource& r = *list[(size_t)index];
    memset(out, 0, sizeof *out);
    put(out->id, r.id);
    put(out->label, r.label.empty() ? r.id : r.label);
    put(out->description, r.description);
    put(out->patterns, r.file_patterns);
    put(out->type_label, r.file_description);
    put(out->kind, RecompMod::resource_is_directory(r) ? "directory" : "file");
    out->required = r.required ? 1 : 0;
    // With no stored path, out->path keeps the empty text from the memset, and installed below
    // comes out as 0.
    if (const RecompMod::FeatureSelection* s = selection(c, p->id, feature_id)) {
        auto v = s->resources.find(r.id);
        if (v != s->resources.end()) put(out->path, v->second);
    }
    // Follows from the stored path alone; the disk is not looked at.
    out->installed = out->path[0] != '\0';
    return 1;
}

int set_resource_path(void* user, const char* package_id, const char* feature_id, const char* resource_id,
                      const char* path) {
    CatalogModProvider* c = self(user);
    return open(c) ? rmod_resource_set(c->handle, package_id, feature_id, resource_id, path) : 0;
}

int package_count(void* user) {
    return (int)packages(self(user)).size();
}

int package_get(void* user, int index, RecompLauncherCModPackage* out) {
    const auto list = packages(self(user));
    if (!out || index < 0 || index >= (int)list.size()) return 0;
    const Package& p = *list[(size_t)index];
    memset(out, 0, sizeof *out);
    put(out->id, p.id);
    put(out->version, p.version);
    put(out->name, p.name);
    put(out->authors, p.author);
    put(out->description, p.description);
    put(out->licence, p.license);
    // Switching on and off is done per feature, so a listed package is reported as on.
    out->enabled = 1;
    return 1;
}

// Counts all the versions the catalog holds for the package, not just the selected one.
int version_count(void* user, const char* package_id) {
    CatalogModProvider* c = self(user);
    if (!open(c) || !package_id) return 0;
    auto it = c->handle->packages.find(package_id);
    return it == c->handle->packages.end() ? 0 : (int)it->second.size();
}

int version_get(void* user, const char* package_id, int index, RecompLauncherCModVersion* out) {
    CatalogModProvider* c = self(user);
    if (!open(c) || !package_id || !out) return 0;
    auto it = c->handle->packages.find(package_id);
    if (it == c->handle->packages.end() || index < 0 || index >= (int)it->second.size()) return 0;
    // The versions have no random access, so the iterator is stepped index times from the start;
    // the range check above keeps it short of the end.
    auto v = std::next(it->second.begin(), index);
    const Package* selected = RecompMod::selected_package(*c->handle, package_id);
    memset(out, 0, sizeof *out);
    put(out->version, v->first);
    // No version is marked as current when the package has none selected.
    out->current = selected && selected->version == v->first;
    return 1;
}

int select_version(void* user, const char* package_id, const RecompLauncherCModVersion* version) {
    CatalogModProvider* c = self(user);
    if (!open(c) || !package_id || !version) return 0;
    return RecompMod::run_guarded(c->handle, [&](Runtime& r) {
        auto it = r.packages.find(package_id);
        // The version must be present before it is written into the selection, so a refused
        // request leaves the old selection in place.
        if (it == r.packages.end() || !it->second.count(version->version)) {
            r.last_error = "That version is not installed.";
            return 0;
        }
        r.selections[package_id].version = version->version;
        // Validation has to follow the assignment above, so that it judges the newly selected
        // version.
        RecompMod::store_validation(r, RecompMod::validate(r));
        // Clears the message of an earlier failure, which last_error could otherwise still return
        // after this success.
        r.last_error.clear();
        return 1;
    });
}

int install_package(void* user, const char* path) {
    CatalogModProvider* c = self(user);
    if (!open(c)) {
        c->error = "No mod catalog is open.";
        return 0;
    }
    // last_error prefers c->error over the catalog's message. An old text left here would hide the
    // reason if rmod_install fails.
    c->error.clear();
    return rmod_install(c->handle, path);
}

int commit(void* user, const char* image) {
    CatalogModProvider* c = self(user);
    if (c->root.empty()) return 1; // no folder: nothing to write
    if (!open(c)) {
        // Repeats the reason from opening, so that last_error can explain the refused commit.
        c->error = c->open_error;
        return 0;
    }
    c->error.clear();
    // The commit takes the data file, so a cue sheet is first resolved to the file it names.
    const std::string data = catalog_image_data_path(image ? image : "");
    return rmod_commit(c->handle, data.c_str());
}

// Returns borrowed text from this object or from the catalog. Copy it before the next call that
// may change either.
const char* last_error(void* user) {
    CatalogModProvider* c = self(user);
    if (!c->error.empty()) return c->error.c_str();
    return c->handle ? rmod_error(c->handle) : "";
}

int failure_count(void* user) {
    // The opening as a whole yields at most one failure, so index 0 is the only one that
    // failure_get accepts.
    return self(user)->open_error.empty() ? 0 : 1;
}

int failure_get(void* user, int index, RecompLauncherCModDiagnostic* out) {
    CatalogModProvider* c = self(user);
    if (!out || index != 0 || c->open_error.empty()) return 0;
    memset(out, 0, sizeof *out);
    out->severity = 2;
    put(out->message, c->open_error);
    put(out->subject, c->root);
    return 1;
}

} // namespace

// Fills the callback table before anything can fail, so provider is usable even when the catalog
// does not open. The failure is kept in open_error instead of being thrown, and is read through
// the failure callbacks.
CatalogModProvider::CatalogModProvider(const std::string& root_in, const std::string& game,
                                       const std::string& sha)
    : root(root_in), game_id(game), image_sha256(sha) {
    handle = rmod_create();
    RecompLauncherCModProvider& p = provider;
    p.user = this;
    p.feature_count = feature_count;
    p.feature_get = feature_get;
    p.option_get = option_get;
    p.choice_get = choice_get;
    p.set_feature_enabled = set_feature_enabled;
    p.set_option = set_option;
    p.validation_count = validation_count;
    p.validation_get = validation_get;
    p.resource_count = resource_count;
    p.resource_get = resource_get;
    p.set_resource_path = set_resource_path;
    p.package_count = package_count;
    p.package_get = package_get;
    p.version_count = version_count;
    p.version_get = version_get;
    p.select_version = select_version;
    p.install_package = install_package;
    p.commit = commit;
    p.last_error = last_error;
    p.catalog_failure_count = failure_count;
    p.catalog_failure_get = failure_get;
    p.package_extension = ".rmod";
    p.package_file_label = "Mod package (.rmod)";
    // No folder is a valid state and not a failure: open_error stays empty, the lists are empty
    // and commit returns 1.
    if (root.empty()) return;
    if (!handle) {
        open_error = "The mod catalog could not be created.";
    } else if (!rmod_initialize(handle, root.c_str(), game_id.c_str(), image_sha256.c_str())) {
        const char* why = rmod_error(handle);
        // The fallback text matters, because an empty open_error would make open and failure_count
        // treat the failed opening as a success.
        open_error = why && *why ? why : "The mod catalog could not be opened.";
    }
}

// Ends the life of the packages, features and diagnostics that the helpers point into.
CatalogModProvider::~CatalogModProvider() {
    rmod_destroy(handle);
}

// Returns the data file that a cue sheet names first, or the given path when it is not a cue sheet
// or no complete FILE entry is found.
std::string catalog_image_data_path(const std::string& image) {
    const size_t dot = image.rfind('.');
    std::string ext = dot == std::string::npos ? "" : image.substr(dot);
    // The cast matters because tolower is undefined for negative char values. Only ext is lowered,
    // so the returned path keeps its case.
    for (char& ch : ext) ch = (char)tolower((unsigned char)ch);
    if (ext != ".cue") return image;
    std::ifstream in(image);
    std::string line;
    // A cue sheet that cannot be opened yields no lines, and the function falls through to
    // returning image.
    while (std::getline(in, line)) {
        const size_t a = line.find("FILE \"");
        if (a == std::string::npos) continue;
        const size_t b = line.find('"', a + 6);
        if (b == std::string::npos) break;
        // The marker is 6 characters long, so the name starts at a + 6. In FILE "disc.bin" BINARY,
        // a is 0 and b is 14, which gives 14 - 0 - 6 = 8 characters: disc.bin.
        const std::string name = line.substr(a + 6, b - a - 6);
        if (name.empty() || name[0] == '/') return name;
        const size_t slash = image.rfind('/');
        // A relative name is taken from the folder of the cue sheet, not the working folder:
        // /games/a.cue with disc.bin gives /games/disc.bin.
        return slash == std::string::npos ? name : image.substr(0, slash + 1) + name;
    }
    return image;
}

// An empty result means that the file could not be hashed; the reason in message is dropped.
std::string catalog_file_sha256(const std::string& path) {
    std::string hex, message;
    if (!RecompMod::sha256_file(path, hex, &message)) return "";
    return hex;
}
