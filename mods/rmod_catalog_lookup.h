// Look-ups over the catalog records. Pointers stay valid until the next
// scan, initialization or installation.
#pragma once
#include "mods/rmod_runtime.h"

namespace RecompMod {

// The first feature of the package with this id, in manifest order.
const Feature* find_feature(const Package& package, const std::string& id);
// The package's selected version when it is installed, else its greatest
// installed version in byte order; null when none is installed.
const Package* selected_package(const Runtime& runtime, const std::string& id);
// "directory" and "folder" name folder resources; anything else is a file.
bool resource_is_directory(const Resource& resource);

}  // namespace RecompMod
