// 68000 interpreter fallback and the cycle table.
#pragma once
#include <cstdint>
#include "player/core/decoder.h"

enum : int {
    INTERP_DONE = 0,       // return address reached or CPU stopped
    INTERP_HALT = 1,       // instruction not carried out
    INTERP_STEP_LIMIT = 2, // more than 50,000,000 steps
    INTERP_ODD_PC = 3,
    INTERP_KNOWN = 100,    // reached an address with generated code
};

extern uint64_t g_m68ki_insn_count;
extern uint16_t g_m68ki_bad_op;
extern uint32_t g_m68ki_bad_pc;
extern uint32_t g_m68ki_discover[512];
extern uint32_t g_m68ki_discover_count;

int m68k_interp_step();
int m68k_interp_run_until_known(uint32_t pc, uint32_t return_pc);
int m68k_interp_run(uint32_t pc, uint32_t stop_pc);
int m68k_interp_bus_error(uint32_t addr);
void m68k_interp_abandon_run();
int m68k_interp_decode_at(uint32_t addr, M68kInsn* out);

uint32_t m68k_cycles(const M68kInsn& insn);
// True when m68k_cycles reads the registers (shift counts in a register).
bool m68k_cycles_depend_on_registers(const M68kInsn& insn);
uint32_t cyc_ea(uint8_t ea, int8_t size);
