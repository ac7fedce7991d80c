// Interrupt poll point, interpreted-instruction count, fault trail and the
// execution report.
#pragma once
#include <cstdint>
#include "player/core/cpu.h"

// Called before every translated instruction: one load and test when idle.
inline void debug_trace_block() {
    if (recomp_pending_irq_mask() != 0) recomp_take_irq();
}
void debug_trace_interp(uint32_t instruction);
uint64_t debug_interpreted_instructions();
void debug_dump_fault_trail(const char* label);
void runtime_report_execution();
void log_on_change(const char* name, uint32_t value);
