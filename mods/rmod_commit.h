// The catalog commit: the user's choices become the active mod set, named
// by an identity over every enabled feature, its values and the exact
// contents of its package and chosen files, and saved to "state.toml".
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "mods/rmod_runtime.h"

namespace RecompMod {

// Appends the content identity of a file or folder; links are refused.
bool identity_content(const std::filesystem::path& path, std::vector<uint8_t>& stream, std::string* error);
// The text "state.toml" holds for the handle's selections.
std::string state_text(const Runtime& runtime);
bool mod_runtime_commit(const std::filesystem::path& image, std::string* error);

}  // namespace RecompMod

int internal_mod_runtime_commit_c(const char* image);
int rmod_commit(RecompMod::Runtime* handle, const char* image);
