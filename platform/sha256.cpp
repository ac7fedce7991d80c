// Whole input blocks are compressed in place; only the head and tail of an
// update pass through the context's block.
#include "platform/sha256.h"
#include <cstring>

// Computes a SHA-256 digest over input that may arrive in pieces of any size. Init loads the
// starting state, update folds each full 64-byte block into it and keeps the remainder, and final
// pads that remainder and writes the state out big-endian. The context carries everything between
// calls, so init must come first and final last. The one-shot function runs all three on a local
// context.
static const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must stay within 1 to 31, because a shift by 32 is undefined; the callers pass constants from
// 2 to 25.
static inline uint32_t ror32(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

static void sha256_block(uint32_t state[8], const uint8_t* p) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    for (int i = 16; i < 64; ++i)
        w[i] = w[i - 16] + (ror32(w[i - 15], 7) ^ ror32(w[i - 15], 18) ^ (w[i - 15] >> 3)) + w[i - 7] +
               (ror32(w[i - 2], 17) ^ ror32(w[i - 2], 19) ^ (w[i - 2] >> 10));
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (ror32(e, 6) ^ ror32(e, 11) ^ ror32(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
        uint32_t t2 = (ror32(a, 2) ^ ror32(a, 13) ^ ror32(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: each variable is copied onward before it is overwritten, so e takes
        // the old d and a is set last.
        h = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    state[0] += a; state[1] += b; state[2] += c; state[3] += d;
    state[4] += e; state[5] += f; state[6] += g; state[7] += h;
}

void platform_sha256_init(PlatformSha256* ctx) {
    ctx->state[0] = 0x6a09e667; ctx->state[1] = 0xbb67ae85;
    ctx->state[2] = 0x3c6ef372; ctx->state[3] = 0xa54ff53a;
    ctx->state[4] = 0x510e527f; ctx->state[5] = 0x9b05688c;
    ctx->state[6] = 0x1f83d9ab; ctx->state[7] = 0x5be0cd19;
    ctx->total = 0;
    ctx->buffered = 0;
}

void platform_sha256_update(PlatformSha256* ctx, const void* data, size_t length) {
    // Leaving here keeps a null pointer with zero length away from memcpy.
    if (length == 0) return;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    ctx->total += length;
    // With 60 bytes waiting and 100 arriving, 4 complete the block, 64 are compressed straight
    // from the input and 32 are left waiting.
    if (ctx->buffered) {
        size_t room = size_t(64 - ctx->buffered);
        size_t take = length < room ? length : room;
        memcpy(ctx->block + ctx->buffered, p, take);
        ctx->buffered += take;
        p += take;
        length -= take;
        // Still short of a block, so the input is used up and the bytes wait for the next update
        // or final.
        if (ctx->buffered < 64) return;
        sha256_block(ctx->state, ctx->block);
        ctx->buffered = 0;
    }
    for (; length >= 64; p += 64, length -= 64) sha256_block(ctx->state, p);
    if (length) {
        memcpy(ctx->block, p, length);
        ctx->buffered = length;
    }
}

void platform_sha256_final(PlatformSha256* ctx, uint8_t out[32]) {
    uint64_t bits = ctx->total * 8;
    size_t n = size_t(ctx->buffered);
    ctx->block[n++] = 0x80;
    // The last 8 bytes of the block hold the bit count. With 55 bytes waiting, n is 56 after the
    // marker and everything fits; with 56 it is 57, so this block is zero-filled and compressed
    // and the count goes into another.
    if (n > 56) {
        memset(ctx->block + n, 0, 64 - n);
        sha256_block(ctx->state, ctx->block);
        n = 0;
    }
    memset(ctx->block + n, 0, 56 - n);
    for (int i = 0; i < 8; ++i) ctx->block[56 + i] = uint8_t(bits >> (56 - 8 * i));
    sha256_block(ctx->state, ctx->block);
    for (int i = 0; i < 8; ++i) {
        out[4 * i] = uint8_t(ctx->state[i] >> 24);
        out[4 * i + 1] = uint8_t(ctx->state[i] >> 16);
        out[4 * i + 2] = uint8_t(ctx->state[i] >> 8);
        out[4 * i + 3] = uint8_t(ctx->state[i]);
    }
}

void platform_sha256(const void* data, size_t length, uint8_t out[32]) {
    PlatformSha256 ctx;
    platform_sha256_init(&ctx);
    platform_sha256_update(&ctx, data, length);
    platform_sha256_final(&ctx, out);
}
