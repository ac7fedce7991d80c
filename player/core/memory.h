// Guest memory map: RAM banks, ROM window and device ranges behind six
// big-endian accessors. RAM is served inline; everything else goes out of line.
#pragma once
#include <cstddef>
#include <cstdint>
#include "player/core/binder.h"

inline constexpr uint32_t kRamBankSize = 0x80000;
inline constexpr uint32_t kRam1Base = 0x200000;
inline constexpr uint32_t kRomBase = 0x400000;
inline constexpr uint32_t kRomWindow = 0x100000;

extern uint8_t g_ram0[kRamBankSize];
extern uint8_t g_ram1[kRamBankSize];
extern uint8_t g_rom[kRomWindow];
extern uint32_t g_last_access_addr;

uint8_t cdi_bus_read8_slow(uint32_t addr);
uint16_t cdi_bus_read16_slow(uint32_t addr);
void cdi_bus_write8_slow(uint32_t addr, uint8_t value);
void cdi_bus_write16_slow(uint32_t addr, uint16_t value);
void cdi_bus_load_rom(const uint8_t* image, size_t length);

// Test bus: every address outside the RAM banks (taken as 24 bits) reads and
// writes this flat 16 MiB buffer instead of the ROM window and the devices.
void cdi_bus_set_flat_test_memory(uint8_t* flat16m);

// Host pointer of a RAM bank byte run [addr, addr+len) or null.
inline uint8_t* cdi_ram_ptr(uint32_t addr, uint32_t len) {
    if (addr < kRamBankSize && len <= kRamBankSize - addr) return g_ram0 + addr;
    uint32_t o = addr - kRam1Base;
    if (o < kRamBankSize && len <= kRamBankSize - o) return g_ram1 + o;
    return nullptr;
}

// Binder write hook: a write away from every binding costs the two compares
// of the bank-range test plus a look at the written half-words for the
// module sync word $4AFC (its value, and the tag count of its 256-byte block).
inline bool cdi_native_write_may_tag(uint32_t a) {
    const uint32_t bank = a >> 21 & 1;
    const uint8_t* p = (bank ? g_ram1 : g_ram0) + (a & (kRamBankSize - 2));
    return (p[0] == 0x4A && p[1] == 0xFC) ||
           g_cdi_native_tag_blocks[bank * kCdiNativeTagBlocksPerBank +
                                   ((a & (kRamBankSize - 1)) >> kCdiNativeTagBlockShift)] != 0;
}

inline void cdi_native_notify_write(uint32_t address, uint32_t length) {
    const CdiNativeBankRange& r = g_cdi_native_bank_ranges[address >> 21 & 1];
    if ((address < r.highest_end && r.lowest_base < address + length) || length > 2 ||
        cdi_native_write_may_tag(address) || cdi_native_write_may_tag(address + length - 1))
        cdi_native_notify_write_slow(address, length);
}

inline uint8_t m68k_read8(uint32_t addr) {
    g_last_access_addr = addr;
    if (uint8_t* p = cdi_ram_ptr(addr, 1)) return *p;
    return cdi_bus_read8_slow(addr);
}

inline uint16_t m68k_read16(uint32_t addr) {
    g_last_access_addr = addr;
    if (uint8_t* p = cdi_ram_ptr(addr, 2)) return uint16_t(p[0] << 8 | p[1]);
    return cdi_bus_read16_slow(addr);
}

inline void m68k_write8(uint32_t addr, uint8_t value) {
    g_last_access_addr = addr;
    if (uint8_t* p = cdi_ram_ptr(addr, 1)) {
        *p = value;
        cdi_native_notify_write(addr, 1);
        return;
    }
    cdi_bus_write8_slow(addr, value);
}

inline void m68k_write16(uint32_t addr, uint16_t value) {
    g_last_access_addr = addr;
    if (uint8_t* p = cdi_ram_ptr(addr, 2)) {
        p[0] = uint8_t(value >> 8);
        p[1] = uint8_t(value);
        cdi_native_notify_write(addr, 2);
        return;
    }
    cdi_bus_write16_slow(addr, value);
}

inline uint32_t m68k_read32(uint32_t addr) {
    // Both halves in one bank: nothing can observe the access between them.
    if (const uint8_t* p = cdi_ram_ptr(addr, 4)) {
        g_last_access_addr = addr;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    uint32_t hi = m68k_read16(addr);
    uint32_t lo = m68k_read16(addr + 2);
    g_last_access_addr = addr;
    return hi << 16 | lo;
}

// The binder would see neither half: no binding in [addr, addr+4), neither
// half-word the sync word, neither block tagged. Then one store does.
inline bool cdi_native_write32_quiet(uint32_t addr, uint32_t value) {
    const uint32_t bank = addr >> 21 & 1;
    const CdiNativeBankRange& r = g_cdi_native_bank_ranges[bank];
    const uint8_t* tags = g_cdi_native_tag_blocks + bank * kCdiNativeTagBlocksPerBank;
    const uint32_t o = addr & (kRamBankSize - 1);
    return !(addr < r.highest_end && r.lowest_base < addr + 4) && (value >> 16) != 0x4AFC &&
           (value & 0xFFFF) != 0x4AFC && tags[o >> kCdiNativeTagBlockShift] == 0 &&
           tags[(o + 2) >> kCdiNativeTagBlockShift] == 0;
}
inline void m68k_write32(uint32_t addr, uint32_t value) {
    if (!(addr & 1))
        if (uint8_t* p = cdi_ram_ptr(addr, 4); p && cdi_native_write32_quiet(addr, value)) {
            p[0] = uint8_t(value >> 24);
            p[1] = uint8_t(value >> 16);
            p[2] = uint8_t(value >> 8);
            p[3] = uint8_t(value);
            g_last_access_addr = addr;
            return;
        }
    m68k_write16(addr, uint16_t(value >> 16));
    m68k_write16(addr + 2, uint16_t(value));
    g_last_access_addr = addr;
}
