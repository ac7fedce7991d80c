// Service job: the ROM routine at $40829A that looks up entry D0.W of the
// table whose address the system keeps at A6+68 (a word count, then longword
// entry pointers): A1 = the entry and C clear when the number is in range,
// the slot is not empty and the entry's first word is the number; else
// D1.W = $00E0 and C set.
//
// The operations work on g_cpu, which is exact at every poll. The snapshot
// taken at the start, a mask of the operations that ran and the values they
// loaded are kept as well, so that cdi_service_sync_cpu rebuilds the same
// registers by replaying the mask (register-only).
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

// g_cpu := the registers after the operations in the mask, PC at the current one.
void rebuild() {
    g_cpu = flight.cpu;
    for (int n = 0; n < kOps; ++n)
        if (flight.done & (1u << n)) apply(n);
    g_cpu.PC = flight.pc;
}

// Operation n: its PC and the poll. g_cpu is exact here (the operations
// work on it); the snapshot, mask and loaded values let
// cdi_service_sync_cpu rebuild the same state on its own.
void begin(int n) {
    flight.pc = kRomBase + operation_pc[n];
    if (!job_irq_due()) return;
    g_cpu.PC = flight.pc;
    flight.active = 0;
    stats.interrupts += 1;
    recomp_take_irq();
}

// Operation n done: recorded, counted and charged.
void finish(int n) {
    flight.done |= 1u << n;
    job_charge(operation_cycles[n]);
}

int decline() {
    g_cpu.PC = flight.pc;
    flight.active = 0;
    stats.declines += 1;
    recomp_tail_call(flight.pc);
    return 1;
}

bool even_in_one_bank(uint32_t a, uint32_t len) { return !(a & 1) && job_in_one_bank(a, len); }

}  // namespace

int cdi_service_dispatch(void (*fn)(void)) {
    if (!fn || fn != cdi_service_entry || !job_called_from(g_cpu.PC, kEntry)) return 0;
    stats.runs += 1;
    g_cpu.PC = kEntry;
    debug_trace_block();
    flight.cpu = g_cpu;
    flight.done = 0;
    flight.active = 1;
    int n = 0;
    for (;;) {
        begin(n);
        M68kCpuState& c = g_cpu;
        int next = n + 1;
        switch (n) {
        case 0:
            if (!even_in_one_bank(c.A[6] + 68, 4) || (c.A[6] & 1)) return decline();
            flight.a0 = m68k_read32(c.A[6] + 68);
            break;
        case 1:
            if (!even_in_one_bank(c.A[0], 2)) return decline();
            flight.at_a0 = m68k_read16(c.A[0]);
            break;
        case 2:
            if (!(c.SR & (SR_C | SR_Z))) next = 13;  // BHI
            break;
        case 4:
        case 7:
        case 10:
            if (c.SR & SR_Z) next = 13;  // BEQ
            break;
        case 8:
            if (!even_in_one_bank(c.A[0], 4)) return decline();
            flight.a1 = m68k_read32(c.A[0]);
            break;
        case 9:
            if (!even_in_one_bank(c.A[0], 4)) return decline();
            flight.slot = m68k_read32(c.A[0]);
            break;
        case 11:
            if (!even_in_one_bank(c.A[1], 2)) return decline();
            flight.at_a1 = m68k_read16(c.A[1]);
            break;
        case 12:
            next = c.SR & SR_Z ? 15 : 13;
            break;
        case 13:
            stats.failures += 1;
            break;
        default:
            break;
        }
        apply(n);
        finish(n);
        if (n == 15) break;
        n = next;
    }
    g_cpu.PC = flight.pc;
    flight.active = 0;
    return 1;
}

void cdi_service_reset() {
    memset(&stats, 0, sizeof stats);
    memset(&flight, 0, sizeof flight);
    cdi_service_entry = recomp_native_find_entry(kEntry);
    uint8_t digest[32];
    cdi_sha256(g_rom + (kEntry - kRomBase), kRoutineBytes, digest);
    if (memcmp(digest, cdi_service_fingerprint_sha256, 32) != 0) cdi_service_entry = nullptr;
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
