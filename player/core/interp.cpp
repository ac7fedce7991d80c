// 68000 interpreter: runs guest code that has no generated function, one
// instruction at a time, with the same poll point, charges and exception
// frames as generated code. The effect of every non-control instruction is
// the shared helper of m68k_ops.h; this file adds fetching, decoding, the
// control transfers, exceptions and the run loops.
//
// Bus errors raised inside an instruction land on s_bus_env (armed only while
// the instruction is carried out). No frame between the landing and the
// accessors holds anything that needs releasing.
#include "player/core/interp.h"

#include <csetjmp>
#include <cstring>

#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/m68k_ops.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"

uint64_t g_m68ki_insn_count;
uint16_t g_m68ki_bad_op;
uint32_t g_m68ki_bad_pc;
uint32_t g_m68ki_discover[512];
uint32_t g_m68ki_discover_count;

static constexpr uint64_t kStepLimit = 50000000;
static constexpr uint32_t kWindow = 64;
static constexpr uint32_t kRomFetch = 16;
static constexpr uint32_t kBusErrorCycles = 158;

static uint8_t s_win[kWindow];
static M68kImageView s_busview;
static jmp_buf s_bus_env;
static int s_bus_armed;
static int s_illegal_ea;

// End (exclusive) of the memory region holding addr, for the fetch: the
// window never runs past a RAM bank or into the MCD212 registers at the top
// of the ROM window, where reading ahead of the instruction would raise a
// bus error or touch a device. 0 when addr lies in no such region.
static uint32_t region_end(uint32_t addr) {
    if (addr < kRamBankSize) return kRamBankSize;
    if (addr - kRam1Base < kRamBankSize) return kRam1Base + kRamBankSize;
    if (addr - kRomBase < kRomWindow - 0x20) return kRomBase + kRomWindow - 0x20;
    return 0;
}

// Fills s_win with the bytes at addr and points s_busview at it. RAM is
// copied directly. In the ROM window only the first 16 bytes are read, as
// words: no 68000 instruction is longer than 10 bytes and reading ROM has no
// side effect, so the decode is the same as with 64. Anywhere else the 64
// bytes go through m68k_read8 as any guest read does. g_last_access_addr ends
// as a byte-by-byte fetch of the whole window would leave it.
static void fetch_window(uint32_t addr) {
    uint32_t span = kWindow;
    uint32_t end = region_end(addr);
    if (end != 0 && end - addr < span) span = end - addr;
    uint32_t n = span;
    if (const uint8_t* p = cdi_ram_ptr(addr, n)) {
        memcpy(s_win, p, n);
    } else if (end != 0) {
        uint32_t words = n < kRomFetch ? n / 2 : kRomFetch / 2;
        for (uint32_t i = 0; i < words; ++i) {
            uint16_t w = m68k_read16(addr + 2 * i);
            s_win[2 * i] = uint8_t(w >> 8);
            s_win[2 * i + 1] = uint8_t(w);
        }
        n = words * 2;
    } else {
        for (uint32_t i = 0; i < n; ++i) s_win[i] = m68k_read8((addr + i) & 0xFFFFFF);
    }
    g_last_access_addr = (addr + span - 1) & 0xFFFFFF;
    s_busview.bytes = s_win - addr;
    s_busview.end = addr + n;
}

static int fetch_and_decode(uint32_t addr, M68kInsn* out) {
    fetch_window(addr);
    if (m68k_decode(&s_busview, addr, out)) return 1;
    // A branch with displacement byte $FF is the 68020 long form elsewhere; a
    // 68000 has no long branch, so it is the byte -1 (odd target addr + 1).
    return m68k_decode_68000(&s_busview, addr, out);
}

int m68k_interp_decode_at(uint32_t addr, M68kInsn* out) {
    uint32_t saved = g_last_access_addr;
    addr &= 0xFFFFFF;
    int ok = (addr & 1) == 0 && fetch_and_decode(addr, out);
    g_last_access_addr = saved;
    return ok ? out->length : 0;
}


static void record_discovery(uint32_t target) {
    target &= 0xFFFFFF;
    for (uint32_t i = 0; i < g_m68ki_discover_count; ++i)
        if (g_m68ki_discover[i] == target) return;
    if (g_m68ki_discover_count < 512) g_m68ki_discover[g_m68ki_discover_count++] = target;
}

static void push32(uint32_t v) {
    g_cpu.A[7] -= 4;
    m68k_write32(g_cpu.A[7], v);
}

static uint32_t pop32() {
    uint32_t v = m68k_read32(g_cpu.A[7]);
    g_cpu.A[7] += 4;
    return v;
}

enum ExecResult { EXEC_NEXT, EXEC_JUMP, EXEC_HALT, EXEC_EXCEPTION };

