// The seven interrupt levels with their external and on-chip requests, and
// delivery to the trampoline's interrupt landing.
#include <csetjmp>

#include "player/core/cpu.h"
#include "player/core/dispatch.h"
#include "player/core/landing.h"
#include "player/core/timing.h"
#include "player/devices/periph.h"

// Holds interrupt requests as two masks, external and on-chip, with bit n standing for level n.
// Raising only sets a bit, so repeated requests from one side at one level merge until delivery.
// recomp_take_irq picks the highest level, builds the exception frame and leaves by longjmp; it
// returns only when nothing can be delivered.
uint32_t g_irq_pending;
uint32_t s_irq_onchip_pending;
static uint8_t s_irq_external_vector[8];  // per level; 0 = autovector

CdiIrqTraceHook g_irq_trace_hook;

static bool valid_level(int level) { return level >= 1 && level <= 7; }

void cdi_irq_raise(int level) {
    if (!valid_level(level)) return;
    if (g_irq_trace_hook) g_irq_trace_hook(level, CDI_IRQ_EXTERNAL, 0);
    s_irq_external_vector[level] = 0;
    g_irq_pending |= 1u << level;
}

// A vector of 0 acts like cdi_irq_raise, and a later raise of the same level replaces the vector.
void cdi_irq_raise_vector(int level, uint8_t vector) {
    if (!valid_level(level)) return;
    if (g_irq_trace_hook) g_irq_trace_hook(level, CDI_IRQ_EXTERNAL, vector);
    s_irq_external_vector[level] = vector;
    g_irq_pending |= 1u << level;
}

// Withdraws the external request only; an on-chip request at this level stays pending.
void cdi_irq_clear(int level) {
    if (!valid_level(level)) return;
    g_irq_pending &= ~(1u << level);
    s_irq_external_vector[level] = 0;
}

void cdi_irq_raise_onchip(int source) {
    int level;
    // The level is read at raise time, so later register changes do not move a pending request. An
    // LIR of 0x53 gives source 1 level 5 and source 2 level 3.
    if (source == 1)
        level = (periph_lir() >> 4) & 7;
    else if (source == 2)
        level = periph_lir() & 7;
    else
        return;
    if (level == 0) return;
    if (g_irq_trace_hook) g_irq_trace_hook(level, CDI_IRQ_ONCHIP, uint8_t(source));
    s_irq_onchip_pending |= 1u << level;
}

void cdi_irq_raise_onchip_level(int level) {
    if (!valid_level(level)) return;
    if (g_irq_trace_hook) g_irq_trace_hook(level, CDI_IRQ_ONCHIP, 0);
    s_irq_onchip_pending |= 1u << level;
}

int recomp_pending_irq_level() {
    // The zero test matters because __builtin_clz(0) is undefined. Levels 2 and 5 give 0x24, and
    // 31 - 26 = 5.
    uint32_t set = recomp_pending_irq_mask() & 0xFE;
    return set ? 31 - __builtin_clz(set) : 0;
}

void recomp_take_irq() {
    int level = recomp_pending_irq_level();
    if (level == 0) return;
    if (level != 7 && level <= ((g_cpu.SR >> 8) & 7)) return;  // level 7 cannot be masked
    // Tested before any request bit is cleared, so without an armed landing the request stays
    // pending.
    if (!g_recomp_irq_armed) return;

    uint32_t bit = 1u << level;
    uint8_t vector;
    if (s_irq_onchip_pending & bit) {
        // On-chip sources win over an external request of the same level.
        s_irq_onchip_pending &= ~bit;
        // Level 3 gives vector 59 here, against 27 for an external autovector. An external request
        // at the same level remains for a later poll.
        vector = uint8_t(56 + level);
    } else {
        g_irq_pending &= ~bit;
        vector = s_irq_external_vector[level] ? s_irq_external_vector[level] : uint8_t(24 + level);
        s_irq_external_vector[level] = 0;
    }
    g_halted = 0;
    // PC is the instruction about to run, so the handler's RTE re-executes it.
    build_exception_frame(vector);
    // Has to precede the longjmp, after which nothing in this function runs.
    runtime_defer_exception_cycles(65);
    longjmp(g_recomp_irq_env, 1);
}

// Leaves g_cpu, the trace hook and the landing's armed flag untouched.
void runtime_reset_cpu_interrupt_state() {
    g_irq_pending = 0;
    s_irq_onchip_pending = 0;
    for (uint8_t& v : s_irq_external_vector) v = 0;
    g_halted = 0;
    g_rte_resume = 0;
    g_redirect_pending = 0;
    g_redirect_addr = 0;
    if (g_rte_pending_ptr) *g_rte_pending_ptr = 0;
    s_in_hybrid = 0;
    g_cycle_accumulator = 0;
    g_audio_cycle_counter = 0;
}
