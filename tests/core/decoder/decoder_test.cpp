// Image readers, the 68000-specific readings and the decoded fields the
// interpreter and the generator rely on.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "player/core/decoder.h"

namespace {

// Checks the image readers and both decoders against hand-written opcode words with known results.
// Apart from the reader test, the tests place words in an Image, decode at kAddr or a small offset
// from it into an M68kInsn, and check for a return of 1 before they look at the fields. The
// smaller tests cover image ends, 68000-only readings, control flow and refused encodings; the
// table at the end pins the fields kind by kind. The nonzero base leaves room for targets below
// the instruction, such as 0x0FFE.
constexpr uint32_t kAddr = 0x1000;

// Big-endian image holding words at kAddr; end just past the last word.
struct Image {
    std::vector<uint8_t> bytes;
    // Points into bytes, so it is good only while this Image lives and bytes keeps its buffer. A
    // copied Image would still view the buffer of the one it was copied from.
    M68kImageView view;
    // Guest addresses index the buffer directly, so everything below at is zero filler. Two words
    // at 0x1000 give a size of 0x1004, which makes the first address past the last word the end of
    // the view, as the end-of-image tests need.
    explicit Image(std::initializer_list<uint16_t> words, uint32_t at = kAddr) {
        bytes.assign(at + 2 * words.size(), 0);
        uint32_t p = at;
        for (uint16_t w : words) {
            // High byte first, as on the 68000: 0x4EB9 puts 0x4E at 0x1000 and 0xB9 at 0x1001.
            bytes[p++] = uint8_t(w >> 8);
            bytes[p++] = uint8_t(w);
        }
        view = {bytes.data(), uint32_t(bytes.size())};
    }
};

}  // namespace

