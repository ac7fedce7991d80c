// Asset paths against the folder launcher_backend_set_assets_directory
// keeps.
#include "launcher/ui/ui_assets.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_backend.h"

namespace {

// Turns asset names into paths to open and tests whether a file is the configured shader preset.
// asset() returns absolute names with only their slashes changed. Other names are joined to the
// program's folder when the host gave no directory, or else to the resolved assets directory.
// shader_path_matches compares files first with the configured path as written, then with what
// asset() makes of it.
bool is_absolute(const std::string& s) {
    if (!s.empty() && s[0] == '/') return true;
    return s.size() >= 3 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':' &&
           s[2] == '/';
}

std::string base_folder() {
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "";
    // SDL hands over the returned string, and SDL_free accepts null.
    SDL_free(base);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

bool same_file(const std::string& a, const std::string& b) {
    // The error_code overload reports a missing file as an error instead of throwing.
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace

std::string asset(const char* name) {
    std::string s = name ? name : "";
    std::replace(s.begin(), s.end(), '\\', '/');
    if (is_absolute(s)) return s;
    const char* dir = launcher_backend_assets_directory();
    if (!dir || !*dir) {
        std::string folder = base_folder();
        if (!folder.empty() && !s.empty() && folder.back() != '/') folder += '/';
        return folder + s;
    }
    char resolved[4096];
    if (launcher_assets_dir_resolve(dir, resolved, sizeof resolved) == 0) return s;
    std::filesystem::path root(resolved);
    // With root "/opt/app/assets", "assets/img/a.tga" gives "/opt/app/assets/img/a.tga", while
    // "x/b.png" gives "/opt/app/x/b.png".
    if (s.compare(0, 7, "assets/") != 0) return (root.parent_path() / s).string();
    // A doubled slash ("assets//x") must not make the rest an absolute path.
    size_t rest = s.find_first_not_of('/', 7);
    std::filesystem::path joined = root / (rest == std::string::npos ? std::string() : s.substr(rest));
    return joined.string();
}

bool shader_path_matches(const std::string& candidate, const char* configured) {
    if (!configured || !*configured) return false;
    try {
        if (same_file(candidate, configured)) return true;
        return same_file(candidate, asset(configured));
    } catch (...) {
        // Path building can only fail by running out of memory.
        return false;
    }
}
