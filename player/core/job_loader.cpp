// Loader job: the ROM loop at $406BF4 that folds a block of longwords from
// guest RAM into a check value in D1, one longword per pass.
//
// A pass is computed from the snapshot taken at its start and the one
// longword it loads; the 30 steps are only polled and charged. An interrupt
// at step k rebuilds the registers after steps 0..k-1 by replaying them on
// the snapshot with the shared instruction semantics (register-only: the
// loaded longword and the ROM table byte are not read again).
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

void (*cdi_loader_entry)(void);

namespace {

constexpr uint32_t kLoop = kJobLoaderLoop;
constexpr uint32_t kTest = 0x406C38;  // TST.B D3, where the generated code takes over
constexpr uint32_t kBranch = 0x406C3A;
constexpr uint32_t kDbf = 0x406C5E;
constexpr uint32_t kTable = kJobLoaderTable;  // 32-byte bit table, then the routine
constexpr uint32_t kFingerprintBytes = kJobLoaderFingerprintBytes;
constexpr int kSteps = kJobLoaderSteps;

constexpr const uint16_t* word_pc = kJobLoaderStepPc;
constexpr const uint8_t* word_cycles = kJobLoaderStepCycles;

struct Flight {
    M68kCpuState cpu;  // at the start of the pass
    uint32_t loaded;   // the longword of step 1
    int step;          // the step about to run
    uint32_t pc;       // its guest address
    int active;
};

CdiLoaderJobState stats;
Flight flight;
M68kInsn step_insn[kSteps];  // decoded from the image at reset, for the replay

uint16_t sr_flags(uint16_t sr, bool x, bool n, bool z, bool v, bool c) {
    return uint16_t((sr & ~0x1F) | (x ? SR_X : 0) | (n ? SR_N : 0) | (z ? SR_Z : 0) | (v ? SR_V : 0) | (c ? SR_C : 0));
}

// The table byte step 27 tests, from the image held in memory.
uint8_t table_byte(uint32_t d4) {
    const uint32_t at = (kTable + uint32_t(int32_t(int16_t(d4)))) & 0xFFFFFF;
    return at >= kRomBase && at < kRomBase + kRomWindow ? g_rom[at - kRomBase] : 0;
}

// g_cpu := the registers after steps 0..k-1 of the current pass.
void replay(int k) {
    const uint32_t pc = g_cpu.PC;
    g_cpu = flight.cpu;
    for (int i = 0; i < k; ++i) {
        switch (i) {
        case 1: {  // MOVE.L (A0)+,D0 with the recorded longword
            const uint32_t v = flight.loaded;
            g_cpu.D[0] = v;
            g_cpu.A[0] += 4;
            g_cpu.SR = sr_flags(g_cpu.SR, g_cpu.SR & SR_X, v >> 31, v == 0, false, false);
            break;
        }
        case 27: {  // BTST D0,table(PC,D4.W): only Z
            const bool bit = (table_byte(g_cpu.D[4]) >> (g_cpu.D[0] & 7)) & 1;
            g_cpu.SR = uint16_t(bit ? g_cpu.SR & ~SR_Z : g_cpu.SR | SR_Z);
            break;
        }
        case 28:  // BEQ: no state
            break;
        default:
            m68k_op_execute(step_insn[i]);
            break;
        }
    }
    g_cpu.PC = pc;
}

// An interrupt before step k of the pass: g_cpu := the state after steps
// 0..k-1, PC at step k.
[[gnu::cold, gnu::noinline]] void interrupt_in_pass(int step) {
    flight.pc = kRomBase + word_pc[step];
    g_cpu.PC = flight.pc;
    replay(step);
    flight.active = 0;
    stats.interrupts += 1;
    recomp_take_irq();
}

// The poll before step k, and after its work its charge.
inline void poll_in_pass(int step) {
    flight.step = step;
    if (job_irq_due()) interrupt_in_pass(step);
}

// The poll before a step of the loop tail: g_cpu is exact there.
void poll_on_cpu(uint32_t pc) {
    if (!job_irq_due()) return;
    g_cpu.PC = pc;
    stats.interrupts += 1;
    recomp_take_irq();
}

bool preconditions() {
    const uint32_t d3 = g_cpu.D[3], a0 = g_cpu.A[0];
    if (d3 > 0xFFFF || (a0 & 1)) return false;
    return job_in_one_bank(a0, 4 * d3 + 4);
}

// One pass from $406BF4 to the commit at $406C38.
void pass() {
    g_cpu.PC = kLoop;
    debug_trace_block();
    flight.cpu = g_cpu;
    flight.loaded = 0;
    flight.active = 1;

    const M68kCpuState& s = flight.cpu;
    uint32_t d0 = s.D[0], d1 = s.D[1], d2 = s.D[2], d4 = s.D[4], a0 = s.A[0];
    bool c26 = false, bit = false;
    // Steps 0-26 are computed in closed form once step 1 has loaded its
    // longword; each step is still polled and charged in its place.
#define LOADER_STEP(i) \
    do {                \
        poll_in_pass(i); \
        job_charge(word_cycles[i]); \
    } while (0)
    LOADER_STEP(0);
    poll_in_pass(1);
    flight.loaded = m68k_read32(a0);
    d1 <<= 8;
    d0 = flight.loaded;
    a0 += 4;
    d1 ^= d0;
    d2 = d1;
    d4 = (d4 & 0xFFFF0000) | (d1 & 0xFFFF);
    d2 &= 0xFFFF0000;
    d2 = d2 >> 16 | d2 << 16;
    d0 = 0xFFFFFF83;
    d0 = (d0 & 0xFFFF0000) | (d0 & d2 & 0xFFFF);
    d4 = (d4 & 0xFFFF0000) | ((d4 ^ d0) & 0xFFFF);
    d0 = 0x7FFFFF & d1;
    d0 <<= 5;
    d1 ^= d0;
    d0 = d1;
    d2 = (d2 & 0xFFFF0000) | (d2 & 0xFFFC);
    d2 <<= 3;
    d1 ^= d2;
    d2 = 23;
    d0 >>= 23;
    d1 ^= d0;
    d1 += d1;
    d0 = (d0 & 0xFFFF0000) | (d4 & 0xFFFF);
    d0 = (d0 & 0xFFFF0000) | ((d0 & 0xFFFF) >> 8);
    d0 = (d0 & 0xFFFFFF00) | ((d0 ^ d4) & 0xFF);
    d4 = (d4 & 0xFFFF0000) | (d0 & 0xFFFF);
    c26 = (d4 >> 2) & 1;
    d4 = (d4 & 0xFFFFFF00) | ((d4 & 0xFF) >> 3);
    job_charge(word_cycles[1]);
    LOADER_STEP(2);
    LOADER_STEP(3);
    LOADER_STEP(4);
    LOADER_STEP(5);
    LOADER_STEP(6);
    LOADER_STEP(7);
    LOADER_STEP(8);
    LOADER_STEP(9);
    LOADER_STEP(10);
    LOADER_STEP(11);
    LOADER_STEP(12);
    LOADER_STEP(13);
    LOADER_STEP(14);
    LOADER_STEP(15);
    LOADER_STEP(16);
    LOADER_STEP(17);
    LOADER_STEP(18);
    LOADER_STEP(19);
    LOADER_STEP(20);
    LOADER_STEP(21);
    LOADER_STEP(22);
    LOADER_STEP(23);
    LOADER_STEP(24);
    LOADER_STEP(25);
    LOADER_STEP(26);
    poll_in_pass(27);
    (void)m68k_read8((kTable + uint32_t(int32_t(int16_t(d4)))) & 0xFFFFFF);
    bit = (table_byte(d4) >> (d0 & 7)) & 1;
    job_charge(word_cycles[27]);
    LOADER_STEP(28);
    if (bit) {  // else step 28's branch skips step 29
        poll_in_pass(29);
        d1 ^= s.D[5];
        job_charge(word_cycles[29]);
    }
#undef LOADER_STEP

    g_cpu.D[0] = d0;
    g_cpu.D[1] = d1;
    g_cpu.D[2] = d2;
    g_cpu.D[4] = d4;
    g_cpu.A[0] = a0;
    g_cpu.SR = bit ? sr_flags(s.SR, c26, d1 >> 31, d1 == 0, false, false) : sr_flags(s.SR, c26, false, true, false, c26);
    g_cpu.PC = kTest;
    flight.active = 0;
    stats.passes += 1;
}

}  // namespace

