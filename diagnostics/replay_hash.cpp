/*
 * Computes a streaming 64-bit hash over eight-byte lanes, and a byte-wise FNV-1a 32. update()
 * folds whole lanes into acc and holds up to seven leftover bytes in pending, so the result does
 * not depend on how the input is split. finish() mixes in the total length and those leftovers
 * without changing the object, so more data may follow.
 */
#include "diagnostics/replay_hash.h"

#include <bit>
#include <cstring>

namespace recomp::diagnostics {
namespace {

constexpr uint64_t prime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t prime3 = 0x165667B19E3779F9ull;

inline uint64_t rotl64(uint64_t v, int n) { return (v << n) | (v >> (64 - n)); }

inline uint64_t load_le64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    // Lanes are read as little-endian, so hashes agree across byte orders.
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

inline uint64_t mix(uint64_t acc, uint64_t lane) { return rotl64(acc + lane * prime2, 31) * prime1; }

}  // namespace

void ReplayHash::update(const void* data, uint64_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    total += size;
    // Completes the held lane first: after 5 bytes, an update of 7 uses 3 to fill it and holds the
    // other 4.
    if (pending_count != 0) {
        while (size != 0 && pending_count < 8) {
            pending[pending_count++] = *p++;
            --size;
        }
        if (pending_count < 8) return;
        acc = mix(acc, load_le64(pending));
        pending_count = 0;
    }
    uint64_t a = acc;
    // Four lanes per step keep the loads ahead of the serial mixing chain.
    while (size >= 32) {
        a = mix(a, load_le64(p));
        a = mix(a, load_le64(p + 8));
        a = mix(a, load_le64(p + 16));
        a = mix(a, load_le64(p + 24));
        p += 32;
        size -= 32;
    }
    while (size >= 8) {
        a = mix(a, load_le64(p));
        p += 8;
        size -= 8;
    }
    acc = a;
    if (size != 0) std::memcpy(pending, p, size);
    pending_count = static_cast<uint32_t>(size);
}

uint64_t ReplayHash::finish() const {
    uint64_t h = (total * prime1) ^ acc;
    for (uint32_t i = 0; i < pending_count; ++i) h = rotl64(h ^ (pending[i] * prime3), 11) * prime1;
    h ^= h >> 33;
    h *= prime2;
    h ^= h >> 29;
    h *= prime3;
    h ^= h >> 32;
    return h;
}

uint64_t replay_hash(const void* data, uint64_t size) {
    ReplayHash h;
    h.update(data, size);
    return h.finish();
}

uint32_t replay_fnv1a32(uint32_t h, const void* data, uint64_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Unsigned wraparound is part of the hash.
    for (uint64_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

}  // namespace recomp::diagnostics
