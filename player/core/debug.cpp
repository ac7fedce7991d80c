// Interpreted-instruction count, the fault trail printed before every fatal
// stop, and the execution report. This player keeps no execution history.
#include "player/core/debug.h"

#include <cstdio>

#include "player/core/binder.h"
#include "player/core/dispatch.h"
#include "player/core/jobs.h"
#include "player/core/timing.h"

// Counts instructions run by the interpreter and prints diagnostics to stderr. The fault trail and
// the execution report set this count beside g_native_insn_count, and the report adds the dispatch
// counters and the totals it asks the jobs and the module binder for. The count lives in this one
// variable, which only debug_trace_interp changes. log_on_change stands apart, with its own memory
// of the last line printed.
static uint64_t s_interpreted_instructions;

void debug_trace_interp(uint32_t) { s_interpreted_instructions += 1; }

uint64_t debug_interpreted_instructions() { return s_interpreted_instructions; }

void debug_dump_fault_trail(const char* label) {
    fprintf(stderr, "\n[fault] %s at PC=$%08X SR=$%04X frame=%llu (compiled=%llu interpreted=%llu instructions)\n",
            label ? label : "fault", unsigned(g_cpu.PC), unsigned(g_cpu.SR), (unsigned long long)g_frame_count,
            (unsigned long long)g_native_insn_count, (unsigned long long)s_interpreted_instructions);
    for (int n = 0; n < 8; n++)
        fprintf(stderr, "  D%d=$%08X  A%d=$%08X\n", n, unsigned(g_cpu.D[n]), n, unsigned(g_cpu.A[n]));
    fprintf(stderr, "  USP=$%08X SSP=$%08X; execution history is recorded by development builds only\n",
            unsigned(g_cpu.USP), unsigned(g_cpu.SSP));
    // The fatal handlers in cpu.cpp call abort() straight after this, which need not write out
    // buffered output.
    fflush(stderr);
}

void runtime_report_execution() {
    unsigned long long native = g_native_insn_count;
    unsigned long long interpreted = s_interpreted_instructions;
    // Summed as long double, so two large counters cannot wrap, and a total of 0 yields 0 percent
    // instead of a division by zero. With 3 native and 1 interpreted the shares are 75 and 25.
    long double sum = (long double)native + (long double)interpreted;
    long double native_pct = sum > 0 ? (long double)native * 100 / sum : 0;
    long double interp_pct = sum > 0 ? (long double)interpreted * 100 / sum : 0;
    CdiDrawingJobState drawing{};
    CdiMemoryJobState memory{};
    CdiServiceJobState service{};
    cdi_drawing_job_state(&drawing);
    cdi_memory_job_state(&memory);
    cdi_service_job_state(&service);
    fprintf(stderr,
            "[cdi-execution] cpu unit=instructions native=%llu interpreted=%llu native_percent=%.6f "
            "interpreted_percent=%.6f dispatch_misses=%u hybrid_entries=%llu nested_entries=%llu "
            "unsupported_halts=%llu\n",
            native, interpreted, double(native_pct), double(interp_pct), unsigned(g_miss_count_any),
            (unsigned long long)s_hybrid_entries, (unsigned long long)s_nested_hybrid_entries,
            (unsigned long long)s_hybrid_halts);
    fprintf(stderr,
            "[cdi-execution] hle unit=job-operations operations=%llu drawing_declines=%llu memory_declines=%llu "
            "service_declines=%llu\n",
            (unsigned long long)g_hle_operation_count, (unsigned long long)drawing.declines,
            (unsigned long long)memory.declines, (unsigned long long)service.declines);
    CdiNativeStats stats{};
    cdi_native_state(&stats);
    fprintf(stderr,
            "[cdi-execution] modules active=%u bindings=%llu guarded_writes=%llu identity_invalidations=%llu "
            "identity_rejections=%llu; audio=emulated-XA-ADPCM\n",
            unsigned(stats.active_bindings), (unsigned long long)stats.bindings_made,
            (unsigned long long)stats.guarded_writes, (unsigned long long)stats.identity_invalidations,
            (unsigned long long)stats.identity_rejections);
}

void log_on_change(const char* name, uint32_t value) {
    static bool s_have_previous;
    static const char* s_previous_name;
    static uint32_t s_previous_value;
    // Names are compared as pointers, so the same text at another address counts as a change. Only
    // the last pair is remembered: two names logged in turn print every time. The pointer is kept
    // but never read through later.
    if (s_have_previous && name == s_previous_name && value == s_previous_value) return;
    s_have_previous = true;
    s_previous_name = name;
    s_previous_value = value;
    fprintf(stderr, "[log] %s = 0x%08X\n", name ? name : "(null)", unsigned(value));
}
