// A fake mod provider for the mod option and file cases and the demo host's
// `--host fake-all`: one feature with an option of each kind and a folder, a
// file and an importable resource. Every call is recorded as one line, the
// name and its arguments separated by spaces, and also written to `log`
// when set. Tests change the records and the answers directly.
#pragma once
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"

struct LauncherTestMods {
    RecompLauncherCModProvider provider{};
    std::vector<RecompLauncherCModFeature> features;
    // By feature id, or by "package/feature", which wins where both exist.
    std::map<std::string, std::vector<RecompLauncherCModOption>> options;
    std::map<std::string, std::vector<RecompLauncherCModChoice>> choices;     // by option id
    std::map<std::string, std::vector<RecompLauncherCModResource>> resources; // by feature id
    // Packages for the installed-packages view, with their options.
    std::vector<RecompLauncherCModPackage> packages;
    std::map<std::string, std::vector<RecompLauncherCModOption>> package_options; // by package id
    std::vector<std::string> refuse_enable; // "package/feature" that set_feature_enabled refuses
    int remove_answer = 1;
    int set_option_answer = 1;
    int set_resource_answer = 1;
    // The n-th write (set_option or set_feature_enabled, counted from 1) is
    // refused; 0 refuses none.
    int refuse_write = 0;
    int writes = 0;
    std::string error = "The fake provider refused.";

    std::mutex lock; // import_resource runs on the prepare worker
    std::vector<std::string> calls;
    FILE* log = nullptr;

    LauncherTestMods();
    ~LauncherTestMods();
    LauncherTestMods(const LauncherTestMods&) = delete;
    LauncherTestMods& operator=(const LauncherTestMods&) = delete;

    // The recorded lines that start with `prefix`.
    std::vector<std::string> calls_of(const std::string& prefix);
    RecompLauncherCModOption* option(const char* feature_id, const char* option_id);
    // The option list of a feature of a package; null when it has none.
    std::vector<RecompLauncherCModOption>* options_of(const char* package_id, const char* feature_id);
    RecompLauncherCModResource* resource(const char* feature_id, const char* resource_id);
};

// Package and feature of the default record.
extern const char kFakeModPackage[];
extern const char kFakeModFeature[];

// The psx test host with the fake as its mod provider.
void launcher_test_host_fake_all(RecompLauncherCHost* host, const char* config_path, LauncherTestMods* fake);
