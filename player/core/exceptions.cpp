// Exception stack frames, TRAP entry and guest bus errors.
#include <csetjmp>

#include "player/core/cpu.h"
#include "player/core/dispatch.h"
#include "player/core/interp.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/timing.h"

uint32_t build_exception_frame(uint8_t vector) {
    // Taken before the frame's own writes move it. An address error names the
    // odd address its raiser stored, not whatever was accessed before it.
    uint32_t access = vector == 3 ? g_fault_addr : g_last_access_addr;
    uint16_t old_sr = g_cpu.SR;
    uint32_t pc = g_cpu.PC;
    // Only S is set: the SCC68070 leaves the mask and the trace bit alone here.
    m68k_set_sr(uint16_t(old_sr | SR_S));

    uint32_t sp;
    if (vector == 2 || vector == 3) {
        // Format $F long frame, 34 bytes.
        sp = g_cpu.A[7] - 34;
        m68k_write16(sp + 0, old_sr);
        m68k_write32(sp + 2, pc);
        m68k_write16(sp + 6, uint16_t(0xF000 | vector * 4));
        for (uint32_t off = 8; off < 16; off += 2) m68k_write16(sp + off, 0);
        m68k_write32(sp + 16, 0);
        m68k_write32(sp + 20, access);
        m68k_write32(sp + 24, 0);
        m68k_write16(sp + 28, g_fault_opcode);
        m68k_write16(sp + 30, g_fault_opcode);
        m68k_write16(sp + 32, 0);
    } else {
        sp = g_cpu.A[7] - 8;
        m68k_write16(sp + 0, old_sr);
        m68k_write32(sp + 2, pc);
        m68k_write16(sp + 6, uint16_t(vector * 4));
    }
    g_cpu.A[7] = sp;
    // No vector base register: the table sits at guest address 0.
    g_cpu.PC = m68k_read32(uint32_t(vector) * 4);
    return g_cpu.PC;
}

uint32_t m68k_raise_exception_frame(uint8_t vector) { return build_exception_frame(vector); }

void m68k_trap_vector(uint8_t vector) {
    uint32_t pc = build_exception_frame(vector);
    if (vector == 2 || vector == 3) runtime_defer_exception_cycles(158);
    call_by_address(pc & 0xFFFFFF);
}

int recomp_bus_error(uint32_t address) {
    (void)address;  // the frame reports g_last_access_addr, set by the accessor
    if (!g_recomp_bus_armed) return 0;
    // Disarmed while the frame is written: a fault there is fatal.
    g_recomp_bus_armed = 0;

    uint32_t access = g_last_access_addr;
    M68kInsn insn{};
    int length = m68k_interp_decode_at(g_cpu.PC, &insn);
    g_last_access_addr = access;
    if (length > 0) {
        g_fault_opcode = insn.words[0];
        g_cpu.PC = (g_cpu.PC + uint32_t(length)) & 0xFFFFFF;
    } else {
        g_fault_opcode = 0;
    }
    build_exception_frame(2);
    runtime_defer_exception_cycles(158);
    longjmp(g_recomp_bus_env, 1);
}
