// The guest memory map: routing, byte order, the RAM bank edges, NVRAM byte
// lanes, ROM write protection and the unmapped-access report.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>

#include "player/core/cpu.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/devices/nvram.h"

namespace {

// The tests make bus accesses at the edges of each region and compare the result with bytes placed
// directly in the RAM, ROM and NVRAM arrays. The fixture gives every test the same memory, CPU
// state and bus-error vector. An access that may fault goes through faults(), which arms a setjmp
// landing and reads the failing address from the exception frame on the guest stack. Without an
// armed landing the same access ends the process, which the death test relies on.
constexpr uint32_t kStack = 0x8000;
// SetUp() stores this at address 8, the bus-error vector, so a fault must leave PC here.
constexpr uint32_t kBusHandler = 0x00400200;

void put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Reads RAM directly, so checking a frame does not depend on the bus functions under test. All
// four bytes must lie in RAM, as the pointer is used unchecked.
uint32_t ram32(uint32_t addr) {
    const uint8_t* p = cdi_ram_ptr(addr, 4);
    return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Neighbouring bytes differ, so a read that is off by one or has its bytes swapped shows up.
// Offsets $FFFDE and $FFFDF give $15 and $1C, so the word there is $151C. The pattern repeats
// every 256 bytes.
uint8_t rom_pattern(uint32_t o) { return uint8_t(o * 7 + 3); }

class MemoryMap : public ::testing::Test {
protected:
    void SetUp() override {
        // The flat test memory would replace the board's routing, so it is removed before anything
        // else.
        cdi_bus_set_flat_test_memory(nullptr);
        memset(g_ram0, 0, sizeof g_ram0);
        memset(g_ram1, 0, sizeof g_ram1);
        static uint8_t image[0x80000];
        for (uint32_t o = 0; o < sizeof image; o++) image[o] = rom_pattern(o);
        // Loading zeroes the window behind the image, so the pattern for that part can be written
        // only afterwards.
        cdi_bus_load_rom(image, sizeof image);
        // The window beyond the 512 KiB image is ROM too; give it bytes.
        for (uint32_t o = 0x80000; o < kRomWindow; o++) g_rom[o] = rom_pattern(o);
        nvram_reset();
        g_cpu = M68kCpuState{};
        g_cpu.SR = 0x2700;
        g_cpu.A[7] = kStack;
        g_cpu.PC = 0x400100;
        // This must follow the clearing of RAM, which would wipe the vector.
        put32(g_ram0 + 8, kBusHandler);
        g_recomp_bus_armed = 0;
        g_recomp_irq_armed = 0;
    }
    // A test that ends early could leave the landing armed with a jump buffer whose function has
    // returned.
    void TearDown() override { g_recomp_bus_armed = 0; }
};

// Runs one access with the bus landing armed. On a fault returns true and the
// access address the bus-error frame recorded.
template <class F>
bool faults(F&& access, uint32_t* fault_addr = nullptr) {
    // The previous fault left its frame on the stack. Starting from kStack again keeps the frame
    // at a known place.
    g_cpu.A[7] = kStack;
    g_recomp_bus_armed = 1;
    // setjmp returns 0 at first; a bus error jumps back here with another value and abandons the
    // access halfway.
    if (setjmp(g_recomp_bus_env) == 0) {
        access();
        g_recomp_bus_armed = 0;
        return false;
    }
    // The fault path disarms the landing itself, so that a second fault cannot jump through it.
    EXPECT_EQ(g_recomp_bus_armed, 0);
    // The frame is 34 bytes, so A7 ends at $8000 - 34 = $7FDE. The access address is the longword
    // 20 bytes in, at $7FF2.
    EXPECT_EQ(g_cpu.A[7], kStack - 34);
    EXPECT_EQ(g_cpu.PC, kBusHandler);
    if (fault_addr) *fault_addr = ram32(g_cpu.A[7] + 20);
    g_cpu.PC = 0x400100;
    return true;
}

// Reads come before writes: EdgeTable takes any op up to R32 as a read whose result is to be
// compared.
enum Op { R8, R16, R32, W8, W16, W32 };

struct MapCase {
    const char* what;
    Op op;
    uint32_t addr;
    uint32_t value;   // written, or expected when read
    bool fault;
    uint32_t access;  // frame access field on a fault
};

uint32_t run(Op op, uint32_t addr, uint32_t value) {
    switch (op) {
    case R8: return m68k_read8(addr);
    case R16: return m68k_read16(addr);
    case R32: return m68k_read32(addr);
    case W8: m68k_write8(addr, uint8_t(value)); return 0;
    case W16: m68k_write16(addr, uint16_t(value)); return 0;
    case W32: m68k_write32(addr, value); return 0;
    }
    return 0;
}

TEST_F(MemoryMap, EdgeTable) {
    // These bytes sit at the bank edges, where a wrong bound would read or overwrite them.
    g_ram0[0x7FFFF] = 0x5A;
    g_ram1[0x7FFFE] = 0xCA;
    g_ram1[0x7FFFF] = 0xFE;
    g_ram1[0] = 0x11;
    const uint32_t rom_dede = uint32_t(rom_pattern(0xFFFDE)) << 8 | rom_pattern(0xFFFDF);
    const uint32_t rom_long = uint32_t(rom_pattern(0)) << 24 | rom_pattern(1) << 16 | rom_pattern(2) << 8 | rom_pattern(3);
    // A long is made as two word accesses, high half first. At $27FFFE the first still fits and
    // the second fails, so the frame names $280000. A word that starts on a bank's last byte fails
    // as a whole and reports its own address.
    const MapCase cases[] = {
        {"RAM1 last word", R16, 0x27FFFE, 0xCAFE, false, 0},
        {"RAM1 last byte", R8, 0x27FFFF, 0xFE, false, 0},
        {"RAM1 long faults on its low half", R32, 0x27FFFE, 0, true, 0x280000},
        {"word at RAM1 last byte", R16, 0x27FFFF, 0, true, 0x27FFFF},
        {"word at RAM0 last byte", R16, 0x07FFFF, 0, true, 0x07FFFF},
        {"word write at RAM0 last byte", W16, 0x07FFFF, 0x1234, true, 0x07FFFF},
        {"word write at RAM1 last byte", W16, 0x27FFFF, 0x1234, true, 0x27FFFF},
        {"after RAM0", R8, 0x080000, 0, true, 0x080000},
        {"before RAM1", R8, 0x1FFFFF, 0, true, 0x1FFFFF},
        {"RAM1 first byte", R8, 0x200000, 0x11, false, 0},
        {"after RAM1", W8, 0x280000, 1, true, 0x280000},
        {"ROM below the MCD212", R16, 0x4FFFDE, rom_dede, false, 0},
        {"ROM long", R32, 0x400000, rom_long, false, 0},
        {"ROM byte write ignored", W8, 0x400000, 0xFF, false, 0},
        {"ROM word write ignored", W16, 0x4FFFDE, 0xFFFF, false, 0},
        {"ROM long write ignored", W32, 0x480000, 0xFFFFFFFF, false, 0},
        {"beyond the ROM window", R8, 0x500000, 0, true, 0x500000},
        {"after the CD interface", R8, 0x304000, 0, true, 0x304000},
        {"after the slave controller", R8, 0x31001E, 0, true, 0x31001E},
        {"NVRAM odd byte read", R8, 0x320001, 0, true, 0x320001},
        {"NVRAM odd byte write", W8, 0x320001, 0x77, true, 0x320001},
        {"after NVRAM", R8, 0x330000, 0, true, 0x330000},
        {"below the on-chip range", R8, 0x80000FFF, 0, true, 0x80000FFF},
        {"above the on-chip range", R8, 0x80008081, 0, true, 0x80008081},
        {"24-bit alias of nothing", R16, 0x00FFFFFE, 0, true, 0x00FFFFFE},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t got = 0, access = 0;
        bool faulted = faults([&] { got = run(c.op, c.addr, c.value); }, &access);
        // Stops at the first wrong outcome, since neither the value nor the frame address would
        // mean anything then.
        ASSERT_EQ(faulted, c.fault);
        if (c.fault) {
            EXPECT_EQ(access, c.access);
        } else if (c.op <= R32) {
            EXPECT_EQ(got, c.value);
        }
    }
    // Nothing spilled past a bank, nothing reached the ROM.
    EXPECT_EQ(g_ram0[0x7FFFF], 0x5A);
    // The word writes at the last byte of each bank must store nothing, not even the byte that
    // would have fitted.
    EXPECT_EQ(g_ram1[0x7FFFF], 0xFE);
    EXPECT_EQ(g_rom[0], rom_pattern(0));
    EXPECT_EQ(g_rom[0xFFFDE], rom_pattern(0xFFFDE));
    EXPECT_EQ(g_rom[0x80000], rom_pattern(0x80000));
}

TEST_F(MemoryMap, DevicesAreReachedWithoutFault) {
    // The MCD212 owns $4FFFE0 onward: its registers answer a byte, never the
    // ROM bytes behind them.
    g_rom[0xFFFE0] = 0xA5;
    g_rom[0xFFFE1] = 0x5A;
    uint32_t v = 0;
    EXPECT_FALSE(faults([&] { v = m68k_read16(0x4FFFE0); }));
    // The register's value is not fixed here; it just must not be the ROM bytes planted behind it.
    EXPECT_NE(v, 0xA55Au);
    EXPECT_FALSE(faults([&] { v = m68k_read8(0x80001001); }));
    // This is the last address of the on-chip range: EdgeTable expects a fault one byte higher.
    EXPECT_FALSE(faults([&] { v = m68k_read8(0x80008080); }));
}

TEST_F(MemoryMap, NvramSitsOnTheEvenByteLane) {
    // NVRAM byte n answers at $320000 + 2 * n. A word access passes the odd lane without a fault,
    // dropping $AB on the write and reading 0 there, whereas a byte access to the odd address
    // faults.
    m68k_write16(0x320000, 0x12AB);
    EXPECT_EQ(nvram_get_byte(0), 0x12);
    EXPECT_EQ(m68k_read16(0x320000), 0x1200);
    EXPECT_EQ(m68k_read8(0x320000), 0x12);
    m68k_write8(0x320002, 0x34);
    EXPECT_EQ(nvram_get_byte(1), 0x34);
    EXPECT_EQ(m68k_read32(0x320000), 0x12003400u);
    // The last byte: $320000 + 2 * $7FFF is $32FFFE.
    nvram_set_byte(0x7FFF, 0x9C);
    EXPECT_EQ(m68k_read16(0x32FFFE), 0x9C00);
}

TEST_F(MemoryMap, BigEndianAndFaultingHalf) {
    m68k_write32(0x200010, 0x11223344);
    EXPECT_EQ(g_ram1[0x10], 0x11);
    EXPECT_EQ(g_ram1[0x13], 0x44);
    EXPECT_EQ(m68k_read16(0x200011), 0x2233);  // no alignment test
    EXPECT_EQ(m68k_read32(0x200010), 0x11223344u);
    // A long across the end of RAM0: the high half is written, the low half
    // at $080000 is unmapped and the frame names that half.
    uint32_t access = 0;
    EXPECT_TRUE(faults([] { m68k_write32(0x07FFFE, 0xDEADBEEF); }, &access));
    EXPECT_EQ(access, 0x080000u);
    EXPECT_EQ(g_ram0[0x7FFFE], 0xDE);  // the high half was written first
    EXPECT_EQ(g_ram0[0x7FFFF], 0xAD);
}

TEST_F(MemoryMap, LoadRomCopiesAtMostTheWindowAndZeroesTheRest) {
    // Sixteen bytes more than the window, so a copy without a limit would run past the end of
    // g_rom.
    static uint8_t big[kRomWindow + 16];
    memset(big, 0x42, sizeof big);
    cdi_bus_load_rom(big, sizeof big);
    EXPECT_EQ(g_rom[kRomWindow - 1], 0x42);
    const uint8_t small[4] = {1, 2, 3, 4};
    // The first load left $42 everywhere, so the zeros below show that a short image clears what
    // was there before.
    cdi_bus_load_rom(small, sizeof small);
    EXPECT_EQ(m68k_read32(0x400000), 0x01020304u);
    EXPECT_EQ(g_rom[4], 0);
    EXPECT_EQ(g_rom[kRomWindow - 1], 0);
}

using MemoryMapDeathTest = MemoryMap;

TEST_F(MemoryMapDeathTest, UnmappedAccessWithoutLandingIsFatal) {
    // A non-zero register makes the dump's layout testable. The pattern skips the lines for D1 and
    // D2 and for D4 to D7. EXPECT_DEATH runs the access in a child process, so this one survives
    // it.
    g_cpu.D[3] = 0x12345678;
    EXPECT_DEATH(m68k_read16(0x280000),
                 "\\[bus\\] UNMAPPED R16 @ \\$00280000 \\(PC=\\$00400100\\) .* region not modelled "
                 "\\(unimplemented MMU access\\)\n      D0=\\$00000000  A0=\\$00000000\n(.*\n){2}"
                 "      D3=\\$12345678  A3=\\$00000000\n(.*\n){4}      SR=\\$2700  USP=\\$00000000  "
                 "irq_pending=\\$00000000\n\n\\[fault\\] unmapped bus access at PC=\\$00400100");
    EXPECT_DEATH(m68k_write8(0x320001, 1), "\\[bus\\] UNMAPPED W8 @ \\$00320001");
    // A long reports the failing half as a 16-bit access.
    EXPECT_DEATH(m68k_read32(0x27FFFE), "\\[bus\\] UNMAPPED R16 @ \\$00280000");
}

}  // namespace