int cdi_loader_dispatch(void (*fn)(void)) {
    if (!fn || fn != cdi_loader_entry || !preconditions()) return 0;
    stats.runs += 1;
    for (;;) {
        pass();
        if ((g_cpu.D[3] & 0xFF) == 0) {
            stats.handovers += 1;
            recomp_tail_call(kTest);
            return 1;
        }
        // TST.B D3 (not zero here), BNE taken, DBF D3 taken back to the loop.
        poll_on_cpu(kTest);
        const uint32_t d3 = g_cpu.D[3];
        g_cpu.SR = sr_flags(g_cpu.SR, g_cpu.SR & SR_X, (d3 >> 7) & 1, false, false, false);
        job_charge(7);
        poll_on_cpu(kBranch);
        job_charge(13);
        poll_on_cpu(kDbf);
        g_cpu.D[3] = (d3 & 0xFFFF0000) | ((d3 - 1) & 0xFFFF);
        job_charge(17);
    }
}

void cdi_loader_reset() {
    memset(&stats, 0, sizeof stats);
    memset(&flight, 0, sizeof flight);
    cdi_loader_entry = job_fingerprinted_entry(kLoop, kTable, kFingerprintBytes, cdi_loader_fingerprint_sha256);
    if (!cdi_loader_entry) return;
    for (int i = 0; i < kSteps; ++i)
        if (!m68k_interp_decode_at(kRomBase + word_pc[i], &step_insn[i])) cdi_loader_entry = nullptr;
}

void cdi_loader_job_state(CdiLoaderJobState* out) {
    if (out) *out = stats;
}

M68kCpuState* cdi_loader_sync_cpu() {
    if (!flight.active) return nullptr;
    flight.pc = kRomBase + word_pc[flight.step];
    g_cpu.PC = flight.pc;
    replay(flight.step);
    return &g_cpu;
}
