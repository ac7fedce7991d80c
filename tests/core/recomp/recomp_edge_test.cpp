// Edge cases of the generated code, and the tables and build data the
// generator wrote for the test ROM.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "guest/guest_scheme.h"
#include "player/core/call_site.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/core/trampoline.h"
#include "tests/core/recomp/recomp_harness.h"

namespace {

void (*resume_of(uint32_t addr))(uint32_t) {
    for (uint32_t i = 0; i < cdi_guest_tables.resume_count; ++i)
        if (cdi_guest_tables.resume[i].addr == addr) return cdi_guest_tables.resume[i].fn;
    return nullptr;
}

void (*entry_of(uint32_t addr))(void) {
    for (uint32_t i = 0; i < cdi_guest_tables.dispatch_count; ++i)
        if (cdi_guest_tables.dispatch[i].addr == addr) return cdi_guest_tables.dispatch[i].fn;
    return nullptr;
}

uint32_t peek32(uint32_t addr) { return m68k_read32(addr); }

RecompRun run(const char* name) { return recomp_test_run_generated(recomp_test_symbol(name), 7); }

TEST(RecompTables, SortedRowsAndBuildData) {
    const CdiGuestTables& t = cdi_guest_tables;
    ASSERT_GT(t.dispatch_count, 50u);
    ASSERT_GT(t.resume_count, t.dispatch_count);
    for (uint32_t i = 1; i < t.dispatch_count; ++i) EXPECT_LT(t.dispatch[i - 1].addr, t.dispatch[i].addr);
    for (uint32_t i = 1; i < t.resume_count; ++i) EXPECT_LT(t.resume[i - 1].addr, t.resume[i].addr);
    // Every routine entry is also an instruction boundary.
    for (uint32_t i = 0; i < t.dispatch_count; ++i) EXPECT_NE(resume_of(t.dispatch[i].addr), nullptr);
    EXPECT_NE(entry_of(recomp_test_symbol("add_twice")), nullptr);
    EXPECT_EQ(g_cdi_native_module_count, 0u);

    // The digest of the image, checked against sha256sum.
    FILE* p = popen("sha256sum " RECOMP_TEST_ROM, "r");
    ASSERT_NE(p, nullptr);
    char hex[65] = {};
    ASSERT_EQ(fread(hex, 1, 64, p), 64u);
    pclose(p);
    char ours[65] = {};
    for (int i = 0; i < 32; ++i) snprintf(ours + 2 * i, 3, "%02x", cdi_compiled_bios_sha256[i]);
    EXPECT_STREQ(ours, hex);
}

TEST(RecompEdge, ResumeAtNonBoundaryDoesNothing) {
    uint32_t a = recomp_test_symbol("add_twice");  // ADD.L (2 bytes), BSR.S (2), RTS
    auto fn = resume_of(a);
    ASSERT_NE(fn, nullptr);
    recomp_test_prepare(recomp_test_symbol("test_calls_forms"), 3);
    M68kCpuState before = g_cpu;
    uint64_t cycles = g_total_cycles + g_cycle_accumulator, native = g_native_insn_count;
    uint32_t sp = g_cpu.A[7];
    uint32_t top = peek32(sp);
    for (uint32_t pc : {a + 1, a + 3, a + 6, recomp_test_symbol("add_once"), 0u}) {
        fn(pc);
        EXPECT_EQ(memcmp(&g_cpu, &before, sizeof g_cpu), 0) << std::hex << pc;
        EXPECT_EQ(g_total_cycles + g_cycle_accumulator, cycles);
        EXPECT_EQ(g_native_insn_count, native);
        EXPECT_EQ(peek32(sp), top);
    }
    // At a boundary it runs: from the BSR, one call and the return.
    g_recomp_tail_frame = nullptr;
    recomp_call_addr(a + 2);
    EXPECT_EQ(g_cpu.D[0], before.D[0] + before.D[1]);
    cdi_bus_set_flat_test_memory(nullptr);
}

// inner_drop (called from outer_call) drops outer_call's return address and
// returns: its RTS must end outer_call's host level too, so that the call
// site below pops its own return address and continues, with no redirect.
TEST(RecompEdge, ReturnPastDroppedFrameEndsTwoHostLevels) {
    recomp_test_prepare(recomp_test_symbol("test_discard_two_levels"), 5);
    auto outer = entry_of(recomp_test_symbol("outer_call"));
    ASSERT_NE(outer, nullptr);
    const uint32_t ret = recomp_test_symbol("handler_stop");
    const uint32_t sp = g_cpu.A[7];
    int split = 0;
    recomp_push_return(ret);
    EXPECT_EQ(recomp_call_site(ret, outer, &split), 0);
    EXPECT_EQ(g_cpu.A[7], sp);
    EXPECT_EQ(g_cpu.D[0], 7u);  // outer_call's MOVEQ #99 did not run
    EXPECT_EQ(g_redirect_pending, 0);
    EXPECT_EQ(*g_rte_pending_ptr, 0);
    EXPECT_EQ(g_rte_resume, 0);
    cdi_bus_set_flat_test_memory(nullptr);
}

TEST(RecompEdge, Trap13FrameHoldsNextAddressAndRteResumesThere) {
    RecompRun r = run("edge_trap13");
    ASSERT_EQ(r.result, CDI_TRAMPOLINE_STOPPED);
    std::vector<uint8_t>& ram = r.ram0;
    auto be32 = [&](uint32_t a) { return uint32_t(ram[a]) << 24 | ram[a + 1] << 16 | ram[a + 2] << 8 | ram[a + 3]; };
    EXPECT_EQ(be32(0x1D00), 1u);
    EXPECT_EQ(be32(0x1D04), recomp_test_symbol("edge_after_trap13"));
    EXPECT_EQ(uint32_t(ram[0x1D08] << 8 | ram[0x1D09]), 45u * 4);
    EXPECT_EQ(r.cpu.D[0], 1u);  // the ADDQ after the TRAP ran once
    EXPECT_EQ(r.interpreted, 0u);
}

// TRAPV with V set takes vector 7 with the next instruction in the frame
// (re-running the TRAPV after RTE would trap forever); with V clear it
// falls through.
TEST(RecompEdge, TrapvTrapsOnOverflowOnly) {
    RecompRun r = run("edge_trapv");
    ASSERT_EQ(r.result, CDI_TRAMPOLINE_STOPPED);
    std::vector<uint8_t>& ram = r.ram0;
    auto be32 = [&](uint32_t a) { return uint32_t(ram[a]) << 24 | ram[a + 1] << 16 | ram[a + 2] << 8 | ram[a + 3]; };
    EXPECT_EQ(be32(0x1D00), 1u);
    EXPECT_EQ(be32(0x1D04), recomp_test_symbol("edge_after_trapv"));
    EXPECT_EQ(uint32_t(ram[0x1D08] << 8 | ram[0x1D09]), 7u * 4);
    EXPECT_EQ(r.cpu.D[0], 1u);
    EXPECT_EQ(r.cpu.D[1], 2u);
}

TEST(RecompEdge, OddAddressRaisesAddressError) {
    RecompRun r = run("edge_odd");
    ASSERT_EQ(r.result, CDI_TRAMPOLINE_STOPPED);
    uint32_t odd = recomp_test_symbol("edge_odd_target") + 1;
    EXPECT_EQ(r.cpu.D[0], odd);       // stacked PC
    EXPECT_EQ(r.cpu.D[1] & 0xFFFF, 0xF00Cu);  // long frame, vector 3
    EXPECT_EQ(r.cpu.D[2], odd);       // access address
    const std::vector<uint8_t>& rom = recomp_test_rom();
    uint32_t o = odd - 0x400000;
    EXPECT_EQ(r.cpu.D[3] & 0xFFFF, uint32_t(rom[o] << 8 | rom[o + 1]));  // the word at the odd address
}

std::string escaped(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (strchr("[]().$*+?^{}|\\", c)) o += '\\';
        o += c;
    }
    return o;
}

std::string hex8(uint32_t v) {
    char b[16];
    snprintf(b, sizeof b, "%08X", v);
    return b;
}

TEST(RecompEdgeDeathTest, FatalOpcodesReportAndAbort) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* program;
        std::string message;
        uint32_t pc_offset;
    } cases[] = {
        {"edge_illegal", "[trap] ILLEGAL/A-line/F-line opcode 0x4AFC at PC=$", 0},
        {"edge_aline", "[trap] ILLEGAL/A-line/F-line opcode 0xA123 at PC=$", 0},
        {"edge_fline", "[trap] ILLEGAL/A-line/F-line opcode 0xF234 at PC=$", 0},
        {"edge_movec_read", "[movec] read of unmodelled control register 0x801 at PC=$", 0},
        {"edge_movec_write", "[movec] write 0x00000005 to unmodelled control register 0x002 at PC=$", 2},
    };
    for (const Case& c : cases) {
        uint32_t pc = recomp_test_symbol(c.program) + c.pc_offset;
        EXPECT_DEATH(run(c.program), escaped(c.message + hex8(pc))) << c.program;
    }
}

}  // namespace
