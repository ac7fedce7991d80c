// Run loops, halts, exceptions and charges of the interpreter on the real
// memory map, with a test guest that has generated code at kKnownA/kKnownB.
#include <csetjmp>

#include "interp_fixture.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"

using Interp = InterpTest;

// The start address is itself known code, so a check made before the first step would end the run
// with nothing executed. The branch displacement counts from its extension word: $3004 + $FC =
// $3100, which is kKnownB.
TEST_F(Interp, StopsAtKnownCodeButAlwaysRunsTheStartAddress) {
    ASSERT_TRUE(dispatch_has_addr(kKnownA));
    put(kKnownA, {0x7005, 0x6000, 0x00FC});  // moveq #5,d0; bra.w kKnownB
    EXPECT_EQ(m68k_interp_run_until_known(kKnownA, 0), INTERP_KNOWN);
    EXPECT_EQ(g_cpu.PC, kKnownB);
    EXPECT_EQ(g_cpu.D[0], 5u);
    EXPECT_EQ(g_m68ki_insn_count, 2u);
}

// The two upper bytes differ on purpose: $AB002004 still matches $2004. D2 staying 0 shows that
// the instruction at the return address is not run.
TEST_F(Interp, ReturnAddressEndsTheRunInItsLow24Bits) {
    put(kCode, {0x7005, 0x7201, 0x7403});  // moveq #5,d0; moveq #1,d1; moveq #3,d2
    EXPECT_EQ(m68k_interp_run_until_known(0xFF000000 | kCode, 0xAB000000 | (kCode + 4)), INTERP_DONE);
    EXPECT_EQ(g_cpu.PC, kCode + 4);
    EXPECT_EQ(g_cpu.D[1], 1u);
    EXPECT_EQ(g_cpu.D[2], 0u);
}

// Zero stands for "no return address". The jump really lands on address 0, and the run goes on
// through the branch there: 2 + $30FE = $3100.
TEST_F(Interp, ReturnAddressZeroNeverMatches) {
    put(kCode, {0x4EF8, 0x0000});  // jmp (0).w
    put(0, {0x6000, 0x30FE});      // bra.w kKnownB
    EXPECT_EQ(m68k_interp_run_until_known(kCode, 0), INTERP_KNOWN);
    EXPECT_EQ(g_cpu.PC, kKnownB);
    EXPECT_EQ(g_m68ki_insn_count, 2u);
}

// The displacement -2 branches back to the instruction itself. The count ends one above fifty
// million because the run stops only once the limit has been exceeded, and the reported PC is
// where the next step would have begun.
TEST_F(Interp, MoreThanFiftyMillionStepsIsTheStepLimit) {
    put(kCode, {0x60FE});  // bra.s *
    EXPECT_EQ(m68k_interp_run_until_known(kCode, 0), INTERP_STEP_LIMIT);
    EXPECT_EQ(g_m68ki_insn_count, 50000001u);
    EXPECT_EQ(g_m68ki_bad_pc, kCode);
}

// The jump itself completes and is counted; the halt comes when the next step finds the odd PC. In
// the BRA row the displacement byte $FF is -1, so the target is kCode + 2 - 1.
TEST_F(Interp, JumpToAnOddAddressHaltsOnTheNextStep) {
    struct Row {
        const char* what;
        std::initializer_list<uint16_t> code;
        uint32_t odd;
    };
    const Row rows[] = {
        {"jmp $2101.l", {0x4EF9, 0x0000, 0x2101}, kCode + 0x101},
        {"bra.s with displacement $FF (no long branch on a 68000)", {0x60FF}, kCode + 1},
        {"rts to an odd return address", {0x4E75}, kCode + 0x101},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Every row gets the same stack, since RTS pops the odd return address that the other rows
        // leave unused.
        g_cpu.A[7] = kSsp - 4;
        poke32(kSsp - 4, kCode + 0x101);
        put(kCode, r.code);
        EXPECT_EQ(m68k_interp_run_until_known(kCode, 0), INTERP_ODD_PC);
        EXPECT_EQ(g_m68ki_bad_pc, r.odd);
        EXPECT_EQ(g_m68ki_insn_count, 1u);
    }
}

