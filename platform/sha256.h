// SHA-256 (FIPS 180-4): the one implementation the player, the mod runtime
// and the launcher share. Plain functions, no state outside the context.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlatformSha256 {
    uint32_t state[8];   // H0..H7
    uint64_t total;      // message bytes fed so far
    uint64_t buffered;   // bytes waiting in block, 0..63
    uint8_t block[64];
};

void platform_sha256_init(PlatformSha256* ctx);
void platform_sha256_update(PlatformSha256* ctx, const void* data, size_t length);
// Writes the digest; the context must be initialised again before reuse.
void platform_sha256_final(PlatformSha256* ctx, uint8_t out[32]);
// `data` may be anything when `length` is 0.
void platform_sha256(const void* data, size_t length, uint8_t out[32]);
