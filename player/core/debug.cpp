// placeholder: replaced by the fault trail and execution report
#include "player/core/debug.h"
static uint64_t s_interpreted_instructions;
void debug_trace_interp(uint32_t) { s_interpreted_instructions++; }
uint64_t debug_interpreted_instructions() { return s_interpreted_instructions; }
void debug_dump_fault_trail(const char*) {}
void runtime_report_execution() {}
void log_on_change(const char*, uint32_t) {}