// These opcodes stop the run instead of entering a guest exception handler, even the illegal
// instruction and lines A and F. PC stays on the opcode so that the caller can see what was
// refused.
TEST_F(Interp, InstructionsNotCarriedOutHaltWithTheirOpcode) {
    const uint16_t opcodes[] = {0x4AC0 /* tas d0 */, 0x0108 /* movep.w 0(a0),d0 */, 0x4AFC /* illegal */,
                                0x4E76 /* trapv */, 0xA123 /* line A */, 0xFFFF /* line F */,
                                0x4E7A /* movec */};
    for (uint16_t op : opcodes) {
        SCOPED_TRACE(op);
        put(kCode, {op, 0x0000});
        EXPECT_EQ(m68k_interp_run_until_known(kCode, 0), INTERP_HALT);
        EXPECT_EQ(g_m68ki_bad_op, op);
        EXPECT_EQ(g_m68ki_bad_pc, kCode);
        EXPECT_EQ(g_cpu.PC, kCode);
    }
}

// The mask $A71F keeps trace, supervisor, the three interrupt mask bits and the five condition
// codes. STOP ends the run by itself here, as the return address of 0 cannot match, and PC is
// already past both words.
TEST_F(Interp, StopLoadsTheMaskedStatusAndEndsTheRun) {
    put(kCode, {0x4E72, 0xFFFF});  // stop #$FFFF
    EXPECT_EQ(m68k_interp_run_until_known(kCode, 0), INTERP_DONE);
    EXPECT_EQ(g_halted, 1);
    EXPECT_EQ(g_cpu.SR, 0xA71F);
    EXPECT_EQ(g_cpu.PC, kCode + 4);
}

// A full status write turns $FFFF into $A71F. A CCR write takes only the low five bits and leaves
// $27 in the upper byte, which gives $271F.
TEST_F(Interp, EveryStatusWriteIsMaskedAndCcrWritesKeepTheUpperByte) {
    struct Row {
        uint16_t op;
        uint16_t sr_before, sr_after;
    };
    const Row rows[] = {
        {0x46FC, 0x2700, 0xA71F},  // move #$FFFF,sr
        {0x007C, 0x2700, 0xA71F},  // ori #$FFFF,sr
        {0x44FC, 0x2700, 0x271F},  // move #$FFFF,ccr
        {0x003C, 0x2700, 0x271F},  // ori #$FFFF,ccr
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.op);
        g_cpu.SR = r.sr_before;
        put(kCode, {r.op, 0xFFFF});
        EXPECT_EQ(step_at(kCode), INTERP_DONE);
        EXPECT_EQ(g_cpu.SR, r.sr_after);
        EXPECT_EQ(g_cpu.PC, kCode + 4);
    }
}

// A7 holds the active stack pointer. Clearing the S bit has to save it in SSP and load USP in the
// same step, otherwise the user program would go on using the supervisor stack.
TEST_F(Interp, LeavingSupervisorModeSwapsTheStackPointers) {
    put(kCode, {0x46FC, 0x0000});  // move #0,sr
    EXPECT_EQ(step_at(kCode), INTERP_DONE);
    EXPECT_EQ(g_cpu.A[7], kUsp);
    EXPECT_EQ(g_cpu.SSP, kSsp);
}

// The top four bits of the format word choose the frame size: 0 means 8 bytes and $F means 34. The
// low bits hold the vector offset, $94 = 37 * 4 and $008 = 2 * 4.
TEST_F(Interp, RtePopsEightOrThirtyFourByteFrames) {
    struct Row {
        uint16_t format;
        uint32_t size;
    };
    for (Row r : {Row{0x0094, 8}, Row{0xF008, 34}}) {
        SCOPED_TRACE(r.format);
        // The frame ends exactly at kSsp, so A7 returns to kSsp only if the right number of bytes
        // is popped.
        uint32_t sp = kSsp - r.size;
        g_cpu.A[7] = sp;
        g_cpu.SR = 0x2700;
        poke16(sp, 0xFFFF);
        poke32(sp + 2, 0x2100);
        poke16(sp + 6, r.format);
        put(kCode, {0x4E73});
        EXPECT_EQ(step_at(kCode), INTERP_DONE);
        EXPECT_EQ(g_cpu.PC, 0x2100u);
        EXPECT_EQ(g_cpu.SR, 0xA71F);
        EXPECT_EQ(g_cpu.A[7], kSsp);
    }
}

