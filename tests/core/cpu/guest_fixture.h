// A small guest: RAM cleared, a vector table whose handlers encode their
// vector number, supervisor and user stacks in RAM0.
#pragma once
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "tests/support/guest_reset.h"

inline constexpr uint32_t kSsp = 0x8000;
inline constexpr uint32_t kUserSp = 0x6000;
inline constexpr uint32_t kInsnPc = 0x400100;

inline uint32_t handler_of(uint32_t vector) { return 0x00410000 + vector * 0x10; }

inline std::vector<uint8_t> ram_bytes(uint32_t addr, uint32_t n) {
    const uint8_t* p = cdi_ram_ptr(addr, n);
    return std::vector<uint8_t>(p, p + n);
}

class GuestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_guest(handler_of);
        g_cpu.PC = kInsnPc;
    }
    void TearDown() override {
        runtime_reset_cpu_interrupt_state();
        g_recomp_bus_armed = 0;
        g_recomp_irq_armed = 0;
    }

    void user_mode(uint16_t sr) {
        g_cpu.SR = sr;
        g_cpu.A[7] = kUserSp;
        g_cpu.SSP = kSsp;
        g_cpu.USP = 0xDEAD;  // stale while in user mode
    }
    void supervisor_mode(uint16_t sr) {
        g_cpu.SR = sr | SR_S;
        g_cpu.A[7] = kSsp;
        g_cpu.USP = kUserSp;
        g_cpu.SSP = 0xDEAD;
    }

    // One poll point with the interrupt landing armed: the vector taken, or
    // -1 when the poll returned.
    int poll() {
        g_recomp_irq_armed = 1;
        if (setjmp(g_recomp_irq_env) == 0) {
            debug_trace_block();
            return -1;
        }
        std::vector<uint8_t> word = ram_bytes(g_cpu.A[7] + 6, 2);
        int vector = (word[0] << 8 | word[1]) / 4;
        EXPECT_EQ(g_cpu.PC, handler_of(uint32_t(vector)));
        // Back on the instruction for the next poll.
        g_cpu.A[7] += 8;
        g_cpu.PC = kInsnPc;
        return vector;
    }
};
