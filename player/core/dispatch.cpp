// placeholder: replaced by the call and dispatch protocol
#include "player/core/dispatch.h"
#include <cstdlib>
TailFrame* g_recomp_tail_frame;
int g_redirect_pending;
uint32_t g_redirect_addr;
int g_rte_resume;
static int s_rte_pending;
int* g_rte_pending_ptr = &s_rte_pending;
int g_call_was_hybrid;
uint32_t g_miss_count_any, g_miss_last_addr;
uint64_t g_miss_last_frame;
int g_miss_unique_count;
uint32_t g_miss_unique_addrs[64];
uint64_t s_hybrid_entries, s_nested_hybrid_entries, s_hybrid_halts;
int s_in_hybrid;
void recomp_push_return(uint32_t) {}
void recomp_call_func(void (*f)(void)) { if (f) f(); }
void recomp_call_addr(uint32_t) {}
void call_by_address(uint32_t) {}
TailFrame* recomp_tail_call(uint32_t) { abort(); }
void recomp_drain_tailcalls(TailFrame*) {}
void recomp_top_resume(uint32_t) {}
int game_dispatch_override(uint32_t) { return 0; }
void hybrid_jmp_interpret(uint32_t) {}
void hybrid_call_interpret(uint32_t) {}
void genesis_log_dispatch_miss(uint32_t) {}
int game_dispatch_has_addr(uint32_t) { return 0; }
int dispatch_has_addr(uint32_t) { return 0; }
void (*recomp_native_find_entry(uint32_t))(void) { return nullptr; }
uint32_t game_dispatch_table_size() { return cdi_guest_tables.dispatch_count; }
uint32_t game_dispatch_table_addr(uint32_t) { return 0; }
