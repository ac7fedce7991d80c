// Semantics of the 68000 instructions, shared by the interpreter and the
// generated code so that both compute the same results and condition codes.
//
// Every m68k_op_<name>(in) carries out one non-control-transfer instruction on
// g_cpu and guest memory (through the six accessors of memory.h only). It
// does not set PC, poll, count or charge: the caller does. Extension words
// come from in.words, never from memory, so a constexpr M68kInsn argument
// lets the compiler fold every addressing-mode switch away.
//
// Results: 0 carried out; 1 not carried out (addressing mode or size this
// kind may not use), with no side effect; 5 division by zero: the register
// and the flags other than N Z V C are unchanged (N Z V C clear), the source
// operand's postincrement/predecrement has happened as on the chip, and the
// caller raises vector 5 with PC at the next instruction and charges the
// instruction's cycles as exception-entry cycles (runtime_defer_exception_cycles).
#pragma once
#include <cstdint>

#include "player/core/cpu.h"
#include "player/core/decoder.h"
#include "player/core/memory.h"

enum : int { M68K_OP_DONE = 0, M68K_OP_ILLEGAL = 1, M68K_OP_ZERO_DIVIDE = 5 };

// ---------------------------------------------------------------------------
// Sizes

inline constexpr uint32_t m68k_size_mask(int size) {
    return size == SZ_BYTE ? 0xFFu : size == SZ_WORD ? 0xFFFFu : 0xFFFFFFFFu;
}
inline constexpr uint32_t m68k_size_msb(int size) {
    return size == SZ_BYTE ? 0x80u : size == SZ_WORD ? 0x8000u : 0x80000000u;
}
inline constexpr uint32_t m68k_size_bytes(int size) {
    return size == SZ_BYTE ? 1u : size == SZ_WORD ? 2u : 4u;
}
inline constexpr uint32_t m68k_size_bits(int size) { return m68k_size_bytes(size) * 8; }
inline constexpr uint32_t m68k_sext(uint32_t v, int size) {
    return size == SZ_BYTE ? uint32_t(int32_t(int8_t(v))) : size == SZ_WORD ? uint32_t(int32_t(int16_t(v))) : v;
}

// ---------------------------------------------------------------------------
// Addressing-mode classes. An effective-address field maps to one of twelve
// classes; each instruction names the set of classes it accepts.

enum : uint32_t {
    EAC_DN = 1u << 0, EAC_AN = 1u << 1, EAC_IND = 1u << 2, EAC_POST = 1u << 3,
    EAC_PRE = 1u << 4, EAC_D16 = 1u << 5, EAC_IDX = 1u << 6, EAC_ABSW = 1u << 7,
    EAC_ABSL = 1u << 8, EAC_PCD = 1u << 9, EAC_PCX = 1u << 10, EAC_IMM = 1u << 11,
    EAC_ALL = 0xFFFu,
    EAC_DATA = EAC_ALL & ~EAC_AN,
    EAC_MEMORY = EAC_DATA & ~EAC_DN,
    EAC_ALTERABLE = EAC_ALL & ~(EAC_PCD | EAC_PCX | EAC_IMM),
    EAC_DATA_ALT = EAC_DATA & EAC_ALTERABLE,
    EAC_MEM_ALT = EAC_MEMORY & EAC_ALTERABLE,
    EAC_CONTROL = EAC_IND | EAC_D16 | EAC_IDX | EAC_ABSW | EAC_ABSL | EAC_PCD | EAC_PCX,
};

inline constexpr uint32_t m68k_ea_class(uint8_t ea) {
    if (ea == EA_NONE || ea > 0x3F) return 0;
    uint32_t mode = ea >> 3;
    if (mode < 7) return 1u << mode;
    uint32_t reg = ea & 7;
    return reg <= 4 ? 1u << (7 + reg) : 0;
}
inline constexpr bool m68k_ea_in(uint8_t ea, uint32_t classes) { return (m68k_ea_class(ea) & classes) != 0; }
inline constexpr bool m68k_ea_is_dn(uint8_t ea) { return (ea >> 3) == 0; }
inline constexpr bool m68k_ea_is_an(uint8_t ea) { return (ea >> 3) == 1; }

// ---------------------------------------------------------------------------
// Sized memory and register access

inline uint32_t m68k_read_sz(uint32_t addr, int size) {
    if (size == SZ_BYTE) return m68k_read8(addr);
    if (size == SZ_WORD) return m68k_read16(addr);
    return m68k_read32(addr);
}
inline void m68k_write_sz(uint32_t addr, int size, uint32_t v) {
    if (size == SZ_BYTE) m68k_write8(addr, uint8_t(v));
    else if (size == SZ_WORD) m68k_write16(addr, uint16_t(v));
    else m68k_write32(addr, v);
}
inline void m68k_set_dn(uint32_t reg, int size, uint32_t v) {
    uint32_t m = m68k_size_mask(size);
    g_cpu.D[reg] = (g_cpu.D[reg] & ~m) | (v & m);
}
// Registers numbered 0-7 D0-D7, 8-15 A0-A7 (MOVEM and EXG order).
inline uint32_t m68k_get_reg16(uint32_t n) { return n < 8 ? g_cpu.D[n] : g_cpu.A[n - 8]; }
inline void m68k_set_reg16(uint32_t n, uint32_t v) {
    if (n < 8) g_cpu.D[n] = v;
    else g_cpu.A[n - 8] = v;
}

// ---------------------------------------------------------------------------
// Effective addresses

// (d8,base,Xn) with a brief extension word; the 68000 ignores bits 8-10.
inline uint32_t m68k_index_address(uint32_t base, uint16_t ext) {
    uint32_t r = (ext >> 12) & 7;
    uint32_t x = (ext & 0x8000) ? g_cpu.A[r] : g_cpu.D[r];
    if (!(ext & 0x0800)) x = uint32_t(int32_t(int16_t(x)));
    return base + x + uint32_t(int32_t(int8_t(ext & 0xFF)));
}

// Address of a control addressing mode ((An), (d16,An), (d8,An,Xn), abs.W,
// abs.L, (d16,PC), (d8,PC,Xn)), with no side effect. ext_index is the index in
// in.words of the mode's first extension word; PC-relative modes are relative
// to that word's own address.
inline uint32_t m68k_ea_address(const M68kInsn& in, uint8_t ea, uint32_t ext_index) {
    uint32_t r = ea & 7;
    switch (ea >> 3) {
    case 2: return g_cpu.A[r];
    case 3: return g_cpu.A[r];
    case 4: return g_cpu.A[r];
    case 5: return g_cpu.A[r] + uint32_t(int32_t(int16_t(in.words[ext_index])));
    case 6: return m68k_index_address(g_cpu.A[r], in.words[ext_index]);
    case 7:
        switch (r) {
        case 0: return uint32_t(int32_t(int16_t(in.words[ext_index])));
        case 1: return uint32_t(in.words[ext_index]) << 16 | in.words[ext_index + 1];
        case 2: return in.addr + 2 * ext_index + uint32_t(int32_t(int16_t(in.words[ext_index])));
        case 3: return m68k_index_address(in.addr + 2 * ext_index, in.words[ext_index]);
        default: return 0;
        }
    default: return 0;
    }
}

// Stack-pointer steps of (A7)+ and -(A7) are 2 for byte operands.
inline constexpr uint32_t m68k_ea_step(uint32_t reg, int size) {
    return (size == SZ_BYTE && reg == 7) ? 2u : m68k_size_bytes(size);
}

// Address of a memory mode, performing postincrement / predecrement.
inline uint32_t m68k_ea_calc(const M68kInsn& in, uint8_t ea, uint32_t ext_index, int size) {
    uint32_t r = ea & 7;
    switch (ea >> 3) {
    case 3: {
        uint32_t a = g_cpu.A[r];
        g_cpu.A[r] = a + m68k_ea_step(r, size);
        return a;
    }
    case 4:
        g_cpu.A[r] -= m68k_ea_step(r, size);
        return g_cpu.A[r];
    default: return m68k_ea_address(in, ea, ext_index);
    }
}

inline uint32_t m68k_imm_value(const M68kInsn& in, uint32_t ext_index, int size) {
    if (size == SZ_LONG) return uint32_t(in.words[ext_index]) << 16 | in.words[ext_index + 1];
    if (size == SZ_WORD) return in.words[ext_index];
    return in.words[ext_index] & 0xFFu;
}

