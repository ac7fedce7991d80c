// The shader presets under the launcher's assets/shaders folder.
#pragma once
#include <string>
#include <vector>

struct ShaderPresetEntry {
    std::string name;
    std::string path;
};

// The shader folder, asset("assets/shaders"), fixed at the first call.
const std::string& shader_presets_root();
// Rescans the shader folder; never throws.
void refresh_shader_presets();
// The scan of one folder (refresh_shader_presets' work; tests give a tree).
void shader_presets_scan(const std::string& root);
const std::vector<ShaderPresetEntry>& shader_presets();
