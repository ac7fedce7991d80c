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

// The banks lie end to end, so bank 1's address bit picks its half at once.
struct CdiRamBanks {
    uint8_t bank0[kRamBankSize];
    uint8_t bank1[kRamBankSize];
};
extern CdiRamBanks g_ram;
inline constexpr uint8_t (&g_ram0)[kRamBankSize] = g_ram.bank0;
inline constexpr uint8_t (&g_ram1)[kRamBankSize] = g_ram.bank1;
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

// RAM: bank 1's address bit cleared, an address of either bank is its
// offset in the bank (below kRamBankSize); the host byte is then at that
// offset in the bank the bit names.
inline uint32_t cdi_ram_folded(uint32_t addr) { return addr & ~kRam1Base; }
inline uint8_t* cdi_ram_host(uint32_t addr, uint32_t folded) {
    return reinterpret_cast<uint8_t*>(&g_ram) + (folded | (addr >> 2 & kRamBankSize));
}

// Host pointer of a RAM bank byte run [addr, addr+len) or null.
inline uint8_t* cdi_ram_ptr(uint32_t addr, uint32_t len) {
    const uint32_t o = cdi_ram_folded(addr);
    if (o >= kRamBankSize || len > kRamBankSize - o) return nullptr;
    return cdi_ram_host(addr, o);
}

// Binder write hook: a write away from every binding and every tagged sync
// word costs a look at its block's guard entry, and at whether the written
// half-word is now the module sync word $4AFC.
inline uint16_t cdi_native_guard_of(uint32_t addr, uint32_t folded) {
    return g_cdi_native_guard_blocks[(folded | (addr >> 2 & kRamBankSize)) >> kCdiNativeTagBlockShift];
}
inline bool cdi_native_write_may_tag(uint32_t a) {
    const uint32_t o = a & (kRamBankSize - 1);
    const uint8_t* p = cdi_ram_host(a, o & ~1u);
    return (p[0] == 0x4A && p[1] == 0xFC) || cdi_native_guard_of(a, o) != 0;
}

inline void cdi_native_notify_write(uint32_t address, uint32_t length) {
    if (length > 2 || cdi_native_write_may_tag(address) ||
        ((address ^ (address + length - 1)) > 1 && cdi_native_write_may_tag(address + length - 1)))
        cdi_native_notify_write_slow(address, length);
}

// The last access address is for a bus error's frame: only the accesses that
// leave the RAM path can raise one, and they set it.
inline uint8_t m68k_read8(uint32_t addr) {
    const uint32_t o = cdi_ram_folded(addr);
    if (o < kRamBankSize) [[likely]]
        return *cdi_ram_host(addr, o);
    g_last_access_addr = addr;
    return cdi_bus_read8_slow(addr);
}

inline uint16_t m68k_read16(uint32_t addr) {
    const uint32_t o = cdi_ram_folded(addr);
    if (o <= kRamBankSize - 2) [[likely]] {
        const uint8_t* p = cdi_ram_host(addr, o);
        return uint16_t(p[0] << 8 | p[1]);
    }
    g_last_access_addr = addr;
    return cdi_bus_read16_slow(addr);
}

inline void m68k_write8(uint32_t addr, uint8_t value) {
    const uint32_t o = cdi_ram_folded(addr);
    if (o < kRamBankSize) [[likely]] {
        *cdi_ram_host(addr, o) = value;
        cdi_native_notify_write(addr, 1);
        return;
    }
    g_last_access_addr = addr;
    cdi_bus_write8_slow(addr, value);
}

inline void m68k_write16(uint32_t addr, uint16_t value) {
    const uint32_t o = cdi_ram_folded(addr);
    if (o <= kRamBankSize - 2) [[likely]] {
        uint8_t* p = cdi_ram_host(addr, o);
        p[0] = uint8_t(value >> 8);
        p[1] = uint8_t(value);
        // An even address writes one half-word: its value is the test.
        if ((addr & 1) == 0 ? cdi_native_guard_of(addr, o) != 0 || value == 0x4AFC
                            : cdi_native_write_may_tag(addr) || cdi_native_write_may_tag(addr + 1)) [[unlikely]]
            cdi_native_notify_write_slow(addr, 2);
        return;
    }
    g_last_access_addr = addr;
    cdi_bus_write16_slow(addr, value);
}

inline uint32_t m68k_read32(uint32_t addr) {
    // Both halves in one bank: nothing can observe the access between them.
    const uint32_t o = cdi_ram_folded(addr);
    if (o <= kRamBankSize - 4) [[likely]] {
        const uint8_t* p = cdi_ram_host(addr, o);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    uint32_t hi = m68k_read16(addr);
    uint32_t lo = m68k_read16(addr + 2);
    return hi << 16 | lo;
}

// The binder would see neither half: neither half-word the sync word, neither
// block guarded. Then one store does.
inline void m68k_write32(uint32_t addr, uint32_t value) {
    const uint32_t o = cdi_ram_folded(addr);
    if (o <= kRamBankSize - 4 && !(addr & 1) && (value >> 16) != 0x4AFC && (value & 0xFFFF) != 0x4AFC &&
        (cdi_native_guard_of(addr, o) | cdi_native_guard_of(addr, o + 2)) == 0) [[likely]] {
        uint8_t* p = cdi_ram_host(addr, o);
        p[0] = uint8_t(value >> 24);
        p[1] = uint8_t(value >> 16);
        p[2] = uint8_t(value >> 8);
        p[3] = uint8_t(value);
        return;
    }
    m68k_write16(addr, uint16_t(value >> 16));
    m68k_write16(addr + 2, uint16_t(value));
}
