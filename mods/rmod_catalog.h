// Records of the mod catalog: installed packages, their features, options and
// resources, the user's selections, and validation's findings. Texts are
// UTF-8 bytes compared byte-wise; every map orders its keys byte-wise.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace RecompMod {

// An activation entry, a reset callback or a frame callback.
using PluginFunction = void (*)();

struct Feature {
    std::string id;
    std::string name;
    std::string description;
    std::string group = "General";
    bool default_enabled = false;
    std::string channel = "stable";  // "stable", "experimental" or "developer"
    std::vector<std::string> plugins;
    std::vector<std::string> requires_;  // "package/feature"
};

enum class OptionType : int { boolean = 0, choice = 1, integer = 2 };

struct Option {
    std::string feature;
    std::string id;
    std::string label;
    std::string description;
    std::string group;
    OptionType type = OptionType::boolean;
    std::string default_ = "false";
    int64_t min = 0;
    int64_t max = 1;
    int64_t step = 1;
    std::vector<std::pair<std::string, std::string>> choices;  // (value, label)
};

struct Resource {
    std::string feature;
    std::string id;
    std::string label;
    std::string description;
    std::string format;  // "", "file", "directory" or "folder"
    std::string sha256;
    std::string file_patterns;
    std::string file_description;
    int64_t size = 0;  // 0: not checked
    bool required = true;
};

struct Package {
    int32_t format_version = 0;
    std::string id;
    std::string version;
    std::string name;
    std::string author;
    std::string description;
    std::string license;
    std::filesystem::path root;
    std::vector<std::pair<std::string, std::string>> targets;  // (game id, ROM SHA-256)
    std::vector<Feature> features;
    std::vector<Option> options;
    std::vector<Resource> resources;
};

struct FeatureSelection {
    bool enabled = false;
    bool enabled_set = false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> resources;
};

struct PackageSelection {
    std::string version;
    std::map<std::string, FeatureSelection> features;
};

struct Diagnostic {
    std::string package_id;
    std::string feature_id;
    std::string related_package_id;
    std::string related_feature_id;
    std::string subject;
    std::string message;
};

struct RegisteredPlugin {
    PluginFunction entry = nullptr;
    std::string exclusive;
};

struct ResolvedPlugin {
    std::string id;
    std::string package_id;
    std::string feature_id;
    PluginFunction entry = nullptr;
    std::map<std::string, std::string> options;
    std::filesystem::path root;
    std::map<std::string, std::string> resources;
};

using PackageVersions = std::map<std::string, Package>;

}  // namespace RecompMod
