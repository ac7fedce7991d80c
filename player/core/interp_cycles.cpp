// Cycle table of the SCC68070 as charged by the interpreter and by the
// generated code: a base per kind and size plus the effective-address costs.
// Register-to-register ALU work is 7 cycles; a memory operand adds its cost
// from cyc_ea, and a read-modify-write adds the store (4 word, 8 long).
#include "player/core/interp.h"

#include "player/core/cpu.h"

// Prices one decoded instruction in cycles without carrying it out. m68k_cycles selects by kind,
// hands shifts and MOVEM to their own helpers and builds most other charges from cyc_ea, with
// store_cost for results written back to memory. Only register-count shifts read g_cpu, which
// m68k_cycles_depend_on_registers reports.
uint32_t cyc_ea(uint8_t ea, int8_t size) {
    if (ea == EA_NONE) return 0;
    const bool lng = size == SZ_LONG;
    switch (ea >> 3) {
    case 0:
    case 1: return 0;
    case 2:
    case 3: return lng ? 8 : 4;
    case 4: return lng ? 11 : 7;
    case 5: return lng ? 15 : 11;
    case 6: return lng ? 18 : 14;
    default:
        // Mode 7 has no address register; its low three bits select absolute word, absolute long,
        // PC with displacement, PC with index, or immediate.
        switch (ea & 7) {
        case 0: return lng ? 12 : 8;
        case 1: return lng ? 16 : 12;
        case 2: return lng ? 15 : 11;
        case 3: return lng ? 18 : 14;
        case 4: return lng ? 8 : 4;
        default: return 0;
        }
    }
}

static bool is_reg(uint8_t ea) { return ea != EA_NONE && (ea >> 3) <= 1; }
static uint32_t store_cost(int8_t size) { return size == SZ_LONG ? 8 : 4; }

// Register shifts: 13 + 3 per position; the count comes from the opcode or,
// modulo 64, from a data register.
static uint32_t shift_cycles(const M68kInsn& in) {
    // A shift in memory is priced as a word whatever in.size says: on (A0) it costs 16 + 4 + 4 =
    // 24.
    if (!is_reg(in.dst_ea)) return 16 + cyc_ea(in.dst_ea, SZ_WORD) + 4;
    // With aux set, imm is a data register number, not a count. A register holding 65 gives a
    // count of 1, so 16 cycles.
    uint32_t count = in.aux ? (g_cpu.D[in.imm & 7] & 63) : in.imm;
    return 13 + 3 * count;
}

// MOVEM: a base of 26 with (An), (An)+ or -(An), more for modes that need an
// extension word, plus 11 per long (7 per word) register moved.
static uint32_t movem_cycles(const M68kInsn& in) {
    uint8_t ea = in.dir ? in.src_ea : in.dst_ea;
    // Only the number of mask bits matters, so the reversed register order of the -(An) form needs
    // no special handling.
    uint32_t n = __builtin_popcount(in.imm & 0xFFFF);
    uint32_t per = in.size == SZ_LONG ? 11 : 7;
    uint32_t mode = ea >> 3;
    uint32_t extra = 0;
    // The operand cost counts only above 7 and is taken at word size even for long transfers.
    // Three long registers at an absolute long address cost 26 + (12 - 7) + 33 = 64.
    if (mode != 2 && mode != 3 && mode != 4) {
        uint32_t c = cyc_ea(ea, SZ_WORD);
        extra = c > 7 ? c - 7 : 0;
    }
    return 26 + extra + per * n;
}

