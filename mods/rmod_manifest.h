// The reader of a package version's "manifest.toml": a small, strict subset
// of TOML that refuses anything it does not understand.
#pragma once
#include <filesystem>
#include <string>
#include "mods/rmod_catalog.h"

namespace RecompMod {

// Fills package (in its initial state) from the manifest at path. False
// with the first failure's message in *error (when given); the package then
// holds what was read before the failure and must be discarded.
bool read_manifest(const std::filesystem::path& path, Package& package, std::string* error);

}  // namespace RecompMod
