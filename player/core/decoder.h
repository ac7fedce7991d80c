// 68000 instruction decoder over a bounded big-endian image view.
#pragma once
#include <cstdint>

// Bytes readable at positions [0, end); the interpreter places the pointer so
// that guest addresses index it directly.
struct M68kImageView {
    const uint8_t* bytes;
    uint32_t end;
};

uint32_t rom_read8(const M68kImageView* view, uint32_t pos);
uint32_t rom_read16(const M68kImageView* view, uint32_t pos);
uint32_t rom_read32(const M68kImageView* view, uint32_t pos);

// Operation kinds, shared by the decoder, the interpreter, the cycle table
// and the generator.
enum M68kKind : uint32_t {
    K_NONE = 0,
    K_MOVE = 1, K_MOVEQ = 2, K_JSR = 3, K_BSR = 4, K_JMP = 5, K_BRA = 6, K_BCC = 7,
    K_DBCC = 8, K_RTS = 9, K_RTE = 10, K_NOP = 11, K_STOP = 12, K_TRAP = 13,
    K_MOVEA = 14, K_MOVEM = 15, K_LEA = 16, K_PEA = 17, K_TST = 18, K_CLR = 19,
    K_NEG = 20, K_NEGX = 21, K_NOT = 22, K_EXT = 23, K_SWAP = 24,
    K_LINK = 25, K_UNLK = 26, K_EXG = 27, K_SCC = 28,
    K_ADD = 29, K_ADDA = 30, K_ADDI = 31, K_ADDQ = 32, K_ADDX = 33,
    K_SUB = 34, K_SUBA = 35, K_SUBI = 36, K_SUBQ = 37, K_SUBX = 38,
    K_CMP = 39, K_CMPA = 40, K_CMPI = 41,
    K_ASL = 42, K_ASR = 43, K_LSL = 44, K_LSR = 45, K_ROXL = 46, K_ROXR = 47,
    K_ROL = 48, K_ROR = 49,
    K_CMPM = 50, K_AND = 51, K_ANDI = 52, K_OR = 53, K_ORI = 54, K_EOR = 55,
    K_EORI = 56, K_MULU = 57, K_MULS = 58, K_DIVU = 59, K_DIVS = 60,
    K_ABCD = 61, K_SBCD = 62, K_MOVEP = 63, K_NBCD = 64,
    K_BTST = 65, K_BCHG = 66, K_BCLR = 67, K_BSET = 68, K_CHK = 69,
    K_MOVEC = 70,
    K_MOVE_TO_SR = 71, K_MOVE_FROM_SR = 72, K_MOVE_TO_CCR = 73, K_MOVE_USP = 74,
    K_ANDI_CCR = 75, K_ANDI_SR = 76, K_ORI_CCR = 77, K_ORI_SR = 78,
    K_EORI_CCR = 79, K_EORI_SR = 80,
    K_RTR = 81, K_RESET = 82, K_TRAPV = 83, K_ILLEGAL = 84, K_TAS = 85,
    K_COUNT = 86,
};

enum : int8_t { SZ_BYTE = 0, SZ_WORD = 1, SZ_LONG = 2, SZ_NONE = -1 };
inline constexpr uint8_t EA_NONE = 0xFF;

