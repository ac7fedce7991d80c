// The flat test bus turns everything outside RAM into one 16 MiB space, and
// leaves the routing untouched once it is removed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/core/memory.h"

namespace {

TEST(FlatBus, EveryNonRamAddressIsPlainMemory) {
    std::vector<uint8_t> flat(1u << 24, 0);
    memset(g_ram0, 0, sizeof g_ram0);
    cdi_bus_set_flat_test_memory(flat.data());

    m68k_write32(0x500000, 0xA1B2C3D4);  // unmapped on the board
    EXPECT_EQ(flat[0x500000], 0xA1);
    EXPECT_EQ(m68k_read32(0x500000), 0xA1B2C3D4u);
    m68k_write16(0x4FFFE0, 0x1234);  // MCD212 on the board
    EXPECT_EQ(m68k_read16(0x4FFFE0), 0x1234);
    m68k_write8(0x320001, 0x99);  // odd NVRAM lane on the board
    EXPECT_EQ(flat[0x320001], 0x99);
    // Addresses are 24 bits: the top byte is dropped, and an alias of RAM is RAM.
    m68k_write8(0xFF000010, 0x5C);
    EXPECT_EQ(g_ram0[0x10], 0x5C);
    EXPECT_EQ(m68k_read8(0x01000010), 0x5C);
    // A word at the last RAM byte takes its second byte from the flat space.
    flat[0x080000] = 0x77;
    g_ram0[0x7FFFF] = 0x66;
    EXPECT_EQ(m68k_read16(0x07FFFF), 0x6677);
    m68k_write16(0x07FFFF, 0x1122);
    EXPECT_EQ(g_ram0[0x7FFFF], 0x11);
    EXPECT_EQ(flat[0x080000], 0x22);
    // A word at the top of the space wraps to address 0.
    flat[0xFFFFFF] = 0x42;
    g_ram0[0] = 0x43;
    EXPECT_EQ(m68k_read16(0xFFFFFF), 0x4243);

    cdi_bus_set_flat_test_memory(nullptr);
    g_rom[0] = 0x3C;
    EXPECT_EQ(m68k_read8(0x400000), 0x3C);
    m68k_write8(0x400000, 0);
    EXPECT_EQ(g_rom[0], 0x3C);
}

}  // namespace
