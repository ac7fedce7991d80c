#include "diagnostics/replay_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace recomp::diagnostics;

namespace {

std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
    return v;
}

}  // namespace

// Values from an independent byte-at-a-time transcription of the hash;
// the lengths cross the lane and the unrolled-block boundaries.
TEST(ReplayHash, KnownValues) {
    EXPECT_EQ(replay_hash(nullptr, 0), 0xB8CB396DE59EAB6Aull);
    EXPECT_EQ(replay_hash("abc", 3), 0x4D406D7A5EB2181Bull);
    const struct {
        size_t size;
        uint64_t hash;
    } cases[] = {
        {7, 0x4fca29d1defd4b8eull},  {8, 0xaee25f4b24565dd8ull},  {9, 0x2207a03d3d51d593ull},
        {31, 0xe750e2d26fef10ecull}, {32, 0x8ae71dd62f289dbfull}, {33, 0x203a3bd63b6abd37ull},
        {1000, 0x47de7523adb06f65ull},
    };
    for (const auto& c : cases) {
        auto bytes = pattern(c.size);
        EXPECT_EQ(replay_hash(bytes.data(), bytes.size()), c.hash) << c.size << " bytes";
    }
}

// Feeding in chunks gives the one-shot value, and finish leaves the state
// alone so hashing can go on after it.
TEST(ReplayHash, IncrementalEqualsOneShot) {
    auto bytes = pattern(1000);
    const uint64_t whole = replay_hash(bytes.data(), bytes.size());
    for (size_t step : {1, 3, 5, 8, 13, 31, 64, 999}) {
        ReplayHash h;
        for (size_t at = 0; at < bytes.size(); at += step) {
            h.update(bytes.data() + at, std::min(step, bytes.size() - at));
            (void)h.finish();
        }
        EXPECT_EQ(h.finish(), whole) << "step " << step;
    }
}

TEST(ReplayHash, Fnv1a32) {
    EXPECT_EQ(replay_fnv1a32(replay_fnv1a32_basis, nullptr, 0), 0x811C9DC5u);
    EXPECT_EQ(replay_fnv1a32(replay_fnv1a32_basis, "a", 1), 0xE40C292Cu);
    EXPECT_EQ(replay_fnv1a32(replay_fnv1a32_basis, "foobar", 6), 0xBF9CF968u);
    EXPECT_EQ(replay_fnv1a32(replay_fnv1a32(replay_fnv1a32_basis, "foo", 3), "bar", 3), 0xBF9CF968u);
}
