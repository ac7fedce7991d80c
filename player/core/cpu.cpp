// placeholder: replaced by the CPU state and exception model
#include "player/core/cpu.h"
#include <cstdlib>
M68kCpuState g_cpu;
uint32_t g_irq_pending, s_irq_onchip_pending, g_fault_addr;
int g_halted;
uint16_t g_fault_opcode;
void runtime_init() { g_cpu = M68kCpuState{}; }
void m68k_set_sr(uint16_t v) { g_cpu.SR = v; }
void genesis_stop_until_interrupt(uint16_t v) { g_cpu.SR = v; g_halted = 1; }
void genesis_reset_devices() {}
void glue_yield_for_interrupt_poll() {}
void glue_yield_for_vblank() {}
void runtime_request_vblank() {}
void cdi_irq_raise(int) {}
void cdi_irq_raise_vector(int, uint8_t) {}
void cdi_irq_clear(int) {}
void cdi_irq_raise_onchip(int) {}
void cdi_irq_raise_onchip_level(int) {}
int recomp_pending_irq_level() { return 0; }
void recomp_take_irq() {}
uint32_t build_exception_frame(uint8_t) { return 0; }
uint32_t m68k_raise_exception_frame(uint8_t v) { return build_exception_frame(v); }
void m68k_trap_vector(uint8_t) {}
int recomp_bus_error(uint32_t) { return 0; }
void runtime_reset_cpu_interrupt_state() {}
void m68k_illegal_trap(uint32_t, uint16_t) { abort(); }
uint32_t m68k_movec_read(uint32_t) { abort(); }
void m68k_movec_write(uint32_t, uint32_t) { abort(); }
