// The promise m68k_ops.h makes to the generator: m68k_op_supported is true
// exactly when m68k_op_execute carries the instruction out (0, or 5 for a
// zero divisor), and a refused instruction changes nothing. Checked for every
// first word on the flat test bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "player/core/cpu.h"
#include "player/core/decoder.h"
#include "player/core/m68k_ops.h"
#include "player/core/memory.h"

namespace {


// On the flat memory each 24-bit address can be read and written, so random operands do not run
// into unmapped ranges. The interpreter's run loop is not involved; the operations are called
// directly.
class OpsContract : public ::testing::Test {
protected:
    void SetUp() override {
        flat_ = static_cast<uint8_t*>(calloc(1, 1 << 24));
        cdi_bus_set_flat_test_memory(flat_);
    }
    void TearDown() override {
        // The bus has to let go of the buffer before it is freed.
        cdi_bus_set_flat_test_memory(nullptr);
        free(flat_);
        memset(g_ram0, 0, sizeof g_ram0);
        memset(g_ram1, 0, sizeof g_ram1);
    }
    uint8_t* flat_ = nullptr;
};

// Each opcode gets random extension words, registers and condition codes. The support query is
// asked before execution, as a generator would, and its answer is then compared with the result.
TEST_F(OpsContract, SupportedMatchesWhatExecuteCarriesOut) {
    // The fixed seed gives the same operands on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    uint8_t bytes[16];
    int checked = 0;
    for (uint32_t op = 0; op < 0x10000; ++op) {
        bytes[0] = uint8_t(op >> 8);
        bytes[1] = uint8_t(op);
        for (int i = 2; i < 16; ++i) bytes[i] = uint8_t(rng());
        M68kImageView view{bytes, 16};
        M68kInsn in{};
        if (!m68k_decode(&view, 0, &in)) continue;
        for (int i = 0; i < 8; ++i) {
            g_cpu.D[i] = rng();
            // The mask makes the address even and keeps it within 24 bits, and the set bit 20
            // keeps it at $100000 or above.
            g_cpu.A[i] = (rng() & 0x00FFFFFE) | 0x00100000;
        }
        g_cpu.USP = 0x300000;
        g_cpu.SSP = 0x310000;
        g_cpu.SR = uint16_t(0x2700 | (rng() & 0x1F));
        // The copy is taken before the support query, so a query that changed a register would
        // show up for refused instructions too.
        M68kCpuState before = g_cpu;
        bool supported = m68k_op_supported(in);
        int rc = m68k_op_execute(in);
        SCOPED_TRACE(testing::Message() << "opcode $" << std::hex << op << " kind " << std::dec << in.kind);
        // Kinds outside the operation list must be refused by both functions. They do not add to
        // the checked count.
        if (!m68k_op_covers_kind(in.kind)) {
            EXPECT_EQ(rc, M68K_OP_ILLEGAL);
            EXPECT_FALSE(supported);
            continue;
        }
        ++checked;
        ASSERT_TRUE(rc == M68K_OP_DONE || rc == M68K_OP_ILLEGAL || rc == M68K_OP_ZERO_DIVIDE) << rc;
        EXPECT_EQ(supported, rc != M68K_OP_ILLEGAL);
        if (rc == M68K_OP_ILLEGAL) {
            EXPECT_EQ(memcmp(&before, &g_cpu, sizeof before), 0);
        }
    }
    // Without this floor the test would also pass if the decoder rejected nearly everything.
    EXPECT_GT(checked, 40000);
}

// D1 has a zero low word and a nonzero upper word, so only the 16-bit divisor can cause the
// result. All five flags start set; X survives and the other four are cleared.
TEST_F(OpsContract, ZeroDivisorChangesOnlyTheFlags) {
    static constexpr M68kInsn divu = {0x1000, K_DIVU, SZ_WORD, {0x80C1}, 1, 2, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0};
    g_cpu.D[0] = 0x12345678;
    g_cpu.D[1] = 0xABCD0000;
    g_cpu.SR = 0x2700 | SR_X | SR_N | SR_Z | SR_V | SR_C;
    EXPECT_TRUE(m68k_op_supported(divu));
    EXPECT_EQ(m68k_op_execute(divu), M68K_OP_ZERO_DIVIDE);
    EXPECT_EQ(g_cpu.D[0], 0x12345678u);
    EXPECT_EQ(g_cpu.SR, 0x2700 | SR_X);
}

TEST_F(OpsContract, ListHoldsTheCoveredKindsAndNoControlTransfer) {
    int seen[K_COUNT] = {};
// Each list entry adds one to its kind, so a missing entry leaves 0 and a duplicate gives 2. Both
// fail the comparison with 1.
#define COUNT_(kind, fn) seen[kind] += 1;
    M68K_OP_LIST(COUNT_)
#undef COUNT_
    for (uint32_t k : {K_MOVE, K_MOVEQ, K_MOVEA, K_MOVEM, K_LEA, K_PEA, K_LINK, K_UNLK, K_EXG, K_SWAP, K_EXT, K_CLR,
                       K_TST, K_SCC, K_ADD, K_ADDA, K_ADDI, K_ADDQ, K_ADDX, K_SUB, K_SUBA, K_SUBI, K_SUBQ, K_SUBX,
                       K_CMP, K_CMPA, K_CMPI, K_CMPM, K_AND, K_ANDI, K_OR, K_ORI, K_EOR, K_EORI, K_NEG, K_NEGX,
                       K_NOT, K_MULU, K_MULS, K_DIVU, K_DIVS, K_ABCD, K_SBCD, K_NBCD, K_BTST, K_BCHG, K_BCLR,
                       K_BSET, K_ASL, K_ASR, K_LSL, K_LSR, K_ROXL, K_ROXR, K_ROL, K_ROR, K_MOVE_TO_SR,
                       K_MOVE_FROM_SR, K_MOVE_TO_CCR, K_MOVE_USP, K_ANDI_CCR, K_ANDI_SR, K_ORI_CCR, K_ORI_SR,
                       K_EORI_CCR, K_EORI_SR, K_NOP, K_RESET})
        EXPECT_EQ(seen[k], 1) << k;
    // Besides the control transfers these are kinds that the operations do not carry out, and none
    // of them may appear in the list.
    for (uint32_t k : {K_JSR, K_BSR, K_JMP, K_BRA, K_BCC, K_DBCC, K_RTS, K_RTE, K_RTR, K_TRAP, K_STOP, K_MOVEP,
                       K_MOVEC, K_TRAPV, K_ILLEGAL, K_CHK, K_TAS})
        EXPECT_EQ(seen[k], 0) << k;
}

}  // namespace
