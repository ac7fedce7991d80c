// Exception frames byte for byte: the 34-byte bus-error frame and the 8-byte
// interrupt frame, entered from user and from supervisor mode.
#include "tests/core/cpu/guest_fixture.h"

#include "player/core/interp.h"

namespace {

using ExceptionFrame = GuestFixture;

void be16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void be32(std::vector<uint8_t>& out, uint32_t v) {
    be16(out, v >> 16);
    be16(out, v);
}

// Each returns true once the landing was reached.
bool fault_on_unmapped_read() {
    g_recomp_bus_armed = 1;
    if (setjmp(g_recomp_bus_env) == 0) {
        m68k_read16(0x280000);
        return false;
    }
    return true;
}

bool poll_with_landing() {
    g_recomp_irq_armed = 1;
    if (setjmp(g_recomp_irq_env) == 0) {
        debug_trace_block();
        return false;
    }
    return true;
}

struct FrameCase {
    const char* what;
    bool bus_error;
    bool from_user;
    uint16_t sr;  // flags and mask before entry (S added for supervisor)
};

TEST_F(ExceptionFrame, BytesForBusErrorAndInterrupt) {
    const FrameCase cases[] = {
        {"bus error from user", true, true, 0x0011},
        {"bus error from supervisor", true, false, 0x0704},
        {"interrupt from user", false, true, 0x0011},
        {"interrupt from supervisor", false, false, 0x0204},
    };
    // MOVE.W $280000,D0: the faulting instruction, six bytes long.
    const uint8_t insn[] = {0x30, 0x39, 0x00, 0x28, 0x00, 0x00};
    memcpy(g_rom + (kInsnPc - kRomBase), insn, sizeof insn);
    M68kInsn decoded{};
    int length = m68k_interp_decode_at(kInsnPc, &decoded);
    ASSERT_EQ(length, 6);

    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.from_user)
            user_mode(c.sr);
        else
            supervisor_mode(c.sr);
        const uint16_t old_sr = g_cpu.SR;
        g_cycle_accumulator = 0;
        g_audio_cycle_counter = 0;
        g_halted = 1;

        std::vector<uint8_t> want;
        const uint32_t vector = c.bus_error ? 2 : 27;
        const uint32_t charge = c.bus_error ? 158 : 65;
        be16(want, old_sr);
        if (c.bus_error) {
            uint16_t op = length ? 0x3039 : 0;
            be32(want, kInsnPc + uint32_t(length));  // the PC after the faulting instruction
            be16(want, 0xF008);
            for (int i = 0; i < 4; i++) be16(want, 0);
            be32(want, 0);
            be32(want, 0x280000);  // the accessed address
            be32(want, 0);
            be16(want, op);
            be16(want, op);
            be16(want, 0);
            ASSERT_TRUE(fault_on_unmapped_read());
            EXPECT_EQ(g_recomp_bus_armed, 0);
            EXPECT_EQ(g_halted, 1);  // a bus error does not end STOP
        } else {
            be32(want, kInsnPc);  // the instruction about to run
            be16(want, 27 * 4);
            cdi_irq_raise(3);
            ASSERT_TRUE(poll_with_landing());
            EXPECT_EQ(g_halted, 0);
            EXPECT_EQ(recomp_pending_irq_mask(), 0u);
        }
        EXPECT_EQ(g_cpu.A[7], kSsp - want.size());
        EXPECT_EQ(ram_bytes(g_cpu.A[7], uint32_t(want.size())), want);
        EXPECT_EQ(g_cpu.SR, old_sr | SR_S);  // only S: mask and flags stay
        if (c.from_user) {
            EXPECT_EQ(g_cpu.USP, kUserSp);
        }
        EXPECT_EQ(g_cpu.PC, handler_of(vector));
        EXPECT_EQ(g_cycle_accumulator, charge);
        EXPECT_EQ(g_audio_cycle_counter, charge);
        // Nothing below the frame was touched.
        EXPECT_EQ(ram_bytes(g_cpu.A[7] - 4, 4), std::vector<uint8_t>(4, 0));
    }
}

TEST_F(ExceptionFrame, AddressErrorFrameCarriesTheOddAddressAndOpcode) {
    supervisor_mode(0x2700);
    // Generated code at an odd instruction address records it and the opcode.
    g_fault_opcode = 0x4E75;
    g_fault_addr = 0x400123;
    m68k_write16(0x1234, 0);  // an older access, not the fault
    EXPECT_EQ(build_exception_frame(3), handler_of(3));
    const std::vector<uint8_t> f = ram_bytes(g_cpu.A[7], 34);
    EXPECT_EQ(g_cpu.A[7], kSsp - 34);
    EXPECT_EQ(f[6] << 8 | f[7], 0xF00C);
    EXPECT_EQ(f[20] << 24 | f[21] << 16 | f[22] << 8 | f[23], 0x400123);
    EXPECT_EQ(f[28] << 8 | f[29], 0x4E75);
    EXPECT_EQ(f[30] << 8 | f[31], 0x4E75);
}

TEST_F(ExceptionFrame, BusErrorWithoutLandingDeclines) {
    EXPECT_EQ(recomp_bus_error(0x280000), 0);
    EXPECT_EQ(g_cpu.PC, kInsnPc);
}

}  // namespace
