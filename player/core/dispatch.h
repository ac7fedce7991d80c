// Call, tail-call and dispatch protocol between generated functions, the
// top level and the interpreter.
#pragma once
#include <cstdint>
#include "guest/guest_scheme.h"

// Ties generated functions, jobs, exception entry and the interpreter together through shared
// globals and a few calls that hand control to a guest address. TRAP entry builds its stack frame
// first and then goes through call_by_address, while a declining job stores PC and leaves by
// recomp_tail_call. The interpreter's run-until-known loop asks dispatch_has_addr at each PC other
// than its start, and stops where the answer is yes.
struct TailFrame {
    uint32_t pending;
    uint32_t target;   // 24-bit guest address
    TailFrame* prev;
};

extern TailFrame* g_recomp_tail_frame;
extern int g_redirect_pending;
extern uint32_t g_redirect_addr;
extern int g_rte_resume;
// May be null: the interrupt-state reset tests it before clearing the int it points to.
extern int* g_rte_pending_ptr;
extern int g_call_was_hybrid;

extern uint32_t g_miss_count_any;
extern uint32_t g_miss_last_addr;
extern uint64_t g_miss_last_frame;
extern int g_miss_unique_count;
extern uint32_t g_miss_unique_addrs[64];
extern uint64_t s_hybrid_entries, s_nested_hybrid_entries, s_hybrid_halts;
extern int s_in_hybrid;

void recomp_push_return(uint32_t address);
void recomp_call_func(void (*function)(void));
void recomp_call_addr(uint32_t address);
void call_by_address(uint32_t address);
TailFrame* recomp_tail_call(uint32_t address);
void recomp_drain_tailcalls(TailFrame* frame);
void recomp_top_resume(uint32_t address);
int game_dispatch_override(uint32_t address);
void hybrid_jmp_interpret(uint32_t address);
void hybrid_call_interpret(uint32_t address);
void genesis_log_dispatch_miss(uint32_t address);
int game_dispatch_has_addr(uint32_t address);
int dispatch_has_addr(uint32_t address);
void (*recomp_native_find_entry(uint32_t address))(void);
uint32_t game_dispatch_table_size();
uint32_t game_dispatch_table_addr(uint32_t index);
