// Memory job: the ROM routine at $4461EC that fills a rectangle of bytes
// (D0 the destination, D1 the row width, on the stack the row count, the
// value and the row pitch) and returns the address after the last row.
// It works on g_cpu and guest memory step by step, its loops on locals that
// are written to g_cpu at every interrupt, decline and exit, so no snapshot
// is kept. Every step is charged its constant cycles.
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

template <int S>
[[gnu::always_inline]] inline void poll() {
    if (job_irq_due()) [[unlikely]]
        take_interrupt(S);
}

// A step that the shared semantics carry out on g_cpu as the generated code
// does, charged its constant cycles.
template <int S>
[[gnu::always_inline]] inline void op() {
    poll<S>();
    m68k_op_execute(insn[S]);
    job_charge(kSteps[S].cycles);
}

// The registers the loops change, held in locals between their steps and
// written to g_cpu wherever the state is looked at.
struct Loops {
    uint32_t a0, d1, d2;
    uint16_t sr;
};

[[gnu::always_inline]] inline void store(const Loops& r) {
    g_cpu.A[0] = r.a0;
    g_cpu.D[1] = r.d1;
    g_cpu.D[2] = r.d2;
    g_cpu.SR = r.sr;
}

[[gnu::cold, gnu::noinline]] void interrupt_in_loops(int step, Loops r) {
    store(r);
    take_interrupt(step);
}

// The poll of a loop step. The interrupt mask in g_cpu.SR is current: the
// loops change only the CCR.
template <int S>
[[gnu::always_inline]] inline void poll_loops(const Loops& r) {
    if (job_irq_due()) [[unlikely]]
        interrupt_in_loops(S, r);
}

[[gnu::cold, gnu::noinline]] int decline(Loops r) {
    store(r);
    stats.declines += 1;
    g_cpu.PC = kStore;
    recomp_tail_call(kStore);
    return 1;
}

uint16_t nz_flags(uint16_t sr, bool n, bool z) {
    return uint16_t((sr & ~(SR_N | SR_Z | SR_V | SR_C)) | (n ? SR_N : 0) | (z ? SR_Z : 0));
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
    op<0>();
    op<1>();
    op<2>();
    op<3>();
    op<4>();
    op<5>();
    op<6>();
    op<7>();
    op<8>();
    Loops r{g_cpu.A[0], g_cpu.D[1], g_cpu.D[2], g_cpu.SR};
    const uint32_t d4 = g_cpu.D[4], d5 = g_cpu.D[5];
    const uint8_t value = uint8_t(g_cpu.D[3]);
    // MOVE.B D3,(A0)+ and MOVE.L D5,D1 leave the same flags every time.
    const uint16_t sr_store = nz_flags(r.sr, value & 0x80, value == 0);
    const uint16_t sr_row = nz_flags(r.sr, d5 >> 31, d5 == 0);
    for (;;) {
        // The byte loop: MOVE.B D3,(A0)+ and DBF D1.
        for (;;) {
            poll_loops<9>(r);
            if (r.a0 & 0xFFD80000) [[unlikely]]  // outside both RAM banks: the generated code goes on
                return decline(r);
            m68k_write8(r.a0, value);
            r.a0 += 1;
            r.sr = sr_store;
            stats.bytes_stored += 1;
            job_charge(kSteps[9].cycles);
            poll_loops<10>(r);
            const uint16_t n = uint16_t(r.d1 - 1);
            r.d1 = (r.d1 & 0xFFFF0000) | n;
            job_charge(kSteps[10].cycles);
            if (n == 0xFFFF) break;
        }
        stats.rows += 1;
        poll_loops<11>(r);  // ADDA.L D4,A0
        r.a0 += d4;
        job_charge(kSteps[11].cycles);
        poll_loops<12>(r);  // MOVE.L D5,D1
        r.d1 = d5;
        r.sr = sr_row;
        job_charge(kSteps[12].cycles);
        poll_loops<13>(r);  // DBF D2
        const uint16_t n = uint16_t(r.d2 - 1);
        r.d2 = (r.d2 & 0xFFFF0000) | n;
        job_charge(kSteps[13].cycles);
        if (n == 0xFFFF) break;
    }
    store(r);
    op<14>();
    op<15>();
    poll<16>();
    job_charge(kSteps[16].cycles);  // RTS: the call site pops the return address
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
