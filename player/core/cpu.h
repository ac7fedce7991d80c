// Guest SCC68070 register file, interrupt state and exception entry.
#pragma once
#include <cstdint>

struct M68kCpuState {
    uint32_t D[8];
    uint32_t A[8];   // A[7] is always the active stack pointer
    uint16_t SR;
    uint32_t PC;
    uint32_t USP;    // saved user stack pointer while in supervisor mode
    uint32_t SSP;    // saved supervisor stack pointer while in user mode
};

enum : uint16_t {
    SR_C = 0x0001, SR_V = 0x0002, SR_Z = 0x0004, SR_N = 0x0008, SR_X = 0x0010,
    SR_MASK = 0x0700, SR_S = 0x2000, SR_T = 0x8000,
};

extern M68kCpuState g_cpu;

// Interrupt and exception state.
extern uint32_t g_irq_pending;        // external requests, bit n = level n
extern int g_halted;                  // STOP executed, waiting for an interrupt
extern uint16_t g_fault_opcode;
extern uint32_t g_fault_addr;
extern uint32_t s_irq_onchip_pending; // on-chip requests, bit n = level n

void runtime_init();
void m68k_set_sr(uint16_t value);
void genesis_stop_until_interrupt(uint16_t value);
void genesis_reset_devices();
void glue_yield_for_interrupt_poll();
void glue_yield_for_vblank();
void runtime_request_vblank();

// Called for every interrupt request raised, before it is recorded (null: none).
// kind: external (detail: the vector, 0 for the autovector) or on-chip
// (detail: the source, 0 when raised by level).
enum : int { CDI_IRQ_EXTERNAL = 0, CDI_IRQ_ONCHIP = 1 };
using CdiIrqTraceHook = void (*)(int level, int kind, uint8_t detail);
extern CdiIrqTraceHook g_irq_trace_hook;
void cdi_irq_raise(int level);
void cdi_irq_raise_vector(int level, uint8_t vector);
void cdi_irq_clear(int level);
void cdi_irq_raise_onchip(int source);
void cdi_irq_raise_onchip_level(int level);
inline uint32_t recomp_pending_irq_mask() { return g_irq_pending | s_irq_onchip_pending; }
int recomp_pending_irq_level();
void recomp_take_irq();

uint32_t build_exception_frame(uint8_t vector);
uint32_t m68k_raise_exception_frame(uint8_t vector);
void m68k_trap_vector(uint8_t vector);
int recomp_bus_error(uint32_t address);
void runtime_reset_cpu_interrupt_state();

[[noreturn]] void m68k_illegal_trap(uint32_t pc, uint16_t opcode);
[[noreturn]] uint32_t m68k_movec_read(uint32_t reg);
[[noreturn]] void m68k_movec_write(uint32_t reg, uint32_t value);
