// Installing a ".rmod" package: read whole, checked, extracted into a
// private staging folder, and published under "packages" by one rename that
// never replaces anything.
#pragma once
#include <filesystem>
#include <string>
#include "mods/rmod_runtime.h"

namespace RecompMod {

inline constexpr uint64_t kMaxArchiveBytes = 0x10000000;

bool install_archive(Runtime& runtime, const std::filesystem::path& archive, std::string& id_out,
                     std::string& version_out, std::string& error);

}  // namespace RecompMod

int internal_mod_install_archive(const char* path);
int rmod_install(RecompMod::Runtime* handle, const char* path);
