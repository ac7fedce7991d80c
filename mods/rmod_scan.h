// Opening a mods folder: the scan of installed package versions, the saved
// choices of "state.toml", and the catalog's initialization on a handle.
#pragma once
#include <filesystem>
#include <string>
#include "mods/rmod_runtime.h"

namespace RecompMod {

// Rebuilds packages from root/packages/ID/VERSION/manifest.toml; no link is
// followed. On false the message is in error.
bool scan(Runtime& runtime, std::string& error);
// Reads "state.toml" leniently into selections: what it does not understand
// has no effect.
void read_state(Runtime& runtime, FILE* file);
// Opens the catalog on the active runtime; plugins and reset callbacks stay.
bool mod_runtime_initialize(const std::filesystem::path& root, const std::string& game_id, const std::string& rom_sha256,
                            std::string* error);

}  // namespace RecompMod

// Null root: "mods" in the current folder; null texts count as empty.
int internal_mod_runtime_initialize_c(const char* root, const char* game_id, const char* rom_sha256);
int rmod_initialize(RecompMod::Runtime* handle, const char* root, const char* game_id, const char* rom_sha256);
