// Drawing job: the title module's routine at module offset $17018 that
// drains a ring of deferred calls kept at negative offsets from A6 (base,
// limit, write and read position; 8-byte entries: routine, argument),
// calling each entry's routine with its argument in D0; with D0 = 0 it
// empties the ring.
//
// The routine is module code, valid only inside a live binding of its
// module: every step checks the binder's invalidation epoch and, when it
// moved, that the step's instruction is still the bound copy's. The entry
// calls go through the call-site protocol of generated code. The steps work
// on g_cpu, which is exact at every poll, decline and redirect.
#include <cstring>

#include "guest/guest_scheme.h"
#include "player/core/binder.h"
#include "player/core/call_site.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/job_common.h"
#include "player/core/job_routines.h"
#include "player/core/jobs.h"
#include "player/core/m68k_ops.h"

void (*cdi_drawing_entry)(void);

// The counter of discarded returns that generated module code shares with
// the ROM's; guests without generated code have only this one.
[[gnu::weak]] int cdi_rom_split_sp_popped;

namespace {

constexpr uint32_t kReturnOffset = 0x17044;  // after the JSR (A0) of step 14
constexpr int kSteps = 29;
constexpr uint32_t kQueueBase = 0x6E5A;      // A6 - $6E5A: base, limit, write, read

const NativeModuleDescriptor* drawing_module;
CdiDrawingJobState stats;
M68kInsn insn[kSteps];  // the routine's instructions, decoded from its fixed bytes

struct Context {
    uint32_t base;
    uint64_t token;
    uint64_t epoch;
};

// Set while a step runs; what cdi_drawing_sync_cpu reports.
const Context* active;

inline uint32_t step_pc(const Context& c, int step) { return c.base + 0x10000 + kJobDrawingOps[step].offset; }

inline bool long_ok(uint32_t a) { return !(a & 1) && job_in_one_bank(a, 4); }

// The data the step reads or writes, each longword even and in one bank.
// The preconditions checked the prologue's stores below A7 (steps 0 and 1)
// and the statics block at A6; only an entry routine can move A6, so the
// statics are checked again after each call (step 15) and nowhere else.
[[gnu::always_inline]] inline bool memory_ok(int step) {
    const M68kCpuState& c = g_cpu;
    const uint32_t q = c.A[6] - kQueueBase;
    switch (step) {
    case 15:
        return !(q & 1) && job_in_one_bank(q, 16);
    case 11: return long_ok(c.A[0] + 4);
    case 13: return long_ok(c.A[0]);
    case 26: return !(c.A[5] & 1) && c.A[5] >= 12 && job_in_one_bank(c.A[5] - 12, 12);
    case 27: return long_ok(c.A[5]);
    default: return true;
    }
}

// Condition codes as the 68000 sets them, for the steps of the drain loop
// written out below (X is kept by MOVE and CMP).
inline uint16_t nz_of(uint16_t sr, uint32_t v) {
    return uint16_t((sr & ~(SR_N | SR_Z | SR_V | SR_C)) | (v >> 31 ? SR_N : 0) | (v ? 0 : SR_Z));
}
inline uint16_t cmp_of(uint16_t sr, uint32_t src, uint32_t dst) {
    const uint32_t r = dst - src;
    const bool v = ((src ^ dst) & (r ^ dst)) >> 31;
    return uint16_t(nz_of(sr, r) | (v ? SR_V : 0) | (src > dst ? SR_C : 0));
}
inline uint16_t add_of(uint16_t sr, uint32_t src, uint32_t dst) {
    const uint32_t r = dst + src;
    const bool v = (~(src ^ dst) & (r ^ dst)) >> 31, c = r < dst;
    return uint16_t((nz_of(sr, r) & ~SR_X) | (v ? SR_V : 0) | (c ? SR_C | SR_X : 0));
}

// The loop's steps on g_cpu; false for the steps left to the shared semantics.
[[gnu::always_inline]] inline bool loop_step(int s) {
    M68kCpuState& c = g_cpu;
    const uint32_t q = c.A[6] - kQueueBase;  // base, limit, write, read
    switch (s) {
    case 7: c.D[0] = m68k_read32(q + 8); c.SR = nz_of(c.SR, c.D[0]); return true;
    case 8: c.SR = cmp_of(c.SR, m68k_read32(q + 12), c.D[0]); return true;
    case 10: case 12: c.A[0] = m68k_read32(q + 12); return true;
    case 11: c.D[0] = m68k_read32(c.A[0] + 4); c.SR = nz_of(c.SR, c.D[0]); return true;
    case 13: c.A[0] = m68k_read32(c.A[0]); return true;
    case 15: {
        const uint32_t m = m68k_read32(q + 12);
        m68k_write32(q + 12, m + 8);
        c.SR = add_of(c.SR, 8, m);
        return true;
    }
    case 16: c.D[0] = m68k_read32(q + 12); c.SR = nz_of(c.SR, c.D[0]); return true;
    case 17: c.SR = cmp_of(c.SR, m68k_read32(q + 4), c.D[0]); return true;
    case 19: {
        const uint32_t v = m68k_read32(q);
        m68k_write32(q + 12, v);
        c.SR = nz_of(c.SR, v);
        return true;
    }
    case 20: c.SR = add_of(c.SR, 1, c.D[5]); c.D[5] += 1; return true;
    case 21: c.SR = cmp_of(c.SR, c.D[4], c.D[5]); return true;
    default: return false;
    }
}

// The binder moved its epoch: the step's instruction must still be the
// bound copy's, else the run is redirected to the step (g_cpu exact).
[[gnu::cold, gnu::noinline]] bool still_valid(Context& ctx, uint32_t pc) {
    ctx.epoch = g_cdi_native_invalidation_epoch;
    if (cdi_native_instruction_valid(pc, drawing_module->dispatch, ctx.token)) return true;
    g_cpu.PC = pc;
    recomp_call_site_redirect(pc);
    return false;
}

[[gnu::cold, gnu::noinline]] void take_interrupt(uint32_t pc) {
    g_cpu.PC = pc;
    stats.interrupts += 1;
    recomp_take_irq();
}

[[gnu::cold, gnu::noinline]] void decline(uint32_t pc) {
    g_cpu.PC = pc;
    stats.declines += 1;
    recomp_tail_call(pc);
}

// Step S begins at its address: epoch check, poll, memory check. False: the
// run was handed back (redirect or decline) with g_cpu exact.
template <int S>
[[gnu::always_inline]] inline bool begin(Context& ctx) {
    const uint32_t pc = step_pc(ctx, S);
    if (ctx.epoch != g_cdi_native_invalidation_epoch) [[unlikely]]
        if (!still_valid(ctx, pc)) return false;
    if (job_irq_due()) [[unlikely]]
        take_interrupt(pc);
    if (!memory_ok(S)) [[unlikely]] {
        decline(pc);
        return false;
    }
    return true;
}

// Step S done: charged its constant cycles. PC is stored where something
// reads it: before the entry call and at the end (each early exit stores
// its own).
template <int S>
[[gnu::always_inline]] inline void finish(const Context& ctx) {
    if (S == 14 || S == 28) g_cpu.PC = step_pc(ctx, S);
    job_charge(kJobDrawingOps[S].cycles);
}

// A whole step whose effect is the shared semantics of its instruction, or
// the drain loop's own code.
template <int S>
[[gnu::always_inline]] inline bool step(Context& ctx) {
    if (!begin<S>(ctx)) return false;
    if (!loop_step(S)) m68k_op_execute(insn[S]);
    finish<S>(ctx);
    return true;
}

// A branch step: its condition on the SR before it, or false when the run
// was handed back (*ok cleared).
template <int S>
[[gnu::always_inline]] inline bool branch(Context& ctx, int cond, bool* ok) {
    if (!begin<S>(ctx)) {
        *ok = false;
        return false;
    }
    const bool taken = cond < 0 || m68k_eval_cond(cond, g_cpu.SR);
    finish<S>(ctx);
    return taken;
}

bool preconditions(uint32_t* base, uint64_t* token) {
    const uint32_t pc = g_cpu.PC;
    if (!drawing_module || !cdi_native_job_binding(drawing_module, pc, base, token)) return false;
    if (int32_t(g_cpu.D[0]) > 1024) return false;
    const uint32_t sp = g_cpu.A[7], a6 = g_cpu.A[6];
    if ((sp & 1) || sp < 20 || !job_in_one_bank(sp - 20, 24)) return false;
    if ((a6 & 1) || a6 < kQueueBase || !job_in_one_bank(a6 - kQueueBase, 16)) return false;
    if (!job_in_one_bank(pc, 4)) return false;
    const uint16_t op = m68k_read16(pc);
    if ((op >> 8) != 0x61) return false;
    uint32_t to, ret;
    if (op & 0xFF) {
        to = pc + 2 + uint32_t(int32_t(int8_t(op & 0xFF)));
        ret = pc + 2;
    } else {
        to = pc + 2 + uint32_t(int32_t(int16_t(m68k_read16(pc + 2))));
        ret = pc + 4;
    }
    return (to & 0xFFFFFF) == ((*base + kJobDrawingOffset) & 0xFFFFFF) &&
           (m68k_read32(sp) & 0xFFFFFF) == (ret & 0xFFFFFF);
}

}  // namespace

