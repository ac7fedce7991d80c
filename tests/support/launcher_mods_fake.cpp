// The fake mod provider.
#include "tests/support/launcher_mods_fake.h"

#include <cstring>

#include "launcher/model/launcher_services.h"
#include "tests/support/fake_rows.h"
#include "tests/support/launcher_hosts.h"

// Implements the callbacks of a mod provider on top of the containers in LauncherTestMods, so a
// test steers the answers by editing those containers and the refusal fields. The constructor
// stores the object's address in provider.user, and the callbacks get the object back from it
// through self(). Calls are recorded before refusals are decided, so refused calls appear in the
// list too. The mutex covers the recorded calls and the log; the containers are read and changed
// without it, so they must not be edited while another thread uses them.
const char kFakeModPackage[] = "fake.pkg";
const char kFakeModFeature[] = "fake.feature";

namespace {

// N is deduced from the destination array, so a plain pointer does not compile. Longer text is cut
// to N - 1 characters and always terminated.
template <size_t N> void put(char (&to)[N], const char* text) {
    snprintf(to, N, "%s", text);
}

LauncherTestMods* self(void* user) {
    return static_cast<LauncherTestMods*>(user);
}

// {"feature_get", "0"} becomes "feature_get 0". An empty last argument leaves a trailing space,
// which matters when a test compares whole lines. Only the append and the log write need the lock,
// as the line is built in a local string.
void record(LauncherTestMods* f, const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    std::lock_guard<std::mutex> g(f->lock);
    f->calls.push_back(line);
    if (f->log) {
        fprintf(f->log, "%s\n", line.c_str());
        // Flushing after each line keeps the log complete up to the last call if the process ends
        // abruptly.
        fflush(f->log);
    }
}

// Makes null arguments printable. Lookups use the same result, so a null id is searched for as
// "(null)" rather than dereferenced.
std::string text(const char* s) {
    return s ? s : "(null)";
}

// The given value also becomes the default, so a fresh option counts as unchanged. Everything else
// is zero until the caller sets it, such as choice_count or maximum.
RecompLauncherCModOption make_option(const char* id, const char* label, uint32_t kind, const char* value) {
    RecompLauncherCModOption o;
    memset(&o, 0, sizeof o);
    put(o.id, id);
    put(o.label, label);
    put(o.value_text, value);
    put(o.default_text, value);
    o.kind = kind;
    return o;
}

// The path, status and installed flag stay zero, so a resource starts out as not installed until
// set_resource_path is called.
RecompLauncherCModResource make_resource(const char* id, const char* label, const char* kind, int required) {
    RecompLauncherCModResource r;
    memset(&r, 0, sizeof r);
    put(r.id, id);
    put(r.label, label);
    put(r.kind, kind);
    r.required = required;
    return r;
}

int feature_count(void* user) {
    record(self(user), {"feature_count"});
    return (int)self(user)->features.size();
}

// option_count is worked out from the current list on each call and overwrites the stored row's
// value, so a test that edits `options` has no count to keep in step.
int feature_get(void* user, int index, RecompLauncherCModFeature* out) {
    LauncherTestMods* f = self(user);
    record(f, {"feature_get", std::to_string(index)});
    if (!fake_row_get(f->features, index, out)) return 0;
    const std::vector<RecompLauncherCModOption>* list = f->options_of(out->package_id, out->id);
    out->option_count = list ? (int32_t)list->size() : 0;
    return 1;
}

// Counts a write; false for the one to refuse.
bool write_taken(LauncherTestMods* f) {
    // The counter rises before the comparison, so the first write is number 1. It is not reset
    // here: a test that wants to refuse a later write anew has to set `writes` back or count on
    // from its current value.
    return ++f->writes != f->refuse_write;
}

// The write is counted before refuse_enable is consulted, so a refusal from that list uses up a
// write number too. An unknown package or feature also answers 0.
int set_feature_enabled(void* user, const char* package_id, const char* feature_id, int on) {
    LauncherTestMods* f = self(user);
    record(f, {"set_feature_enabled", text(package_id), text(feature_id), std::to_string(on)});
    if (!write_taken(f)) return 0;
    // Has the form "fake.pkg/fake.feature", the form in which entries of refuse_enable must be
    // written.
    const std::string key = text(package_id) + "/" + text(feature_id);
    for (const std::string& r : f->refuse_enable)
        if (r == key) return 0;
    for (RecompLauncherCModFeature& x : f->features)
        if (!strcmp(x.package_id, text(package_id).c_str()) && !strcmp(x.id, text(feature_id).c_str())) {
            x.enabled = on;
            return 1;
        }
    return 0;
}

int package_count(void* user) {
    record(self(user), {"package_count"});
    return (int)self(user)->packages.size();
}

int package_get(void* user, int index, RecompLauncherCModPackage* out) {
    LauncherTestMods* f = self(user);
    record(f, {"package_get", std::to_string(index)});
    if (!fake_row_get(f->packages, index, out)) return 0;
    // As with features, the count follows package_options at the time of the call; a package
    // without an entry there reports 0.
    auto it = f->package_options.find(out->id);
    out->option_count = it == f->package_options.end() ? 0 : (int32_t)it->second.size();
    return 1;
}

int package_option_get(void* user, const char* package_id, int index, RecompLauncherCModOption* out) {
    LauncherTestMods* f = self(user);
    auto it = f->package_options.find(text(package_id));
    if (it == f->package_options.end() || index < 0 || index >= (int)it->second.size()) return 0;
    *out = it->second[(size_t)index];
    return 1;
}

// Accepts the value without storing it, so package_option_get goes on returning the old one. Tests
// see the write in the recorded line.
int set_package_option(void* user, const char* package_id, const char* option_id, const char* value) {
    record(self(user), {"set_package_option", text(package_id), text(option_id), text(value)});
    return 1;
}

// Goes by package id alone; the version is only recorded. An id that matches nothing still answers
// 1.
int remove_package(void* user, const char* package_id, const char* version) {
    LauncherTestMods* f = self(user);
    record(f, {"remove_package", text(package_id), text(version)});
    if (!f->remove_answer) return 0;
    for (size_t i = 0; i < f->packages.size(); ++i)
        if (!strcmp(f->packages[i].id, text(package_id).c_str())) {
            f->packages.erase(f->packages.begin() + (long)i);
            // Stops after the first match, because erase has shifted the rows that the index
            // refers to.
            break;
        }
    return 1;
}

// `feature` must not be null, since its id is read for the record. The index is checked against
// the list itself, not against option_count.
int option_get(void* user, const char* package_id, const RecompLauncherCModFeature* feature, int index,
               RecompLauncherCModOption* out) {
    LauncherTestMods* f = self(user);
    record(f, {"option_get", text(package_id), text(feature->id), std::to_string(index)});
    const std::vector<RecompLauncherCModOption>* list = f->options_of(package_id, feature->id);
    if (!list || index < 0 || index >= (int)list->size()) return 0;
    *out = (*list)[(size_t)index];
    return 1;
}

int choice_get(void* user, const char* package_id, const RecompLauncherCModFeature* feature,
               const RecompLauncherCModOption* option, int index, RecompLauncherCModChoice* out) {
    LauncherTestMods* f = self(user);
    record(f, {"choice_get", text(package_id), text(feature->id), text(option->id), std::to_string(index)});
    // Choices are keyed by option id alone, so options with the same id in two features share one
    // list.
    auto it = f->choices.find(option->id);
    if (it == f->choices.end() || index < 0 || index >= (int)it->second.size()) return 0;
    *out = it->second[index];
    return 1;
}

int set_option(void* user, const char* package_id, const RecompLauncherCModFeature* feature,
               const RecompLauncherCModOption* option, const char* value) {
    LauncherTestMods* f = self(user);
    record(f, {"set_option", text(package_id), text(feature->id), text(option->id), text(value)});
    // write_taken has to stand first: the short circuit would otherwise skip the count whenever
    // set_option_answer is 0, and later write numbers would shift.
    if (!write_taken(f) || !f->set_option_answer) return 0;
    // Overwrites the stored value, so a following option_get returns what was set; default_text is
    // left alone. No matching option still answers 1.
    if (std::vector<RecompLauncherCModOption>* list = f->options_of(package_id, feature->id))
        for (RecompLauncherCModOption& o : *list)
            if (!strcmp(o.id, option->id)) put(o.value_text, value);
    return 1;
}

const char* last_error(void* user) {
    record(self(user), {"last_error"});
    // The pointer belongs to the fake's `error` string and stays usable only until that string
    // changes or the fake is destroyed.
    return self(user)->error.c_str();
}

int resource_count(void* user, const char* package_id, const char* feature_id) {
    LauncherTestMods* f = self(user);
    record(f, {"resource_count", text(package_id), text(feature_id)});
    // The feature id alone selects the list; the package id is only recorded.
    auto it = f->resources.find(text(feature_id));
    return it == f->resources.end() ? 0 : (int)it->second.size();
}

int resource_get(void* user, const char* package_id, const char* feature_id, int index,
                 RecompLauncherCModResource* out) {
    LauncherTestMods* f = self(user);
    record(f, {"resource_get", text(package_id), text(feature_id), std::to_string(index)});
    auto it = f->resources.find(text(feature_id));
    if (it == f->resources.end() || index < 0 || index >= (int)it->second.size()) return 0;
    *out = it->second[index];
    return 1;
}

int set_resource_path(void* user, const char* package_id, const char* feature_id, const char* resource_id,
                      const char* path) {
    LauncherTestMods* f = self(user);
    record(f, {"set_resource_path", text(package_id), text(feature_id), text(resource_id), text(path)});
    if (!f->set_resource_answer) return 0;
    if (RecompLauncherCModResource* r = f->resource(feature_id, resource_id)) {
        put(r->path, path);
        // A path such as "/x.dat" gives installed 1 and "Verified", and an empty path gives 0 and
        // an empty status. The file is not opened, so any non-empty path is accepted.
        r->installed = path[0] != '\0';
        put(r->status, path[0] ? "Verified" : "");
    }
    return 1;
}

// Only records the call and answers 1: the progress function is not called, the error buffer is
// not written and the resource keeps its state.
int import_resource(void* user, const char* package_id, const char* feature_id, const char* resource_id,
                    const char* path, const char* image_path, RecompLauncherCProgressFn, void*, char*, size_t) {
    record(self(user), {"import_resource", text(package_id), text(feature_id), text(resource_id), text(path),
                        text(image_path)});
    return 1;
}

} // namespace

