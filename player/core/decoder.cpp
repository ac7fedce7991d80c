// 68000 instruction decoder: opcode map, extension words, image readers.
#include "player/core/decoder.h"

#include <cstring>

// Turns big-endian 68000 code in a bounded image view into M68kInsn records: kind, size, operand
// modes, immediate and static target. m68k_decode starts a record and picks a line decoder by the
// opcode's top four bits; that decoder checks the addressing mode against a class mask and then
// pulls extension words through take_word. Words must be taken in stream order, since nwords is
// both the read cursor and the basis of the final length. The readers return 0xFFFFFFFF for a
// missing view or a position past its end. A rejected opcode leaves kind at K_NONE and a result of
// 0.
uint32_t rom_read8(const M68kImageView* view, uint32_t pos) {
    if (!view || !view->bytes || pos >= view->end) return 0xFFFFFFFF;
    return view->bytes[pos];
}

uint32_t rom_read16(const M68kImageView* view, uint32_t pos) {
    // 64-bit sum: pos near 2^32 must not wrap back inside the view.
    if (!view || !view->bytes || uint64_t(pos) + 2 > view->end) return 0xFFFFFFFF;
    // A real word is at most 0xFFFF, so the failure value cannot be mistaken for data.
    return uint32_t(view->bytes[pos]) << 8 | view->bytes[pos + 1];
}

