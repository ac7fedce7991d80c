// Puts the guest into a known state for a test: the real memory map, both
// RAM banks cleared, a vector table pointing vector v at handler_of(v), a
// zeroed register file, no pending interrupt and no armed landing.
#pragma once
#include <cstdint>
#include <cstring>

#include "player/core/cpu.h"
#include "player/core/landing.h"
#include "player/core/memory.h"

inline void test_reset_guest(uint32_t (*handler_of)(uint32_t vector)) {
    cdi_bus_set_flat_test_memory(nullptr);
    memset(g_ram0, 0, sizeof g_ram0);
    memset(g_ram1, 0, sizeof g_ram1);
    for (uint32_t v = 0; v < 256; ++v) {
        uint32_t h = handler_of(v);
        uint8_t* p = g_ram0 + v * 4;
        p[0] = uint8_t(h >> 24);
        p[1] = uint8_t(h >> 16);
        p[2] = uint8_t(h >> 8);
        p[3] = uint8_t(h);
    }
    g_cpu = M68kCpuState{};
    runtime_reset_cpu_interrupt_state();
    g_recomp_bus_armed = 0;
    g_recomp_irq_armed = 0;
    g_fault_opcode = 0;
    g_fault_addr = 0;
}
