// SHA-256 (FIPS 180-4) of the player: BIOS check, module identities, job
// fingerprints and the disc image digest.
#include "player/core/sha256.h"
#include <cstdio>

#include "platform/sha256.h"

void cdi_sha256(const void* data, size_t length, uint8_t out[32]) {
    platform_sha256(data, length, out);
}

int cdi_sha256_file(const char* path, uint8_t out[32]) {
    if (!path) return 0;
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    uint8_t chunk[16384];
    PlatformSha256 s;
    platform_sha256_init(&s);
    for (;;) {
        size_t got = fread(chunk, 1, sizeof chunk, f);
        if (got) platform_sha256_update(&s, chunk, got);
        if (got < sizeof chunk) break;
    }
    int failed = ferror(f);
    fclose(f);
    if (failed) return 0;
    platform_sha256_final(&s, out);
    return 1;
}
