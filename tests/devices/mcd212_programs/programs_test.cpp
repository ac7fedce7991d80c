// Plane control programs, run through the board clock: budgets, stops,
// pointer and address loads, interrupts and which plane may load what.
#include <gtest/gtest.h>

#include <cstring>

#include "player/core/cpu.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_decoder.h"
#include "player/devices/mcd212_programs.h"
#include "player/devices/mcd212_video.h"
#include "player/devices/periph.h"

namespace {

// Places control programs in guest RAM, lets the board clock run them and reads the effects from
// register slots, the colour table and the decoder's plane registers. Initial programs start at
// $400 for plane A and $200400 for plane B; line programs start where DCP1 points. Tests write the
// program and the other registers first and DCR1 last, then advance with run_to_line. Loops that
// need a clean machine for each case call SetUp again themselves.
constexpr double kNsPerCycle = 66.20368224880667;

// Stores the word high byte first, the order in which the programs are fetched: 0x80123456 becomes
// 80 12 34 56. A failed ASSERT leaves put32 only; the calling test goes on, marked as failed.
void put32(uint32_t a, uint32_t w) {
    uint8_t* p = cdi_ram_ptr(a, 4);
    ASSERT_NE(p, nullptr);
    p[0] = uint8_t(w >> 24);
    p[1] = uint8_t(w >> 16);
    p[2] = uint8_t(w >> 8);
    p[3] = uint8_t(w);
}

void reg16(uint32_t slot, uint16_t value) { mcd212_write(kMcd212RegBase + slot, value, 2); }
// Reads the stored register by the same constant that reg16 adds to the register base.
uint16_t slot(uint32_t s) { return mcd212_slots()[s]; }

// Runs the board up to and including line `line` of the current field.
void run_to_line(uint32_t line) {
    uint32_t counter = 0;
    mcd212_debug_state(nullptr, nullptr, nullptr, &counter, nullptr);
    // Returns at once if the counter already stands at line, so a second call for the same line of
    // the next field needs run_to_next_field in between.
    while (counter != line) {
        mcd212_tick(64);
        mcd212_debug_state(nullptr, nullptr, nullptr, &counter, nullptr);
    }
}

void run_to_next_field() {
    const uint64_t field = g_frame_count;
    while (g_frame_count == field) mcd212_tick(64);
}

class Programs : public ::testing::Test {
protected:
    // Pacing is off so that the clock runs without waiting for real time. The frame count goes
    // back to 0 because its parity decides where interlaced programs start.
    void SetUp() override {
        memset(g_ram0, 0, sizeof g_ram0);
        memset(g_ram1, 0, sizeof g_ram1);
        g_halted = 0;
        g_irq_pending = 0;
        s_irq_onchip_pending = 0;
        g_frame_count = 0;
        g_mcd212_field_hook = nullptr;
        runtime_set_realtime_pacing(0);
        periph_reset();
        mcd212_reset();
    }
    static uint32_t clut(uint32_t i) { return mcd212_regs().clut[i]; }
};

// A program of `filler` words then a colour load ends at its budget: the
// load counts only when it is still inside it. Jumps count like any word.
TEST_F(Programs, InitialProgramBudgetCountsEveryWord) {
    struct Case {
        const char* name;
        uint16_t dcr1, csr1w;
        // Counted in 32-bit words. Against the 3584 of $8200, DCR1 bit 14 gives 3840, bit 13 gives
        // 2464, and bit 1 of CSR1W gives 8064.
        uint32_t budget;
    } cases[] = {
        {"50 Hz", 0x8200, 0, 3584},
        {"short lines", 0xC200, 0, 3840},
        {"60 Hz", 0xA200, 0, 2464},
        {"standard timing", 0x8200, 0x0002, 8064},
    };
    for (const Case& c : cases) {
        for (bool jumps : {false, true}) {
            // With 3583 fillers the colour load is word 3584 and still runs; with 3584 it is one
            // word too late and colour 0 stays 0.
            for (uint32_t filler : {c.budget - 1, c.budget}) {
                SetUp();
                uint32_t a = 0x400;
                for (uint32_t i = 0; i < filler; ++i, a += 4)
                    put32(a, jumps ? 0x40000000 | (a + 4) : 0x10000000);
                put32(a, 0x80123456);
                reg16(CSR1W, c.csr1w);
                reg16(DCR1, c.dcr1);
                run_to_line(1);
                const uint32_t expected = filler < c.budget ? 0xFF123456 : 0;
                EXPECT_EQ(clut(0), expected) << c.name << (jumps ? " jumps " : " no-ops ") << filler;
            }
        }
    }
}

TEST_F(Programs, JumpLoopEndsAtItsBudget) {
    put32(0x400, 0x81000001);  // colour 1
    put32(0x404, 0x40000400);  // back to the start
    reg16(DCR1, 0x8200);
    run_to_line(1);
    EXPECT_EQ(clut(1), 0xFF000001u);
    uint32_t counter = 0;
    mcd212_debug_state(nullptr, nullptr, nullptr, &counter, nullptr);
    EXPECT_EQ(counter, 1u);
}

TEST_F(Programs, StopsAndRegisterLoads) {
    struct Case {
        const char* name;
        uint32_t word;
        bool continues;
        // Expected slots, traced. $2A3F1237 puts $3F into DDR1 and $1237 without its low two bits,
        // $1234, into DCP1. $5A2B5678 puts $5678 into VSR1 and its six bits $2B into DCR1.
        // $7800001F puts bits 0-3 into DDR1 bits 8-11 ($0F00) and bit 4 into DCR1 bit 11, so $86C0
        // becomes $8A00 once bits 10 and 7-6 are cleared.
        uint16_t dcp1, ddr1, vsr1, dcr1;
    } cases[] = {
        {"0 stop", 0x00000000, false, 0, 0, 0, 0x86C0},
        {"1 no-op", 0x1FFFFFFF, true, 0, 0, 0, 0x86C0},
        {"2 pointer", 0x2A3F1237, true, 0x1234, 0x003F, 0, 0x86C0},
        {"3 pointer and stop", 0x3A251236, false, 0x1234, 0x0025, 0, 0x86C0},
        {"5 line data and stop", 0x5A2B5678, false, 0, 0, 0x5678, 0x822B},
        {"7 display parameters", 0x7800001F, true, 0, 0x0F00, 0, 0x8A00},
        {"7 other words", 0x7700001F, true, 0, 0, 0, 0x86C0},
    };
    for (const Case& c : cases) {
        SetUp();
        put32(0x400, c.word);
        // Colour 0 changes only if the word before it let the program go on.
        put32(0x404, 0x80ABCDEF);
        reg16(DCR1, 0x86C0);  // with bits the loads clear: 10, 7-6
        run_to_line(1);
        EXPECT_EQ(clut(0), c.continues ? 0xFFABCDEF : 0u) << c.name;
        EXPECT_EQ(slot(DCP1), c.dcp1) << c.name;
        EXPECT_EQ(slot(DDR1), c.ddr1) << c.name;
        EXPECT_EQ(slot(VSR1), c.vsr1) << c.name;
        EXPECT_EQ(slot(DCR1), c.dcr1) << c.name;
    }
}

TEST_F(Programs, LoadsKeepTheirPlanesOtherBits) {
    // DCR1 keeps bits 15-11 and 9-8 on a line-data load, DCR2 11 and 9-8;
    // the display-parameter load keeps 15-12 (DCR2: none of them), 9-8, 5-0.
    reg16(DCR2, 0xFFFF);
    put32(0x200400, 0x5A2B5678);
    reg16(DCR1, 0x8200);
    run_to_line(1);
    // Of $FFFF the bits 11 and 9-8 stay ($0B00), and the low six come from the word ($2B).
    EXPECT_EQ(slot(DCR2), 0x0B2B);
    EXPECT_EQ(slot(DCR1), 0x8200) << "plane B's load leaves DCR1 alone";
    EXPECT_EQ(slot(VSR2), 0x5678);

    SetUp();
    reg16(DCR2, 0xFFFF);
    reg16(DDR2, 0xFFFF);
    put32(0x200400, 0x78000000);
    reg16(DCR1, 0x8200);
    run_to_line(1);
    EXPECT_EQ(slot(DCR2), 0x033F);
    EXPECT_EQ(slot(DDR2), 0x003F);
}

TEST_F(Programs, PlaneBColourLoadsReachOnlyTheUpperBanks) {
    // A colour load addresses entry bank * 64 + (opcode - $80), so $80 and $BF are the first and
    // last of a bank: 128 and 191 for bank 2. Plane B may write entries 128 to 255 only, yet its
    // bank selection itself is accepted.
    for (uint32_t bank = 0; bank < 4; ++bank) {
        SetUp();
        put32(0x200400, 0xC3000000 | bank);
        put32(0x200404, 0x80112233);
        put32(0x200408, 0xBF445566);
        reg16(DCR2, 0x0200);
        reg16(DCR1, 0x8000);
        run_to_line(1);
        const bool upper = bank >= 2;
        EXPECT_EQ(clut(bank * 64), upper ? 0xFF112233 : 0u) << bank;
        EXPECT_EQ(clut(bank * 64 + 63), upper ? 0xFF445566 : 0u) << bank;
        EXPECT_EQ(mcd212_regs().clut_bank, bank) << "$C3 is taken from both planes";
    }
}

TEST_F(Programs, CommandsTakenOnlyFromTheirPlane) {
    // Plane B's program sends plane A's commands and plane B's own.
    const uint32_t words[] = {0xC0000501, 0xC1800808, 0xC2000001, 0xC4111111, 0xC6222222,
                              0xC7333333, 0xC9444444, 0xCA555555, 0xCB666666, 0xD800000F,
                              0xD9800003, 0xDA800004, 0xDB000011, 0xDC000022, 0xD5ABCDEF,
                              0x78000002, 0xE0000000, 0xFF000000};
    uint32_t a = 0x200400;
    for (uint32_t w : words) put32(a, w), a += 4;
    reg16(DCR2, 0x0200);
    reg16(DCR1, 0x8000);
    run_to_line(1);
    const Mcd212Regs& r = mcd212_regs();
    // $C0, $C1 and $C2 have no effect when plane B sends them, so these fields still have their
    // reset values.
    EXPECT_EQ(r.plane[0].method, kMethodOff);
    EXPECT_EQ(r.plane[1].method, kMethodOff);
    EXPECT_EQ(r.plane[1].transparency, 0);
    EXPECT_EQ(r.mixing, 1);
    EXPECT_EQ(r.b_in_front, 0);
    EXPECT_EQ(r.plane[0].transparent_colour, 0u);
    EXPECT_EQ(r.plane[1].transparent_colour, 0x222222u);
    EXPECT_EQ(r.plane[0].mask_colour, 0u);
    EXPECT_EQ(r.plane[1].mask_colour, 0x444444u);
    EXPECT_EQ(r.plane[0].dyuv_start, 0u);
    EXPECT_EQ(r.plane[1].dyuv_start, 0x666666u);
    EXPECT_EQ(r.backdrop, 0);
    EXPECT_EQ(r.plane[0].hold_enable, 0);
    EXPECT_EQ(r.plane[1].hold_enable, 1);
    EXPECT_EQ(r.plane[1].hold_count, 4);
    EXPECT_EQ(r.plane[0].icf, 0);
    EXPECT_EQ(r.plane[1].icf, 0x22);
    EXPECT_EQ(r.matte[5], 0xABCDEFu) << "matte commands come from both planes";
    EXPECT_EQ(r.plane[1].file_type, kFileRunLength);
    EXPECT_EQ(r.plane[0].file_type, kFileBitmap);
}

TEST_F(Programs, InterruptSetsTheStatusAndReachesTheCpuUnlessMasked) {
    periph_write(PERIPH_LIR, 0x50, 1);  // on-chip source 1 at level 5
    struct Case {
        uint32_t plane;
        uint16_t csr;
        uint8_t status;
        uint32_t pending;
    } cases[] = {
        {0, 0x0000, 0x04, 1u << 5},
        {0, 0x8000, 0x04, 0},
        {1, 0x0000, 0x02, 1u << 5},
        {1, 0x8000, 0x02, 0},
    };
    for (const Case& c : cases) {
        // Resets by hand instead of through SetUp, whose periph_reset would come after the
        // interrupt level set above.
        s_irq_onchip_pending = 0;
        mcd212_reset();
        // $19 is cut to $01. That bit must still be there after the program's interrupt, which
        // shows that the new status is added and does not replace the old.
        mcd212_set_interrupt_status(0x19);  // bits 0 and 3-4: only 0-2 are kept
        put32(0x400 + c.plane * kRam1Base, 0x60000000);
        reg16(c.plane ? CSR2W : CSR1W, c.csr);
        reg16(DCR2, c.plane ? 0x0200 : 0);
        reg16(DCR1, c.plane ? 0x8000 : 0x8200);
        run_to_line(1);
        EXPECT_EQ(mcd212_interrupt_status(), c.status | 0x01) << c.plane << " " << c.csr;
        EXPECT_EQ(s_irq_onchip_pending, c.pending) << c.plane << " " << c.csr;
    }
}

TEST_F(Programs, InterlacedFieldsStartAt404ThenAt400) {
    put32(0x400, 0x80000001);
    put32(0x404, 0x81000002);
    put32(0x408, 0x00000000);
    g_frame_count = 1;  // odd: this field's active lines set the parity bit
    reg16(DCR1, 0x9200);
    run_to_line(1);
    EXPECT_EQ(clut(0), 0u) << "parity clear at line 1: start at $404";
    EXPECT_EQ(clut(1), 0xFF000002u);
    run_to_next_field();
    run_to_line(1);
    EXPECT_EQ(clut(0), 0xFF000001u) << "parity set: start at $400";
}

TEST_F(Programs, LinePrograms) {
    // $1000: stop | colour 1 | opcode 4 (line data, no stop) | colour 2 | stop
    put32(0x1000, 0x00000000);
    put32(0x1004, 0x81000001);
    put32(0x1008, 0x40065432);
    put32(0x100C, 0x82000002);
    put32(0x1010, 0x00000000);
    reg16(DCP1, 0x1000);
    reg16(DCR1, 0x8300);
    run_to_line(33);  // the first active line
    EXPECT_EQ(slot(DCP1), 0x1004) << "the pointer is past the stop";
    EXPECT_EQ(clut(1), 0u);
    // A line program resumes where the previous line stopped, here at $1004. Opcode 4 is a jump in
    // an initial program but line data in a line program: $40065432 puts $5432 into VSR1 and 6
    // into DCR1.
    run_to_line(34);
    EXPECT_EQ(clut(1), 0xFF000001u);
    EXPECT_EQ(clut(2), 0xFF000002u) << "opcode 4 does not stop a line program";
    EXPECT_EQ(slot(VSR1), 0x5432);
    EXPECT_EQ(slot(DCR1), 0x8306);
    EXPECT_EQ(slot(DCP1), 0x1014);
}

TEST_F(Programs, LineProgramBudgetAndPointerReload) {
    for (uint16_t dcr1 : {uint16_t(0x8300), uint16_t(0xC300)}) {
        const uint32_t budget = (dcr1 & 0x4000) ? 16 : 8;
        SetUp();
        // 20 no-ops exceed both budgets, so the budget ends the line: the pointer stops at $2020
        // after 8 words or at $2040 after 16.
        for (uint32_t i = 0; i < 20; ++i) put32(0x2000 + 4 * i, 0x10000000);
        reg16(DCP1, 0x2000);
        reg16(DCR1, dcr1);
        run_to_line(33);
        EXPECT_EQ(slot(DCP1), 0x2000 + 4 * budget) << dcr1;
    }
    // Opcode 2 reloads the pointer for the next word; 3 does and stops.
    SetUp();
    // The pointer goes to $3010, the colour load there runs, and $30013000 then splits into DDR1 =
    // $0001 and DCP1 = $3000 and stops.
    put32(0x3000, 0x20003010);
    put32(0x3010, 0x83000003);
    put32(0x3014, 0x30013000);
    reg16(DCP1, 0x3000);
    reg16(DCR1, 0x8300);
    run_to_line(33);
    EXPECT_EQ(clut(3), 0xFF000003u);
    EXPECT_EQ(slot(DCP1), 0x3000);
    EXPECT_EQ(slot(DDR1), 0x0001);
}

TEST(ProgramsDeathTest, FetchOutsideDram) {
    // A four-byte fetch from any of the first three targets would run over the end of a bank, and
    // the message names that end rather than the target. The last two lie outside altogether and
    // are named themselves.
    struct Case {
        uint32_t target;
        const char* message;
    } cases[] = {
        {0x07FFFD, "control-program fetch outside DRAM @ \\$00080000"},
        {0x07FFFF, "control-program fetch outside DRAM @ \\$00080000"},
        {0x27FFFE, "control-program fetch outside DRAM @ \\$00280000"},
        {0x300000, "control-program fetch outside DRAM @ \\$00300000"},
        {0x080000, "control-program fetch outside DRAM @ \\$00080000"},
    };
    for (const Case& c : cases) {
        // EXPECT_DEATH runs its block in a child process, so the reset and the program have to be
        // inside the block.
        EXPECT_DEATH(
            {
                runtime_set_realtime_pacing(0);
                mcd212_reset();
                put32(0x400, 0x40000000 | c.target);
                reg16(DCR1, 0x8200);
                run_to_line(1);
            },
            c.message);
    }
}

TEST(ProgramsDeathTest, ReservedDecoderValues) {
    mcd212_reset();
    EXPECT_DEATH(mcd212_video_control(0, 0x78000300), "\\[mcd212-video\\] reserved display bits-per-pixel \\(\\$00000003\\)");
    EXPECT_DEATH(mcd212_video_control(0, 0xCE810000),
                 "\\[mcd212-video\\] zero cursor-on period with blinking enabled \\(\\$CE810000\\)");
    EXPECT_DEATH(mcd212_video_control(2, 0x80000000), "\\[mcd212-video\\] invalid control-program plane \\(\\$00000002\\)");
}

}  // namespace
