// Name comparisons and the bounded copy of the launcher model.
#include "launcher/model/launcher_names.h"

#include <cstring>

static int names_fold(int c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

int lps_streq_ci(const char* a, const char* b) {
    if (!a || !b) return 0;
    for (;; ++a, ++b) {
        if (names_fold((unsigned char)*a) != names_fold((unsigned char)*b)) return 0;
        if (!*a) return 1;
    }
}

static const char* names_leaf(const char* path) {
    const char* leaf = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') leaf = p + 1;
    return leaf;
}

int lm_same_cache_name(const char* a, const char* b) {
    // Byte for byte: on Linux "ROM.CFG" and "rom.cfg" are two files.
    if (!a || !b || !*a || !*b) return 0;
    return strcmp(names_leaf(a), names_leaf(b)) == 0;
}

void safe_copy(char* destination, size_t size, const char* text) {
    if (!destination || size == 0) return;
    if (!text) text = "";
    size_t n = strnlen(text, size - 1);
    memcpy(destination, text, n);
    destination[n] = '\0';
}