int cdi_drawing_dispatch(void (*fn)(void)) {
    if (!fn || fn != cdi_drawing_entry) return 0;
    Context ctx{};
    if (!preconditions(&ctx.base, &ctx.token)) return 0;
    stats.runs += 1;
    ctx.epoch = g_cdi_native_invalidation_epoch;
    g_cpu.PC = ctx.base + kJobDrawingOffset;
    debug_trace_block();
    active = &ctx;
    bool ok = true;
#define DRAW_STEP(S) \
    if (!step<S>(ctx)) goto out
#define DRAW_BRANCH(S, cond, to)      \
    if (branch<S>(ctx, cond, &ok)) goto to; \
    if (!ok) goto out
    // LINK, MOVEM, MOVE.L D0,D4, TST.L D4, BEQ to the reset of the ring.
    DRAW_STEP(0);
    DRAW_STEP(1);
    DRAW_STEP(2);
    DRAW_STEP(3);
    DRAW_BRANCH(4, 7, s24);
    DRAW_STEP(5);  // MOVEQ #0,D5
    DRAW_BRANCH(6, -1, s21);  // BRA to the count test
s7:
    DRAW_STEP(7);
    DRAW_STEP(8);
    if (branch<9>(ctx, 7, &ok)) {  // BEQ: the slot is empty
        stats.empty_slots += 1;
        goto s20;
    }
    if (!ok) goto out;
    DRAW_STEP(10);
    DRAW_STEP(11);
    DRAW_STEP(12);
    DRAW_STEP(13);
    // JSR (A0): the call follows, as a generated JSR site makes it.
    if (!begin<14>(ctx)) goto out;
    recomp_push_return(ctx.base + kReturnOffset);
    finish<14>(ctx);
    stats.entries_called += 1;
    active = nullptr;
    if (recomp_call_site(ctx.base + kReturnOffset, g_cpu.A[0], &cdi_rom_split_sp_popped)) return 1;
    active = &ctx;
    DRAW_STEP(15);
    DRAW_STEP(16);
    DRAW_STEP(17);
    DRAW_BRANCH(18, 3, s20);  // BLS: no wrap
    DRAW_STEP(19);
s20:
    DRAW_STEP(20);
s21:
    DRAW_STEP(21);
    DRAW_BRANCH(22, 13, s7);  // BLT back into the loop
    DRAW_BRANCH(23, -1, s26);  // BRA to the epilogue
s24:
    DRAW_STEP(24);
    DRAW_STEP(25);
s26:
    DRAW_STEP(26);
    DRAW_STEP(27);
    if (!begin<28>(ctx)) goto out;  // RTS: the caller pops
    finish<28>(ctx);
#undef DRAW_STEP
#undef DRAW_BRANCH
out:
    active = nullptr;
    return 1;
}

void cdi_drawing_reset() {
    memset(&stats, 0, sizeof stats);
    active = nullptr;
    drawing_module = nullptr;
    cdi_drawing_entry = cdi_native_find_function(cdi_drawing_module_sha256, kJobDrawingOffset, &drawing_module);
    if (!cdi_drawing_entry) return;
    // The routine's bytes are fixed (the digest says the module holds them):
    // decode them once, by module offset.
    static uint8_t image[kJobDrawingOffset + sizeof kJobDrawingCode];
    memcpy(image + kJobDrawingOffset, kJobDrawingCode, sizeof kJobDrawingCode);
    M68kImageView view{image, uint32_t(sizeof image)};
    for (int s = 0; s < kSteps; ++s)
        if (!m68k_decode(&view, 0x10000u + kJobDrawingOps[s].offset, &insn[s])) cdi_drawing_entry = nullptr;
}

void cdi_drawing_job_state(CdiDrawingJobState* out) {
    if (out) *out = stats;
}

void cdi_drawing_sync_cpu() {}
