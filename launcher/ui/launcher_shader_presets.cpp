// Shader preset scan: a recursive walk that reports errors by code, so a
// missing folder, a dangling link or a link loop ends it without throwing.
#include "launcher/ui/launcher_shader_presets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "launcher/ui/ui_assets.h"

namespace fs = std::filesystem;

namespace {

// Keeps the list of shader presets found under a folder, sorted by readable name.
// shader_presets_scan empties and refills this one list, and refresh_shader_presets runs it on the
// launcher's own folder. shader_presets returns a reference to the list itself, so the next scan
// invalidates entries and iterators a caller still holds. Nothing locks it, so scanning and
// reading belong on one thread.
std::vector<ShaderPresetEntry> s_presets;

// symlink_status doesn't follow links. Links and unknown types therefore go on to fs::status,
// which does; a dangling link ends up false.
bool is_regular(const fs::directory_entry& e) {
    std::error_code ec;
    const fs::file_status st = e.symlink_status(ec);
    if (!ec && st.type() != fs::file_type::symlink && st.type() != fs::file_type::unknown)
        return st.type() == fs::file_type::regular;
    return fs::is_regular_file(fs::status(e.path(), ec)) && !ec;
}

// "crt-royale/my_pass" becomes "Crt Royale My Pass"; only ASCII letters are raised.
std::string display_name(std::string s) {
    for (char& c : s)
        if (c == '-' || c == '/' || c == '_') c = ' ';
    bool up = true;
    for (char& c : s) {
        if (up && c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        up = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }
    return s;
}

} // namespace

void shader_presets_scan(const std::string& root) {
    s_presets.clear();
    std::error_code ec;
    const fs::file_status st = fs::status(root, ec);
    if (ec || !fs::exists(st)) return;
    fs::recursive_directory_iterator it(root, ec), end;
    // An error ends the walk, but the presets found so far are still sorted and kept.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        if (!is_regular(e)) continue;
        std::string ext = e.path().extension().string();
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (ext != ".glsl" && ext != ".glslp") continue;
        std::error_code rec;
        const fs::path rel = fs::relative(e.path(), root, rec);
        if (rec || rel.empty()) continue;
        // Tests each part below root, so "_lib/x.glsl" is left out, while a dotted folder above
        // root hides nothing.
        bool hidden = false;
        for (const fs::path& part : rel) {
            const std::string p = part.string();
            if (!p.empty() && (p[0] == '.' || p[0] == '_')) hidden = true;
        }
        if (hidden) continue;
        fs::path stem = rel;
        stem.replace_extension();
        s_presets.push_back({display_name(stem.generic_string()), e.path().generic_string()});
    }
    std::sort(s_presets.begin(), s_presets.end(),
              [](const ShaderPresetEntry& a, const ShaderPresetEntry& b) { return a.name < b.name; });
}

const std::string& shader_presets_root() {
    static const std::string root = asset("assets/shaders");
    return root;
}

void refresh_shader_presets() {
    shader_presets_scan(shader_presets_root());
}

const std::vector<ShaderPresetEntry>& shader_presets() {
    return s_presets;
}
