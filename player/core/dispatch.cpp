// Call, tail-call and dispatch protocol: how generated functions reach each
// other, how the top level enters them, and the hand-over to the interpreter
// wherever no generated code exists.
//
// Frames live on the host stack and hold nothing that needs releasing: an
// interrupt or bus error may abandon any of them with a longjmp.
#include "player/core/dispatch.h"

#include <cstdio>
#include <cstdlib>

#include "player/core/binder.h"
#include "player/core/charge.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/interp.h"
#include "player/core/jobs.h"
#include "player/core/memory.h"
#include "player/core/timing.h"

TailFrame* g_recomp_tail_frame;
int g_redirect_pending;
uint32_t g_redirect_addr;
int g_rte_resume;
static int s_rte_pending;
int* g_rte_pending_ptr = &s_rte_pending;
int g_call_was_hybrid;

uint32_t g_miss_count_any;
uint32_t g_miss_last_addr;
uint64_t g_miss_last_frame;
int g_miss_unique_count;
uint32_t g_miss_unique_addrs[64];
uint64_t s_hybrid_entries, s_nested_hybrid_entries, s_hybrid_halts;
int s_in_hybrid;

// One drain runs at most this many targets before it is declared a runaway.
static constexpr uint32_t kDrainLimit = 1000001;
static constexpr uint32_t kAddrMask = 0xFFFFFF;

// ---- table searches ------------------------------------------------------

// First row whose address is not below key (lower bound), or null when that
// row's address is not key itself.
template <typename Row>
static const Row* find_row(const Row* rows, uint32_t count, uint32_t key) {
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (rows[mid].addr < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == count || rows[lo].addr != key) return nullptr;
    return &rows[lo];
}

static void (*dispatch_fn(uint32_t address))(void) {
    const DispatchEntry* row = find_row(cdi_guest_tables.dispatch, cdi_guest_tables.dispatch_count, address);
    return row ? row->fn : nullptr;
}

static void (*resume_fn(uint32_t address))(uint32_t) {
    const ResumeEntry* row = find_row(cdi_guest_tables.resume, cdi_guest_tables.resume_count, address);
    return row ? row->fn : nullptr;
}

int game_dispatch_has_addr(uint32_t address) {
    address &= kAddrMask;
    return dispatch_fn(address) != nullptr || resume_fn(address) != nullptr;
}

int dispatch_has_addr(uint32_t address) {
    return game_dispatch_has_addr(address) || cdi_native_has_address(address);
}

void (*recomp_native_find_entry(uint32_t address))(void) { return dispatch_fn(address); }

uint32_t game_dispatch_table_size() { return cdi_guest_tables.dispatch_count; }

uint32_t game_dispatch_table_addr(uint32_t index) {
    return index < cdi_guest_tables.dispatch_count ? cdi_guest_tables.dispatch[index].addr : 0;
}

// ---- miss log ------------------------------------------------------------

static void record_miss(uint32_t address) {
    g_miss_last_addr = address;
    g_miss_count_any += 1;
    g_miss_last_frame = g_frame_count;
    for (int i = 0; i < g_miss_unique_count; ++i)
        if (g_miss_unique_addrs[i] == address) return;
    if (g_miss_unique_count >= 64) return;  // counted, neither stored nor printed
    g_miss_unique_addrs[g_miss_unique_count++] = address;
    fprintf(stderr, "[dispatch-miss] no generated function at $%08X (frame %llu)\n", address,
            (unsigned long long)g_frame_count);
}

void genesis_log_dispatch_miss(uint32_t address) { record_miss(address); }

// ---- job accelerators ----------------------------------------------------

// 1 when an accelerator bound to this entry function ran the whole routine.
static int offer_to_job(void (*function)(void)) {
    if (function != cdi_loader_entry && function != cdi_drawing_entry && function != cdi_memory_entry &&
        function != cdi_service_entry) [[likely]]
        return 0;
    if (g_runtime_callee != 0) runtime_run_callee_refused();
    if (function == cdi_loader_entry && cdi_loader_dispatch(function)) return 1;
    if (function == cdi_drawing_entry && cdi_drawing_dispatch(function)) return 1;
    if (function == cdi_memory_entry && cdi_memory_dispatch(function)) return 1;
    if (function == cdi_service_entry && cdi_service_dispatch(function)) return 1;
    return 0;
}

static void run_entry(void (*function)(void)) {
    if (!offer_to_job(function)) function();
}

// ---- calls and tail calls ------------------------------------------------

void recomp_push_return(uint32_t address) {
    g_cpu.A[7] -= 4;
    m68k_write32(g_cpu.A[7], address & kAddrMask);
}

