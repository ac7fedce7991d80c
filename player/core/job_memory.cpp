// Memory job: the ROM routine at $4461EC that fills a rectangle of bytes
// (D0 the destination, D1 the row width, on the stack the row count, the
// value and the row pitch) and returns the address after the last row.
// It works on g_cpu and guest memory step by step, so g_cpu is exact at
// every poll and no snapshot is kept.
#include <cstring>

#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/interp.h"
#include "player/core/job_common.h"
#include "player/core/job_routines.h"
#include "player/core/jobs.h"
#include "player/core/m68k_ops.h"

void (*cdi_memory_entry)(void);

namespace {

constexpr uint32_t kEntry = kJobMemoryEntry;
constexpr uint32_t kStore = 0x446206;  // MOVE.B D3,(A0)+
constexpr uint32_t kRowLoop = 0x446208;

constexpr const JobStep* kSteps = kJobMemorySteps;

CdiMemoryJobState stats;
M68kInsn insn[17];  // decoded from the image at reset; the shared semantics run them

// PC is stored only when the interrupt is taken: nothing else reads it
// between steps.
[[gnu::cold, gnu::noinline]] void take_interrupt(int step) {
    g_cpu.PC = kSteps[step].pc;
    stats.interrupts += 1;
    recomp_take_irq();
}

inline void poll(int step) {
    if (job_irq_due()) [[unlikely]]
        take_interrupt(step);
}

// A step that the shared semantics carry out as the generated code does.
void op(int step) {
    poll(step);
    m68k_op_execute(insn[step]);
    job_charge(kSteps[step].cycles);
}

}  // namespace

int cdi_memory_dispatch(void (*fn)(void)) {
    if (!fn || fn != cdi_memory_entry) return 0;
    const uint32_t sp = g_cpu.A[7];
    if ((sp & 1) || sp < 28 || !job_in_one_bank(sp - 28, 44)) return 0;
    if (!job_called_from(g_cpu.PC, kEntry)) return 0;
    stats.runs += 1;
    g_cpu.PC = kEntry;
    debug_trace_block();
    for (int s = 0; s <= 8; ++s) op(s);
    for (;;) {
        // The byte loop: MOVE.B D3,(A0)+ and DBF D1.
        for (;;) {
            poll(9);
            const uint32_t a0 = g_cpu.A[0];
            if (a0 & 0xFFD80000) {  // outside both RAM banks: the generated code goes on
                stats.declines += 1;
                g_cpu.PC = kStore;
                recomp_tail_call(kStore);
                return 1;
            }
            const uint8_t v = uint8_t(g_cpu.D[3]);
            m68k_write8(a0, v);
            g_cpu.A[0] = a0 + 1;
            g_cpu.SR = uint16_t((g_cpu.SR & ~(SR_N | SR_Z | SR_V | SR_C)) | (v & 0x80 ? SR_N : 0) | (v ? 0 : SR_Z));
            stats.bytes_stored += 1;
            job_charge(11);
            poll(10);
            const uint32_t d1 = g_cpu.D[1];
            const uint16_t n = uint16_t(d1 - 1);
            g_cpu.D[1] = (d1 & 0xFFFF0000) | n;
            job_charge(17);
            if (n == 0xFFFF) break;
        }
        stats.rows += 1;
        op(11);
        op(12);
        poll(13);
        const uint32_t d2 = g_cpu.D[2];
        const uint16_t n = uint16_t(d2 - 1);
        g_cpu.D[2] = (d2 & 0xFFFF0000) | n;
        job_charge(17);
        if (n == 0xFFFF) break;
    }
    op(14);
    op(15);
    poll(16);
    job_charge(15);  // RTS: the call site pops the return address
    g_cpu.PC = kSteps[16].pc;
    return 1;
}

void cdi_memory_reset() {
    memset(&stats, 0, sizeof stats);
    cdi_memory_entry = recomp_native_find_entry(kEntry);
    if (memcmp(g_rom + (kEntry - kRomBase), kJobMemoryCode, sizeof kJobMemoryCode) != 0) cdi_memory_entry = nullptr;
    if (!cdi_memory_entry) return;
    for (int s = 0; s < 17; ++s)
        if (!m68k_interp_decode_at(kSteps[s].pc, &insn[s])) cdi_memory_entry = nullptr;
}

void cdi_memory_job_state(CdiMemoryJobState* out) {
    if (out) *out = stats;
}
