// Listing and ordering the picture files of one artwork folder.
#include "launcher/ui/launcher_artwork.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 33554432;
// Counts calls that got past the name check, also those whose folder then could not be opened.
unsigned s_scans;

// The name becomes a single folder under the base, so separators are refused, and the rule on a
// leading dot also excludes "." and "..".
bool name_ok(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (unsigned char c : name) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

// Changes ASCII letters only, whatever the locale; UTF-8 bytes pass through untouched.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

std::string utf8(const fs::path& p) {
    // u8string yields char8_t, which does not convert to std::string, hence the copy of its bytes.
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

bool picture_extension(const fs::path& p) {
    const std::string ext = lower(utf8(p.extension()));
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".tga";
}

// One entry: a regular file (links skipped by their own status) with a
// picture extension and a size within the limit.
bool keep(const fs::directory_entry& e) {
    std::error_code ec;
    const fs::file_status own = e.symlink_status(ec);
    if (ec || fs::is_symlink(own) || !fs::is_regular_file(own)) return false;
    if (!picture_extension(e.path())) return false;
    // On failure the returned size means nothing, so ec is tested before the size is compared.
    const std::uintmax_t size = e.file_size(ec);
    return !ec && size <= kMaxFileBytes;
}

} // namespace

namespace launcher_artwork {

int rank(const fs::path& path) {
    const std::string name = lower(utf8(path.filename()));
    // The first match wins: "front_back.png" ranks 0 and "disc_back.jpg" ranks 1. Folder names are
    // not looked at.
    if (name.find("front") != std::string::npos) return 0;
    if (name.find("back") != std::string::npos) return 1;
    if (name.find("disc") != std::string::npos) return 2;
    return 3;
}

bool before(const fs::path& a, const fs::path& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    // The tie-break by path makes the order independent of how the directory lists its entries.
    return a.u8string() < b.u8string();
}

std::vector<fs::path> scan(const fs::path& base, const std::string& name) {
    std::vector<fs::path> found;
    if (!name_ok(name)) return found;
    // The error codes cover only file system failures; allocating paths and growing the list can
    // still throw.
    try {
        ++s_scans;
        std::error_code ec;
        const fs::path absolute_base = fs::absolute(base, ec);
        if (ec) return found;
        const fs::path folder = (absolute_base / name).lexically_normal();
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
        if (ec) return found;
        // An error part-way (the folder removed or made unreadable) keeps
        // what was read.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (keep(*it)) found.push_back(it->path());
        }
        std::sort(found.begin(), found.end(), before);
    } catch (...) {
        // Unlike a read error part-way, an exception drops the whole list, since it may have
        // struck in the middle of sorting.
        found.clear();
    }
    return found;
}

} // namespace launcher_artwork

unsigned artwork_scan_count() {
    return s_scans;
}