// Operand value (masked to the size) of any mode.
inline uint32_t m68k_ea_read(const M68kInsn& in, uint8_t ea, uint32_t ext_index, int size) {
    uint32_t r = ea & 7;
    switch (ea >> 3) {
    case 0: return g_cpu.D[r] & m68k_size_mask(size);
    case 1: return g_cpu.A[r] & m68k_size_mask(size);
    case 7:
        if (r == 4) return m68k_imm_value(in, ext_index, size);
        [[fallthrough]];
    default: return m68k_read_sz(m68k_ea_calc(in, ea, ext_index, size), size);
    }
}

// Store to a data-alterable mode (Dn keeps the bits above the size).
inline void m68k_ea_write(const M68kInsn& in, uint8_t ea, uint32_t ext_index, int size, uint32_t v) {
    if ((ea >> 3) == 0) {
        m68k_set_dn(ea & 7, size, v);
        return;
    }
    m68k_write_sz(m68k_ea_calc(in, ea, ext_index, size), size, v);
}

// Read-modify-write: fetch once (side effects once), store back to the same place.
inline uint32_t m68k_ea_fetch(const M68kInsn& in, uint8_t ea, uint32_t ext_index, int size, uint32_t* loc) {
    if ((ea >> 3) == 0) {
        *loc = ea & 7;
        return g_cpu.D[ea & 7] & m68k_size_mask(size);
    }
    uint32_t a = m68k_ea_calc(in, ea, ext_index, size);
    *loc = a;
    return m68k_read_sz(a, size);
}
inline void m68k_ea_store(uint8_t ea, int size, uint32_t loc, uint32_t v) {
    if ((ea >> 3) == 0) m68k_set_dn(loc, size, v);
    else m68k_write_sz(loc, size, v);
}

// ---------------------------------------------------------------------------
// Condition codes

// Sets the condition codes in mask to those of f. Masking f as well lets the
// compiler see that a later setting of the same codes makes this one dead.
inline void m68k_set_cc(uint32_t mask, uint32_t f) { g_cpu.SR = uint16_t((g_cpu.SR & ~mask) | (f & mask)); }

inline void flags_logic(uint32_t r, int size) {
    r &= m68k_size_mask(size);
    uint16_t f = (r & m68k_size_msb(size)) ? SR_N : 0;
    if (r == 0) f |= SR_Z;
    m68k_set_cc(SR_N | SR_Z | SR_V | SR_C, f);
}

// r = d + s (+ carry in). Carry and overflow follow from the sign bits, which
// holds with or without a carry in.
inline uint16_t m68k_add_cv(uint32_t s, uint32_t d, uint32_t r, int size) {
    uint32_t msb = m68k_size_msb(size);
    uint16_t f = 0;
    if (((s & d) | (~r & (s | d))) & msb) f |= SR_C;
    if (((s ^ r) & (d ^ r)) & msb) f |= SR_V;
    return f;
}
// r = d - s (- borrow in).
inline uint16_t m68k_sub_cv(uint32_t s, uint32_t d, uint32_t r, int size) {
    uint32_t msb = m68k_size_msb(size);
    uint16_t f = 0;
    if (((s & ~d) | (r & ~d) | (s & r)) & msb) f |= SR_C;
    if (((s ^ d) & (r ^ d)) & msb) f |= SR_V;
    return f;
}
inline uint16_t m68k_nz(uint32_t r, int size) {
    r &= m68k_size_mask(size);
    return uint16_t(((r & m68k_size_msb(size)) ? SR_N : 0) | (r == 0 ? SR_Z : 0));
}

inline void flags_add(uint32_t s, uint32_t d, uint32_t r, int size) {
    uint16_t cv = m68k_add_cv(s, d, r, size);
    uint16_t x = (cv & SR_C) ? SR_X : 0;
    m68k_set_cc(0x1F, x | cv | m68k_nz(r, size));
}
inline void flags_sub(uint32_t s, uint32_t d, uint32_t r, int size) {
    uint16_t cv = m68k_sub_cv(s, d, r, size);
    uint16_t x = (cv & SR_C) ? SR_X : 0;
    m68k_set_cc(0x1F, x | cv | m68k_nz(r, size));
}
// CMP leaves X.
inline void flags_cmp(uint32_t s, uint32_t d, uint32_t r, int size) {
    uint16_t cv = m68k_sub_cv(s, d, r, size);
    m68k_set_cc(0x0F, cv | m68k_nz(r, size));
}
// ADDX / SUBX: X and C together; Z is only ever cleared (by a non-zero result).
inline void m68k_flags_x(uint16_t cv, uint32_t r, int size) {
    r &= m68k_size_mask(size);
    uint16_t sr = g_cpu.SR;
    uint16_t z = (r == 0) ? uint16_t(sr & SR_Z) : uint16_t(0);
    uint16_t x = (cv & SR_C) ? SR_X : 0;
    uint16_t n = (r & m68k_size_msb(size)) ? SR_N : 0;
    m68k_set_cc(0x1F, x | n | z | cv);
}
inline void flags_addx(uint32_t s, uint32_t d, uint32_t r, int size) { m68k_flags_x(m68k_add_cv(s, d, r, size), r, size); }
inline void flags_subx(uint32_t s, uint32_t d, uint32_t r, int size) { m68k_flags_x(m68k_sub_cv(s, d, r, size), r, size); }

// All 16 conditions: T F HI LS CC CS NE EQ VC VS PL MI GE LT GT LE.
inline bool m68k_eval_cond(uint32_t cond, uint16_t sr) {
    bool c = sr & SR_C, v = sr & SR_V, z = sr & SR_Z, n = sr & SR_N;
    switch (cond & 15) {
    case 0: return true;
    case 1: return false;
    case 2: return !c && !z;
    case 3: return c || z;
    case 4: return !c;
    case 5: return c;
    case 6: return !z;
    case 7: return z;
    case 8: return !v;
    case 9: return v;
    case 10: return !n;
    case 11: return n;
    case 12: return n == v;
    case 13: return n != v;
    case 14: return !z && n == v;
    default: return z || n != v;
    }
}
inline bool eval_cond(uint32_t cond, uint16_t sr) { return m68k_eval_cond(cond, sr); }

// ---------------------------------------------------------------------------
// Control transfers (the caller moves PC, pushes and charges)