LauncherTestMods::LauncherTestMods() {
    RecompLauncherCModProvider& p = provider;
    memset(&p, 0, sizeof p);
    // Ties the provider to this object's address, which is why the type cannot be copied: a copy's
    // callbacks would act on the original.
    p.user = this;
    p.feature_count = feature_count;
    p.feature_get = feature_get;
    p.set_feature_enabled = set_feature_enabled;
    p.package_count = package_count;
    p.package_get = package_get;
    p.package_option_get = package_option_get;
    p.set_package_option = set_package_option;
    p.remove_package = remove_package;
    p.option_get = option_get;
    p.choice_get = choice_get;
    p.set_option = set_option;
    p.last_error = last_error;
    p.resource_count = resource_count;
    p.resource_get = resource_get;
    p.set_resource_path = set_resource_path;
    p.import_resource = import_resource;

    // The default record has one feature. link_count must equal the number of filled links.
    RecompLauncherCModFeature feat;
    memset(&feat, 0, sizeof feat);
    put(feat.id, kFakeModFeature);
    put(feat.package_id, kFakeModPackage);
    put(feat.name, "Fake Feature");
    put(feat.group, "Fakes");
    put(feat.authors, "Ann & Bob");
    put(feat.links[0].name, "Ann");
    put(feat.links[0].url, "https://example.com/ann");
    put(feat.links[1].name, "Bob");
    put(feat.links[1].url, "https://example.com/bob");
    feat.link_count = 2;
    features.push_back(feat);

    // References into a std::map survive later insertions, but o.back() holds only until the next
    // push_back, so each row is completed before another is added.
    std::vector<RecompLauncherCModOption>& o = options[kFakeModFeature];
    o.push_back(make_option("flag", "Enable flag", 0, "false"));
    put(o.back().description, "A fake switch.");
    o.push_back(make_option("mode", "Mode", 1, "a"));
    // Has to agree with the two rows stored under "mode" below, because choice_get checks its
    // index against that list and not against this number.
    o.back().choice_count = 2;
    o.push_back(make_option("name", "Name", 3, "hello"));
    o.push_back(make_option("path", "Data path", 3, ""));
    o.push_back(make_option("keys", "Keys", 4, "key:4,mouse:1"));
    o.back().wheel_input = 1;
    o.push_back(make_option("count", "Count", 2, "10"));
    o.back().maximum = 100;
    o.back().step = 5;
    RecompLauncherCModChoice a{}, b{};
    put(a.value, "a");
    put(a.label, "Alpha");
    put(b.value, "b");
    put(b.label, "Beta");
    choices["mode"] = {a, b};

    ModTextPathValue path;
    memset(&path, 0, sizeof path);
    put(path.base, "Data files");
    path.count = 1;
    put(path.parts[0], "*.dat");
    // Attaches file patterns to the "path" option under this provider's address. The destructor
    // unregisters with the same address, so no entry is left behind for a destroyed fake.
    recomp_launcher_register_mod_text_path_v1(&provider, kFakeModPackage, kFakeModFeature, "path", &path);

    std::vector<RecompLauncherCModResource>& r = resources[kFakeModFeature];
    // The rows differ in kind, in `required` and in `importable`, so one feature covers a folder,
    // a patterned file, an optional import and a managed entry.
    r.push_back(make_resource("pack", "Texture folder", "directory", 1));
    r.push_back(make_resource("data", "Data file", "file", 1));
    put(r.back().patterns, "*.bin,*.BIN,*");
    r.push_back(make_resource("extra", "Extra content", "file", 0));
    r.back().importable = 1;
    r.push_back(make_resource("internal", "Internal", "managed", 1));
}

