// Which mod features and packages the mod pages list.
#include "launcher/model/launcher_services.h"

#include <cstring>

// Filters mod features and packages by their hidden flag and the provider's
// conceal_hidden_features switch. The feature test decides for one record, and the count applies
// it to each record the provider can deliver. The package test walks the same records but looks
// only at hidden, not at enabled.
int launcher_mod_feature_concealed(const RecompLauncherCModProvider* provider,
                                   const RecompLauncherCModFeature* feature) {
    return provider && feature && feature->hidden && provider->conceal_hidden_features;
}

int launcher_mod_feature_listed(const RecompLauncherCModProvider* provider, const RecompLauncherCModFeature* feature) {
    if (!feature || strcmp(feature->id, "psx.runtime.settings") == 0) return 0;
    if (!feature->hidden) return 1;
    // A hidden feature shows only while it is enabled, and not even then if the provider conceals
    // hidden ones.
    return (!provider || !provider->conceal_hidden_features) && feature->enabled;
}

int launcher_mod_package_listed(const RecompLauncherCModProvider* provider, const char* package_id) {
    if (!provider || !provider->feature_count || !provider->feature_get || !package_id) return 1;
    if (!provider->conceal_hidden_features) return 1;
    int n = provider->feature_count(provider->user);
    int features = 0;
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        memset(&f, 0, sizeof f);
        if (!provider->feature_get(provider->user, i, &f)) continue;
        // The provider filled this buffer, so it is terminated here before strcmp reads it.
        f.package_id[sizeof f.package_id - 1] = '\0';
        if (strcmp(f.package_id, package_id) != 0) continue;
        ++features;
        if (!f.hidden) return 1;
    }
    // A package without features stays listed; one with 2 features, both hidden, is dropped.
    return features == 0;
}

int launcher_mod_listed_feature_count(const RecompLauncherCModProvider* provider) {
    if (!provider || !provider->feature_count || !provider->feature_get) return 0;
    int n = provider->feature_count(provider->user), listed = 0;
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        memset(&f, 0, sizeof f);
        if (!provider->feature_get(provider->user, i, &f)) continue;
        f.id[sizeof f.id - 1] = '\0';
        listed += launcher_mod_feature_listed(provider, &f);
    }
    return listed;
}