// TRAP #5 uses vector 32 + 5 = 37. The 8-byte frame holds SR at offset 0, the address of the next
// instruction at 2 and the vector offset 148 at 6. The 52 cycles wait in the accumulator, while
// the total stays unchanged.
TEST_F(Interp, TrapBuildsItsFrameAndDefersItsCycles) {
    put(kCode, {0x4E45});  // trap #5
    g_cycle_accumulator = 0;
    uint64_t total = g_total_cycles;
    EXPECT_EQ(step_at(kCode), INTERP_DONE);
    EXPECT_EQ(g_cpu.PC, handler_of(37));
    EXPECT_EQ(g_cpu.A[7], kSsp - 8);
    EXPECT_EQ(peek16(kSsp - 8), 0x2700);
    EXPECT_EQ(peek32(kSsp - 6), kCode + 2);
    EXPECT_EQ(peek16(kSsp - 2), 37 * 4);
    EXPECT_EQ(g_cycle_accumulator, 52u);
    EXPECT_EQ(g_total_cycles, total);
}

// The 10 cycles already waiting go over together with the 7 of the MOVEQ, which adds 17 to the
// total and leaves the accumulator empty.
TEST_F(Interp, OtherInstructionsHandTheirCyclesToTheBoard) {
    put(kCode, {0x7005});  // moveq: 7 cycles
    g_cycle_accumulator = 10;
    uint64_t total = g_total_cycles;
    EXPECT_EQ(step_at(kCode), INTERP_DONE);
    EXPECT_EQ(g_total_cycles - total, 17u);
    EXPECT_EQ(g_cycle_accumulator, 0u);
    EXPECT_EQ(debug_interpreted_instructions() > 0, true);
}

// The exception is entered within the same step, which still returns INTERP_DONE. The stacked PC
// is that of the following instruction, so an RTE does not repeat the division, and the dividend
// is kept.
TEST_F(Interp, DivisionByZeroRaisesVectorFiveAtTheNextInstruction) {
    put(kCode, {0x80C1});  // divu d1,d0
    g_cpu.D[0] = 1234;
    g_cpu.D[1] = 0xFFFF0000;  // the divisor is the low word
    EXPECT_EQ(step_at(kCode), INTERP_DONE);
    EXPECT_EQ(g_cpu.D[0], 1234u);
    EXPECT_EQ(g_cpu.PC, handler_of(5));
    EXPECT_EQ(g_cpu.A[7], kSsp - 8);
    EXPECT_EQ(peek32(kSsp - 6), kCode + 2);
    EXPECT_EQ(peek16(kSsp - 2), 5 * 4);
}

// A quotient that does not fit in 16 bits is not an exception: execution goes on with the dividend
// unchanged. Z and C are set beforehand to show that they get cleared. The second divs row gives
// +2^31, which does not even fit in a signed 32-bit value.
TEST_F(Interp, DivideOverflowLeavesTheRegisterWithVSet) {
    struct Row {
        uint16_t op;
        uint32_t dividend, divisor;
    };
    const Row rows[] = {
        {0x80C1, 0x00010000, 1},       // divu: quotient $10000
        {0x81C1, 0x80000000, 0xFFFF},  // divs: -2^31 / -1
        {0x81C1, 0x00008000, 1},       // divs: quotient 32768
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.op);
        put(kCode, {r.op});
        g_cpu.D[0] = r.dividend;
        g_cpu.D[1] = r.divisor;
        g_cpu.SR = 0x2700 | SR_Z | SR_C;
        EXPECT_EQ(step_at(kCode), INTERP_DONE);
        EXPECT_EQ(g_cpu.D[0], r.dividend);
        EXPECT_EQ(g_cpu.SR & 0x1F, SR_N | SR_V);
        EXPECT_EQ(g_cpu.PC, kCode + 2);
    }
}

