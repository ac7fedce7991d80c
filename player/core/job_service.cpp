// Service job: the ROM routine at $40829A that looks up entry D0.W of the
// table whose address the system keeps at A6+68 (a word count, then longword
// entry pointers): A1 = the entry and C clear when the number is in range,
// the slot is not empty and the entry's first word is the number; else
// D1.W = $00E0 and C set.
//
// The operations are written out one after another on locals, each charged
// its constant cycles. The snapshot taken at the start, a mask of the
// operations that ran and the values they loaded rebuild g_cpu exactly
// (register-only replay) where an interrupt, a decline or
// cdi_service_sync_cpu needs it.
#include <cstring>

#include "guest/guest_scheme.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/interp.h"
#include "player/core/job_common.h"
#include "player/core/job_routines.h"
#include "player/core/jobs.h"
#include "player/core/m68k_ops.h"
#include "player/core/sha256.h"

void (*cdi_service_entry)(void);

namespace {

constexpr uint32_t kEntry = kJobServiceEntry;
constexpr uint32_t kRoutineBytes = kJobServiceBytes;
constexpr int kOps = kJobServiceOps;

constexpr const uint16_t* operation_pc = kJobServiceOpPc;
constexpr const uint8_t* operation_cycles = kJobServiceOpCycles;

struct Flight {
    M68kCpuState cpu;  // at the start of the run
    uint32_t a0, a1, slot;  // loaded by ops 0, 8 and 9
    uint32_t done;          // bit n: operation n has run
    uint32_t pc;            // the current operation's address
    uint16_t at_a0, at_a1;  // the words ops 1 and 11 compared
    int active;
    int have_cpu;  // cpu has been copied from g_cpu (see take_snapshot)
};

CdiServiceJobState stats;
Flight flight;
M68kInsn insn[kOps];  // decoded from the image at reset
int (*s_op3)(const M68kInsn&) = m68k_op_asl;

uint16_t with_cmp_flags(uint16_t sr, uint16_t src, uint16_t dst) {
    const uint16_t r = uint16_t(dst - src);
    const bool n = r & 0x8000, z = r == 0;
    const bool v = ((src ^ dst) & (r ^ dst)) & 0x8000;
    const bool c = src > dst;
    return uint16_t((sr & ~(SR_N | SR_Z | SR_V | SR_C)) | (n ? SR_N : 0) | (z ? SR_Z : 0) | (v ? SR_V : 0) | (c ? SR_C : 0));
}

// Operation n on g_cpu, with the loaded values from the flight record.
void apply(int n) {
    M68kCpuState& c = g_cpu;
    switch (n) {
    case 0: c.A[0] = flight.a0; break;                                          // MOVEA.L 68(A6),A0
    case 1: c.SR = with_cmp_flags(c.SR, flight.at_a0, uint16_t(c.D[0])); break;  // CMP.W (A0),D0
    case 8: c.A[1] = flight.a1; break;                                          // MOVEA.L (A0),A1
    case 9: {                                                                    // TST.L (A0)
        const uint32_t v = flight.slot;
        c.SR = uint16_t((c.SR & ~(SR_N | SR_Z | SR_V | SR_C)) | (v >> 31 ? SR_N : 0) | (v ? 0 : SR_Z));
        break;
    }
    case 11: c.SR = with_cmp_flags(c.SR, flight.at_a1, uint16_t(c.D[0])); break;  // CMP.W (A1),D0
    case 3: s_op3(insn[3]); break;  // the image's ASL.W or LSL.W #2,D0, as the generated code runs it
    case 5: c.A[0] += uint32_t(int32_t(int16_t(c.D[0]))); break;  // ADDA.W D0,A0
    case 6: {                                                        // LSR.W #2,D0
        const uint16_t w = uint16_t(c.D[0]), r = uint16_t(w >> 2);
        const bool carry = (w >> 1) & 1;
        c.D[0] = (c.D[0] & 0xFFFF0000) | r;
        c.SR = uint16_t((c.SR & ~0x1F) | (carry ? SR_X | SR_C : 0) | (r ? 0 : SR_Z));
        break;
    }
    case 2: case 4: case 7: case 10: case 12: case 15: break;                    // branches, RTS
    default: m68k_op_execute(insn[n]); break;  // register-only: the image's own instruction
    }
}

// The snapshot of the run's start state. Until the run ends it writes g_cpu
// only through a rebuild, so g_cpu still holds that state the first time one
// is needed; copying it then spares every run the copy.
void take_snapshot() {
    if (flight.have_cpu) return;
    flight.cpu = g_cpu;
    flight.have_cpu = 1;
}

// g_cpu := the registers after the operations in the mask, PC at the current one.
void rebuild() {
    take_snapshot();
    g_cpu = flight.cpu;
    for (int n = 0; n < kOps; ++n)
        if (flight.done & (1u << n)) apply(n);
    g_cpu.PC = flight.pc;
}

[[gnu::cold, gnu::noinline]] void take_interrupt() {
    rebuild();
    flight.active = 0;
    stats.interrupts += 1;
    recomp_take_irq();
}

[[gnu::cold, gnu::noinline]] int decline() {
    rebuild();
    flight.active = 0;
    stats.declines += 1;
    recomp_tail_call(flight.pc);
    return 1;
}

// Operation N begins, the operations in done having run: both recorded (one
// store), then the poll. The interrupt mask in g_cpu.SR is the entry's (no
// operation writes above the CCR), which is all the poll reads of it.
template <int N>
[[gnu::always_inline]] inline void poll(uint32_t done) {
    flight.done = done;
    flight.pc = kRomBase + operation_pc[N];
    if (job_irq_due()) [[unlikely]]
        take_interrupt();
}

// Operation N done: counted and charged its constant cycles.
template <int N>
[[gnu::always_inline]] inline void charge() {
    job_charge(operation_cycles[N]);
}

bool even_in_one_bank(uint32_t a, uint32_t len) { return !(a & 1) && job_in_one_bank(a, len); }

}  // namespace

