// Handing addresses and folders to the desktop: SDL_OpenURL, which starts
// the desktop's opener with an argument vector (no shell).
#include "launcher/model/launcher_platform.h"

#include <SDL2/SDL.h>
#include <cstring>

namespace {

// SDL reports success as 0, which becomes 1 here; a null or empty address gives 0 without reaching
// SDL.
int platform_open_url(const char* url) {
    return url && *url && SDL_OpenURL(url) == 0 ? 1 : 0;
}

int platform_open_folder(const char* path) {
    char url[4200];
    if (!launcher_platform_folder_url(path, url, sizeof url)) return 0;
    return SDL_OpenURL(url) == 0 ? 1 : 0;
}

bool url_keeps(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

} // namespace

int (*launcher_platform_open_url)(const char* url) = platform_open_url;
int (*launcher_platform_open_folder)(const char* path) = platform_open_folder;

int launcher_platform_folder_url(const char* path, char* out, size_t size) {
    static const char kHex[] = "0123456789ABCDEF";
    static const char kScheme[] = "file://";
    if (!path || !*path || !out || size < sizeof kScheme) return 0;
    size_t n = sizeof kScheme - 1;
    memcpy(out, kScheme, n);
    for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
        size_t need = url_keeps(*p) ? 1 : 3;
        // Using >= keeps one byte free for the terminator. On this failure out holds an
        // unterminated prefix, so callers must test the result before reading it.
        if (n + need >= size) return 0;
        if (need == 1) {
            out[n++] = (char)*p;
        } else {
            out[n++] = '%';
            out[n++] = kHex[*p >> 4];
            out[n++] = kHex[*p & 15];
        }
    }
    out[n] = '\0';
    return 1;
}
