// placeholder: replaced by the interpreter
#include "player/core/interp.h"
uint64_t g_m68ki_insn_count;
uint16_t g_m68ki_bad_op;
uint32_t g_m68ki_bad_pc;
uint32_t g_m68ki_discover[512];
uint32_t g_m68ki_discover_count;
int m68k_interp_step() { return INTERP_HALT; }
int m68k_interp_run_until_known(uint32_t, uint32_t) { return INTERP_HALT; }
int m68k_interp_run(uint32_t, uint32_t) { return INTERP_HALT; }
int m68k_interp_bus_error(uint32_t) { return 0; }
void m68k_interp_abandon_run() {}
int m68k_interp_decode_at(uint32_t, M68kInsn*) { return 0; }
uint32_t m68k_cycles(const M68kInsn&) { return 14; }
bool m68k_cycles_depend_on_registers(const M68kInsn&) { return false; }
uint32_t cyc_ea(uint8_t, int8_t) { return 0; }
