// Fixture of the dispatch tests: a clean CPU, RAM and protocol state with the
// stack at $8000; the hand-written guest supplies the routines.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "dispatch_guest.h"
#include "player/core/cpu.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"
#include "player/core/timing.h"

inline constexpr uint32_t kStack = 0x8000;
inline constexpr uint32_t kRamCode = 0x1000;

inline void put16(uint32_t addr, std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) {
        m68k_write16(addr, w);
        addr += 2;
    }
}

inline int count_lines(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

class Dispatch : public testing::Test {
protected:
    void SetUp() override {
        memset(g_ram0, 0, sizeof g_ram0);
        g_cpu = M68kCpuState{};
        g_cpu.SR = 0x2700;
        g_cpu.A[7] = kStack;
        g_halted = 0;
        g_redirect_pending = 0;
        g_redirect_addr = 0;
        g_rte_resume = 0;
        *g_rte_pending_ptr = 0;
        g_call_was_hybrid = 0;
        g_recomp_tail_frame = nullptr;
        g_miss_count_any = g_miss_last_addr = 0;
        g_miss_last_frame = 0;
        g_miss_unique_count = 0;
        s_hybrid_entries = s_nested_hybrid_entries = s_hybrid_halts = 0;
        s_in_hybrid = 0;
        test_guest_set_split_counter(0);
        g_test_loop_runs = 0;
        g_test_loop_limit = 1;
        g_cpu.D[0] = 0xD0D0D0D0;
        g_cpu.D[1] = 0xD1D1D1D1;
        g_cpu.D[2] = 0xD2D2D2D2;
    }

    // Enter the routine at pc from the top level as the trampoline does.
    void run_from(uint32_t pc) { recomp_top_resume(pc); }

    // The caller at $400100 ends with STOP after copying D0 to D1.
    void expect_caller_finished(uint32_t d1) {
        EXPECT_TRUE(g_halted);
        EXPECT_EQ(g_cpu.PC, 0x400108u);
        EXPECT_EQ(g_cpu.D[1], d1);
        EXPECT_EQ(g_cpu.A[7], kStack) << "guest stack not balanced";
        EXPECT_EQ(g_redirect_pending, 0);
        EXPECT_EQ(g_recomp_tail_frame, nullptr);
    }
};