// g_call_was_hybrid is owned by the call sites (player/core/call_site.h):
// each saves and clears it before its call and reads it afterwards. Nothing
// below clears it, so a hand-over anywhere inside the callee that consumed the
// callee's return address still reaches the site that made the call.

void recomp_call_func(void (*function)(void)) {
    if (!function) return;
    TailFrame frame{0, 0, g_recomp_tail_frame};
    g_recomp_tail_frame = &frame;
    run_entry(function);
    recomp_drain_tailcalls(&frame);
    g_recomp_tail_frame = frame.prev;
}

void recomp_call_addr(uint32_t address) {
    TailFrame frame{1, address & kAddrMask, g_recomp_tail_frame};
    g_recomp_tail_frame = &frame;
    recomp_drain_tailcalls(&frame);
    g_recomp_tail_frame = frame.prev;
}

void call_by_address(uint32_t address) { recomp_call_addr(address); }

TailFrame* recomp_tail_call(uint32_t address) {
    TailFrame* frame = g_recomp_tail_frame;
    if (!frame) {
        fprintf(stderr, "recompiled tail call without dispatch frame at $%06X\n", address & kAddrMask);
        exit(2);
    }
    frame->target = address & kAddrMask;
    frame->pending = 1;
    return frame;
}

void recomp_drain_tailcalls(TailFrame* frame) {
    uint32_t last = frame->target;
    for (uint32_t n = 0; n < kDrainLimit; ++n) {
        if (!frame->pending) return;
        frame->pending = 0;
        uint32_t target = frame->target;
        last = target;

        if (void (*fn)(void) = dispatch_fn(target)) {
            run_entry(fn);
        } else if (void (*resume)(uint32_t) = resume_fn(target)) {
            resume(target);
        } else if (!game_dispatch_override(target)) {
            genesis_log_dispatch_miss(target);
            fprintf(stderr, "unhandled CD-i dispatch at $%06X; callee was not executed\n", target & kAddrMask);
            exit(2);
        }
        if (*g_rte_pending_ptr || g_redirect_pending) return;
    }
    if (!frame->pending) return;
    fprintf(stderr, "recompiled tail-dispatch runaway at $%06X\n", last);
    exit(2);
}

// ---- interpreter hand-over -----------------------------------------------

[[noreturn]] static void interp_failure(const char* message, int result, uint32_t target, const char* trail) {
    fprintf(stderr, message, result, target, g_m68ki_bad_op, g_m68ki_bad_pc);
    debug_dump_fault_trail(trail);
    s_hybrid_halts += 1;
    runtime_report_execution();
    exit(2);
}

// Interprets from target until known code, the return address on top of the
// guest stack, or STOP. Reaching the return address means the interpreter ran
// the callee's RTS itself, which the call site must know.
static void hybrid_enter(uint32_t target) {
    target &= kAddrMask;
    uint32_t return_target = m68k_read32(g_cpu.A[7]);
    s_hybrid_entries += 1;
    if (s_in_hybrid) s_nested_hybrid_entries += 1;
    record_miss(target);
    s_in_hybrid += 1;
    int result = m68k_interp_run_until_known(target, return_target);
    s_in_hybrid -= 1;
    if (result == INTERP_KNOWN) {
        recomp_call_addr(g_cpu.PC);
        return;
    }
    if (result != INTERP_DONE)
        interp_failure("[hybrid] interp halt(%d) entering $%06X: opcode $%04X at $%06X\n", result, target,
                       "hybrid interp halt");
    g_call_was_hybrid = 1;
}

int game_dispatch_override(uint32_t address) {
    if (cdi_native_dispatch(address)) return 1;
    hybrid_enter(address);
    return 1;
}

void hybrid_jmp_interpret(uint32_t address) { hybrid_enter(address); }

void hybrid_call_interpret(uint32_t address) { hybrid_enter(address); }

// ---- top level -----------------------------------------------------------

void recomp_top_resume(uint32_t address) {
    s_in_hybrid = 0;
    address &= kAddrMask;
    if (game_dispatch_has_addr(address) || cdi_native_has_address(address)) {
        recomp_call_addr(address);
        return;
    }
    record_miss(address);
    int result = m68k_interp_run_until_known(address, 0);
    if (result == INTERP_KNOWN) {
        recomp_call_addr(g_cpu.PC);
        return;
    }
    if (result == INTERP_DONE) return;  // the CPU stopped
    interp_failure("[top-resume] interp halt(%d) at $%06X: opcode $%04X at $%06X\n", result, address,
                   "top-resume interp halt");
}