// Call it before the instruction executes, as m68k_interp_step does: a shift may overwrite the
// register that holds its own count.
uint32_t m68k_cycles(const M68kInsn& in) {
    const int8_t sz = in.size;
    // Shift kinds must leave here, since the switch has no case for them and would charge the
    // default 14.
    if (m68k_is_shift_kind(in.kind)) return shift_cycles(in);
    switch (in.kind) {
    case K_MOVE: return 7 + cyc_ea(in.src_ea, sz) + cyc_ea(in.dst_ea, sz);
    case K_MOVEA: return 7 + cyc_ea(in.src_ea, sz);
    case K_MOVEQ:
    case K_SWAP:
    case K_EXG:
    case K_EXT:
    case K_NOP:
    case K_MOVE_USP: return 7;
    case K_CLR:
    // A negative size is priced as a byte.
    case K_SCC: return 7 + cyc_ea(in.dst_ea, sz < 0 ? int8_t(SZ_BYTE) : sz);
    case K_TST: return 7 + cyc_ea(in.dst_ea, sz);
    case K_NEG:
    case K_NEGX:
    case K_NOT:
        return is_reg(in.dst_ea) ? 7 : 7 + cyc_ea(in.dst_ea, sz) + store_cost(sz);
    case K_NBCD: return is_reg(in.dst_ea) ? 7 : 7 + cyc_ea(in.dst_ea, SZ_BYTE) + 4;
    case K_ADD:
    case K_SUB:
    case K_AND:
    case K_OR:
    case K_EOR:
    case K_CMP:
        // With a data register as destination the source is the operand to price; otherwise the
        // destination is, plus the write-back. ADD.W D0,(A0) costs 7 + 4 + 4 = 15, and CMP never
        // pays the store.
        if (in.dst_ea != EA_NONE && (in.dst_ea >> 3) == 0) return 7 + cyc_ea(in.src_ea, sz);
        return 7 + cyc_ea(in.dst_ea, sz) + (in.kind == K_CMP ? 0 : store_cost(sz));
    case K_ADDA:
    case K_SUBA:
    case K_CMPA: return 7 + cyc_ea(in.src_ea, sz);
    case K_ADDI:
    case K_SUBI:
    case K_ANDI:
    case K_ORI:
    case K_EORI:
    case K_CMPI: {
        // The base already covers fetching the immediate, so src_ea is not added. ADDI.L to (A0)
        // costs 18 + 8 + 8 = 34.
        uint32_t base = sz == SZ_LONG ? 18 : 14;
        if (is_reg(in.dst_ea)) return base;
        return base + cyc_ea(in.dst_ea, sz) + (in.kind == K_CMPI ? 0 : store_cost(sz));
    }
    case K_ADDQ:
    case K_SUBQ: return is_reg(in.dst_ea) ? 7 : 7 + cyc_ea(in.dst_ea, sz) + store_cost(sz);
    case K_ADDX:
    case K_SUBX:
    case K_ABCD:
    case K_SBCD: {
        int8_t s = in.kind == K_ABCD || in.kind == K_SBCD ? int8_t(SZ_BYTE) : sz;
        if (is_reg(in.dst_ea)) return 7;
        // Both memory operands use the same mode, so the source cost is doubled: ADDX.L
        // -(A0),-(A1) costs 7 + 22 + 8 = 37.
        return 7 + 2 * cyc_ea(in.src_ea, s) + store_cost(s);
    }
    case K_CMPM: return 7 + 2 * cyc_ea(in.src_ea, sz);
    case K_MULU:
    case K_MULS: return 76 + cyc_ea(in.src_ea, SZ_WORD);
    case K_DIVU: return 130 + cyc_ea(in.src_ea, SZ_WORD);
    case K_DIVS: return 169 + cyc_ea(in.src_ea, SZ_WORD);
    case K_BTST:
    case K_BCHG:
    case K_BCLR:
    case K_BSET: {
        // BSET on (A0) with aux clear costs 7 + 4, then 4 for the operand and 4 for the store, 19
        // in all.
        uint32_t c = 7 + (in.aux ? 0 : 4);
        if (is_reg(in.dst_ea)) return c;
        return c + cyc_ea(in.dst_ea, SZ_BYTE) + (in.kind == K_BTST ? 0 : 4);
    }
    case K_LEA: return 7 + cyc_ea(in.src_ea, SZ_WORD);
    case K_PEA: return 15 + cyc_ea(in.src_ea, SZ_WORD);
    case K_LINK: return 25;
    case K_UNLK: return 15;
    case K_MOVEM: return movem_cycles(in);
    case K_BRA:
    // Taken and untaken branches cost the same, so the charge needs no condition codes.
    case K_BCC: return 13;
    case K_BSR: return in.length > 2 ? 22 : 17;
    case K_DBCC: return 17;
    case K_JMP: return 7 + cyc_ea(in.src_ea, SZ_WORD);
    case K_JSR: return 14 + cyc_ea(in.src_ea, SZ_WORD);
    case K_RTS: return 15;
    case K_RTR: return 22;
    case K_RTE: return 39;
    case K_TRAP: return 52;
    case K_TRAPV: return 10;
    case K_MOVE_TO_SR:
    case K_MOVE_TO_CCR: return 14 + cyc_ea(in.src_ea, SZ_WORD);
    case K_MOVE_FROM_SR: return 7 + cyc_ea(in.dst_ea, SZ_WORD);
    // STOP is among the kinds that end up here.
    default: return 14;
    }
}

// Must stay in step with shift_cycles: a charge that starts reading g_cpu has to be reported here
// as well.
bool m68k_cycles_depend_on_registers(const M68kInsn& in) {
    return m68k_is_shift_kind(in.kind) && is_reg(in.dst_ea) && in.aux != 0;
}