// Bcc / BRA / BSR: whether the branch is taken. DBcc: carries out the
// decrement (condition false: Dn.w -= 1) and tells whether it branches.
inline bool m68k_branch_taken(const M68kInsn& in) {
    switch (in.kind) {
    case K_BRA:
    case K_BSR: return true;
    case K_BCC: return m68k_eval_cond(in.imm, g_cpu.SR);
    case K_DBCC: {
        if (m68k_eval_cond(in.imm, g_cpu.SR)) return false;
        uint32_t r = uint32_t(in.reg) & 7;
        uint16_t w = uint16_t(g_cpu.D[r] - 1);
        g_cpu.D[r] = (g_cpu.D[r] & 0xFFFF0000u) | w;
        return w != 0xFFFF;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Data movement

inline bool m68k_legal_move(const M68kInsn& in) {
    if (in.size < 0 || in.size > 2) return false;
    uint32_t src = EAC_ALL;
    if (in.size == SZ_BYTE) src &= ~EAC_AN;
    return m68k_ea_in(in.src_ea, src) && m68k_ea_in(in.dst_ea, EAC_DATA_ALT);
}
inline int m68k_op_move(const M68kInsn& in) {
    if (!m68k_legal_move(in)) return M68K_OP_ILLEGAL;
    uint32_t v = m68k_ea_read(in, in.src_ea, in.src_ext, in.size);
    flags_logic(v, in.size);
    m68k_ea_write(in, in.dst_ea, in.dst_ext, in.size, v);
    return M68K_OP_DONE;
}

inline bool m68k_legal_moveq(const M68kInsn& in) { return in.reg >= 0 && in.reg < 8; }
inline int m68k_op_moveq(const M68kInsn& in) {
    if (!m68k_legal_moveq(in)) return M68K_OP_ILLEGAL;
    g_cpu.D[in.reg] = in.imm;
    flags_logic(in.imm, SZ_LONG);
    return M68K_OP_DONE;
}

inline bool m68k_legal_movea(const M68kInsn& in) {
    return (in.size == SZ_WORD || in.size == SZ_LONG) && m68k_ea_in(in.src_ea, EAC_ALL) && in.reg >= 0 && in.reg < 8;
}
inline int m68k_op_movea(const M68kInsn& in) {
    if (!m68k_legal_movea(in)) return M68K_OP_ILLEGAL;
    uint32_t v = m68k_ea_read(in, in.src_ea, in.src_ext, in.size);
    g_cpu.A[in.reg] = m68k_sext(v, in.size);
    return M68K_OP_DONE;
}

// MOVEM: registers to memory takes (An), -(An) and the alterable control
// modes; memory to registers takes (An)+ and the control modes. With -(An)
// the mask is reversed (bit 0 = A7) and the registers are stored from A7 down
// to D0; the address register itself is stored with its value before the
// instruction. Word loads are sign-extended into the whole register; with
// (An)+ the final address wins over a value loaded into An.
inline bool m68k_legal_movem(const M68kInsn& in) {
    if (in.size != SZ_WORD && in.size != SZ_LONG) return false;
    if (in.dir) return m68k_ea_in(in.src_ea, EAC_CONTROL | EAC_POST);
    return m68k_ea_in(in.dst_ea, (EAC_CONTROL & EAC_ALTERABLE) | EAC_PRE);
}
inline int m68k_op_movem(const M68kInsn& in) {
    if (!m68k_legal_movem(in)) return M68K_OP_ILLEGAL;
    uint32_t mask = in.imm & 0xFFFF;
    uint32_t step = m68k_size_bytes(in.size);
    if (in.dir) {
        uint8_t ea = in.src_ea;
        uint32_t r = ea & 7;
        uint32_t a = (ea >> 3) == 3 ? g_cpu.A[r] : m68k_ea_address(in, ea, in.src_ext);
        for (uint32_t i = 0; i < 16; ++i) {
            if (!(mask & (1u << i))) continue;
            uint32_t v = m68k_read_sz(a, in.size);
            m68k_set_reg16(i, m68k_sext(v, in.size));
            a += step;
        }
        if ((ea >> 3) == 3) g_cpu.A[r] = a;
    } else {
        uint8_t ea = in.dst_ea;
        uint32_t r = ea & 7;
        if ((ea >> 3) == 4) {
            uint32_t a = g_cpu.A[r];
            for (uint32_t i = 0; i < 16; ++i) {
                if (!(mask & (1u << i))) continue;
                a -= step;
                m68k_write_sz(a, in.size, m68k_get_reg16(15 - i));
            }
            g_cpu.A[r] = a;
        } else {
            uint32_t a = m68k_ea_address(in, ea, in.dst_ext);
            for (uint32_t i = 0; i < 16; ++i) {
                if (!(mask & (1u << i))) continue;
                m68k_write_sz(a, in.size, m68k_get_reg16(i));
                a += step;
            }
        }
    }
    return M68K_OP_DONE;
}

inline bool m68k_legal_lea(const M68kInsn& in) { return m68k_ea_in(in.src_ea, EAC_CONTROL) && in.reg >= 0 && in.reg < 8; }
inline int m68k_op_lea(const M68kInsn& in) {
    if (!m68k_legal_lea(in)) return M68K_OP_ILLEGAL;
    g_cpu.A[in.reg] = m68k_ea_address(in, in.src_ea, in.src_ext);
    return M68K_OP_DONE;
}

inline bool m68k_legal_pea(const M68kInsn& in) { return m68k_ea_in(in.src_ea, EAC_CONTROL); }
inline int m68k_op_pea(const M68kInsn& in) {
    if (!m68k_legal_pea(in)) return M68K_OP_ILLEGAL;
    uint32_t a = m68k_ea_address(in, in.src_ea, in.src_ext);
    g_cpu.A[7] -= 4;
    m68k_write32(g_cpu.A[7], a);
    return M68K_OP_DONE;
}

inline bool m68k_legal_reg(const M68kInsn& in) { return in.reg >= 0 && in.reg < 8; }

// LINK stores An as it was before the push (for A7 too).
inline int m68k_op_link(const M68kInsn& in) {
    if (!m68k_legal_reg(in)) return M68K_OP_ILLEGAL;
    uint32_t v = g_cpu.A[in.reg];
    g_cpu.A[7] -= 4;
    m68k_write32(g_cpu.A[7], v);
    g_cpu.A[in.reg] = g_cpu.A[7];
    g_cpu.A[7] += in.imm;
    return M68K_OP_DONE;
}

inline int m68k_op_unlk(const M68kInsn& in) {
    if (!m68k_legal_reg(in)) return M68K_OP_ILLEGAL;
    g_cpu.A[7] = g_cpu.A[in.reg];
    uint32_t v = m68k_read32(g_cpu.A[7]);
    g_cpu.A[7] += 4;
    g_cpu.A[in.reg] = v;
    return M68K_OP_DONE;
}

inline bool m68k_legal_exg(const M68kInsn& in) { return in.reg >= 0 && in.reg < 16 && in.imm < 16; }
inline int m68k_op_exg(const M68kInsn& in) {
    if (!m68k_legal_exg(in)) return M68K_OP_ILLEGAL;
    uint32_t x = m68k_get_reg16(uint32_t(in.reg));
    uint32_t y = m68k_get_reg16(in.imm);
    m68k_set_reg16(uint32_t(in.reg), y);
    m68k_set_reg16(in.imm, x);
    return M68K_OP_DONE;
}

inline int m68k_op_swap(const M68kInsn& in) {
    if (!m68k_legal_reg(in)) return M68K_OP_ILLEGAL;
    uint32_t v = g_cpu.D[in.reg];
    v = v >> 16 | v << 16;
    g_cpu.D[in.reg] = v;
    flags_logic(v, SZ_LONG);
    return M68K_OP_DONE;
}

// EXT.W sign-extends the low byte into the word, EXT.L the word into the long.
inline bool m68k_legal_ext(const M68kInsn& in) { return m68k_legal_reg(in) && (in.size == SZ_WORD || in.size == SZ_LONG); }
inline int m68k_op_ext(const M68kInsn& in) {
    if (!m68k_legal_ext(in)) return M68K_OP_ILLEGAL;
    uint32_t d = g_cpu.D[in.reg];
    if (in.size == SZ_WORD) {
        uint32_t v = m68k_sext(d, SZ_BYTE) & 0xFFFF;
        m68k_set_dn(uint32_t(in.reg), SZ_WORD, v);
        flags_logic(v, SZ_WORD);
    } else {
        uint32_t v = m68k_sext(d, SZ_WORD);
        g_cpu.D[in.reg] = v;
        flags_logic(v, SZ_LONG);
    }
    return M68K_OP_DONE;
}

// ---------------------------------------------------------------------------
// Single-operand operations

inline bool m68k_legal_unary(const M68kInsn& in) {
    return in.size >= 0 && in.size <= 2 && m68k_ea_in(in.dst_ea, EAC_DATA_ALT);
}

inline int m68k_op_clr(const M68kInsn& in) {
    if (!m68k_legal_unary(in)) return M68K_OP_ILLEGAL;
    m68k_ea_write(in, in.dst_ea, in.dst_ext, in.size, 0);
    g_cpu.SR = uint16_t((g_cpu.SR & ~(SR_N | SR_V | SR_C)) | SR_Z);
    return M68K_OP_DONE;
}

inline int m68k_op_tst(const M68kInsn& in) {
    if (!m68k_legal_unary(in)) return M68K_OP_ILLEGAL;
    flags_logic(m68k_ea_read(in, in.dst_ea, in.dst_ext, in.size), in.size);
    return M68K_OP_DONE;
}

inline int m68k_op_neg(const M68kInsn& in) {
    if (!m68k_legal_unary(in)) return M68K_OP_ILLEGAL;
    uint32_t loc;
    uint32_t d = m68k_ea_fetch(in, in.dst_ea, in.dst_ext, in.size, &loc);
    uint32_t r = (0 - d) & m68k_size_mask(in.size);
    flags_sub(d, 0, r, in.size);
    m68k_ea_store(in.dst_ea, in.size, loc, r);
    return M68K_OP_DONE;
}

inline int m68k_op_negx(const M68kInsn& in) {
    if (!m68k_legal_unary(in)) return M68K_OP_ILLEGAL;
    uint32_t loc;
    uint32_t d = m68k_ea_fetch(in, in.dst_ea, in.dst_ext, in.size, &loc);
    uint32_t x = (g_cpu.SR & SR_X) ? 1 : 0;
    uint32_t r = (0 - d - x) & m68k_size_mask(in.size);
    flags_subx(d, 0, r, in.size);
    m68k_ea_store(in.dst_ea, in.size, loc, r);
    return M68K_OP_DONE;
}

inline int m68k_op_not(const M68kInsn& in) {
    if (!m68k_legal_unary(in)) return M68K_OP_ILLEGAL;
    uint32_t loc;
    uint32_t d = m68k_ea_fetch(in, in.dst_ea, in.dst_ext, in.size, &loc);
    uint32_t r = ~d & m68k_size_mask(in.size);
    flags_logic(r, in.size);
    m68k_ea_store(in.dst_ea, in.size, loc, r);
    return M68K_OP_DONE;
}

inline bool m68k_legal_scc(const M68kInsn& in) { return m68k_ea_in(in.dst_ea, EAC_DATA_ALT); }
inline int m68k_op_scc(const M68kInsn& in) {
    if (!m68k_legal_scc(in)) return M68K_OP_ILLEGAL;
    m68k_ea_write(in, in.dst_ea, in.dst_ext, SZ_BYTE, m68k_eval_cond(in.imm, g_cpu.SR) ? 0xFF : 0);
    return M68K_OP_DONE;
}

// ---------------------------------------------------------------------------
// Two-operand arithmetic and logic: dst op= src.

// <ea>,Dn takes any source the operation accepts (An not as a byte);
// Dn,<ea> needs a memory-alterable destination.
inline bool m68k_legal_binary(const M68kInsn& in, uint32_t src_classes) {
    if (in.size < 0 || in.size > 2) return false;
    if (in.size == SZ_BYTE) src_classes &= ~EAC_AN;
    if (m68k_ea_is_dn(in.dst_ea) && in.dst_ea != EA_NONE) return m68k_ea_in(in.src_ea, src_classes);
    return m68k_ea_is_dn(in.src_ea) && in.src_ea != EA_NONE && m68k_ea_in(in.dst_ea, EAC_MEM_ALT);
}

// Read-modify-write of the destination with one ALU operation: the shared
// body of ADD SUB AND OR EOR and their immediate and quick forms.
enum class M68kAlu { Add, Sub, And, Or, Eor };

template <M68kAlu Op>
inline void m68k_alu_rmw(const M68kInsn& in, uint32_t s) {
    uint32_t loc;
    uint32_t d = m68k_ea_fetch(in, in.dst_ea, in.dst_ext, in.size, &loc);
    uint32_t r;
    if constexpr (Op == M68kAlu::Add) {
        r = (d + s) & m68k_size_mask(in.size);
        flags_add(s, d, r, in.size);
    } else if constexpr (Op == M68kAlu::Sub) {
        r = (d - s) & m68k_size_mask(in.size);
        flags_sub(s, d, r, in.size);
    } else {
        r = Op == M68kAlu::And ? (d & s) : Op == M68kAlu::Or ? (d | s) : (d ^ s);
        flags_logic(r, in.size);
    }
    m68k_ea_store(in.dst_ea, in.size, loc, r);
}

inline bool m68k_legal_add(const M68kInsn& in) { return m68k_legal_binary(in, EAC_ALL); }
inline int m68k_op_add(const M68kInsn& in) {
    if (!m68k_legal_add(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::Add>(in, m68k_ea_read(in, in.src_ea, in.src_ext, in.size));
    return M68K_OP_DONE;
}

inline bool m68k_legal_sub(const M68kInsn& in) { return m68k_legal_binary(in, EAC_ALL); }
inline int m68k_op_sub(const M68kInsn& in) {
    if (!m68k_legal_sub(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::Sub>(in, m68k_ea_read(in, in.src_ea, in.src_ext, in.size));
    return M68K_OP_DONE;
}

inline bool m68k_legal_and(const M68kInsn& in) { return m68k_legal_binary(in, EAC_DATA); }
inline int m68k_op_and(const M68kInsn& in) {
    if (!m68k_legal_and(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::And>(in, m68k_ea_read(in, in.src_ea, in.src_ext, in.size));
    return M68K_OP_DONE;
}

inline bool m68k_legal_or(const M68kInsn& in) { return m68k_legal_binary(in, EAC_DATA); }
inline int m68k_op_or(const M68kInsn& in) {
    if (!m68k_legal_or(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::Or>(in, m68k_ea_read(in, in.src_ea, in.src_ext, in.size));
    return M68K_OP_DONE;
}

// EOR exists only as Dn,<ea>.
inline bool m68k_legal_eor(const M68kInsn& in) {
    return in.size >= 0 && in.size <= 2 && in.src_ea != EA_NONE && m68k_ea_is_dn(in.src_ea) &&
           m68k_ea_in(in.dst_ea, EAC_DATA_ALT);
}
inline int m68k_op_eor(const M68kInsn& in) {
    if (!m68k_legal_eor(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::Eor>(in, m68k_ea_read(in, in.src_ea, in.src_ext, in.size));
    return M68K_OP_DONE;
}

// CMP exists only as <ea>,Dn.
inline bool m68k_legal_cmp(const M68kInsn& in) {
    if (in.size < 0 || in.size > 2 || in.dst_ea == EA_NONE || !m68k_ea_is_dn(in.dst_ea)) return false;
    return m68k_ea_in(in.src_ea, in.size == SZ_BYTE ? EAC_DATA : EAC_ALL);
}
inline int m68k_op_cmp(const M68kInsn& in) {
    if (!m68k_legal_cmp(in)) return M68K_OP_ILLEGAL;
    uint32_t s = m68k_ea_read(in, in.src_ea, in.src_ext, in.size);
    uint32_t d = g_cpu.D[in.dst_ea & 7] & m68k_size_mask(in.size);
    flags_cmp(s, d, (d - s) & m68k_size_mask(in.size), in.size);
    return M68K_OP_DONE;
}

// ADDA SUBA CMPA: word sources are sign-extended; the whole An takes part.
inline bool m68k_legal_addr_arith(const M68kInsn& in) {
    return (in.size == SZ_WORD || in.size == SZ_LONG) && m68k_ea_in(in.src_ea, EAC_ALL) && in.reg >= 0 && in.reg < 8;
}
inline bool m68k_legal_adda(const M68kInsn& in) { return m68k_legal_addr_arith(in); }
inline int m68k_op_adda(const M68kInsn& in) {
    if (!m68k_legal_adda(in)) return M68K_OP_ILLEGAL;
    uint32_t s = m68k_sext(m68k_ea_read(in, in.src_ea, in.src_ext, in.size), in.size);
    g_cpu.A[in.reg] += s;
    return M68K_OP_DONE;
}
inline bool m68k_legal_suba(const M68kInsn& in) { return m68k_legal_addr_arith(in); }
inline int m68k_op_suba(const M68kInsn& in) {
    if (!m68k_legal_suba(in)) return M68K_OP_ILLEGAL;
    uint32_t s = m68k_sext(m68k_ea_read(in, in.src_ea, in.src_ext, in.size), in.size);
    g_cpu.A[in.reg] -= s;
    return M68K_OP_DONE;
}
inline bool m68k_legal_cmpa(const M68kInsn& in) { return m68k_legal_addr_arith(in); }
inline int m68k_op_cmpa(const M68kInsn& in) {
    if (!m68k_legal_cmpa(in)) return M68K_OP_ILLEGAL;
    uint32_t s = m68k_sext(m68k_ea_read(in, in.src_ea, in.src_ext, in.size), in.size);
    uint32_t d = g_cpu.A[in.reg];
    flags_cmp(s, d, d - s, SZ_LONG);
    return M68K_OP_DONE;
}

// Immediate forms: #imm,<ea> with a data-alterable destination.
inline bool m68k_legal_imm(const M68kInsn& in) {
    return in.size >= 0 && in.size <= 2 && m68k_ea_in(in.src_ea, EAC_IMM) && m68k_ea_in(in.dst_ea, EAC_DATA_ALT);
}
inline bool m68k_legal_addi(const M68kInsn& in) { return m68k_legal_imm(in); }
inline int m68k_op_addi(const M68kInsn& in) {
    if (!m68k_legal_addi(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::Add>(in, m68k_imm_value(in, in.src_ext, in.size));
    return M68K_OP_DONE;
}
inline bool m68k_legal_subi(const M68kInsn& in) { return m68k_legal_imm(in); }
inline int m68k_op_subi(const M68kInsn& in) {
    if (!m68k_legal_subi(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::Sub>(in, m68k_imm_value(in, in.src_ext, in.size));
    return M68K_OP_DONE;
}
inline bool m68k_legal_cmpi(const M68kInsn& in) { return m68k_legal_imm(in); }
inline int m68k_op_cmpi(const M68kInsn& in) {
    if (!m68k_legal_cmpi(in)) return M68K_OP_ILLEGAL;
    uint32_t s = m68k_imm_value(in, in.src_ext, in.size);
    uint32_t d = m68k_ea_read(in, in.dst_ea, in.dst_ext, in.size);
    flags_cmp(s, d, (d - s) & m68k_size_mask(in.size), in.size);
    return M68K_OP_DONE;
}
inline bool m68k_legal_andi(const M68kInsn& in) { return m68k_legal_imm(in); }
inline int m68k_op_andi(const M68kInsn& in) {
    if (!m68k_legal_andi(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::And>(in, m68k_imm_value(in, in.src_ext, in.size));
    return M68K_OP_DONE;
}
inline bool m68k_legal_ori(const M68kInsn& in) { return m68k_legal_imm(in); }
inline int m68k_op_ori(const M68kInsn& in) {
    if (!m68k_legal_ori(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::Or>(in, m68k_imm_value(in, in.src_ext, in.size));
    return M68K_OP_DONE;
}
inline bool m68k_legal_eori(const M68kInsn& in) { return m68k_legal_imm(in); }
inline int m68k_op_eori(const M68kInsn& in) {
    if (!m68k_legal_eori(in)) return M68K_OP_ILLEGAL;
    m68k_alu_rmw<M68kAlu::Eor>(in, m68k_imm_value(in, in.src_ext, in.size));
    return M68K_OP_DONE;
}

// ADDQ SUBQ: #1..8; on An (word or long) the whole register changes and the
// flags stay.
inline bool m68k_legal_quick(const M68kInsn& in) {
    if (in.size < 0 || in.size > 2) return false;
    uint32_t dst = EAC_ALTERABLE;
    if (in.size == SZ_BYTE) dst &= ~EAC_AN;
    return m68k_ea_in(in.dst_ea, dst);
}
inline bool m68k_legal_addq(const M68kInsn& in) { return m68k_legal_quick(in); }
inline int m68k_op_addq(const M68kInsn& in) {
    if (!m68k_legal_addq(in)) return M68K_OP_ILLEGAL;
    uint32_t s = in.imm;
    if (m68k_ea_is_an(in.dst_ea)) {
        g_cpu.A[in.dst_ea & 7] += s;
        return M68K_OP_DONE;
    }
    m68k_alu_rmw<M68kAlu::Add>(in, s);
    return M68K_OP_DONE;
}
inline bool m68k_legal_subq(const M68kInsn& in) { return m68k_legal_quick(in); }
inline int m68k_op_subq(const M68kInsn& in) {
    if (!m68k_legal_subq(in)) return M68K_OP_ILLEGAL;
    uint32_t s = in.imm;
    if (m68k_ea_is_an(in.dst_ea)) {
        g_cpu.A[in.dst_ea & 7] -= s;
        return M68K_OP_DONE;
    }
    m68k_alu_rmw<M68kAlu::Sub>(in, s);
    return M68K_OP_DONE;
}

// ADDX SUBX ABCD SBCD: Dy,Dx or -(Ay),-(Ax) (source decremented first).
inline bool m68k_legal_extended(const M68kInsn& in) {
    if (in.size < 0 || in.size > 2 || in.src_ea == EA_NONE || in.dst_ea == EA_NONE) return false;
    uint32_t sm = in.src_ea >> 3, dm = in.dst_ea >> 3;
    return (sm == 0 && dm == 0) || (sm == 4 && dm == 4);
}
inline uint32_t m68k_extended_fetch(const M68kInsn& in, int size, uint32_t* s, uint32_t* loc) {
    if ((in.src_ea >> 3) == 0) {
        *s = g_cpu.D[in.src_ea & 7] & m68k_size_mask(size);
        *loc = in.dst_ea & 7;
        return g_cpu.D[in.dst_ea & 7] & m68k_size_mask(size);
    }
    uint32_t sa = m68k_ea_calc(in, in.src_ea, 0, size);
    *s = m68k_read_sz(sa, size);
    uint32_t da = m68k_ea_calc(in, in.dst_ea, 0, size);
    *loc = da;
    return m68k_read_sz(da, size);
}

inline bool m68k_legal_addx(const M68kInsn& in) { return m68k_legal_extended(in); }
inline int m68k_op_addx(const M68kInsn& in) {
    if (!m68k_legal_addx(in)) return M68K_OP_ILLEGAL;
    uint32_t s, loc;
    uint32_t d = m68k_extended_fetch(in, in.size, &s, &loc);
    uint32_t x = (g_cpu.SR & SR_X) ? 1 : 0;
    uint32_t r = (d + s + x) & m68k_size_mask(in.size);
    flags_addx(s, d, r, in.size);
    m68k_ea_store(in.dst_ea, in.size, loc, r);
    return M68K_OP_DONE;
}
inline bool m68k_legal_subx(const M68kInsn& in) { return m68k_legal_extended(in); }
inline int m68k_op_subx(const M68kInsn& in) {
    if (!m68k_legal_subx(in)) return M68K_OP_ILLEGAL;
    uint32_t s, loc;
    uint32_t d = m68k_extended_fetch(in, in.size, &s, &loc);
    uint32_t x = (g_cpu.SR & SR_X) ? 1 : 0;
    uint32_t r = (d - s - x) & m68k_size_mask(in.size);
    flags_subx(s, d, r, in.size);
    m68k_ea_store(in.dst_ea, in.size, loc, r);
    return M68K_OP_DONE;
}

// CMPM (Ay)+,(Ax)+.
inline bool m68k_legal_cmpm(const M68kInsn& in) {
    return in.size >= 0 && in.size <= 2 && in.src_ea != EA_NONE && in.dst_ea != EA_NONE && (in.src_ea >> 3) == 3 &&
           (in.dst_ea >> 3) == 3;
}
inline int m68k_op_cmpm(const M68kInsn& in) {
    if (!m68k_legal_cmpm(in)) return M68K_OP_ILLEGAL;
    uint32_t s = m68k_read_sz(m68k_ea_calc(in, in.src_ea, 0, in.size), in.size);
    uint32_t d = m68k_read_sz(m68k_ea_calc(in, in.dst_ea, 0, in.size), in.size);
    flags_cmp(s, d, (d - s) & m68k_size_mask(in.size), in.size);
    return M68K_OP_DONE;
}

// ---------------------------------------------------------------------------
// Decimal arithmetic. Results, X, C and Z follow the 68000 for any input
// (also digits above 9); N and V, which the 68000 leaves undefined, are set
// from the result's top bit and from the final correction.

// dst + src + x in decimal; returns the byte with bit 8 as the decimal carry
// and bit 9 as V. A digit is corrected by 6 when its binary sum carried out or
// exceeds 9; the carry comes from the binary carry out of the high digit or
// from the correction wrapping the byte.
inline uint32_t m68k_bcd_add(uint32_t s, uint32_t d, uint32_t x) {
    uint32_t sum = (s + d + x) & 0xFF;
    uint32_t carries = ((s & d) | (~sum & (s | d))) & 0x88;
    uint32_t over9 = ((((sum + 0x66) ^ sum) & 0x110) >> 1);
    uint32_t fix = carries | over9;
    uint32_t corr = fix - (fix >> 2);  // 0x08 -> 0x06, 0x80 -> 0x60
    uint32_t res = (sum + corr) & 0xFF;
    uint32_t c = ((carries | (sum & ~res)) >> 7) & 1;
    uint32_t v = ((~sum & res) >> 7) & 1;
    return res | c << 8 | v << 9;
}

// dst - src - x in decimal, same encoding: a digit that borrowed is
// corrected by 6.
inline uint32_t m68k_bcd_sub(uint32_t s, uint32_t d, uint32_t x) {
    uint32_t diff = (d - s - x) & 0xFF;
    uint32_t borrows = ((~d & s) | (~(d ^ s) & diff)) & 0x88;
    uint32_t corr = borrows - (borrows >> 2);
    uint32_t res = (diff - corr) & 0xFF;
    uint32_t c = ((borrows | (~diff & res)) >> 7) & 1;
    uint32_t v = ((diff & ~res) >> 7) & 1;
    return res | c << 8 | v << 9;
}

inline void m68k_flags_bcd(uint32_t out) {
    uint32_t r = out & 0xFF;
    uint16_t sr = g_cpu.SR;
    uint16_t f = uint16_t((out & 0x100) ? (SR_X | SR_C) : 0);
    if (r & 0x80) f |= SR_N;
    if (out & 0x200) f |= SR_V;
    if (r == 0) f |= uint16_t(sr & SR_Z);
    g_cpu.SR = uint16_t((sr & 0xFFE0) | f);
}

inline bool m68k_legal_abcd(const M68kInsn& in) { return m68k_legal_extended(in); }
inline int m68k_op_abcd(const M68kInsn& in) {
    if (!m68k_legal_abcd(in)) return M68K_OP_ILLEGAL;
    uint32_t s, loc;
    uint32_t d = m68k_extended_fetch(in, SZ_BYTE, &s, &loc);
    uint32_t out = m68k_bcd_add(s, d, (g_cpu.SR & SR_X) ? 1 : 0);
    m68k_flags_bcd(out);
    m68k_ea_store(in.dst_ea, SZ_BYTE, loc, out & 0xFF);
    return M68K_OP_DONE;
}
inline bool m68k_legal_sbcd(const M68kInsn& in) { return m68k_legal_extended(in); }
inline int m68k_op_sbcd(const M68kInsn& in) {
    if (!m68k_legal_sbcd(in)) return M68K_OP_ILLEGAL;
    uint32_t s, loc;
    uint32_t d = m68k_extended_fetch(in, SZ_BYTE, &s, &loc);
    uint32_t out = m68k_bcd_sub(s, d, (g_cpu.SR & SR_X) ? 1 : 0);
    m68k_flags_bcd(out);
    m68k_ea_store(in.dst_ea, SZ_BYTE, loc, out & 0xFF);
    return M68K_OP_DONE;
}
inline bool m68k_legal_nbcd(const M68kInsn& in) { return m68k_ea_in(in.dst_ea, EAC_DATA_ALT); }
inline int m68k_op_nbcd(const M68kInsn& in) {
    if (!m68k_legal_nbcd(in)) return M68K_OP_ILLEGAL;
    uint32_t loc;
    uint32_t d = m68k_ea_fetch(in, in.dst_ea, in.dst_ext, SZ_BYTE, &loc);
    uint32_t out = m68k_bcd_sub(d, 0, (g_cpu.SR & SR_X) ? 1 : 0);
    m68k_flags_bcd(out);
    m68k_ea_store(in.dst_ea, SZ_BYTE, loc, out & 0xFF);
    return M68K_OP_DONE;
}

// ---------------------------------------------------------------------------
// Multiply and divide

inline bool m68k_legal_muldiv(const M68kInsn& in) {
    return m68k_ea_in(in.src_ea, EAC_DATA) && in.reg >= 0 && in.reg < 8;
}
inline bool m68k_legal_mulu(const M68kInsn& in) { return m68k_legal_muldiv(in); }
inline int m68k_op_mulu(const M68kInsn& in) {
    if (!m68k_legal_mulu(in)) return M68K_OP_ILLEGAL;
    uint32_t s = m68k_ea_read(in, in.src_ea, in.src_ext, SZ_WORD);
    uint32_t r = (g_cpu.D[in.reg] & 0xFFFF) * s;
    g_cpu.D[in.reg] = r;
    flags_logic(r, SZ_LONG);
    return M68K_OP_DONE;
}
inline bool m68k_legal_muls(const M68kInsn& in) { return m68k_legal_muldiv(in); }
inline int m68k_op_muls(const M68kInsn& in) {
    if (!m68k_legal_muls(in)) return M68K_OP_ILLEGAL;
    int32_t s = int16_t(m68k_ea_read(in, in.src_ea, in.src_ext, SZ_WORD));
    uint32_t r = uint32_t(int32_t(int16_t(g_cpu.D[in.reg])) * s);
    g_cpu.D[in.reg] = r;
    flags_logic(r, SZ_LONG);
    return M68K_OP_DONE;
}

// 32-bit dividend by 16-bit divisor. Returns 0 with *result = remainder << 16
// | quotient, 1 on overflow, 5 on a zero divisor.
inline int m68k_divide_word(uint32_t dividend, uint32_t divisor, bool is_signed, uint32_t* result) {
    divisor &= 0xFFFF;
    if (divisor == 0) return M68K_OP_ZERO_DIVIDE;
    if (is_signed) {
        int64_t n = int32_t(dividend);
        int64_t dv = int16_t(divisor);
        int64_t q = n / dv, r = n % dv;
        if (q < -32768 || q > 32767) return 1;
        *result = (uint32_t(r) & 0xFFFF) << 16 | (uint32_t(q) & 0xFFFF);
    } else {
        uint32_t q = dividend / divisor, r = dividend % divisor;
        if (q > 0xFFFF) return 1;
        *result = r << 16 | q;
    }
    return 0;
}
inline int m68k_divide_op(const M68kInsn& in, bool is_signed) {
    uint32_t s = m68k_ea_read(in, in.src_ea, in.src_ext, SZ_WORD);
    uint32_t result = 0;
    int rc = m68k_divide_word(g_cpu.D[in.reg], s, is_signed, &result);
    uint16_t sr = uint16_t(g_cpu.SR & ~(SR_N | SR_Z | SR_V | SR_C));
    if (rc == M68K_OP_ZERO_DIVIDE) {
        g_cpu.SR = sr;
        return M68K_OP_ZERO_DIVIDE;
    }
    if (rc == 1) {
        g_cpu.SR = uint16_t(sr | SR_N | SR_V);
        return M68K_OP_DONE;
    }
    g_cpu.D[in.reg] = result;
    g_cpu.SR = uint16_t(sr | m68k_nz(result, SZ_WORD));
    return M68K_OP_DONE;
}
inline bool m68k_legal_divu(const M68kInsn& in) { return m68k_legal_muldiv(in); }
inline int m68k_op_divu(const M68kInsn& in) {
    if (!m68k_legal_divu(in)) return M68K_OP_ILLEGAL;
    return m68k_divide_op(in, false);
}
inline bool m68k_legal_divs(const M68kInsn& in) { return m68k_legal_muldiv(in); }
inline int m68k_op_divs(const M68kInsn& in) {
    if (!m68k_legal_divs(in)) return M68K_OP_ILLEGAL;
    return m68k_divide_op(in, true);
}

// ---------------------------------------------------------------------------
// Bit operations: bit number static (aux 0, imm) or in Dn (aux 1, reg);
// modulo 32 on a data register, modulo 8 on a memory byte.

inline bool m68k_legal_bit(const M68kInsn& in, bool test_only) {
    if (in.aux && (in.reg < 0 || in.reg > 7)) return false;
    uint32_t dst = test_only ? EAC_DATA : EAC_DATA_ALT;
    if (test_only && !in.aux) dst &= ~EAC_IMM;
    return m68k_ea_in(in.dst_ea, dst);
}
inline uint32_t m68k_bit_number(const M68kInsn& in) { return in.aux ? g_cpu.D[in.reg] : in.imm; }

inline bool m68k_legal_btst(const M68kInsn& in) { return m68k_legal_bit(in, true); }
inline int m68k_op_btst(const M68kInsn& in) {
    if (!m68k_legal_btst(in)) return M68K_OP_ILLEGAL;
    uint32_t n = m68k_bit_number(in);
    uint32_t v;
    if (m68k_ea_is_dn(in.dst_ea)) {
        v = (g_cpu.D[in.dst_ea & 7] >> (n & 31)) & 1;
    } else {
        v = (m68k_ea_read(in, in.dst_ea, in.dst_ext, SZ_BYTE) >> (n & 7)) & 1;
    }
    g_cpu.SR = uint16_t((g_cpu.SR & ~SR_Z) | (v ? 0 : SR_Z));
    return M68K_OP_DONE;
}

// op: 1 change, 2 clear, 3 set.
inline void m68k_bit_modify(const M68kInsn& in, int op) {
    uint32_t n = m68k_bit_number(in);
    int size = m68k_ea_is_dn(in.dst_ea) ? SZ_LONG : SZ_BYTE;
    uint32_t bit = 1u << (n & (size == SZ_LONG ? 31 : 7));
    uint32_t loc;
    uint32_t d = m68k_ea_fetch(in, in.dst_ea, in.dst_ext, size, &loc);
    g_cpu.SR = uint16_t((g_cpu.SR & ~SR_Z) | ((d & bit) ? 0 : SR_Z));
    uint32_t r = op == 1 ? d ^ bit : op == 2 ? d & ~bit : d | bit;
    m68k_ea_store(in.dst_ea, size, loc, r);
}
inline bool m68k_legal_bchg(const M68kInsn& in) { return m68k_legal_bit(in, false); }
inline int m68k_op_bchg(const M68kInsn& in) {
    if (!m68k_legal_bchg(in)) return M68K_OP_ILLEGAL;
    m68k_bit_modify(in, 1);
    return M68K_OP_DONE;
}
inline bool m68k_legal_bclr(const M68kInsn& in) { return m68k_legal_bit(in, false); }
inline int m68k_op_bclr(const M68kInsn& in) {
    if (!m68k_legal_bclr(in)) return M68K_OP_ILLEGAL;
    m68k_bit_modify(in, 2);
    return M68K_OP_DONE;
}
inline bool m68k_legal_bset(const M68kInsn& in) { return m68k_legal_bit(in, false); }
inline int m68k_op_bset(const M68kInsn& in) {
    if (!m68k_legal_bset(in)) return M68K_OP_ILLEGAL;
    m68k_bit_modify(in, 3);
    return M68K_OP_DONE;
}

// ---------------------------------------------------------------------------
// Shifts and rotates. Register form: dst = Dy, count imm (1..8) or D[imm]
// modulo 64. Memory form: word, one position.

inline bool m68k_legal_shift(const M68kInsn& in) {
    if (m68k_ea_is_dn(in.dst_ea) && in.dst_ea != EA_NONE) {
        return in.size >= 0 && in.size <= 2 && (!in.aux || in.imm < 8);
    }
    return in.size == SZ_WORD && m68k_ea_in(in.dst_ea, EAC_MEM_ALT);
}
inline uint32_t m68k_shift_count(const M68kInsn& in) {
    if (!m68k_ea_is_dn(in.dst_ea)) return 1;
    return in.aux ? (g_cpu.D[in.imm & 7] & 63) : in.imm;
}

// Result with C in bit 32 of the return and V in bit 33; X follows C when
// the count is not zero (kinds other than ROL and ROR). kind: K_ASL..K_ROR.
inline uint64_t m68k_shift_value(uint32_t kind, uint32_t d, uint32_t count, int size, bool x_in) {
    const uint32_t bits = m68k_size_bits(size);
    const uint32_t mask = m68k_size_mask(size);
    const uint32_t msb = m68k_size_msb(size);
    d &= mask;
    uint32_t r = d;
    bool c = false, v = false;
    switch (kind) {
    case K_ASL:
    case K_LSL:
        if (count == 0) break;
        if (count < bits) {
            r = (d << count) & mask;
            c = (d >> (bits - count)) & 1;
        } else {
            r = 0;
            c = count == bits ? (d & 1) : false;
        }
        if (kind == K_ASL) {
            // V: the sign bit changed at some point of the shift, i.e. the
            // top count+1 bits were not all equal.
            if (count >= bits) {
                v = d != 0;
            } else {
                uint32_t top = mask & ~uint32_t(uint64_t(mask) >> (count + 1));
                uint32_t t = d & top;
                v = t != 0 && t != top;
            }
        }
        break;
    case K_ASR:
        if (count == 0) break;
        if (count < bits) {
            uint32_t sext = (d & msb) ? ~mask : 0;
            r = uint32_t((uint64_t(d | sext) >> count)) & mask;
            if (d & msb) r |= mask & ~(mask >> count);
            c = (d >> (count - 1)) & 1;
        } else {
            r = (d & msb) ? mask : 0;
            c = (d & msb) != 0;
        }
        break;
    case K_LSR:
        if (count == 0) break;
        if (count < bits) {
            r = d >> count;
            c = (d >> (count - 1)) & 1;
        } else {
            r = 0;
            c = count == bits ? (d & msb) != 0 : false;
        }
        break;
    case K_ROL:
        if (count == 0) break;
        {
            uint32_t n = count % bits;
            r = n ? ((d << n) | (d >> (bits - n))) & mask : d;
            c = r & 1;
        }
        break;
    case K_ROR:
        if (count == 0) break;
        {
            uint32_t n = count % bits;
            r = n ? ((d >> n) | (d << (bits - n))) & mask : d;
            c = (r & msb) != 0;
        }
        break;
    case K_ROXL:
    case K_ROXR: {
        // Rotation through X over bits + 1 positions.
        uint32_t n = count % (bits + 1);
        uint64_t wide = uint64_t(d) | (uint64_t(x_in) << bits);
        uint64_t wmask = (uint64_t(1) << (bits + 1)) - 1;
        if (n) {
            if (kind == K_ROXL) wide = ((wide << n) | (wide >> (bits + 1 - n))) & wmask;
            else wide = ((wide >> n) | (wide << (bits + 1 - n))) & wmask;
        }
        r = uint32_t(wide) & mask;
        c = (wide >> bits) & 1;
        break;
    }
    default: break;
    }
    return uint64_t(r) | uint64_t(c) << 32 | uint64_t(v) << 33;
}

inline void m68k_shift_op(const M68kInsn& in, uint32_t kind) {
    uint32_t count = m68k_shift_count(in);
    uint32_t loc;
    uint32_t d = m68k_ea_fetch(in, in.dst_ea, in.dst_ext, in.size, &loc);
    bool x = (g_cpu.SR & SR_X) != 0;
    uint64_t out = m68k_shift_value(kind, d, count, in.size, x);
    uint32_t r = uint32_t(out);
    uint16_t sr = g_cpu.SR;
    uint16_t f = m68k_nz(r, in.size);
    if (out >> 32 & 1) f |= SR_C;
    if (out >> 33 & 1) f |= SR_V;
    if (kind == K_ROXL || kind == K_ROXR) {
        // C is the bit rotated out, or X when the count is zero; X follows.
        sr = uint16_t((sr & ~SR_X) | ((f & SR_C) ? SR_X : 0));
    } else if (kind != K_ROL && kind != K_ROR && count != 0) {
        sr = uint16_t((sr & ~SR_X) | ((f & SR_C) ? SR_X : 0));
    }
    g_cpu.SR = uint16_t((sr & ~(SR_N | SR_Z | SR_V | SR_C)) | (f & (SR_N | SR_Z | SR_V | SR_C)));
    m68k_ea_store(in.dst_ea, in.size, loc, r);
}

#define M68K_DEFINE_SHIFT(lower, kind)                                                     \
    inline bool m68k_legal_##lower(const M68kInsn& in) { return m68k_legal_shift(in); } \
    inline int m68k_op_##lower(const M68kInsn& in) {                                    \
        if (!m68k_legal_shift(in)) return M68K_OP_ILLEGAL;                              \
        m68k_shift_op(in, kind);                                                         \
        return M68K_OP_DONE;                                                             \
    }
M68K_DEFINE_SHIFT(asl, K_ASL)
M68K_DEFINE_SHIFT(asr, K_ASR)
M68K_DEFINE_SHIFT(lsl, K_LSL)
M68K_DEFINE_SHIFT(lsr, K_LSR)
M68K_DEFINE_SHIFT(roxl, K_ROXL)
M68K_DEFINE_SHIFT(roxr, K_ROXR)
M68K_DEFINE_SHIFT(rol, K_ROL)
M68K_DEFINE_SHIFT(ror, K_ROR)
#undef M68K_DEFINE_SHIFT

// ---------------------------------------------------------------------------
// Status register. Every SR write goes through m68k_set_sr with the mask
// $A71F (T, S, interrupt mask, X N Z V C); CCR writes keep the upper byte.
// No privilege check is made.

inline constexpr uint16_t kM68kSrMask = 0xA71F;
inline void m68k_write_ccr(uint32_t v) { g_cpu.SR = uint16_t((g_cpu.SR & 0xFF00) | (v & 0x1F)); }

inline bool m68k_legal_move_to_sr(const M68kInsn& in) { return m68k_ea_in(in.src_ea, EAC_DATA); }
inline int m68k_op_move_to_sr(const M68kInsn& in) {
    if (!m68k_legal_move_to_sr(in)) return M68K_OP_ILLEGAL;
    m68k_set_sr(uint16_t(m68k_ea_read(in, in.src_ea, in.src_ext, SZ_WORD) & kM68kSrMask));
    return M68K_OP_DONE;
}
inline bool m68k_legal_move_to_ccr(const M68kInsn& in) { return m68k_ea_in(in.src_ea, EAC_DATA); }
inline int m68k_op_move_to_ccr(const M68kInsn& in) {
    if (!m68k_legal_move_to_ccr(in)) return M68K_OP_ILLEGAL;
    m68k_write_ccr(m68k_ea_read(in, in.src_ea, in.src_ext, SZ_WORD));
    return M68K_OP_DONE;
}
inline bool m68k_legal_move_from_sr(const M68kInsn& in) { return m68k_ea_in(in.dst_ea, EAC_DATA_ALT); }
inline int m68k_op_move_from_sr(const M68kInsn& in) {
    if (!m68k_legal_move_from_sr(in)) return M68K_OP_ILLEGAL;
    m68k_ea_write(in, in.dst_ea, in.dst_ext, SZ_WORD, g_cpu.SR);
    return M68K_OP_DONE;
}
// dir 1: USP to An; dir 0: An to USP.
inline bool m68k_legal_move_usp(const M68kInsn& in) { return m68k_legal_reg(in); }
inline int m68k_op_move_usp(const M68kInsn& in) {
    if (!m68k_legal_move_usp(in)) return M68K_OP_ILLEGAL;
    if (in.dir) g_cpu.A[in.reg] = g_cpu.USP;
    else g_cpu.USP = g_cpu.A[in.reg];
    return M68K_OP_DONE;
}

inline bool m68k_legal_none(const M68kInsn&) { return true; }
inline int m68k_op_andi_ccr(const M68kInsn& in) {
    m68k_write_ccr(g_cpu.SR & in.imm);
    return M68K_OP_DONE;
}
inline int m68k_op_ori_ccr(const M68kInsn& in) {
    m68k_write_ccr(g_cpu.SR | in.imm);
    return M68K_OP_DONE;
}
inline int m68k_op_eori_ccr(const M68kInsn& in) {
    m68k_write_ccr(g_cpu.SR ^ in.imm);
    return M68K_OP_DONE;
}
inline int m68k_op_andi_sr(const M68kInsn& in) {
    m68k_set_sr(uint16_t((g_cpu.SR & in.imm) & kM68kSrMask));
    return M68K_OP_DONE;
}
inline int m68k_op_ori_sr(const M68kInsn& in) {
    m68k_set_sr(uint16_t((g_cpu.SR | in.imm) & kM68kSrMask));
    return M68K_OP_DONE;
}
inline int m68k_op_eori_sr(const M68kInsn& in) {
    m68k_set_sr(uint16_t((g_cpu.SR ^ in.imm) & kM68kSrMask));
    return M68K_OP_DONE;
}

inline int m68k_op_nop(const M68kInsn&) { return M68K_OP_DONE; }
inline int m68k_op_reset(const M68kInsn&) {
    genesis_reset_devices();
    return M68K_OP_DONE;
}

// ---------------------------------------------------------------------------
// Table of the per-kind functions.

inline bool m68k_legal_link(const M68kInsn& in) { return m68k_legal_reg(in); }
inline bool m68k_legal_unlk(const M68kInsn& in) { return m68k_legal_reg(in); }
inline bool m68k_legal_swap(const M68kInsn& in) { return m68k_legal_reg(in); }
inline bool m68k_legal_clr(const M68kInsn& in) { return m68k_legal_unary(in); }
inline bool m68k_legal_tst(const M68kInsn& in) { return m68k_legal_unary(in); }
inline bool m68k_legal_neg(const M68kInsn& in) { return m68k_legal_unary(in); }
inline bool m68k_legal_negx(const M68kInsn& in) { return m68k_legal_unary(in); }
inline bool m68k_legal_not(const M68kInsn& in) { return m68k_legal_unary(in); }
inline bool m68k_legal_andi_ccr(const M68kInsn& in) { return m68k_legal_none(in); }
inline bool m68k_legal_andi_sr(const M68kInsn& in) { return m68k_legal_none(in); }
inline bool m68k_legal_ori_ccr(const M68kInsn& in) { return m68k_legal_none(in); }
inline bool m68k_legal_ori_sr(const M68kInsn& in) { return m68k_legal_none(in); }
inline bool m68k_legal_eori_ccr(const M68kInsn& in) { return m68k_legal_none(in); }
inline bool m68k_legal_eori_sr(const M68kInsn& in) { return m68k_legal_none(in); }
inline bool m68k_legal_nop(const M68kInsn& in) { return m68k_legal_none(in); }
inline bool m68k_legal_reset(const M68kInsn& in) { return m68k_legal_none(in); }

// Y(arg, kind, name) for every kind carried out by m68k_op_<name>,
// checked by m68k_legal_<name>.
#define M68K_OP_NAMES(Y, A) \
    Y(A, K_MOVE, move) \
    Y(A, K_MOVEQ, moveq) \
    Y(A, K_MOVEA, movea) \
    Y(A, K_MOVEM, movem) \
    Y(A, K_LEA, lea) \
    Y(A, K_PEA, pea) \
    Y(A, K_LINK, link) \
    Y(A, K_UNLK, unlk) \
    Y(A, K_EXG, exg) \
    Y(A, K_SWAP, swap) \
    Y(A, K_EXT, ext) \
    Y(A, K_CLR, clr) \
    Y(A, K_TST, tst) \
    Y(A, K_SCC, scc) \
    Y(A, K_ADD, add) \
    Y(A, K_ADDA, adda) \
    Y(A, K_ADDI, addi) \
    Y(A, K_ADDQ, addq) \
    Y(A, K_ADDX, addx) \
    Y(A, K_SUB, sub) \
    Y(A, K_SUBA, suba) \
    Y(A, K_SUBI, subi) \
    Y(A, K_SUBQ, subq) \
    Y(A, K_SUBX, subx) \
    Y(A, K_CMP, cmp) \
    Y(A, K_CMPA, cmpa) \
    Y(A, K_CMPI, cmpi) \
    Y(A, K_CMPM, cmpm) \
    Y(A, K_AND, and) \
    Y(A, K_ANDI, andi) \
    Y(A, K_OR, or) \
    Y(A, K_ORI, ori) \
    Y(A, K_EOR, eor) \
    Y(A, K_EORI, eori) \
    Y(A, K_NEG, neg) \
    Y(A, K_NEGX, negx) \
    Y(A, K_NOT, not) \
    Y(A, K_MULU, mulu) \
    Y(A, K_MULS, muls) \
    Y(A, K_DIVU, divu) \
    Y(A, K_DIVS, divs) \
    Y(A, K_ABCD, abcd) \
    Y(A, K_SBCD, sbcd) \
    Y(A, K_NBCD, nbcd) \
    Y(A, K_BTST, btst) \
    Y(A, K_BCHG, bchg) \
    Y(A, K_BCLR, bclr) \
    Y(A, K_BSET, bset) \
    Y(A, K_ASL, asl) \
    Y(A, K_ASR, asr) \
    Y(A, K_LSL, lsl) \
    Y(A, K_LSR, lsr) \
    Y(A, K_ROXL, roxl) \
    Y(A, K_ROXR, roxr) \
    Y(A, K_ROL, rol) \
    Y(A, K_ROR, ror) \
    Y(A, K_MOVE_TO_SR, move_to_sr) \
    Y(A, K_MOVE_FROM_SR, move_from_sr) \
    Y(A, K_MOVE_TO_CCR, move_to_ccr) \
    Y(A, K_MOVE_USP, move_usp) \
    Y(A, K_ANDI_CCR, andi_ccr) \
    Y(A, K_ANDI_SR, andi_sr) \
    Y(A, K_ORI_CCR, ori_ccr) \
    Y(A, K_ORI_SR, ori_sr) \
    Y(A, K_EORI_CCR, eori_ccr) \
    Y(A, K_EORI_SR, eori_sr) \
    Y(A, K_NOP, nop) \
    Y(A, K_RESET, reset)

#define M68K_OP_PAIR_(X, kind, name) X(kind, m68k_op_##name)
// X(kind, function) for every per-kind function, e.g. X(K_ADD, m68k_op_add).
#define M68K_OP_LIST(X) M68K_OP_NAMES(M68K_OP_PAIR_, X)

// The kinds m68k_op_execute carries out (whatever their addressing modes).
inline bool m68k_op_covers_kind(uint32_t kind) {
    switch (kind) {
#define M68K_COVERS_CASE_(A, kind, name) case kind:
        M68K_OP_NAMES(M68K_COVERS_CASE_, 0)
#undef M68K_COVERS_CASE_
        return true;
    default: return false;
    }
}

inline int m68k_op_execute(const M68kInsn& in) {
    switch (in.kind) {
#define M68K_OP_CASE_(A, kind, name) \
    case kind: return m68k_op_##name(A);
        M68K_OP_NAMES(M68K_OP_CASE_, in)
#undef M68K_OP_CASE_
    default: return M68K_OP_ILLEGAL;
    }
}

// True exactly when m68k_op_execute would return 0 or 5 (kind covered and
// addressing modes legal). No side effects.
inline bool m68k_op_supported(const M68kInsn& in) {
    switch (in.kind) {
#define M68K_OP_CASE_(A, kind, name) \
    case kind: return m68k_legal_##name(A);
        M68K_OP_NAMES(M68K_OP_CASE_, in)
#undef M68K_OP_CASE_
    default: return false;
    }
}