LauncherTestMods::~LauncherTestMods() {
    recomp_launcher_unregister_mod_text_paths(&provider);
}

// Compares plain characters, not words: "feature" finds both feature_count and feature_get lines.
// The result is a copy, so it can be read after the lock is released while other calls are being
// recorded.
std::vector<std::string> LauncherTestMods::calls_of(const std::string& prefix) {
    std::lock_guard<std::mutex> g(lock);
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

// Looks under the given key only and does not try "package/feature" as options_of does. The
// pointer is for editing in place and becomes invalid when rows are added to that list.
RecompLauncherCModOption* LauncherTestMods::option(const char* feature_id, const char* option_id) {
    auto it = options.find(feature_id ? feature_id : "");
    if (it == options.end()) return nullptr;
    for (RecompLauncherCModOption& o : it->second)
        if (!strcmp(o.id, option_id)) return &o;
    return nullptr;
}

std::vector<RecompLauncherCModOption>* LauncherTestMods::options_of(const char* package_id, const char* feature_id) {
    // For the default record "fake.pkg/fake.feature" is tried first and then "fake.feature". A
    // list under the longer key replaces the shared one; the two are not merged.
    auto it = options.find(std::string(package_id ? package_id : "") + "/" + (feature_id ? feature_id : ""));
    if (it == options.end()) it = options.find(feature_id ? feature_id : "");
    return it == options.end() ? nullptr : &it->second;
}

// Returns the stored row, so set_resource_path can change it in place; null when the feature or
// the resource is unknown.
RecompLauncherCModResource* LauncherTestMods::resource(const char* feature_id, const char* resource_id) {
    auto it = resources.find(feature_id ? feature_id : "");
    if (it == resources.end()) return nullptr;
    for (RecompLauncherCModResource& r : it->second)
        if (!strcmp(r.id, resource_id)) return &r;
    return nullptr;
}

// The host is filled first because that clears the record. It keeps a pointer into `fake`, which
// must outlive it.
void launcher_test_host_fake_all(RecompLauncherCHost* host, const char* config_path, LauncherTestMods* fake) {
    launcher_test_host_psx(host, config_path);
    host->mod_provider = &fake->provider;
}
