// Comparing two runs of the jobs' test ROM: registers, cycles and both RAM
// banks must be equal.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "jobs_harness.h"

namespace jobs_test {

inline void expect_same(const Snap& a, const Snap& b, const std::string& what) {
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(a.cpu.D[i], b.cpu.D[i]) << what << " D" << i;
        EXPECT_EQ(a.cpu.A[i], b.cpu.A[i]) << what << " A" << i;
    }
    EXPECT_EQ(a.cpu.SR, b.cpu.SR) << what;
    EXPECT_EQ(a.cpu.PC, b.cpu.PC) << what;
    EXPECT_EQ(a.cycles, b.cycles) << what;
    EXPECT_TRUE(a.ram0 == b.ram0) << what << ": RAM bank 0 differs";
    EXPECT_TRUE(a.ram1 == b.ram1) << what << ": RAM bank 1 differs";
}

// The big-endian longword at address a of RAM bank 0.
inline uint32_t ram_long(const Snap& s, uint32_t a) {
    return uint32_t(s.ram0[a]) << 24 | s.ram0[a + 1] << 16 | s.ram0[a + 2] << 8 | s.ram0[a + 3];
}

}  // namespace jobs_test
