// The cycle table against the per-instruction charges the job accelerators
// carry for the same ROM instructions, decoded from their machine code.
#include <vector>

#include "interp_fixture.h"

namespace {

// The words hold the whole instruction, extension words included, so their count also gives the
// length the decoder has to return. The text is only the label shown when a row fails.
struct CycleRow {
    const char* text;
    std::vector<uint16_t> words;
    uint32_t cycles;
};

// Several charges follow a sum. A shift costs 13 plus 3 per bit: #8 gives 13 + 24 = 37 and a count
// of 23 gives 13 + 69 = 82. A long MOVEM to -(a7) costs 26 plus 11 per register: four give 70,
// seven give 103. A long load costs 7 plus its address cost, so (d16,An) gives 7 + 15 = 22.
const CycleRow kRows[] = {
    {"move.l d1,d2", {0x2401}, 7},
    {"move.w d1,d4", {0x3801}, 7},
    {"clr.w d2", {0x4242}, 7},
    {"swap d2", {0x4842}, 7},
    {"moveq #-125,d0", {0x7083}, 7},
    {"and.w d2,d0", {0xC042}, 7},
    {"eor.w d0,d4", {0xB144}, 7},
    {"add.l d1,d1", {0xD281}, 7},
    {"tst.b d3", {0x4A03}, 7},
    {"addq.l #1,d5", {0x5285}, 7},
    {"cmp.l d4,d5", {0xBA84}, 7},
    {"subq.w #1,d2", {0x5342}, 7},
    {"sub.l d1,d4", {0x9881}, 7},
    {"adda.l d4,a0", {0xD1C4}, 7},
    {"adda.w d0,a0", {0xD0C0}, 7},
    {"movea.l d0,a0", {0x2040}, 7},
    {"move.l a0,d0", {0x2008}, 7},
    {"move.l (a0)+,d0", {0x2018}, 15},
    {"move.l #$7FFFFF,d0", {0x203C, 0x007F, 0xFFFF}, 15},
    {"move.w #$E0,d1", {0x323C, 0x00E0}, 11},
    {"andi.w #$FFFC,d2", {0x0242, 0xFFFC}, 14},
    {"ori #1,ccr", {0x003C, 0x0001}, 14},
    {"lsl.l #8,d1", {0xE189}, 37},
    {"lsl.l #5,d0", {0xEB88}, 28},
    {"lsl.l #3,d2", {0xE78A}, 22},
    {"lsr.l d2,d0 (d2 = 23)", {0xE4A8}, 82},
    {"lsr.w #8,d0", {0xE048}, 37},
    {"lsr.b #3,d4", {0xE60C}, 22},
    {"lsr.w #2,d0", {0xE448}, 19},
    {"asl.w #2,d0", {0xE540}, 19},
    {"btst d0,(-6,pc,d4.w)", {0x013B, 0x40FA}, 21},
    {"beq.s", {0x6702}, 13},
    {"bra.s", {0x6002}, 13},
    {"bls.s", {0x6302}, 13},
    {"dbf d1", {0x51C9, 0xFFFC}, 17},
    {"bsr.s", {0x6102}, 17},
    {"bsr.w", {0x6100, 0x00FE}, 22},
    {"jsr (a0)", {0x4E90}, 18},
    {"rts", {0x4E75}, 15},
    {"rte", {0x4E73}, 39},
    {"trap #5", {0x4E45}, 52},
    {"link a5,#0", {0x4E55, 0x0000}, 25},
    {"unlk a5", {0x4E5D}, 15},
    {"movem.l d0/d4/d5/a0,-(a7)", {0x48E7, 0x8C80}, 70},
    {"movem.l d1-d6/a0,-(a7)", {0x48E7, 0x7E80}, 103},
    {"movem.l (-12,a5),d4/d5/a0", {0x4CED, 0x0130, 0xFFF4}, 63},
    {"movem.l (a7)+,d1-d6/a0", {0x4CDF, 0x017E}, 103},
    {"move.l (-$6E52,a6),d0", {0x202E, 0x91AE}, 22},
    {"cmp.l (-$6E4E,a6),d0", {0xB0AE, 0x91B2}, 22},
    {"movea.l (-$6E4E,a6),a0", {0x206E, 0x91B2}, 22},
    {"move.l (4,a0),d0", {0x2028, 0x0004}, 22},
    {"move.l (32,a7),d2", {0x242F, 0x0020}, 22},
    {"movea.l (68,a6),a0", {0x206E, 0x0044}, 22},
    {"movea.l (a0),a0", {0x2050}, 15},
    {"movea.l (a0),a1", {0x2250}, 15},
    {"tst.l (a0)", {0x4A90}, 15},
    {"cmp.w (a0),d0", {0xB050}, 11},
    {"move.b d3,(a0)+", {0x10C3}, 11},
    {"addq.l #8,(-$6E4E,a6)", {0x50AE, 0x91B2}, 30},
    {"move.l (-$6E5A,a6),(-$6E4E,a6)", {0x2D6E, 0x91A6, 0x91B2}, 37},
};

}  // namespace