// For predecrement the register mask is reversed: bit 15 is D0 and bit 0 is A7, so $C080 names D0,
// D1 and A0. A0 is stored first at the highest address and D0 last at the lowest, which leaves
// them in ascending order in memory.
TEST_F(Interp, MovemPredecrementStoresFromTheTopDown) {
    put(kCode, {0x48E7, 0xC080, 0x48E7, 0x8001});  // movem.l d0-d1/a0,-(a7); movem.l d0/a7,-(a7)
    g_cpu.D[0] = 0x11111111;
    g_cpu.D[1] = 0x22222222;
    g_cpu.A[0] = 0x33333333;
    EXPECT_EQ(step_at(kCode), INTERP_DONE);
    EXPECT_EQ(g_cpu.A[7], kSsp - 12);
    EXPECT_EQ(peek32(kSsp - 12), 0x11111111u);
    EXPECT_EQ(peek32(kSsp - 8), 0x22222222u);
    EXPECT_EQ(peek32(kSsp - 4), 0x33333333u);
    // The stack pointer in the list is stored with its value before the move.
    EXPECT_EQ(m68k_interp_step(), INTERP_DONE);
    EXPECT_EQ(g_cpu.A[7], kSsp - 20);
    EXPECT_EQ(peek32(kSsp - 20), 0x11111111u);
    EXPECT_EQ(peek32(kSsp - 16), kSsp - 12);
}

TEST_F(Interp, BusErrorInsideAnInstructionBuildsTheLongFrame) {
    put(kCode, {0x48D0, 0x0003});  // movem.l d0-d1,(a0): the second long is unmapped
    // This is the last long word of RAM bank 0. D0 still fits there, and the store of D1 at $80000
    // faults.
    g_cpu.A[0] = 0x7FFFC;
    g_cpu.D[0] = 0xCAFEF00D;
    g_cpu.D[1] = 0x12345678;
    g_cycle_accumulator = 0;
    EXPECT_EQ(step_at(kCode), INTERP_DONE);
    EXPECT_EQ(peek32(0x7FFFC), 0xCAFEF00Du) << "writes made before the fault stay";
    EXPECT_EQ(g_cpu.PC, handler_of(2));
    // The long frame has 34 bytes. The offsets checked below are SR at 0, PC at 2, the format word
    // at 6, the access address at 20 and the opcode at 28.
    uint32_t f = kSsp - 34;
    EXPECT_EQ(g_cpu.A[7], f);
    EXPECT_EQ(peek16(f), 0x2700);
    EXPECT_EQ(peek32(f + 2), kCode + 4) << "PC after the instruction";
    EXPECT_EQ(peek16(f + 6), 0xF008);
    EXPECT_EQ(peek32(f + 20), 0x80000u) << "the access address";
    EXPECT_EQ(peek16(f + 28), 0x48D0);
    EXPECT_EQ(g_fault_addr, 0x80000u);
    // As with TRAP, the charge for entering the exception stays in the accumulator.
    EXPECT_EQ(g_cycle_accumulator, 158u);
    // The landing is disarmed again: outside an instruction nothing is taken.
    EXPECT_EQ(m68k_interp_bus_error(0x100000), 0);
}

// The fault comes before the destination is written, so D0 keeps its old value. The stacked PC
// lies past all three words of the instruction.
TEST_F(Interp, BusErrorOnAReadKeepsTheOtherRegisters) {
    put(kCode, {0x2039, 0x0010, 0x0000});  // move.l $100000,d0
    g_cpu.D[0] = 77;
    EXPECT_EQ(step_at(kCode), INTERP_DONE);
    EXPECT_EQ(g_cpu.D[0], 77u);
    EXPECT_EQ(g_cpu.PC, handler_of(2));
    EXPECT_EQ(peek32(kSsp - 32), kCode + 6);
    EXPECT_EQ(peek32(kSsp - 34 + 20), 0x100000u);
}

