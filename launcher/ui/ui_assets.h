// Paths of the launcher's images, fonts and shader presets. Names begin
// "assets/" ("assets/img/boxart.tga") and resolve against the host's assets
// folder, or the program's own folder when the host gave none.
#pragma once
#include <string>

// The path to open for a name (null reads as ""); backslashes read as '/'.
std::string asset(const char* name);
// True when the candidate file is the configured shader preset, the
// configured path taken as written or through asset(). Never throws.
bool shader_path_matches(const std::string& candidate, const char* configured);
