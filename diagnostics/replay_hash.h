// Hashes of replay files: ReplayHash (one 64-bit lane accumulator) and
// FNV-1a 32.
#pragma once

#include <cstdint>

namespace recomp::diagnostics {

class ReplayHash {
public:
    void update(const void* data, uint64_t size);
    uint64_t finish() const;

private:
    uint64_t acc = 0x9E3779B185EBCA87ull;
    uint64_t total = 0;
    uint8_t pending[8] = {};
    uint32_t pending_count = 0;
};

uint64_t replay_hash(const void* data, uint64_t size);

// FNV-1a 32 continued from h (start with replay_fnv1a32_basis).
constexpr uint32_t replay_fnv1a32_basis = 0x811C9DC5u;
uint32_t replay_fnv1a32(uint32_t h, const void* data, uint64_t size);

}  // namespace recomp::diagnostics