// Refusal is the value 0xFFFFFFFF. An 8-bit or 16-bit result cannot equal it, but a 32-bit read of
// four 0xFF bytes can, so a caller of rom_read32 cannot tell the two apart by value.
TEST(RomRead, ReadsBigEndianAndRefusesAnyByteAtOrPastEnd) {
    const uint8_t b[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    M68kImageView v{b, 6};
    EXPECT_EQ(rom_read8(&v, 5), 0xBCu);
    EXPECT_EQ(rom_read8(&v, 6), 0xFFFFFFFFu);
    EXPECT_EQ(rom_read16(&v, 4), 0x9ABCu);  // end - 2
    // One byte is still inside the view here, yet the read is refused whole instead of returning a
    // partial value.
    EXPECT_EQ(rom_read16(&v, 5), 0xFFFFFFFFu);  // end - 1
    EXPECT_EQ(rom_read32(&v, 2), 0x56789ABCu);
    EXPECT_EQ(rom_read32(&v, 3), 0xFFFFFFFFu);
    // Positions near 2^32 must not wrap back into the view.
    EXPECT_EQ(rom_read16(&v, 0xFFFFFFFF), 0xFFFFFFFFu);
    // In 32 bits 0xFFFFFFFE + 4 is 2, so a bounds check written as addr + 4 <= end would accept
    // this address.
    EXPECT_EQ(rom_read32(&v, 0xFFFFFFFE), 0xFFFFFFFFu);
    // The pointer is good and the size is zero, so the refusal has to come from the size.
    M68kImageView empty{b, 0};
    EXPECT_EQ(rom_read16(&empty, 0), 0xFFFFFFFFu);
}

// Running out of image does not make the decoder fail. A return of 1 therefore does not promise
// that addr + length lies within the view; a caller that needs the real bytes has to compare the
// two itself.
TEST(Decode, ExtensionWordsPastTheEndReadAsAllOnes) {
    Image img({0x4EB9, 0x0012});  // JSR abs.L, low word missing
    M68kInsn in;
    ASSERT_EQ(m68k_decode(&img.view, kAddr, &in), 1);
    EXPECT_EQ(in.kind, uint32_t(K_JSR));
    // The full length of the encoding, although the image holds only four of these bytes.
    EXPECT_EQ(in.length, 6);
    EXPECT_EQ(in.words[2], 0xFFFF);
    // The high half 0x0012 comes from the image and the low half is the 0xFFFF filler.
    EXPECT_EQ(in.target, 0x0012FFFFu);

    Image imm({0x23FC, 0x1234});  // MOVE.L #imm,abs.L: four words missing
    ASSERT_EQ(m68k_decode(&imm.view, kAddr, &in), 1);
    // One opcode word, two for the immediate and two for the address: five words, 10 bytes.
    EXPECT_EQ(in.length, 10);
    for (int i = 2; i < 5; i++) EXPECT_EQ(in.words[i], 0xFFFF) << i;

    // An opcode past the end reads as $FFFF, an F-line word.
    EXPECT_EQ(m68k_decode(&img.view, kAddr + 4, &in), 0);
    // The same address decoded above, so only the null output can cause this refusal.
    EXPECT_EQ(m68k_decode(&img.view, kAddr, nullptr), 0);
}

// A zero displacement byte selects the 16-bit form. The displacement counts from the word after
// the opcode, not from the end of the instruction: 0x1002 + 0x100 = 0x1102.
TEST(Decode, BsrWithZeroDisplacementByteTakesTheNextWord) {
    Image img({0x6100, 0x0100});
    M68kInsn in;
    ASSERT_EQ(m68k_decode(&img.view, kAddr, &in), 1);
    EXPECT_EQ(in.kind, uint32_t(K_BSR));
    EXPECT_EQ(in.length, 4);
    EXPECT_EQ(in.target, kAddr + 2 + 0x100);
}

// Runs both decoders over the same words to pin where they differ. The image holds a NOP at +0,
// three branches with displacement byte 0xFF at +2, +4 and +6, and two MOVECs with their extension
// words at +8 and +12.
TEST(Decode68000, OddAddressLongBranchEscapeAndMovec) {
    Image img({0x4E71, 0x61FF, 0x60FF, 0x66FF, 0x4E7A, 0x0801, 0x4E7B, 0x0002});
    M68kInsn in;
    // The bytes at this address exist; it is refused because instructions start on even addresses.
    EXPECT_EQ(m68k_decode_68000(&img.view, kAddr + 1, &in), 0);
    EXPECT_EQ(m68k_decode_68000(&img.view, kAddr, nullptr), 0);

    // The cond column is the condition field of the opcode, bits 8 to 11: 1 for BSR, 0 for BRA and
    // 6 for BNE.
    struct Row { uint32_t at, kind, cond; } rows[] = {
        {kAddr + 2, K_BSR, 1}, {kAddr + 4, K_BRA, 0}, {kAddr + 6, K_BCC, 6}};
    for (const Row& r : rows) {
        EXPECT_EQ(m68k_decode(&img.view, r.at, &in), 0) << "68020 form in m68k_decode";
        ASSERT_EQ(m68k_decode_68000(&img.view, r.at, &in), 1);
        EXPECT_EQ(in.kind, r.kind);
        EXPECT_EQ(in.imm, r.cond);
        EXPECT_EQ(in.length, 2);
        EXPECT_EQ(in.nwords, 1);
        // Displacement byte 0xFF is read as -1, counted from at + 2, which gives the odd target at
        // + 1. The decoder reports it as it stands and does not refuse it.
        EXPECT_EQ(in.target, r.at + 1);
    }

    // Both MOVEC opcodes become a one-word ILLEGAL, so the extension word is not part of the
    // instruction and a linear walk would go on at that word.
    for (uint32_t at : {kAddr + 8, kAddr + 12}) {
        ASSERT_EQ(m68k_decode_68000(&img.view, at, &in), 1);
        EXPECT_EQ(in.kind, uint32_t(K_ILLEGAL));
        EXPECT_EQ(in.size, SZ_NONE);
        EXPECT_EQ(in.length, 2);
        EXPECT_EQ(in.nwords, 1);
    }
    // m68k_decode itself keeps MOVEC with its extension word.
    ASSERT_EQ(m68k_decode(&img.view, kAddr + 8, &in), 1);
    EXPECT_EQ(in.kind, uint32_t(K_MOVEC));
    EXPECT_EQ(in.length, 4);
    EXPECT_EQ(in.imm, 0x0801u);
    EXPECT_EQ(in.dir, 1);  // $4E7A: control register to general register
    ASSERT_EQ(m68k_decode(&img.view, kAddr + 12, &in), 1);
    // Opcode 0x4E7B is the opposite move, from general register to control register.
    EXPECT_EQ(in.dir, 0);
    // Everything else is as m68k_decode.
    ASSERT_EQ(m68k_decode_68000(&img.view, kAddr, &in), 1);
    EXPECT_EQ(in.kind, uint32_t(K_NOP));
}

// A terminator is an instruction after which control does not run on to the next one: JMP, BRA,
// RTS, RTE, RTR and ILLEGAL. Calls are not terminators, because execution is expected to come
// back. BNE, TRAP #15, DBF and NOP must be neither, since the code behind them can still be
// reached.
TEST(Decode, TerminatorsAndCalls) {
    struct Row { uint16_t w0, w1; bool term, call; } rows[] = {
        {0x4ED0, 0, true, false},  {0x6002, 0, true, false}, {0x4E75, 0, true, false},
        {0x4E73, 0, true, false},  {0x4E77, 0, true, false}, {0x4AFC, 0, true, false},
        {0x4E90, 0, false, true},  {0x6102, 0, false, true}, {0x6602, 0, false, false},
        {0x4E4F, 0, false, false}, {0x51C8, 0xFFFE, false, false}, {0x4E71, 0, false, false},
    };
    for (const Row& r : rows) {
        // Only the DBF row needs w1, as its displacement; for the one-word rows it is padding.
        Image img({r.w0, r.w1});
        M68kInsn in;
        ASSERT_EQ(m68k_decode(&img.view, kAddr, &in), 1) << std::hex << r.w0;
        EXPECT_EQ(m68k_is_terminator(&in), r.term) << std::hex << r.w0;
        EXPECT_EQ(m68k_is_call(&in), r.call) << std::hex << r.w0;
    }
    // Both predicates accept null and answer false, unlike the field checks, which need a decoded
    // instruction.
    EXPECT_FALSE(m68k_is_terminator(nullptr));
    EXPECT_FALSE(m68k_is_call(nullptr));
}

TEST(Decode, InvalidEncodingsAreRejected) {
    // Each is one bit pattern away from a valid instruction.
    const uint16_t bad[] = {
        0x1048,  // MOVE.B A0,... (An as a byte source)
        0x1240,  // MOVEA.B
        0x25C0,  // MOVE.L D0,(d16,PC)
        0x5008,  // ADDQ.B #8,A0
        0xD008,  // ADD.B A0,D0
        0xB008,  // CMP.B A0,D0
        0x4A48,  // TST.W A0 (68020)
        0x4A7A,  // TST.W (d16,PC) (68020)
        0x0C3A,  // CMPI.B #,(d16,PC) (68020)
        0x00C0,  // size field 11 in the immediate group (CHK2/CMP2)
        0x42C0,  // MOVE from CCR (68010)
        0x4E74,  // RTD (68010)
        0x4848,  // BKPT (68010)
        0x49C0,  // EXTB.L (68020)
        0x4C00,  // MULL (68020)
        0x7100,  // MOVEQ with bit 8 set
        0xEFC0,  // bit-field group (68020)
        0xE0C0,  // memory shift of a data register
        0x4EC0,  // JMP D0
        0x41D8,  // LEA (A0)+
        0xC180,  // AND.L D0,D0 as Dn,<ea>: not one of EXG's three forms
        0x8148,  // PACK (68020)
        0x0E10,  // MOVES (68010)
        0x003D,  // ORI with mode 7.5
        0x02BC,  // ANDI.L #,CCR
        0x0C3C,  // CMPI #,CCR
        0xA000, 0xF000, 0xFFFF,
    };
    // The words behind the opcode are small and well formed, so a refusal is down to the opcode
    // word. EXPECT rather than ASSERT lets one run list every encoding that was wrongly accepted.
    for (uint16_t w : bad) {
        Image img({w, 0x0000, 0x0004, 0x0000, 0x0004});
        M68kInsn in;
        EXPECT_EQ(m68k_decode(&img.view, kAddr, &in), 0) << std::hex << w;
    }
}

namespace {

// Marks an operand that is absent. Zero could not do so, because EA code 0x00 is D0.
constexpr uint8_t NO = EA_NONE;

// One instruction at kAddr and the fields the interpreter and the generator
// read. Encodings checked against objdump.
struct FieldRow {
    // Used only to label failures; the decoder never sees it.
    const char* text;
    // Unused entries are zero. Five words hold the longest 68000 instruction, such as MOVE.L
    // #imm,abs.L.
    uint16_t w[5];
    uint32_t kind;
    // For bit operations the size follows the destination: long on a data register, as in btst
    // #3,d0, and byte in memory, as in bset d1,(a0).
    int8_t size;
    // EA codes are mode * 8 + register: 0x18 is (A0)+ and 0x2B is (d16,A3). The ext values are
    // indexes into the instruction words where that operand's extension words would start. In
    // move.w #$1234,$123456.l they are 1 and 2; addi.l needs 3 for the destination, after two
    // immediate words. A nonzero index does not prove that extension words exist, as (a0)+ in
    // add.w shows.
    uint8_t src, dst, src_ext, dst_ext;
    // -1 means no register field. Address registers are normally plain 0 to 7, so movea.w d0,a6
    // has 6, but EXG can mix both files and numbers them from 8: exg a1,a2 gives reg 9 and imm 10.
    int8_t reg;
    // The meaning of imm depends on kind: an immediate, a condition code, a shift count or its
    // register, a bit number, a MOVEM mask or a signed displacement. A target of 0 stands for an
    // address not known from the words alone, as in jmp (a0).
    uint32_t imm, target;
    // Both flags also depend on kind. For ADD and MOVEP, dir 1 is register to memory; for MOVEM it
    // is memory to registers. For shifts and bit operations, aux 1 says that the count or bit
    // number is in a register; for LEA, PEA, JMP and JSR it says that target is valid. Branches
    // fill target and leave aux 0.
    uint8_t dir, aux, length;
};

// Some values need working out. PC-relative targets count from addr + 2: lea (16,pc) gives 0x1002
// + 0x10 = 0x1012, and bra.w with -4 gives 0x0FFE. The address in jsr $8000.w is sign-extended and
// cut to 24 bits, hence 0xFF8000. A quick field of 0 means 8, as in addq.l #8,a3. The ADDI group
// copies its immediate to imm, but MOVE, ADDA and DIVS leave imm 0 and keep the value in the
// words. MOVEM masks stay as encoded, so for -(a7) bit 0 is A7 and 0xFFFE leaves A7 out.
const FieldRow kFields[] = {
    // text                          words                          kind            size     src   dst   sx dx reg imm         target    dir aux len
    {"add.w (a0)+,d1",               {0xD258},                      K_ADD,          SZ_WORD, 0x18, 0x01, 1, 0, -1, 0,          0,        0, 0, 2},
    {"add.l d2,(8,a3)",              {0xD5AB, 0x0008},              K_ADD,          SZ_LONG, 0x02, 0x2B, 0, 1, -1, 0,          0,        1, 0, 4},
    {"and.b $1234.w,d3",             {0xC638, 0x1234},              K_AND,          SZ_BYTE, 0x38, 0x03, 1, 0, -1, 0,          0,        0, 0, 4},
    {"eor.w d4,-(a5)",               {0xB965},                      K_EOR,          SZ_WORD, 0x04, 0x25, 0, 1, -1, 0,          0,        1, 0, 2},
    {"cmp.l (4,pc,d0.w),d6",         {0xBCBB, 0x0004},              K_CMP,          SZ_LONG, 0x3B, 0x06, 1, 0, -1, 0,          0,        0, 0, 4},
    {"adda.l #$12345678,a2",         {0xD5FC, 0x1234, 0x5678},      K_ADDA,         SZ_LONG, 0x3C, 0x0A, 1, 0, 2,  0,          0,        0, 0, 6},
    {"movea.w d0,a6",                {0x3C40},                      K_MOVEA,        SZ_WORD, 0x00, 0x0E, 1, 1, 6,  0,          0,        0, 0, 2},
    {"move.l (a0)+,(4,a1)",          {0x2358, 0x0004},              K_MOVE,         SZ_LONG, 0x18, 0x29, 1, 1, -1, 0,          0,        0, 0, 4},
    {"move.w #$1234,$123456.l",      {0x33FC, 0x1234, 0x0012, 0x3456}, K_MOVE,      SZ_WORD, 0x3C, 0x39, 1, 2, -1, 0,          0,        0, 0, 8},
    {"lea (16,pc),a1",               {0x43FA, 0x0010},              K_LEA,          SZ_LONG, 0x3A, 0x09, 1, 0, 1,  0,          0x1012,   0, 1, 4},
    {"addi.l #$11223344,(a0)",       {0x0690, 0x1122, 0x3344},      K_ADDI,         SZ_LONG, 0x3C, 0x10, 1, 3, -1, 0x11223344, 0,        0, 0, 6},
    {"ori.b #$5a,d0",                {0x0000, 0x005A},              K_ORI,          SZ_BYTE, 0x3C, 0x00, 1, 2, -1, 0x5A,       0,        0, 0, 4},
    {"cmpi.w #5,(4,a1)",             {0x0C69, 0x0005, 0x0004},      K_CMPI,         SZ_WORD, 0x3C, 0x29, 1, 2, -1, 5,          0,        0, 0, 6},
    {"andi #$f8ff,sr",               {0x027C, 0xF8FF},              K_ANDI_SR,      SZ_WORD, 0x3C, NO,   1, 0, -1, 0xF8FF,     0,        0, 0, 4},
    {"eori #$1f,ccr",                {0x0A3C, 0x001F},              K_EORI_CCR,     SZ_BYTE, 0x3C, NO,   1, 0, -1, 0x1F,       0,        0, 0, 4},
    {"addq.l #8,a3",                 {0x508B},                      K_ADDQ,         SZ_LONG, NO,   0x0B, 0, 1, -1, 8,          0,        0, 0, 2},
    {"subq.w #3,(a7)",               {0x5757},                      K_SUBQ,         SZ_WORD, NO,   0x17, 0, 1, -1, 3,          0,        0, 0, 2},
    {"moveq #-2,d5",                 {0x7AFE},                      K_MOVEQ,        SZ_LONG, NO,   NO,   0, 0, 5,  0xFFFFFFFE, 0,        0, 0, 2},
    {"addx.l -(a1),-(a2)",           {0xD589},                      K_ADDX,         SZ_LONG, 0x21, 0x22, 0, 0, -1, 0,          0,        0, 0, 2},
    {"subx.b d1,d2",                 {0x9501},                      K_SUBX,         SZ_BYTE, 0x01, 0x02, 0, 0, -1, 0,          0,        0, 0, 2},
    {"abcd -(a0),-(a1)",             {0xC308},                      K_ABCD,         SZ_BYTE, 0x20, 0x21, 0, 0, -1, 0,          0,        0, 0, 2},
    {"sbcd d0,d7",                   {0x8F00},                      K_SBCD,         SZ_BYTE, 0x00, 0x07, 0, 0, -1, 0,          0,        0, 0, 2},
    {"cmpm.w (a0)+,(a1)+",           {0xB348},                      K_CMPM,         SZ_WORD, 0x18, 0x19, 0, 0, -1, 0,          0,        0, 0, 2},
    {"clr.l $123456.l",              {0x42B9, 0x0012, 0x3456},      K_CLR,          SZ_LONG, NO,   0x39, 0, 1, -1, 0,          0,        0, 0, 6},
    {"neg.l d0",                     {0x4480},                      K_NEG,          SZ_LONG, NO,   0x00, 0, 1, -1, 0,          0,        0, 0, 2},
    {"negx.b (a0)",                  {0x4010},                      K_NEGX,         SZ_BYTE, NO,   0x10, 0, 1, -1, 0,          0,        0, 0, 2},
    {"not.w d0",                     {0x4640},                      K_NOT,          SZ_WORD, NO,   0x00, 0, 1, -1, 0,          0,        0, 0, 2},
    {"tst.b (a0)",                   {0x4A10},                      K_TST,          SZ_BYTE, NO,   0x10, 0, 1, -1, 0,          0,        0, 0, 2},
    {"nbcd d3",                      {0x4803},                      K_NBCD,         SZ_BYTE, NO,   0x03, 0, 1, -1, 0,          0,        0, 0, 2},
    {"tas (a0)",                     {0x4AD0},                      K_TAS,          SZ_BYTE, NO,   0x10, 0, 1, -1, 0,          0,        0, 0, 2},
    {"sne (a0)",                     {0x56D0},                      K_SCC,          SZ_BYTE, NO,   0x10, 0, 1, -1, 6,          0,        0, 0, 2},
    {"move sr,d0",                   {0x40C0},                      K_MOVE_FROM_SR, SZ_WORD, NO,   0x00, 0, 1, -1, 0,          0,        0, 0, 2},
    {"move #$12,ccr",                {0x44FC, 0x0012},              K_MOVE_TO_CCR,  SZ_WORD, 0x3C, NO,   1, 0, -1, 0,          0,        0, 0, 4},
    {"move (a0),sr",                 {0x46D0},                      K_MOVE_TO_SR,   SZ_WORD, 0x10, NO,   1, 0, -1, 0,          0,        0, 0, 2},
    {"mulu.w (a1),d2",               {0xC4D1},                      K_MULU,         SZ_WORD, 0x11, 0x02, 1, 0, 2,  0,          0,        0, 0, 2},
    {"divs.w #3,d1",                 {0x83FC, 0x0003},              K_DIVS,         SZ_WORD, 0x3C, 0x01, 1, 0, 1,  0,          0,        0, 0, 4},
    {"chk.w d1,d0",                  {0x4181},                      K_CHK,          SZ_WORD, 0x01, 0x00, 1, 0, 0,  0,          0,        0, 0, 2},
    {"asl.l #8,d1",                  {0xE181},                      K_ASL,          SZ_LONG, NO,   0x01, 0, 0, 1,  8,          0,        0, 0, 2},
    {"lsr.w d2,d3",                  {0xE46B},                      K_LSR,          SZ_WORD, NO,   0x03, 0, 0, 3,  2,          0,        0, 1, 2},
    {"roxl.b #1,d0",                 {0xE310},                      K_ROXL,         SZ_BYTE, NO,   0x00, 0, 0, 0,  1,          0,        0, 0, 2},
    {"ror.w (a0)",                   {0xE6D0},                      K_ROR,          SZ_WORD, NO,   0x10, 0, 1, -1, 1,          0,        0, 0, 2},
    {"btst #3,d0",                   {0x0800, 0x0003},              K_BTST,         SZ_LONG, 0x3C, 0x00, 1, 2, -1, 3,          0,        0, 0, 4},
    {"bclr #7,(2,a0)",               {0x08A8, 0x0007, 0x0002},      K_BCLR,         SZ_BYTE, 0x3C, 0x28, 1, 2, -1, 7,          0,        0, 0, 6},
    {"bset d1,(a0)",                 {0x03D0},                      K_BSET,         SZ_BYTE, 0x01, 0x10, 0, 1, 1,  0,          0,        0, 1, 2},
    {"bchg d2,d3",                   {0x0543},                      K_BCHG,         SZ_LONG, 0x02, 0x03, 0, 1, 2,  0,          0,        0, 1, 2},
    {"bne.s *+6",                    {0x6604},                      K_BCC,          SZ_BYTE, NO,   NO,   0, 0, -1, 6,          0x1006,   0, 0, 2},
    {"bra.w *-2",                    {0x6000, 0xFFFC},              K_BRA,          SZ_WORD, NO,   NO,   0, 0, -1, 0,          0x0FFE,   0, 0, 4},
    {"bsr.s *+18",                   {0x6110},                      K_BSR,          SZ_BYTE, NO,   NO,   0, 0, -1, 1,          0x1012,   0, 0, 2},
    {"dbf d3,*",                     {0x51CB, 0xFFFE},              K_DBCC,         SZ_WORD, NO,   NO,   0, 0, 3,  1,          0x1000,   0, 0, 4},
    {"jsr $8000.w",                  {0x4EB8, 0x8000},              K_JSR,          SZ_NONE, 0x38, NO,   1, 0, -1, 0,          0xFF8000, 0, 1, 4},
    {"jmp $400000.l",                {0x4EF9, 0x0040, 0x0000},      K_JMP,          SZ_NONE, 0x39, NO,   1, 0, -1, 0,          0x400000, 0, 1, 6},
    {"jmp (a0)",                     {0x4ED0},                      K_JMP,          SZ_NONE, 0x10, NO,   1, 0, -1, 0,          0,        0, 0, 2},
    {"jsr (0,pc,d0.w)",              {0x4EBB, 0x0000},              K_JSR,          SZ_NONE, 0x3B, NO,   1, 0, -1, 0,          0,        0, 0, 4},
    {"pea (256,pc)",                 {0x487A, 0x0100},              K_PEA,          SZ_LONG, 0x3A, NO,   1, 0, -1, 0,          0x1102,   0, 1, 4},
    {"movem.l d0-d7/a0-a6,-(a7)",    {0x48E7, 0xFFFE},              K_MOVEM,        SZ_LONG, NO,   0x27, 0, 2, -1, 0xFFFE,     0,        0, 0, 4},
    {"movem.w (a7)+,d0-d1",          {0x4C9F, 0x0003},              K_MOVEM,        SZ_WORD, 0x1F, NO,   2, 0, -1, 3,          0,        1, 0, 4},
    {"movem.l (8,a0),d0",            {0x4CE8, 0x0001, 0x0008},      K_MOVEM,        SZ_LONG, 0x28, NO,   2, 0, -1, 1,          0,        1, 0, 6},
    {"link a6,#-8",                  {0x4E56, 0xFFF8},              K_LINK,         SZ_NONE, NO,   NO,   0, 0, 6,  0xFFFFFFF8, 0,        0, 0, 4},
    {"unlk a6",                      {0x4E5E},                      K_UNLK,         SZ_NONE, NO,   NO,   0, 0, 6,  0,          0,        0, 0, 2},
    {"swap d2",                      {0x4842},                      K_SWAP,         SZ_LONG, NO,   NO,   0, 0, 2,  0,          0,        0, 0, 2},
    {"ext.w d1",                     {0x4881},                      K_EXT,          SZ_WORD, NO,   NO,   0, 0, 1,  0,          0,        0, 0, 2},
    {"ext.l d1",                     {0x48C1},                      K_EXT,          SZ_LONG, NO,   NO,   0, 0, 1,  0,          0,        0, 0, 2},
    {"exg d1,d2",                    {0xC342},                      K_EXG,          SZ_LONG, NO,   NO,   0, 0, 1,  2,          0,        0, 0, 2},
    {"exg a1,a2",                    {0xC34A},                      K_EXG,          SZ_LONG, NO,   NO,   0, 0, 9,  10,         0,        0, 0, 2},
    {"exg d1,a2",                    {0xC38A},                      K_EXG,          SZ_LONG, NO,   NO,   0, 0, 1,  10,         0,        0, 0, 2},
    {"trap #15",                     {0x4E4F},                      K_TRAP,         SZ_NONE, NO,   NO,   0, 0, -1, 15,         0,        0, 0, 2},
    {"stop #$2700",                  {0x4E72, 0x2700},              K_STOP,         SZ_NONE, NO,   NO,   0, 0, -1, 0x2700,     0,        0, 0, 4},
    {"move usp,a3",                  {0x4E6B},                      K_MOVE_USP,     SZ_LONG, NO,   NO,   0, 0, 3,  0,          0,        1, 0, 2},
    {"move a2,usp",                  {0x4E62},                      K_MOVE_USP,     SZ_LONG, NO,   NO,   0, 0, 2,  0,          0,        0, 0, 2},
    {"movep.l d1,(8,a2)",            {0x03CA, 0x0008},              K_MOVEP,        SZ_LONG, 0x01, 0x0A, 0, 1, 1,  8,          0,        1, 0, 4},
    {"movep.w (-2,a0),d3",           {0x0708, 0xFFFE},              K_MOVEP,        SZ_WORD, 0x08, 0x03, 1, 0, 3,  0xFFFFFFFE, 0,        0, 0, 4},
    {"illegal",                      {0x4AFC},                      K_ILLEGAL,      SZ_NONE, NO,   NO,   0, 0, -1, 0,          0,        0, 0, 2},
    {"trapv",                        {0x4E76},                      K_TRAPV,        SZ_NONE, NO,   NO,   0, 0, -1, 0,          0,        0, 0, 2},
    {"rtr",                          {0x4E77},                      K_RTR,          SZ_NONE, NO,   NO,   0, 0, -1, 0,          0,        0, 0, 2},
    {"reset",                        {0x4E70},                      K_RESET,        SZ_NONE, NO,   NO,   0, 0, -1, 0,          0,        0, 0, 2},
};

}  // namespace

// Compares every field for each row, including those the kind does not use, so a new row has to
// state the idle values too: -1 for reg, NO for an absent operand and 0 for the rest.
TEST(Decode, FieldsFollowTheHeaderConventions) {
    for (const FieldRow& r : kFields) {
        SCOPED_TRACE(r.text);
        // All five words go into the image, so a short instruction is followed by zeros and never
        // meets the all-ones filler.
        Image img({r.w[0], r.w[1], r.w[2], r.w[3], r.w[4]});
        M68kInsn in;
        // Stops the whole test at the first row that does not decode, because the fields below
        // would then mean nothing. The field checks use EXPECT, so one run shows each mismatch in
        // a row.
        ASSERT_EQ(m68k_decode(&img.view, kAddr, &in), 1);
        EXPECT_EQ(in.addr, kAddr);
        EXPECT_EQ(in.kind, r.kind);
        EXPECT_EQ(in.size, r.size);
        EXPECT_EQ(in.src_ea, r.src);
        EXPECT_EQ(in.dst_ea, r.dst);
        EXPECT_EQ(in.src_ext, r.src_ext);
        EXPECT_EQ(in.dst_ext, r.dst_ext);
        EXPECT_EQ(in.reg, r.reg);
        EXPECT_EQ(in.imm, r.imm);
        EXPECT_EQ(in.target, r.target);
        EXPECT_EQ(in.dir, r.dir);
        EXPECT_EQ(in.aux, r.aux);
        EXPECT_EQ(in.length, r.length);
        // Ties the two counts together: addi.l #$11223344,(a0) has 3 words and 6 bytes.
        EXPECT_EQ(in.nwords * 2, in.length);
        // Stops at nwords because the rest of w is padding and not part of the instruction.
        for (int i = 0; i < in.nwords; i++) EXPECT_EQ(in.words[i], r.w[i]) << "word " << i;
    }
}