// The operations run in order on locals; only the branches' conditions are
// computed on the way, and the registers and SR the path leaves are
// written at the end in closed form (the replay of rebuild gives the same).
int cdi_service_dispatch(void (*fn)(void)) {
    if (!fn || fn != cdi_service_entry || !job_called_from(g_cpu.PC, kEntry)) return 0;
    stats.runs += 1;
    g_cpu.PC = kEntry;
    debug_trace_block();
    flight.have_cpu = 0;
    flight.active = 1;
    const uint32_t a6 = g_cpu.A[6];
    uint32_t d0 = g_cpu.D[0], d1 = g_cpu.D[1], a0, a1 = g_cpu.A[1];
    uint16_t x = g_cpu.SR & SR_X;  // X as the last shift left it
    uint16_t ccr;                  // the CCR at the end
    uint32_t done;                 // the mask on reaching the failure exit

    poll<0>(0);  // MOVEA.L 68(A6),A0
    if ((a6 & 1) || !even_in_one_bank(a6 + 68, 4)) return decline();
    a0 = flight.a0 = m68k_read32(a6 + 68);
    charge<0>();

    poll<1>(0x1);  // CMP.W (A0),D0
    if (!even_in_one_bank(a0, 2)) return decline();
    flight.at_a0 = m68k_read16(a0);
    charge<1>();

    poll<2>(0x3);  // BHI to the failure exit: the number is above the count
    charge<2>();
    done = 0x7;
    if (uint16_t(d0) > flight.at_a0) goto failure;

    poll<3>(0x7);  // ASL.W or LSL.W #2,D0 (their V differs, but no exit shows it)
    x = (d0 & 0x4000) ? SR_X : 0;
    d0 = (d0 & 0xFFFF0000) | ((d0 << 2) & 0xFFFF);
    charge<3>();

    poll<4>(0xF);  // BEQ
    charge<4>();
    done = 0x1F;
    if (uint16_t(d0) == 0) goto failure;

    poll<5>(0x1F);  // ADDA.W D0,A0
    a0 += uint32_t(int32_t(int16_t(d0)));
    charge<5>();

    poll<6>(0x3F);  // LSR.W #2,D0
    x = (d0 & 0x2) ? SR_X : 0;
    d0 = (d0 & 0xFFFF0000) | (uint16_t(d0) >> 2);
    charge<6>();

    poll<7>(0x7F);  // BEQ
    charge<7>();
    done = 0xFF;
    if (uint16_t(d0) == 0) goto failure;

    poll<8>(0xFF);  // MOVEA.L (A0),A1
    if (!even_in_one_bank(a0, 4)) return decline();
    a1 = flight.a1 = m68k_read32(a0);
    charge<8>();

    poll<9>(0x1FF);  // TST.L (A0): the longword op 8 was allowed to read
    flight.slot = m68k_read32(a0);
    charge<9>();

    poll<10>(0x3FF);  // BEQ: an empty slot
    charge<10>();
    done = 0x7FF;
    if (flight.slot == 0) goto failure;

    poll<11>(0x7FF);  // CMP.W (A1),D0
    if (!even_in_one_bank(a1, 2)) return decline();
    flight.at_a1 = m68k_read16(a1);
    charge<11>();

    poll<12>(0xFFF);  // BEQ to the RTS, else the failure exit
    charge<12>();
    done = 0x1FFF;
    if (uint16_t(d0) == flight.at_a1) {
        ccr = x | SR_Z;  // CMP found them equal: Z set, N, V and C clear
        goto rts;
    }

failure:
    poll<13>(done);  // MOVE.W #$E0,D1
    stats.failures += 1;
    d1 = (d1 & 0xFFFF0000) | 0xE0;
    charge<13>();
    done |= 1u << 13;

    poll<14>(done);  // ORI #1,CCR: of the MOVE's N, Z, V, C only C set
    ccr = x | SR_C;
    charge<14>();
    done |= 1u << 14;

rts:
    poll<15>(done);  // RTS: charged only, the call site pops the return address
    charge<15>();
    g_cpu.D[0] = d0;
    g_cpu.D[1] = d1;
    g_cpu.A[0] = a0;
    g_cpu.SR = uint16_t((g_cpu.SR & ~0x1F) | ccr);
    g_cpu.A[1] = a1;
    g_cpu.PC = flight.pc = kRomBase + operation_pc[15];
    flight.done = done | 1u << 15;
    flight.active = 0;
    return 1;
}

void cdi_service_reset() {
    memset(&stats, 0, sizeof stats);
    memset(&flight, 0, sizeof flight);
    cdi_service_entry = job_fingerprinted_entry(kEntry, kEntry, kRoutineBytes, cdi_service_fingerprint_sha256);
    if (!cdi_service_entry) return;
    for (int n = 0; n < kOps; ++n)
        if (!m68k_interp_decode_at(kRomBase + operation_pc[n], &insn[n])) cdi_service_entry = nullptr;
    s_op3 = insn[3].kind == K_LSL ? m68k_op_lsl : m68k_op_asl;
}

void cdi_service_job_state(CdiServiceJobState* out) {
    if (out) *out = stats;
}

M68kCpuState* cdi_service_sync_cpu() {
    if (!flight.active) return nullptr;
    rebuild();
    return &g_cpu;
}
