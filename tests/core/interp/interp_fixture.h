// Guest set-up for the interpreter tests: the real memory map, RAM cleared, a
// vector table whose handler for vector v is at handler_of(v), supervisor
// mode with the stack at kSsp.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "player/core/cpu.h"
#include "player/core/interp.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "tests/support/guest_reset.h"

inline constexpr uint32_t kKnownA = 0x3000;  // have generated code
inline constexpr uint32_t kKnownB = 0x3100;
inline constexpr uint32_t kSsp = 0x8000;
inline constexpr uint32_t kUsp = 0x6000;
inline constexpr uint32_t kCode = 0x2000;

inline uint32_t handler_of(uint32_t vector) { return 0x10000 + vector * 0x10; }

class InterpTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_guest(handler_of);
        g_cpu.SR = 0x2700;
        g_cpu.A[7] = kSsp;
        g_cpu.USP = kUsp;
    }
    void TearDown() override {
        runtime_reset_cpu_interrupt_state();
        g_recomp_irq_armed = 0;
    }

    static void poke16(uint32_t addr, uint16_t v) {
        uint8_t* p = cdi_ram_ptr(addr, 2);
        p[0] = uint8_t(v >> 8);
        p[1] = uint8_t(v);
    }
    static void poke32(uint32_t addr, uint32_t v) {
        poke16(addr, uint16_t(v >> 16));
        poke16(addr + 2, uint16_t(v));
    }
    static uint16_t peek16(uint32_t addr) {
        const uint8_t* p = cdi_ram_ptr(addr, 2);
        return uint16_t(p[0] << 8 | p[1]);
    }
    static uint32_t peek32(uint32_t addr) { return uint32_t(peek16(addr)) << 16 | peek16(addr + 2); }
    // Instruction words at addr; returns the address after them.
    static uint32_t put(uint32_t addr, std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) {
            poke16(addr, w);
            addr += 2;
        }
        return addr;
    }
    static int step_at(uint32_t pc) {
        g_cpu.PC = pc;
        return m68k_interp_step();
    }
};
