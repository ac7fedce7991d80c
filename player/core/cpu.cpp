// Guest register file, status-register writes with the stack swap, STOP,
// start-up reset of the runtime, and the fatal reports for opcodes and
// control registers this player does not model.
#include "player/core/cpu.h"

#include <cstdio>
#include <cstdlib>

#include "player/core/binder.h"
#include "player/core/debug.h"
#include "player/core/jobs.h"
#include "player/core/timing.h"

M68kCpuState g_cpu;
int g_halted;
uint16_t g_fault_opcode;
uint32_t g_fault_addr;

void m68k_set_sr(uint16_t value) {
    uint16_t old = g_cpu.SR;
    g_cpu.SR = value;
    if (!((old ^ value) & SR_S)) return;
    // A7 is always the active stack pointer; the other one is parked.
    if (value & SR_S) {
        g_cpu.USP = g_cpu.A[7];
        g_cpu.A[7] = g_cpu.SSP;
    } else {
        g_cpu.SSP = g_cpu.A[7];
        g_cpu.A[7] = g_cpu.USP;
    }
}

void genesis_stop_until_interrupt(uint16_t value) {
    m68k_set_sr(value);
    g_halted = 1;
}

// The board has nothing a guest RESET instruction could reach.
void genesis_reset_devices() {}
void glue_yield_for_interrupt_poll() {}
void glue_yield_for_vblank() {}
void runtime_request_vblank() {}

void runtime_init() {
    g_cpu = M68kCpuState{};
    cdi_native_reset();
    cdi_loader_reset();
    cdi_drawing_reset();
    cdi_memory_reset();
    cdi_service_reset();
    // The CPU reset's own cost reaches the board at the first check.
    g_cycle_accumulator = 43;
}

void m68k_illegal_trap(uint32_t pc, uint16_t opcode) {
    fprintf(stderr, "[trap] ILLEGAL/A-line/F-line opcode 0x%04X at PC=$%08X\n", unsigned(opcode), unsigned(pc));
    debug_dump_fault_trail("illegal opcode");
    abort();
}

uint32_t m68k_movec_read(uint32_t reg) {
    fprintf(stderr, "[movec] read of unmodelled control register 0x%03X at PC=$%08X (TODO MC-CDI-006)\n",
            unsigned(reg), unsigned(g_cpu.PC));
    debug_dump_fault_trail("movec read");
    abort();
}

void m68k_movec_write(uint32_t reg, uint32_t value) {
    fprintf(stderr, "[movec] write 0x%08X to unmodelled control register 0x%03X at PC=$%08X (TODO MC-CDI-006)\n",
            unsigned(value), unsigned(reg), unsigned(g_cpu.PC));
    debug_dump_fault_trail("movec write");
    abort();
}