using Cycles = InterpTest;

// Each row is written to guest memory and decoded from there, so the decoder's fields and the
// cycle table are checked together.
TEST_F(Cycles, TableMatchesTheRoutineStepCharges) {
    for (const CycleRow& r : kRows) {
        SCOPED_TRACE(r.text);
        uint32_t a = kCode;
        for (uint16_t w : r.words) {
            poke16(a, w);
            a += 2;
        }
        // Only the lsr.l d2,d0 row needs this: its cost is worked out from the live register when
        // m68k_cycles is called, not when the instruction is decoded.
        g_cpu.D[2] = 23;
        M68kInsn in{};
        // A wrong length ends the test here, because the charge of a wrongly decoded instruction
        // would mean nothing.
        ASSERT_EQ(m68k_interp_decode_at(kCode, &in), int(r.words.size() * 2));
        EXPECT_EQ(m68k_cycles(in), r.cycles);
    }
}

// The ea byte is the mode in bits 3-5 and the register in bits 0-2, so 0x39 is mode 7, register 1,
// an absolute long address. Bytes cost the same as words, and a long operand in memory costs 4
// more. Register operands are free.
TEST_F(Cycles, EffectiveAddressCosts) {
    struct Row {
        uint8_t ea;
        uint32_t word, lng;
    };
    const Row rows[] = {{0x00, 0, 0},   {0x08, 0, 0},   {0x10, 4, 8},   {0x18, 4, 8},   {0x20, 7, 11},
                        {0x28, 11, 15}, {0x30, 14, 18}, {0x38, 8, 12},  {0x39, 12, 16}, {0x3A, 11, 15},
                        {0x3B, 14, 18}, {0x3C, 4, 8}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ea);
        EXPECT_EQ(cyc_ea(r.ea, SZ_BYTE), r.word);
        EXPECT_EQ(cyc_ea(r.ea, SZ_WORD), r.word);
        EXPECT_EQ(cyc_ea(r.ea, SZ_LONG), r.lng);
    }
}

TEST_F(Cycles, RegisterShiftCountsMakeTheCostDynamic) {
    M68kInsn in{};
    put(kCode, {0xE4A8});  // lsr.l d2,d0
    ASSERT_GT(m68k_interp_decode_at(kCode, &in), 0);
    EXPECT_TRUE(m68k_cycles_depend_on_registers(in));
    // The count of 66 is reduced to 2, which gives 13 + 6 = 19 cycles; unreduced it would give
    // 211.
    g_cpu.D[2] = 64 + 2;  // counts are taken modulo 64
    EXPECT_EQ(m68k_cycles(in), 13u + 3 * 2);
    // An immediate count is part of the opcode, so this cost is fixed once the instruction is
    // decoded.
    put(kCode, {0xE189});  // lsl.l #8,d1
    ASSERT_GT(m68k_interp_decode_at(kCode, &in), 0);
    EXPECT_FALSE(m68k_cycles_depend_on_registers(in));
}

TEST_F(Cycles, BranchesChargeTheSameTakenOrNot) {
    struct Row {
        uint16_t op, disp;
        uint16_t sr;
        uint32_t d1;
        uint32_t cycles;
    };
    // For the DBcc rows the displacement $FFFE is -2, counted from the extension word at kCode +
    // 2, so a taken branch returns to kCode. After beq.s the second word is just a NOP.
    const Row rows[] = {
        {0x6702, 0x4E71, SR_Z, 0, 13},      // beq.s taken
        {0x6702, 0x4E71, 0, 0, 13},         // beq.s not taken
        {0x51C9, 0xFFFE, 0, 5, 17},         // dbf d1, branches
        {0x51C9, 0xFFFE, 0, 0, 17},         // dbf d1, counter expires
        {0x57C9, 0xFFFE, SR_Z, 5, 17},      // dbeq d1, condition true
    };
    for (const Row& r : rows) {
        put(kCode, {r.op, r.disp});
        g_cpu.SR = uint16_t(0x2700 | r.sr);
        g_cpu.D[1] = r.d1;
        // A step hands over whatever is already in the accumulator along with its own charge, so a
        // remainder from the row before would spoil the difference.
        g_cycle_accumulator = 0;
        uint64_t before = g_total_cycles;
        EXPECT_EQ(step_at(kCode), INTERP_DONE);
        EXPECT_EQ(g_total_cycles - before, r.cycles);
    }
}
