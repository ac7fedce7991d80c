// SHA-256 (FIPS 180-4) of the mod runtime: plan, activation and commit
// identities and file checks. Plain functions, no state outside the context.
#pragma once
#include <cstddef>
#include <cstdint>

struct RmodSha256 {
    uint32_t state[8];   // H0..H7
    uint64_t total;      // message bytes fed so far
    uint64_t buffered;   // bytes waiting in block, 0..63
    uint8_t block[64];
};

void rmod_sha256_init(RmodSha256* ctx);
void rmod_sha256_update(RmodSha256* ctx, const void* data, size_t length);
// Writes the digest; the context must be initialised again before reuse.
void rmod_sha256_final(RmodSha256* ctx, uint8_t out[32]);
void rmod_sha256_compute(const void* data, size_t length, uint8_t out[32]);
// Flat-interface form: 0 for a null out, or null data with a nonzero length.
int rmod_sha256_bytes(const void* data, size_t length, uint8_t out[32]);
