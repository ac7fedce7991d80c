// The registry of text-option paths that mod providers register, and the
// store of a text option's value through the provider.
#include "launcher/model/launcher_services.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps a process-wide linked list that maps a provider and its package, feature and option ids to
// a text-path value, and separately passes option values on to the provider's own setters.
// Registering adds, replaces or removes an entry, and lookups hand out a copy. Entries are keyed
// by the provider's address, so a provider should be unregistered before it goes away. The list
// has no lock of its own.
constexpr int kRegistryLimit = 128;
// Counts the terminator, so an id has at most 95 characters.
constexpr size_t kIdLimit = 96;

struct TextPathEntry {
    const RecompLauncherCModProvider* provider;
    char package_id[kIdLimit];
    char feature_id[kIdLimit];
    char option_id[kIdLimit];
    ModTextPathValue value;
    TextPathEntry* next;
};

TextPathEntry* g_text_paths;

bool ends_within(const char* text, size_t size) {
    return memchr(text, '\0', size) != nullptr;
}

// The feature id may be null or empty, meaning an option of the package itself; the other two ids
// must have text. The length limits are what allow the plain strcpy calls on registration.
bool ids_valid(const RecompLauncherCModProvider* provider, const char* package_id, const char* feature_id,
               const char* option_id) {
    if (!provider || !package_id || !*package_id || strlen(package_id) >= kIdLimit) return false;
    if (feature_id && strlen(feature_id) >= kIdLimit) return false;
    return option_id && *option_id && strlen(option_id) < kIdLimit;
}

// Up to 8 parts, none empty and each terminated within its array; the base must be terminated but
// may be empty.
bool value_valid(const ModTextPathValue* v) {
    if (v->count < 0 || v->count > 8 || !ends_within(v->base, sizeof v->base)) return false;
    for (int i = 0; i < v->count; ++i)
        if (!v->parts[i][0] || !ends_within(v->parts[i], sizeof v->parts[i])) return false;
    return true;
}

// Returns the link that points at the entry, not the entry, so the caller can unlink it without
// treating the list head as a special case.
TextPathEntry** find_entry(const RecompLauncherCModProvider* provider, const char* package_id, const char* feature_id,
                           const char* option_id) {
    for (TextPathEntry** e = &g_text_paths; *e; e = &(*e)->next)
        if ((*e)->provider == provider && strcmp((*e)->package_id, package_id) == 0 &&
            strcmp((*e)->feature_id, feature_id) == 0 && strcmp((*e)->option_id, option_id) == 0)
            return e;
    return nullptr;
}

int registry_size() {
    int n = 0;
    for (TextPathEntry* e = g_text_paths; e; e = e->next) ++n;
    return n;
}

} // namespace

int recomp_launcher_register_mod_text_path_v1(const RecompLauncherCModProvider* provider, const char* package_id,
                                              const char* feature_id, const char* option_id,
                                              const ModTextPathValue* value) {
    if (!ids_valid(provider, package_id, feature_id, option_id)) return 0;
    // Null and "" must become the same key, as find_entry compares the stored text.
    if (!feature_id) feature_id = "";
    TextPathEntry** found = find_entry(provider, package_id, feature_id, option_id);
    // A null value removes the entry, and succeeds even when there was none.
    if (!value) {
        if (found) {
            TextPathEntry* gone = *found;
            *found = gone->next;
            free(gone);
        }
        return 1;
    }
    if (!value_valid(value)) return 0;
    if (found) {
        (*found)->value = *value;
        return 1;
    }
    // Checked after the replacement above, so a full registry still accepts new values for its 128
    // existing entries.
    if (registry_size() >= kRegistryLimit) return 0;
    TextPathEntry* e = (TextPathEntry*)calloc(1, sizeof *e);
    if (!e) return 0;
    e->provider = provider;
    strcpy(e->package_id, package_id);
    strcpy(e->feature_id, feature_id);
    strcpy(e->option_id, option_id);
    e->value = *value;
    TextPathEntry** tail = &g_text_paths;
    while (*tail) tail = &(*tail)->next;
    *tail = e;
    return 1;
}

int recomp_launcher_get_mod_text_path_v1(const RecompLauncherCModProvider* provider, const char* package_id,
                                         const char* feature_id, const char* option_id, ModTextPathValue* out) {
    // Cleared before any check, so a failed lookup leaves zeroes and not old data. A null out only
    // asks whether the entry exists.
    if (out) memset(out, 0, sizeof *out);
    if (!ids_valid(provider, package_id, feature_id, option_id)) return 0;
    TextPathEntry** found = find_entry(provider, package_id, feature_id ? feature_id : "", option_id);
    if (!found) return 0;
    if (out) *out = (*found)->value;
    return 1;
}

void recomp_launcher_unregister_mod_text_paths(const RecompLauncherCModProvider* provider) {
    // After a removal e stays put, because its link already holds the next entry; advancing as
    // well would skip one.
    for (TextPathEntry** e = &g_text_paths; *e;) {
        if ((*e)->provider == provider) {
            TextPathEntry* gone = *e;
            *e = gone->next;
            free(gone);
        } else {
            e = &(*e)->next;
        }
    }
}

int launcher_mod_text_path_set(const RecompLauncherCModProvider* provider, const char* package_id,
                               const char* feature_id, const char* option_id, const char* value) {
    // The value is limited to 127 characters, which with the terminator fills an option's
    // value_text.
    if (!provider || !package_id || !option_id || !value || strlen(value) >= 128) return 0;
    // Without a feature id the option belongs to the package and goes through set_package_option.
    if (!feature_id || !*feature_id) {
        return provider->set_package_option &&
               provider->set_package_option(provider->user, package_id, option_id, value) != 0;
    }
    if (!provider->set_option) return 0;
    // The feature and option slots take their records, whose first field is
    // the id: hand over zeroed records that carry just the ids.
    RecompLauncherCModFeature feature;
    RecompLauncherCModOption option;
    memset(&feature, 0, sizeof feature);
    memset(&option, 0, sizeof option);
    // Copying one byte less than the array keeps the zeroed last byte as terminator; a longer id
    // is cut at 95 characters.
    strncpy(feature.id, feature_id, sizeof feature.id - 1);
    strncpy(feature.package_id, package_id, sizeof feature.package_id - 1);
    strncpy(option.id, option_id, sizeof option.id - 1);
    return provider->set_option(provider->user, package_id, &feature, &option, value) != 0;
}