// Carries out one decoded instruction. On EXEC_JUMP *target holds the new PC;
// on EXEC_EXCEPTION the frame is built and PC is the handler's.
static ExecResult execute(const M68kInsn& in, uint32_t next, uint32_t* target) {
    switch (in.kind) {
    case K_BRA:
    case K_BCC:
    case K_DBCC:
        if (!m68k_branch_taken(in)) return EXEC_NEXT;
        *target = in.target;
        return EXEC_JUMP;
    case K_BSR:
        push32(next);
        record_discovery(in.target);
        *target = in.target;
        return EXEC_JUMP;
    case K_JMP:
    case K_JSR: {
        if (!m68k_ea_in(in.src_ea, EAC_CONTROL)) return EXEC_HALT;
        uint32_t t = m68k_ea_address(in, in.src_ea, in.src_ext);
        if (in.kind == K_JSR) push32(next);
        record_discovery(t);
        *target = t;
        return EXEC_JUMP;
    }
    case K_RTS:
        *target = pop32();
        return EXEC_JUMP;
    case K_RTR: {
        uint16_t ccr = m68k_read16(g_cpu.A[7]);
        g_cpu.A[7] += 2;
        m68k_write_ccr(ccr);
        *target = pop32();
        return EXEC_JUMP;
    }
    case K_RTE: {
        // SCC68070 frames: 8 bytes, or 34 for the long bus/address error frame.
        uint32_t sp = g_cpu.A[7];
        uint16_t sr = m68k_read16(sp);
        uint32_t pc = m68k_read32(sp + 2);
        uint16_t format = m68k_read16(sp + 6);
        g_cpu.A[7] = sp + ((format >> 12) == 0xF ? 34 : 8);
        m68k_set_sr(uint16_t(sr & kM68kSrMask));
        *target = pc;
        return EXEC_JUMP;
    }
    case K_TRAP:
        g_cpu.PC = next;
        g_cpu.PC = m68k_raise_exception_frame(uint8_t(32 + (in.imm & 15))) & 0xFFFFFF;
        return EXEC_EXCEPTION;
    case K_STOP:
        g_cpu.PC = next;
        genesis_stop_until_interrupt(uint16_t(in.imm & kM68kSrMask));
        return EXEC_NEXT;
    default:
        break;
    }
    int rc = m68k_op_execute(in);
    if (rc == M68K_OP_DONE) return EXEC_NEXT;
    if (rc == M68K_OP_ILLEGAL && m68k_op_covers_kind(in.kind)) s_illegal_ea = 1;
    if (rc == M68K_OP_ZERO_DIVIDE) {
        // As the SCC68070: zero-divide exception with PC at the next instruction.
        g_cpu.PC = next;
        g_cpu.PC = m68k_raise_exception_frame(5) & 0xFFFFFF;
        return EXEC_EXCEPTION;
    }
    return EXEC_HALT;
}

static void charge(uint32_t cycles) {
    g_audio_cycle_counter += cycles;
    uint32_t total = g_cycle_accumulator + cycles;
    g_cycle_accumulator = 0;
    mcd212_tick(total);
}

int m68k_interp_step() {
    uint32_t pc = g_cpu.PC & 0xFFFFFF;
    if (pc & 1) {
        g_m68ki_bad_pc = pc;
        return INTERP_ODD_PC;
    }
    debug_trace_block();
    debug_trace_interp(pc);

    M68kInsn in;
    if (!fetch_and_decode(pc, &in)) {
        g_m68ki_bad_pc = pc;
        g_m68ki_bad_op = uint16_t(s_win[0] << 8 | s_win[1]);
        return INTERP_HALT;
    }
    const uint32_t cycles = m68k_cycles(in);
    const uint32_t next = (pc + in.length) & 0xFFFFFF;

    jmp_buf saved_env;
    memcpy(saved_env, s_bus_env, sizeof(jmp_buf));
    const int saved_armed = s_bus_armed;
    if (setjmp(s_bus_env) != 0) {
        // A bus error inside the instruction: writes already made stay.
        memcpy(s_bus_env, saved_env, sizeof(jmp_buf));
        s_bus_armed = saved_armed;
        g_fault_opcode = in.words[0];
        g_cpu.PC = next;
        g_cpu.PC = m68k_raise_exception_frame(2) & 0xFFFFFF;
        runtime_defer_exception_cycles(kBusErrorCycles);
        return INTERP_DONE;
    }
    s_bus_armed = 1;
    s_illegal_ea = 0;
    uint32_t target = 0;
    ExecResult r = execute(in, next, &target);
    memcpy(s_bus_env, saved_env, sizeof(jmp_buf));
    s_bus_armed = saved_armed;

    if (r == EXEC_HALT || s_illegal_ea) {
        g_m68ki_bad_op = in.words[0];
        g_m68ki_bad_pc = pc;
        return INTERP_HALT;
    }
    if (r == EXEC_EXCEPTION) {
        runtime_defer_exception_cycles(cycles);
        return INTERP_DONE;
    }
    if (in.kind != K_STOP) g_cpu.PC = (r == EXEC_JUMP ? target : next) & 0xFFFFFF;
    charge(cycles);
    return INTERP_DONE;
}

static int run_loop(uint32_t pc, uint32_t return_pc, bool stop_at_known) {
    g_m68ki_insn_count = 0;
    g_m68ki_discover_count = 0;
    const uint32_t start = pc & 0xFFFFFF;
    g_cpu.PC = start;
    const uint32_t ret = return_pc & 0xFFFFFF;
    while (return_pc == 0 || (g_cpu.PC & 0xFFFFFF) != ret) {
        uint32_t cur = g_cpu.PC & 0xFFFFFF;
        if (stop_at_known && cur != start && dispatch_has_addr(cur)) return INTERP_KNOWN;
        int rc = m68k_interp_step();
        if (rc != INTERP_DONE) return rc;
        if (g_halted) return INTERP_DONE;
        if (++g_m68ki_insn_count > kStepLimit) {
            g_m68ki_bad_pc = g_cpu.PC & 0xFFFFFF;
            return INTERP_STEP_LIMIT;
        }
    }
    return INTERP_DONE;
}

int m68k_interp_run_until_known(uint32_t pc, uint32_t return_pc) { return run_loop(pc, return_pc, true); }

int m68k_interp_run(uint32_t pc, uint32_t stop_pc) { return run_loop(pc, stop_pc, false); }

int m68k_interp_bus_error(uint32_t addr) {
    if (!s_bus_armed) return 0;
    g_fault_addr = addr;
    s_bus_armed = 0;
    longjmp(s_bus_env, 1);
}

void m68k_interp_abandon_run() { s_bus_armed = 0; }
