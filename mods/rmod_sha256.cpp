/*
 * Offers the one-shot SHA-256 with its pointers checked first.
 */
#include "mods/rmod_sha256.h"

int rmod_sha256_bytes(const void* data, size_t length, uint8_t out[32]) {
    if (!out || (!data && length != 0)) return 0;
    platform_sha256(data, length, out);
    return 1;
}
