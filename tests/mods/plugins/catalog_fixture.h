// An in-memory catalog over a temporary folder, for the plugin and
// validation tests: packages are made as the manifest reader would.
#pragma once
#include <filesystem>
#include <string>
#include "mods/rmod.h"
#include "mods/rmod_validate.h"
#include <gtest/gtest.h>

inline const std::string kGame = "cdi.orvane-pellin";
inline const std::string kSha = std::string(64, 'c');

struct Catalog {
    Runtime* h;
    std::filesystem::path dir;
    Catalog();
    ~Catalog();
    RecompMod::Package& add(const std::string& id, const std::string& version = "1.0.0");
    RecompMod::Feature& feature(RecompMod::Package& p, const std::string& id, bool on = true);
    RecompMod::Resource& resource(RecompMod::Package& p, const std::string& feature, const std::string& id,
                                  const std::string& format = "");
    // A file under the fixture folder; returns its path.
    std::string file(const std::string& name, const std::string& bytes);
    RecompMod::FeatureSelection& choose(const std::string& package, const std::string& feature);
    // validate() with the handle active; the result is also stored.
    RecompMod::Validation run();
    // Validation as the commit would store it, then committed and initialized.
    void commit();
};

std::string sha256sum_of(const std::string& path);
