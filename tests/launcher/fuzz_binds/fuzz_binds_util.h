// Shared by the key-file fuzz targets: writing the input to a file in the
// target's private folder, and a check that names what broke.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tests/support/fuzz_folder.h"


inline void fuzz_put(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    const bool written = fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !written) abort();
}

// Stops the run with the reason, so a finding says what broke.
inline void fuzz_require(bool ok, const char* what) {
    if (ok) return;
    fprintf(stderr, "fuzz: %s\n", what);
    abort();
}
