// The assets folder of a launcher run, with a one-entry cache.
#include "launcher/model/launcher_services.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Turns a launcher directory into its assets folder, or into the directory itself when it has no
// "assets" subdirectory. The last input and result stay in globals, so repeating the same text
// skips the stat call, and a folder created meanwhile goes unnoticed until another input replaces
// the entry.
constexpr size_t kAssetsLimit = 4095;
char g_assets_input[kAssetsLimit + 1];
char g_assets_result[kAssetsLimit + 1];
bool g_assets_valid;

// Trailing separators go first, so "/opt/app//" tries "/opt/app/assets"; a lone "/" is kept.
void assets_resolve_uncached(const char* dir) {
    size_t n = strlen(dir);
    char stripped[kAssetsLimit + 1];
    memcpy(stripped, dir, n + 1);
    while (n > 1 && (stripped[n - 1] == '/' || stripped[n - 1] == '\\')) stripped[--n] = '\0';
    memcpy(g_assets_result, stripped, n + 1);
    static const char kSuffix[] = "/assets";
    if (n + sizeof kSuffix - 1 <= kAssetsLimit) {
        char candidate[kAssetsLimit + 1];
        memcpy(candidate, stripped, n);
        memcpy(candidate + n, kSuffix, sizeof kSuffix);
        struct stat st;
        if (stat(candidate, &st) == 0 && S_ISDIR(st.st_mode)) memcpy(g_assets_result, candidate, strlen(candidate) + 1);
    }
}

} // namespace

size_t launcher_assets_dir_resolve(const char* dir, char* out, size_t out_size) {
    if (!out || out_size == 0) return 0;
    out[0] = '\0';
    if (!dir || !*dir || strlen(dir) > kAssetsLimit) return 0;
    if (!g_assets_valid || strcmp(g_assets_input, dir) != 0) {
        assets_resolve_uncached(dir);
        memcpy(g_assets_input, dir, strlen(dir) + 1);
        g_assets_valid = true;
    }
    size_t len = strlen(g_assets_result);
    // A result needs len + 1 bytes; otherwise out stays empty.
    if (len >= out_size) return 0;
    memcpy(out, g_assets_result, len + 1);
    return len;
}