// Here the failure value is ambiguous: four real bytes of $FF read as the same 0xFFFFFFFF.
uint32_t rom_read32(const M68kImageView* view, uint32_t pos) {
    if (!view || !view->bytes || uint64_t(pos) + 4 > view->end) return 0xFFFFFFFF;
    const uint8_t* p = view->bytes + pos;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Appends the next instruction word; words past the view read as all ones.
static uint16_t take_word(const M68kImageView* view, M68kInsn* insn) {
    uint16_t w = uint16_t(rom_read16(view, insn->addr + 2u * insn->nwords));
    // nwords stops at 8, and a word beyond that would be returned but not stored. The longest
    // forms decoded here take five words, such as MOVE.L between two absolute long addresses.
    if (insn->nwords < 8) insn->words[insn->nwords++] = w;
    return w;
}

// Takes the extension words of one operand and returns the index in words[] of the first. A mode
// without any returns the current nwords, an index that then belongs to no word of this operand.
// For MOVE.W d16(A0),(xxx).L the source gets index 1 and the destination index 2, and nwords ends
// at 4.
int consume_ea_ext(const M68kImageView* view, M68kInsn* insn, uint8_t ea, int8_t size) {
    int first = insn->nwords;
    int n = 0;
    switch (ea >> 3) {
    case 5: case 6: n = 1; break;
    case 7:
        switch (ea & 7) {
        case 0: case 2: case 3: n = 1; break;
        case 1: n = 2; break;
        // A byte immediate still occupies a whole word; only a long one takes two.
        case 4: n = size == SZ_LONG ? 2 : 1; break;
        default: break;
        }
        break;
    default: break;
    }
    for (int i = 0; i < n; i++) take_word(view, insn);
    return first;
}

// Addressing-mode classes, one bit per mode (mode 7 split by register).
enum : uint16_t {
    // The bit order is fixed by ea_ok: bits 0-6 are modes 0-6, and bits 7-11 are mode 7 with
    // registers 0-4.
    M_DN = 1 << 0, M_AN = 1 << 1, M_IND = 1 << 2, M_POST = 1 << 3, M_PRE = 1 << 4,
    M_D16 = 1 << 5, M_IDX = 1 << 6, M_ABSW = 1 << 7, M_ABSL = 1 << 8,
    M_PCD = 1 << 9, M_PCX = 1 << 10, M_IMM = 1 << 11,
    C_ALL = 0x0FFF,
    C_DATA = C_ALL & ~M_AN,
    // Control modes name a memory address without stepping a register, so (An)+ and -(An) are left
    // out along with the registers and immediates.
    C_CTRL = M_IND | M_D16 | M_IDX | M_ABSW | M_ABSL | M_PCD | M_PCX,
    // Alterable modes can be written to, which rules out the PC-relative and immediate ones.
    C_ALT = M_DN | M_AN | M_IND | M_POST | M_PRE | M_D16 | M_IDX | M_ABSW | M_ABSL,
    C_DALT = C_ALT & ~M_AN,
    C_MALT = C_DALT & ~M_DN,
    C_CALT = C_CTRL & C_ALT,
};

static bool ea_ok(uint8_t ea, uint16_t cls) {
    unsigned mode = ea >> 3, reg = ea & 7;
    // Mode 7 continues the numbering by register: ea 0x3A is mode 7, register 2, so bit 9, M_PCD.
    // Registers 5-7 name no mode and map to 16, which the next line refuses.
    unsigned bit = mode < 7 ? mode : (reg <= 4 ? 7 + reg : 16);
    return bit < 16 && (cls >> bit & 1);
}

static uint8_t ea_of(uint16_t op) { return op & 0x3F; }
// dn and an keep only the low three bits, so a whole opcode may be passed when its register field
// is at the bottom, as MOVEP does.
static uint8_t dn(unsigned n) { return uint8_t(n & 7); }
static uint8_t an(unsigned n) { return uint8_t(1 << 3 | (n & 7)); }

// Must be called in the order the operands' words follow in the stream, since the index stored is
// wherever the cursor stands.
static void set_src(const M68kImageView* v, M68kInsn* o, uint8_t ea, int8_t size) {
    o->src_ea = ea;
    o->src_ext = uint8_t(consume_ea_ext(v, o, ea, size));
}

static void set_dst(const M68kImageView* v, M68kInsn* o, uint8_t ea, int8_t size) {
    o->dst_ea = ea;
    o->dst_ext = uint8_t(consume_ea_ext(v, o, ea, size));
}

// Value of an immediate operand whose first word is words[i].
static uint32_t imm_value(const M68kInsn* o, int i, int8_t size) {
    // The value sits in the low half of its extension word; the high half is dropped.
    if (size == SZ_BYTE) return o->words[i] & 0xFF;
    if (size == SZ_WORD) return o->words[i];
    return uint32_t(o->words[i]) << 16 | o->words[i + 1];
}

// Static address of a JSR/JMP/LEA/PEA operand, when there is one.
static void static_target(M68kInsn* o) {
    uint8_t ea = o->src_ea;
    // Read before the mode is checked. For a mode without extension words this is a zeroed slot,
    // and none of the branches below uses it.
    uint16_t w = o->words[o->src_ext];
    if (ea == 0x38) {
        // Short absolute addresses are sign-extended and then cut to the 24-bit bus: $8000 becomes
        // $FF8000.
        o->target = uint32_t(int32_t(int16_t(w))) & 0xFFFFFF;
        // aux marks target as valid, which tells a real target of 0 from none at all.
        o->aux = 1;
    } else if (ea == 0x39) {
        o->target = uint32_t(w) << 16 | o->words[o->src_ext + 1];
        o->aux = 1;
    } else if (ea == 0x3A) {
        // The PC base is the address of the extension word itself, not the end of the instruction.
        // For LEA d16(PC) at $1000 with displacement $10 the target is $1012.
        o->target = o->addr + 2u * o->src_ext + uint32_t(int32_t(int16_t(w)));
        o->aux = 1;
    }
}

static const int8_t kSize2[4] = {SZ_BYTE, SZ_WORD, SZ_LONG, SZ_NONE};  // bits 7-6

static bool dec_line0(const M68kImageView* v, uint16_t op, M68kInsn* o) {
    uint8_t ea = ea_of(op);
    unsigned rx = op >> 9 & 7;
    if (op & 0x0100) {
        // Bit operations cannot address An, and MOVEP uses that free encoding, so it has to be
        // recognised before the mode check below.
        if ((ea >> 3) == 1) {  // MOVEP d16(Ay),Dx / Dx,d16(Ay)
            o->kind = K_MOVEP;
            o->size = (op & 0x40) ? SZ_LONG : SZ_WORD;
            o->dir = (op & 0x80) ? 1 : 0;
            o->reg = int8_t(rx);
            uint16_t d = take_word(v, o);
            o->imm = uint32_t(int32_t(int16_t(d)));
            if (o->dir) {
                o->src_ea = dn(rx);
                // The operand is recorded as plain An; the displacement is found sign-extended in
                // imm and raw in words[1].
                o->dst_ea = an(op);
                o->dst_ext = 1;
            } else {
                o->src_ea = an(op);
                o->src_ext = 1;
                o->dst_ea = dn(rx);
            }
            return true;
        }
        unsigned t = op >> 6 & 3;
        // Type 0 is BTST, which only reads, so PC-relative and immediate operands are allowed; the
        // other three write their operand back.
        if (!ea_ok(ea, t == 0 ? C_DATA : C_DALT)) return false;
        o->kind = dyn_bit[t];
        o->aux = 1;
        o->src_ea = dn(rx);
        o->reg = int8_t(rx);
        // Bit operations work on all 32 bits of a data register but on a single byte in memory.
        o->size = (ea >> 3) == 0 ? SZ_LONG : SZ_BYTE;
        set_dst(v, o, ea, o->size);
        return true;
    }
    if (rx == 4) {  // static bit number
        unsigned t = op >> 6 & 3;
        if (!ea_ok(ea, t == 0 ? (C_DATA & ~M_IMM) : C_DALT)) return false;
        o->kind = sta_bit[t];
        o->size = (ea >> 3) == 0 ? SZ_LONG : SZ_BYTE;
        o->src_ea = 0x3C;
        // The bit number's word comes before any extension words of the operand, so it must be
        // taken first.
        o->src_ext = uint8_t(o->nwords);
        o->imm = take_word(v, o) & 0xFF;
        set_dst(v, o, ea, o->size);
        return true;
    }
    // A zero entry stands for an rx value without an immediate operation.
    if (!imm_ops[rx]) return false;
    int8_t size = kSize2[op >> 6 & 3];
    if (size == SZ_NONE) return false;
    if (ea == 0x3C) {  // ORI/ANDI/EORI to CCR (byte) or SR (word)
        // Long size has no CCR or SR form, so kind stays 0 and the opcode is refused.
        uint32_t kind = size == SZ_BYTE ? to_ccr[rx] : size == SZ_WORD ? to_sr[rx] : 0;
        if (!kind) return false;
        o->kind = kind;
        o->size = size;
        set_src(v, o, 0x3C, size);
        o->imm = imm_value(o, o->src_ext, size);
        return true;
    }
    if (!ea_ok(ea, C_DALT)) return false;
    o->kind = imm_ops[rx];
    o->size = size;
    // The immediate precedes the destination's words. ORI.L to an absolute long address has the
    // immediate in words 1-2 and the address in words 3-4, 10 bytes in all.
    set_src(v, o, 0x3C, size);
    o->imm = imm_value(o, o->src_ext, size);
    set_dst(v, o, ea, size);
    return true;
}

static bool dec_move(const M68kImageView* v, uint16_t op, M68kInsn* o) {
    static const int8_t kMoveSize[4] = {SZ_NONE, SZ_BYTE, SZ_LONG, SZ_WORD};
    int8_t size = kMoveSize[op >> 12 & 3];
    uint8_t src = ea_of(op);
    unsigned dreg = op >> 9 & 7, dmode = op >> 6 & 7;
    // The destination field holds register and mode in the opposite order to the source, so it is
    // rebuilt in the usual layout. $2F00 has register 7 and mode 4, giving 0x27, which is -(A7).
    uint8_t dst = uint8_t(dmode << 3 | dreg);
    // An address register cannot be read as a byte, and the test below refuses the matching
    // MOVEA.B.
    if (!ea_ok(src, size == SZ_BYTE ? C_DATA : C_ALL)) return false;
    if (dmode == 1) {
        if (size == SZ_BYTE) return false;
        o->kind = K_MOVEA;
        o->reg = int8_t(dreg);
    } else {
        if (!ea_ok(dst, C_DALT)) return false;
        o->kind = K_MOVE;
    }
    o->size = size;
    set_src(v, o, src, size);
    set_dst(v, o, dst, size);
    return true;
}

static bool dec_line4(const M68kImageView* v, uint16_t op, M68kInsn* o) {
    uint8_t ea = ea_of(op);
    unsigned mode = ea >> 3, rx = op >> 9 & 7, sz = op >> 6 & 3;
    if (op & 0x0100) {
        if (sz == 3) {  // LEA <ea>,An
            if (!ea_ok(ea, C_CTRL)) return false;
            o->kind = K_LEA;
            o->size = SZ_LONG;
            o->reg = int8_t(rx);
            set_src(v, o, ea, SZ_LONG);
            o->dst_ea = an(rx);
            // Needs src_ext and the words that set_src has just stored.
            static_target(o);
            return true;
        }
        if (sz == 2) {  // CHK.W <ea>,Dn
            if (!ea_ok(ea, C_DATA)) return false;
            o->kind = K_CHK;
            o->size = SZ_WORD;
            o->reg = int8_t(rx);
            set_src(v, o, ea, SZ_WORD);
            o->dst_ea = dn(rx);
            return true;
        }
        return false;
    }
    switch (rx) {
    case 0: case 1: case 2: case 3: {
        if (sz == 3) {
            if (rx == 0) {  // MOVE from SR
                if (!ea_ok(ea, C_DALT)) return false;
                o->kind = K_MOVE_FROM_SR;
                o->size = SZ_WORD;
                set_dst(v, o, ea, SZ_WORD);
                return true;
            }
            if (rx == 1) return false;  // MOVE from CCR is 68010
            if (!ea_ok(ea, C_DATA)) return false;
            // Both forms read a word from the operand, the CCR one too.
            o->kind = rx == 2 ? K_MOVE_TO_CCR : K_MOVE_TO_SR;
            o->size = SZ_WORD;
            set_src(v, o, ea, SZ_WORD);
            return true;
        }
        static const uint32_t kUnary[4] = {K_NEGX, K_CLR, K_NEG, K_NOT};
        if (!ea_ok(ea, C_DALT)) return false;
        o->kind = kUnary[rx];
        o->size = kSize2[sz];
        // Single-operand instructions keep their operand in the dst fields, with src_ea left at
        // EA_NONE.
        set_dst(v, o, ea, o->size);
        return true;
    }
    case 4:
        if (sz == 0) {
            if (!ea_ok(ea, C_DALT)) return false;
            o->kind = K_NBCD;
            o->size = SZ_BYTE;
            set_dst(v, o, ea, SZ_BYTE);
            return true;
        }
        if (sz == 1) {
            // PEA cannot take a data register, and SWAP uses that encoding.
            if (mode == 0) {
                o->kind = K_SWAP;
                o->size = SZ_LONG;
                o->reg = int8_t(op & 7);
                return true;
            }
            if (!ea_ok(ea, C_CTRL)) return false;
            o->kind = K_PEA;
            o->size = SZ_LONG;
            set_src(v, o, ea, SZ_LONG);
            static_target(o);
            return true;
        }
        // MOVEM cannot address a data register, so mode 0 here is EXT: sz 2 extends byte to word,
        // sz 3 word to long.
        if (mode == 0) {
            o->kind = K_EXT;
            o->size = sz == 2 ? SZ_WORD : SZ_LONG;
            o->reg = int8_t(op & 7);
            return true;
        }
        if (!ea_ok(ea, C_CALT | M_PRE)) return false;
        o->kind = K_MOVEM;
        o->size = sz == 2 ? SZ_WORD : SZ_LONG;
        o->dir = 0;
        // The register mask comes before the address words. It is kept as encoded, and for -(An)
        // the 68000 reverses its bits, with bit 0 meaning A7, so a user of imm must also look at
        // dst_ea.
        o->imm = take_word(v, o);
        set_dst(v, o, ea, o->size);
        return true;
    case 5:
        if (sz == 3) {
            // This opcode lies in the TAS group with an immediate operand, which the mode check
            // below would refuse, so it is matched first.
            if (op == 0x4AFC) {
                o->kind = K_ILLEGAL;
                return true;
            }
            if (!ea_ok(ea, C_DALT)) return false;
            o->kind = K_TAS;
            o->size = SZ_BYTE;
            set_dst(v, o, ea, SZ_BYTE);
            return true;
        }
        if (!ea_ok(ea, C_DALT)) return false;
        o->kind = K_TST;
        o->size = kSize2[sz];
        // TST writes nothing, yet its operand is found in the dst fields like that of CLR or NEG.
        set_dst(v, o, ea, o->size);
        return true;
    case 6:
        // The two lower sizes are the 68020 long multiply and divide. MOVEM from memory allows
        // (An)+ where the store allows -(An).
        if (sz < 2 || !ea_ok(ea, C_CTRL | M_POST)) return false;
        o->kind = K_MOVEM;
        o->size = sz == 2 ? SZ_WORD : SZ_LONG;
        o->dir = 1;
        o->imm = take_word(v, o);
        set_src(v, o, ea, o->size);
        return true;
    case 7:
        break;
    }
    // $4Exx
    if (sz >= 2) {
        if (!ea_ok(ea, C_CTRL)) return false;
        o->kind = sz == 2 ? K_JSR : K_JMP;
        set_src(v, o, ea, SZ_LONG);
        static_target(o);
        return true;
    }
    if (sz == 0) return false;
    // Only $4E40-$4E7F is left at this point.
    switch (op >> 3 & 7) {
    case 0: case 1:
        // The trap number is four bits wide and so spills into bit 3 of the selector, which is why
        // two cases share this code.
        o->kind = K_TRAP;
        o->imm = op & 15;
        return true;
    case 2:
        o->kind = K_LINK;
        o->reg = int8_t(op & 7);
        o->imm = uint32_t(int32_t(int16_t(take_word(v, o))));
        return true;
    case 3:
        o->kind = K_UNLK;
        o->reg = int8_t(op & 7);
        return true;
    case 4: case 5:
        o->kind = K_MOVE_USP;
        o->size = SZ_LONG;
        o->reg = int8_t(op & 7);
        // 1 copies USP to An, 0 copies An to USP.
        o->dir = (op & 8) ? 1 : 0;
        return true;
    default:
        break;
    }
    switch (op) {
    case 0x4E70: o->kind = K_RESET; return true;
    case 0x4E71: o->kind = K_NOP; return true;
    case 0x4E72:
        o->kind = K_STOP;
        o->imm = take_word(v, o);
        return true;
    case 0x4E73: o->kind = K_RTE; return true;
    case 0x4E75: o->kind = K_RTS; return true;
    case 0x4E76: o->kind = K_TRAPV; return true;
    case 0x4E77: o->kind = K_RTR; return true;
    case 0x4E7A: case 0x4E7B:
        o->kind = K_MOVEC;
        o->size = SZ_LONG;
        // 1 reads a control register into a general one, 0 writes it. imm keeps the raw extension
        // word: general register in the top four bits, control register in the low twelve.
        o->dir = op == 0x4E7A ? 1 : 0;
        o->imm = take_word(v, o);
        return true;
    default:
        return false;
    }
}

static bool dec_line5(const M68kImageView* v, uint16_t op, M68kInsn* o) {
    uint8_t ea = ea_of(op);
    unsigned sz = op >> 6 & 3;
    if (sz == 3) {
        // Scc cannot write to An, and DBcc takes that encoding.
        if ((ea >> 3) == 1) {  // DBcc Dn,<disp16>
            o->kind = K_DBCC;
            o->size = SZ_WORD;
            o->reg = int8_t(op & 7);
            o->imm = op >> 8 & 15;
            // The displacement counts from the word after the opcode, which is its own address. A
            // DBcc at $1000 with displacement $FFFE targets $1000, itself.
            o->target = o->addr + 2 + uint32_t(int32_t(int16_t(take_word(v, o))));
            return true;
        }
        if (!ea_ok(ea, C_DALT)) return false;
        o->kind = K_SCC;
        o->size = SZ_BYTE;
        o->imm = op >> 8 & 15;
        set_dst(v, o, ea, SZ_BYTE);
        return true;
    }
    int8_t size = kSize2[sz];
    // Address registers can be stepped by word or long but not by byte.
    if (!ea_ok(ea, size == SZ_BYTE ? C_DALT : C_ALT)) return false;
    o->kind = (op & 0x0100) ? K_SUBQ : K_ADDQ;
    o->size = size;
    unsigned q = op >> 9 & 7;
    // The three-bit field encodes 1-8, with 0 standing for 8.
    o->imm = q ? q : 8;
    set_dst(v, o, ea, size);
    return true;
}

static bool dec_branch(const M68kImageView* v, uint16_t op, M68kInsn* o) {
    unsigned cond = op >> 8 & 15;
    uint8_t d8 = op & 0xFF;
    if (d8 == 0xFF) return false;  // 68020 32-bit displacement
    o->kind = cond == 0 ? K_BRA : cond == 1 ? K_BSR : K_BCC;
    o->imm = cond;
    // A zero displacement byte means that a 16-bit displacement follows. Both forms count from
    // addr + 2: $60FE at $1000 is a branch by -2, back to $1000.
    if (d8) {
        o->size = SZ_BYTE;
        o->target = o->addr + 2 + uint32_t(int32_t(int8_t(d8)));
    } else {
        o->size = SZ_WORD;
        o->target = o->addr + 2 + uint32_t(int32_t(int16_t(take_word(v, o))));
    }
    return true;
}

// ADD SUB AND OR (and CMP/EOR through their callers): <ea>,Dn or Dn,<ea>.
static bool dec_alu(const M68kImageView* v, uint16_t op, M68kInsn* o, uint32_t kind, bool an_src) {
    uint8_t ea = ea_of(op);
    unsigned rx = op >> 9 & 7;
    // The callers have already taken out size field 3, so SZ_NONE does not come up here.
    int8_t size = kSize2[op >> 6 & 3];
    o->kind = kind;
    o->size = size;
    // With bit 8 set the data register is the source and the result goes to memory. Register
    // destinations are refused because those encodings belong to other instructions, such as ADDX
    // or EXG, which the callers handle earlier.
    if (op & 0x0100) {
        if (!ea_ok(ea, C_MALT)) return false;
        o->dir = 1;
        o->src_ea = dn(rx);
        set_dst(v, o, ea, size);
    } else {
        // an_src is true for ADD, SUB and CMP, which may read An except as a byte; AND and OR pass
        // false.
        uint16_t cls = (an_src && size != SZ_BYTE) ? C_ALL : C_DATA;
        if (!ea_ok(ea, cls)) return false;
        o->dir = 0;
        set_src(v, o, ea, size);
        o->dst_ea = dn(rx);
    }
    return true;
}

// ADDX SUBX ABCD SBCD: Dy,Dx or -(Ay),-(Ax).
static void dec_xform(uint16_t op, M68kInsn* o, uint32_t kind, int8_t size) {
    unsigned rx = op >> 9 & 7, ry = op & 7;
    o->kind = kind;
    o->size = size;
    if (op & 8) {
        // Mode 4 is predecrement. The low register field is the source and the upper one the
        // destination, in both forms.
        o->src_ea = uint8_t(4 << 3 | ry);
        o->dst_ea = uint8_t(4 << 3 | rx);
    } else {
        o->src_ea = dn(ry);
        o->dst_ea = dn(rx);
    }
}

// ADDA SUBA CMPA <ea>,An.
static bool dec_addr_op(const M68kImageView* v, uint16_t op, M68kInsn* o, uint32_t kind) {
    if (!ea_ok(ea_of(op), C_ALL)) return false;
    unsigned rx = op >> 9 & 7;
    o->kind = kind;
    // The usual size field is 3 for both forms, so bit 8 alone chooses between word and long.
    o->size = (op & 0x0100) ? SZ_LONG : SZ_WORD;
    o->reg = int8_t(rx);
    set_src(v, o, ea_of(op), o->size);
    o->dst_ea = an(rx);
    return true;
}

// MULU MULS DIVU DIVS CHK-like <ea>,Dn word operations.
static bool dec_word_dn(const M68kImageView* v, uint16_t op, M68kInsn* o, uint32_t kind) {
    uint8_t ea = ea_of(op);
    if (!ea_ok(ea, C_DATA)) return false;
    unsigned rx = op >> 9 & 7;
    o->kind = kind;
    // This is the size of the source operand; the multiplies and divides still write all 32 bits
    // of the data register.
    o->size = SZ_WORD;
    o->reg = int8_t(rx);
    set_src(v, o, ea, SZ_WORD);
    o->dst_ea = dn(rx);
    return true;
}

static bool dec_or_and(const M68kImageView* v, uint16_t op, M68kInsn* o, bool is_and) {
    unsigned opmode = op >> 6 & 7, mode = op >> 3 & 7;
    // Opmodes 3 and 7 would be size field 3 in dec_alu, so they must leave before it is called.
    if (opmode == 3) return dec_word_dn(v, op, o, is_and ? K_MULU : K_DIVU);
    if (opmode == 7) return dec_word_dn(v, op, o, is_and ? K_MULS : K_DIVS);
    if (opmode >= 4 && mode <= 1) {
        if (opmode == 4) {
            dec_xform(op, o, is_and ? K_ABCD : K_SBCD, SZ_BYTE);
            return true;
        }
        if (!is_and) return false;  // PACK/UNPK are 68020
        unsigned rx = op >> 9 & 7, ry = op & 7;
        unsigned sel = op & 0x1F8;
        o->kind = K_EXG;
        o->size = SZ_LONG;
        // Registers are numbered 0-7 for data and 8-15 for address in both reg and imm. $C188
        // swaps D0 with A0 and gives reg 0 and imm 8.
        if (sel == 0x140) { o->reg = int8_t(rx); o->imm = ry; return true; }
        if (sel == 0x148) { o->reg = int8_t(8 + rx); o->imm = 8 + ry; return true; }
        if (sel == 0x188) { o->reg = int8_t(rx); o->imm = 8 + ry; return true; }
        // kind was set before the form was known, so it is withdrawn for the remaining patterns.
        o->kind = K_NONE;
        return false;
    }
    return dec_alu(v, op, o, is_and ? K_AND : K_OR, false);
}

static bool dec_add_sub(const M68kImageView* v, uint16_t op, M68kInsn* o, bool is_add) {
    unsigned sz = op >> 6 & 3, mode = op >> 3 & 7;
    if (sz == 3) return dec_addr_op(v, op, o, is_add ? K_ADDA : K_SUBA);
    // ADD and SUB to a register use the other direction, which leaves modes 0 and 1 here to ADDX
    // and SUBX.
    if ((op & 0x0100) && mode <= 1) {
        dec_xform(op, o, is_add ? K_ADDX : K_SUBX, kSize2[sz]);
        return true;
    }
    return dec_alu(v, op, o, is_add ? K_ADD : K_SUB, true);
}

static bool dec_lineb(const M68kImageView* v, uint16_t op, M68kInsn* o) {
    unsigned sz = op >> 6 & 3, mode = op >> 3 & 7;
    if (sz == 3) return dec_addr_op(v, op, o, K_CMPA);
    if (!(op & 0x0100)) return dec_alu(v, op, o, K_CMP, true);
    if (mode == 1) {
        unsigned rx = op >> 9 & 7, ry = op & 7;
        o->kind = K_CMPM;
        o->size = kSize2[sz];
        // Mode 3 is postincrement, the only addressing CMPM has.
        o->src_ea = uint8_t(3 << 3 | ry);
        o->dst_ea = uint8_t(3 << 3 | rx);
        return true;
    }
    // EOR Dn,<ea>: data alterable, so Dn is allowed as destination.
    uint8_t ea = ea_of(op);
    if (!ea_ok(ea, C_DALT)) return false;
    unsigned rx = op >> 9 & 7;
    o->kind = K_EOR;
    o->size = kSize2[sz];
    o->dir = 1;
    o->src_ea = dn(rx);
    set_dst(v, o, ea, o->size);
    return true;
}

static bool dec_shift(const M68kImageView* v, uint16_t op, M68kInsn* o) {
    unsigned sz = op >> 6 & 3;
    bool left = op & 0x0100;
    if (sz == 3) {  // memory form, one bit
        if (op & 0x0800) return false;  // bit-field group is 68020
        uint8_t ea = ea_of(op);
        if (!ea_ok(ea, C_MALT)) return false;
        // The shift type is in bits 10-9 in the memory form, but in bits 4-3 in the register form
        // below.
        unsigned t = op >> 9 & 3;
        o->kind = left ? shift_l[t] : shift_r[t];
        o->size = SZ_WORD;
        o->imm = 1;
        o->aux = 0;
        set_dst(v, o, ea, SZ_WORD);
        return true;
    }
    unsigned t = op >> 3 & 3, cnt = op >> 9 & 7, ry = op & 7;
    o->kind = left ? shift_l[t] : shift_r[t];
    o->size = kSize2[sz];
    o->dst_ea = dn(ry);
    o->reg = int8_t(ry);
    // Bit 5 puts the count in a data register: aux 1 means that imm is a register number, not a
    // count.
    if (op & 0x20) {
        o->aux = 1;
        o->imm = cnt;
    } else {
        o->aux = 0;
        // An immediate count of 0 stands for 8: $E188 is LSL.L #8,D0.
        o->imm = cnt ? cnt : 8;
    }
    return true;
}

// Empty record holding only the opcode word.
static uint16_t start_insn(const M68kImageView* view, uint32_t addr, M68kInsn* out) {
    // Clearing sets nwords to 0, which take_word needs to read at addr itself. The fields set
    // below need explicit "none" values, because 0 would mean D0 in an operand or register field.
    std::memset(out, 0, sizeof *out);
    out->addr = addr;
    out->size = SZ_NONE;
    out->src_ea = EA_NONE;
    out->dst_ea = EA_NONE;
    out->reg = -1;
    return take_word(view, out);
}

int m68k_decode(const M68kImageView* view, uint32_t addr, M68kInsn* out) {
    if (!out) return 0;
    // An address outside the view reads as $FFFF, an F-line opcode, and so fails. Extension words
    // cut off by the end of the view do not fail the decode; they read as $FFFF.
    uint16_t op = start_insn(view, addr, out);
    bool ok = false;
    switch (op >> 12) {
    case 0x0: ok = dec_line0(view, op, out); break;
    case 0x1: case 0x2: case 0x3: ok = dec_move(view, op, out); break;
    case 0x4: ok = dec_line4(view, op, out); break;
    case 0x5: ok = dec_line5(view, op, out); break;
    case 0x6: ok = dec_branch(view, op, out); break;
    case 0x7:
        if (op & 0x0100) break;
        out->kind = K_MOVEQ;
        out->size = SZ_LONG;
        out->reg = int8_t(op >> 9 & 7);
        // MOVEQ sign-extends its byte to 32 bits: $70FF loads $FFFFFFFF.
        out->imm = uint32_t(int32_t(int8_t(op & 0xFF)));
        ok = true;
        break;
    case 0x8: ok = dec_or_and(view, op, out, false); break;
    case 0x9: ok = dec_add_sub(view, op, out, false); break;
    case 0xB: ok = dec_lineb(view, op, out); break;
    case 0xC: ok = dec_or_and(view, op, out, true); break;
    case 0xD: ok = dec_add_sub(view, op, out, true); break;
    case 0xE: ok = dec_shift(view, op, out); break;
    default: break;  // A-line and F-line
    }
    if (!ok) {
        // A line decoder may have set kind before refusing the opcode. Other fields can keep
        // partial values, but length is still 0.
        out->kind = K_NONE;
        return 0;
    }
    out->length = uint8_t(out->nwords * 2);
    return 1;
}

// Decodes as a plain 68000 does, settling the encodings that differ before handing the rest to
// m68k_decode. An odd address returns 0 without touching the record.
int m68k_decode_68000(const M68kImageView* view, uint32_t addr, M68kInsn* out) {
    if (!out || (addr & 1)) return 0;
    uint32_t op = rom_read16(view, addr);
    // A failed read is above 0xFFFF, so it passes by both special cases and is refused by
    // m68k_decode.
    if (op <= 0xFFFF && (op >> 12) == 6 && (op & 0xFF) == 0xFF) {
        // A 68000 has no 32-bit displacement: $FF is the byte -1.
        start_insn(view, addr, out);
        unsigned cond = op >> 8 & 15;
        out->kind = cond == 0 ? K_BRA : cond == 1 ? K_BSR : K_BCC;
        out->imm = cond;
        out->size = SZ_BYTE;
        // addr + 2 with the displacement of -1 added.
        out->target = addr + 1;
        out->length = 2;
        return 1;
    }
    if (op == 0x4E7A || op == 0x4E7B) {
        // MOVEC is 68010+: a 68000 takes the illegal-instruction trap.
        start_insn(view, addr, out);
        out->kind = K_ILLEGAL;
        // Only the opcode word counts, as the trap is taken on it; the word that MOVEC would use
        // is not consumed.
        out->length = 2;
        return 1;
    }
    return m68k_decode(view, addr, out);
}

// True when control never runs on to the next instruction. BCC and DBCC can fall through and calls
// normally return, so they are not included; a null record gives false.
bool m68k_is_terminator(const M68kInsn* insn) {
    if (!insn) return false;
    switch (insn->kind) {
    case K_JMP: case K_BRA: case K_RTS: case K_RTE: case K_RTR: case K_ILLEGAL: return true;
    default: return false;
    }
}

bool m68k_is_call(const M68kInsn* insn) {
    return insn && (insn->kind == K_JSR || insn->kind == K_BSR);
}
