// The mod runtime's streaming SHA-256 and its CRC-32 (against zlib).
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include <random>
#include <vector>
#include "mods/rmod_crc32.h"
#include "mods/rmod_sha256.h"

namespace {

// Holds the streaming SHA-256 to the one-shot digest and the CRC-32 to zlib's result, over bytes
// drawn from a seeded generator. Seeds are computed from the length, so a failure that prints n
// can be repeated with the same data. A streaming context goes through init, any number of updates
// and final, and its counters are read just before final.
std::vector<uint8_t> random_bytes(size_t n, uint32_t seed) {
    std::mt19937 r(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(r());
    return v;
}

// Pieces of every size pattern, including 0-length and exact block fills,
// give the one-shot digest.
TEST(RmodSha256, PiecewiseUpdatesEqualCompute) {
    std::mt19937 r(7);
    // Padding needs one marker byte and an eight-byte length: 55 bytes still fit one block (55 + 1
    // + 8 = 64), while 56 spill into a second.
    for (size_t n : {0ul, 1ul, 55ul, 56ul, 63ul, 64ul, 65ul, 127ul, 128ul, 1000ul, 4099ul}) {
        auto m = random_bytes(n, uint32_t(n));
        uint8_t want[32];
        rmod_sha256_compute(m.data(), n, want);
        for (size_t piece : {1ul, 3ul, 63ul, 64ul, 65ul, 0ul /* random */}) {
            RmodSha256 ctx;
            rmod_sha256_init(&ctx);
            size_t at = 0;
            while (at < n) {
                // For the random pattern a draw lies between 0 and 149; a draw of 0 leaves at
                // unchanged and the loop simply draws again.
                size_t k = piece ? piece : size_t(r() % 150);
                if (k > n - at) k = n - at;
                rmod_sha256_update(&ctx, m.data() + at, k);
                rmod_sha256_update(&ctx, m.data() + at, 0);
                at += k;
            }
            EXPECT_EQ(ctx.total, n);
            // Only the tail of an unfinished block waits in the context: 127 bytes leave 63, 128
            // leave none.
            EXPECT_EQ(ctx.buffered, n % 64);
            uint8_t got[32];
            rmod_sha256_final(&ctx, got);
            EXPECT_EQ(memcmp(got, want, 32), 0) << "n=" << n << " piece=" << piece;
        }
    }
}

TEST(RmodSha256, BytesChecksItsArguments) {
    uint8_t out[32], empty[32];
    rmod_sha256_compute("", 0, empty);
    // The 0x5A fill makes an untouched buffer recognisable. Null with length 0 counts as empty
    // input, whereas null with length 5 is refused and must leave the fill in place.
    memset(out, 0x5A, sizeof out);
    EXPECT_EQ(rmod_sha256_bytes(nullptr, 0, out), 1);
    EXPECT_EQ(memcmp(out, empty, 32), 0);
    EXPECT_EQ(rmod_sha256_bytes("abc", 3, nullptr), 0);
    memset(out, 0x5A, sizeof out);
    EXPECT_EQ(rmod_sha256_bytes(nullptr, 5, out), 0);
    for (uint8_t b : out) EXPECT_EQ(b, 0x5A);
    uint8_t abc[32];
    rmod_sha256_compute("abc", 3, abc);
    EXPECT_EQ(rmod_sha256_bytes("abc", 3, out), 1);
    EXPECT_EQ(memcmp(out, abc, 32), 0);
}

TEST(RmodCrc32, AgreesWithZlib) {
    // 0xCBF43926 is the published check value of CRC-32 for these nine digits, so this line does
    // not depend on zlib.
    EXPECT_EQ(rmod_crc32_compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(rmod_crc32_compute(nullptr, 0), 0u);
    for (size_t n : {1ul, 2ul, 7ul, 255ul, 256ul, 4096ul, 100003ul}) {
        auto m = random_bytes(n, uint32_t(n * 3 + 1));
        EXPECT_EQ(rmod_crc32_compute(m.data(), n), uint32_t(crc32(0, m.data(), uInt(n)))) << n;
    }
    // Includes the bytes from 128 up, which a signed char would turn negative.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    EXPECT_EQ(rmod_crc32_compute(all.data(), 256), uint32_t(crc32(0, all.data(), 256)));
}

}  // namespace