// One decoded instruction.
//
// Effective addresses are 6-bit fields mode << 3 | reg (mode 7: reg 0 abs.W,
// 1 abs.L, 2 (d16,PC), 3 (d8,PC,Xn), 4 #imm), EA_NONE when absent; src_ext and
// dst_ext give the index in words[] of each one's first extension word.
// Conventions per kind:
//  two-operand ALU (ADD SUB AND OR EOR CMP): the operation is dst op= src;
//    <ea>,Dn gives src=ea dst=Dn (dir 0), Dn,<ea> gives src=Dn dst=ea (dir 1).
//  ADDA SUBA CMPA MOVEA LEA: dst = An field (1<<3|n), reg = n.
//  immediate forms (ADDI... CMPI, ORI/ANDI/EORI to CCR/SR): src=#imm, imm = value.
//  ADDQ SUBQ: imm = 1..8, src = EA_NONE.  MOVEQ: imm = sign-extended, reg = Dn.
//  ADDX SUBX ABCD SBCD: src/dst = Dy/Dx or -(Ay)/-(Ax).  CMPM: (Ay)+/(Ax)+.
//  single operand (CLR NEG NEGX NOT TST TAS NBCD Scc MOVE from SR): dst = ea.
//  MOVE to SR/CCR: src = ea.  MULx DIVx CHK: src = ea, dst = Dn, reg = n.
//  shifts: register form dst = Dy, reg = y; aux 1 = count in D[imm], aux 0 =
//    count imm (1..8). Memory form: size word, dst = ea, imm = 1, aux = 0.
//  bit ops: aux 0 = static bit number in imm (src = #imm), aux 1 = bit number
//    in Dn (src = Dn, reg = n); dst = ea; size long for Dn, else byte.
//  Bcc BRA BSR: target, imm = condition (BRA 0, BSR 1).  DBcc: reg, target,
//    imm = condition.  Scc: imm = condition.
//  JSR JMP LEA PEA: src = ea; aux 1 when target holds the statically known
//    address (abs.W, abs.L, (d16,PC)).
//  MOVEM: imm = register mask as stored, dir 1 memory to registers (src = ea),
//    dir 0 registers to memory (dst = ea).
//  LINK: reg, imm = sign-extended displacement.  UNLK SWAP EXT: reg.
//  EXG: reg = Rx, imm = Ry, as 0-7 D and 8-15 A.  TRAP: imm = 0..15.
//  STOP: imm = new SR.  MOVE USP: reg = An, dir 1 USP to An.
//  MOVEP: reg = Dn, imm = displacement, src/dst An field, dir 1 register to memory.
//  MOVEC: imm = extension word, dir 1 control register to general register.
// Further details the decoder fixes:
//  src_ext/dst_ext: the index where that operand's extension words begin
//    (the index of the following word when its mode has none); 0 when the
//    operand is EA_NONE or a register named by an opcode register field
//    (the Dn of <ea>,Dn forms, ADDX..SBCD, CMPM, the Dn of MOVEP).
//  MOVEP: src (dir 0) or dst (dir 1) is the An field with ext index 1, the
//    other side Dn (0<<3|n); imm = words[1] sign-extended.
//  sizes: Bcc BRA BSR byte with an 8-bit displacement, word with a 16-bit one;
//    DBcc CHK MULx DIVx MOVE to/from SR/CCR word; EXT word (EXT.W)
//    or long (EXT.L); SWAP EXG MOVEQ MOVE USP LEA PEA MOVEC long; ABCD SBCD
//    NBCD TAS Scc byte; JSR JMP LINK UNLK TRAP STOP and the one-word control
//    instructions none.
//  MOVE #imm and the other #imm sources leave imm 0; only the immediate
//    forms above fill it (byte immediates and CCR forms: low byte; static
//    bit number: low byte of the extension word).
//  Branch and DBcc targets: addr + 2 + displacement (32-bit arithmetic, no
//    24-bit mask). JSR JMP LEA PEA static targets: abs.W sign-extended and
//    masked to 24 bits, abs.L as stored (32 bits), (d16,PC) the extension
//    word's address + d16.
//  EA fields of register-only kinds (MOVEQ SWAP EXT LINK UNLK EXG DBcc
//    MOVE USP) stay EA_NONE; the register is in reg (and imm for EXG).
//  m68k_decode rejects Bcc with displacement byte $FF (68020 long form);
//    m68k_decode_68000 reads it as the byte -1 (target addr + 1).
struct M68kInsn {
    uint32_t addr;
    uint32_t kind;
    int8_t size;
    uint16_t words[8];
    uint8_t nwords;
    uint8_t length;
    uint8_t src_ea;
    uint8_t dst_ea;
    int8_t reg;
    uint32_t imm;
    uint32_t target;
    uint8_t dir;
    uint8_t src_ext;
    uint8_t dst_ext;
    uint8_t aux;
};

// Opcode fields to kinds.
// shift/rotate type (00 AS, 01 LS, 10 ROX, 11 RO) to the left or right kind.
// Shifts and rotates, register or memory form.
inline constexpr bool m68k_is_shift_kind(uint32_t kind) { return kind >= K_ASL && kind <= K_ROR; }

inline constexpr uint32_t shift_l[4] = {K_ASL, K_LSL, K_ROXL, K_ROL};
inline constexpr uint32_t shift_r[4] = {K_ASR, K_LSR, K_ROXR, K_ROR};
// Line 0, bits 11-9, bit 8 clear: the immediate group (0 = not an immediate op).
inline constexpr uint32_t imm_ops[8] = {K_ORI, K_ANDI, K_SUBI, K_ADDI, 0, K_EORI, K_CMPI, 0};
// The same index with #imm,CCR (byte) and #imm,SR (word) as destination.
inline constexpr uint32_t to_ccr[8] = {K_ORI_CCR, K_ANDI_CCR, 0, 0, 0, K_EORI_CCR, 0, 0};
inline constexpr uint32_t to_sr[8] = {K_ORI_SR, K_ANDI_SR, 0, 0, 0, K_EORI_SR, 0, 0};
// Bit operation type (bits 7-6) with a static (#imm) or a Dn bit number.
inline constexpr uint32_t sta_bit[4] = {K_BTST, K_BCHG, K_BCLR, K_BSET};
inline constexpr uint32_t dyn_bit[4] = {K_BTST, K_BCHG, K_BCLR, K_BSET};

// Appends the extension words of effective address ea (operand size size) to
// insn->words and returns the index of the first one.
int consume_ea_ext(const M68kImageView* view, M68kInsn* insn, uint8_t ea, int8_t size);

int m68k_decode(const M68kImageView* view, uint32_t addr, M68kInsn* out);
int m68k_decode_68000(const M68kImageView* view, uint32_t addr, M68kInsn* out);
bool m68k_is_terminator(const M68kInsn* insn);
bool m68k_is_call(const M68kInsn* insn);