TEST_F(Interp, InterruptAtThePollPointLeavesTheInstructionUndone) {
    put(kCode, {0x7005});
    g_cpu.D[0] = 1;
    g_cpu.PC = kCode;
    // SR masks interrupts up to level 6, so level 7 is the one that still gets through. Its
    // autovector is 24 + 7 = 31.
    cdi_irq_raise(7);
    g_recomp_irq_armed = 1;
    // Taking the interrupt jumps back here with a nonzero value, so m68k_interp_step does not
    // return and the FAIL line is reached only if no interrupt was taken.
    if (setjmp(g_recomp_irq_env) == 0) {
        m68k_interp_step();
        FAIL() << "the interrupt did not unwind";
    }
    // The jump buffer is valid only while this function is running, so it must not stay armed.
    g_recomp_irq_armed = 0;
    EXPECT_EQ(g_cpu.D[0], 1u);
    EXPECT_EQ(g_cpu.PC, handler_of(31));
    EXPECT_EQ(peek32(g_cpu.A[7] + 2), kCode);
}

// DBF goes back to the JSR once: its displacement -8 counts from kCode + 10 and gives kCode + 2.
// The run is one MOVEQ and then JSR, RTS, DBF twice, seven instructions, yet the target is listed
// a single time.
TEST_F(Interp, CallTargetsAreRecordedOnce) {
    put(kCode, {0x7001,                  // moveq #1,d0
                0x4EB9, 0x0000, 0x2100,  // jsr $2100
                0x51C8, 0xFFF8});        // dbf d0,jsr
    put(0x2100, {0x4E75});               // rts
    EXPECT_EQ(m68k_interp_run_until_known(kCode, kCode + 12), INTERP_DONE);
    EXPECT_EQ(g_m68ki_insn_count, 7u);
    ASSERT_EQ(g_m68ki_discover_count, 1u);
    EXPECT_EQ(g_m68ki_discover[0], 0x2100u);
    // A new run starts a new list.
    put(kCode, {0x6102, 0x4E71, 0x4E75});  // bsr.s +2; nop; rts
    EXPECT_EQ(m68k_interp_run_until_known(kCode, kCode + 2), INTERP_DONE);
    ASSERT_EQ(g_m68ki_discover_count, 1u);
    EXPECT_EQ(g_m68ki_discover[0], kCode + 4);
}

// Decoding only looks: it returns the length in bytes, or 0 for an odd address or an opcode it
// does not know, and restores or leaves alone the last access address that guest code's own
// accesses set.
TEST_F(Interp, DecodeAtGivesTheLengthAndKeepsTheLastAccess) {
    put(kCode, {0x203C, 0x007F, 0xFFFF});  // move.l #$7FFFFF,d0
    g_last_access_addr = 0x1234;
    M68kInsn in{};
    EXPECT_EQ(m68k_interp_decode_at(kCode, &in), 6);
    EXPECT_EQ(in.kind, uint32_t(K_MOVE));
    EXPECT_EQ(g_last_access_addr, 0x1234u);
    EXPECT_EQ(m68k_interp_decode_at(kCode + 1, &in), 0);
    put(kCode, {0xFFFF});
    EXPECT_EQ(m68k_interp_decode_at(kCode, &in), 0);
    EXPECT_EQ(g_last_access_addr, 0x1234u);
}

TEST_F(Interp, FetchNearTheEndOfARamBankReadsNothingBeyondIt) {
    // The last instruction of bank 0: a fetch of 64 bytes would run into the
    // unmapped range after it and fault.
    put(0x7FFFE, {0x7005});
    EXPECT_EQ(step_at(0x7FFFE), INTERP_DONE);
    EXPECT_EQ(g_cpu.D[0], 5u);
    EXPECT_EQ(g_cpu.PC, 0x80000u);
}

TEST_F(Interp, FetchAtTheTopOfTheRomWindowLeavesTheVideoRegistersAlone) {
    // $4FFFE0 on are MCD212 registers: reading them has side effects, and
    // most of them may not be read at all.
    static uint8_t rom[kRomWindow];
    // Offset $FFFDE in the ROM is address $4FFFDE, the last instruction word before the registers.
    rom[0xFFFDE] = 0x4E;
    rom[0xFFFDF] = 0x71;  // nop
    cdi_bus_load_rom(rom, sizeof rom);
    EXPECT_EQ(step_at(0x4FFFDE), INTERP_DONE);
    EXPECT_EQ(g_cpu.PC, 0x4FFFE0u);
    // The bus goes back to having no ROM, so later tests do not see this image.
    cdi_bus_load_rom(nullptr, 0);
}
