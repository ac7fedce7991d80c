// File-system helpers of the mod catalog: UTF-8 texts as paths, containment
// through links, opening only regular files, and file digests.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include "mods/rmod_utf8.h"

namespace RecompMod {

// Whether path lies strictly inside the folder root, links resolved.
bool inside(const std::filesystem::path& root, const std::filesystem::path& path);

// Whether path itself is a symbolic link (not followed); false when it
// cannot be queried.
bool is_link(const std::filesystem::path& path);

// Opens a file for binary reading when, after following links, it is a
// regular file; a folder, FIFO or device counts as a file that cannot be
// opened (and a FIFO never blocks). Null on failure.
FILE* open_regular_file(const std::filesystem::path& path);

// SHA-256 of the whole file as 64 lower-case hex digits.
bool sha256_file(const std::filesystem::path& path, std::string& hex_out, std::string* error);

// Removes what killed installs and commits left in the mods root: staging
// folders and a "state.toml.tmp" whose writer no longer holds its lock.
void sweep_abandoned(const std::filesystem::path& root);

}  // namespace RecompMod
