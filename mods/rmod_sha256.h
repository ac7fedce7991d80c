// SHA-256 of the mod runtime: plan, activation and commit identities and file
// checks, on the shared implementation.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/sha256.h"

using RmodSha256 = PlatformSha256;

inline void rmod_sha256_init(RmodSha256* ctx) { platform_sha256_init(ctx); }
inline void rmod_sha256_update(RmodSha256* ctx, const void* data, size_t length) {
    platform_sha256_update(ctx, data, length);
}
// Writes the digest; the context must be initialised again before reuse.
inline void rmod_sha256_final(RmodSha256* ctx, uint8_t out[32]) { platform_sha256_final(ctx, out); }
inline void rmod_sha256_compute(const void* data, size_t length, uint8_t out[32]) {
    platform_sha256(data, length, out);
}
// Flat-interface form: 0 for a null out, or null data with a nonzero length.
int rmod_sha256_bytes(const void* data, size_t length, uint8_t out[32]);
