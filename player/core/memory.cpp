// Out-of-line half of the guest memory map: the ROM window, the device
// ranges, the RAM bank edges, unmapped accesses and the flat test bus. The
// RAM fast path is inline in memory.h.
#include "player/core/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/core/charge.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/interp.h"
#include "player/devices/cdic.h"
#include "player/devices/mcd212.h"
#include "player/devices/nvram.h"
#include "player/devices/periph.h"
#include "player/devices/slave.h"

CdiRamBanks g_ram;
uint8_t g_rom[kRomWindow];
uint32_t g_last_access_addr;

static uint8_t* s_flat;  // test bus, null in the player

namespace {

enum Region { kRam, kMcd212, kRom, kCdic, kSlave, kNvram, kPeriph, kUnmapped };

constexpr uint32_t kMcd212Base = 0x4FFFE0;
constexpr uint32_t kCdicBase = 0x300000, kCdicEnd = 0x303FFF;
constexpr uint32_t kSlaveBase = 0x310000, kSlaveEnd = 0x31001D;
constexpr uint32_t kNvramBase = 0x320000, kNvramEnd = 0x32FFFF;
constexpr uint32_t kPeriphEnd = kPeriphBase + kPeriphSize - 1;

// Ranges in the order of the map: RAM first, the MCD212 registers before
// the rest of the ROM window.
Region region_of(uint32_t addr) {
    if (addr < kRamBankSize || addr - kRam1Base < kRamBankSize) return kRam;
    if (addr >= kMcd212Base && addr <= kRomBase + kRomWindow - 1) return kMcd212;
    if (addr >= kRomBase && addr < kMcd212Base) return kRom;
    if (addr >= kCdicBase && addr <= kCdicEnd) return kCdic;
    if (addr >= kSlaveBase && addr <= kSlaveEnd) return kSlave;
    if (addr >= kNvramBase && addr <= kNvramEnd) return kNvram;
    if (addr >= kPeriphBase && addr <= kPeriphEnd) return kPeriph;
    return kUnmapped;
}

// A device or a fault sees the board's time as of its own instruction, also
// inside a run charged in advance.
Region settled_region(uint32_t addr) {
    const Region r = region_of(addr);
    if (r != kRam && r != kRom) runtime_settle();
    return r;
}

uint32_t nvram_index(uint32_t addr) { return (addr - kNvramBase) / 2; }

// Offered to the interpreter, then to the trampoline's bus landing; when
// neither takes it the run cannot go on.
[[noreturn]] void bus_fault(uint32_t addr, bool write, int width) {
    runtime_settle();
    m68k_interp_bus_error(addr);
    recomp_bus_error(addr);
    fprintf(stderr, "[bus] UNMAPPED %s%d @ $%08X (PC=$%08X) \xE2\x80\x94 region not modelled (unimplemented MMU access)\n",
            write ? "W" : "R", width, unsigned(addr), unsigned(g_cpu.PC));
    for (int n = 0; n < 8; n++)
        fprintf(stderr, "      D%d=$%08X  A%d=$%08X\n", n, unsigned(g_cpu.D[n]), n, unsigned(g_cpu.A[n]));
    fprintf(stderr, "      SR=$%04X  USP=$%08X  irq_pending=$%08X\n", unsigned(g_cpu.SR), unsigned(g_cpu.USP),
            unsigned(g_irq_pending));
    debug_dump_fault_trail("unmapped bus access");
    abort();
}

// Flat test bus: 24-bit addresses, RAM banks still served from RAM so the
// inline fast path and this path see the same bytes.
uint8_t flat_read8(uint32_t addr) {
    addr &= 0xFFFFFF;
    if (uint8_t* p = cdi_ram_ptr(addr, 1)) return *p;
    return s_flat[addr];
}

void flat_write8(uint32_t addr, uint8_t value) {
    addr &= 0xFFFFFF;
    if (uint8_t* p = cdi_ram_ptr(addr, 1)) {
        *p = value;
        cdi_native_notify_write(addr, 1);
        return;
    }
    s_flat[addr] = value;
}

}  // namespace

uint8_t cdi_bus_read8_slow(uint32_t addr) {
    if (s_flat) return flat_read8(addr);
    switch (settled_region(addr)) {
    case kRam: return *cdi_ram_ptr(addr, 1);
    case kMcd212: return mcd212_read(addr, 1);
    case kRom: return g_rom[addr - kRomBase];
    case kCdic: return uint8_t(cdic_read(addr, 1));
    case kSlave: return slave_read(addr, 1);
    case kNvram:
        if (addr & 1) break;  // the battery RAM sits on the even byte lane only
        return nvram_get_byte(nvram_index(addr));
    case kPeriph: return uint8_t(periph_read(addr, 1));
    case kUnmapped: break;
    }
    bus_fault(addr, false, 8);
}

uint16_t cdi_bus_read16_slow(uint32_t addr) {
    if (s_flat) return uint16_t(flat_read8(addr) << 8 | flat_read8(addr + 1));
    switch (settled_region(addr)) {
    case kRam:
        // Only the last byte of a bank gets here: its second byte lies in the
        // unmapped range after the bank.
        if (uint8_t* p = cdi_ram_ptr(addr, 2)) return uint16_t(p[0] << 8 | p[1]);
        break;
    case kMcd212: return mcd212_read(addr, 2);
    case kRom: {
        // The window ends at $4FFFDF, well inside g_rom, so offset + 1 is safe.
        uint32_t o = addr - kRomBase;
        return uint16_t(g_rom[o] << 8 | g_rom[o + 1]);
    }
    case kCdic: return cdic_read(addr, 2);
    case kSlave: return slave_read(addr, 2);
    case kNvram: return uint16_t(nvram_get_byte(nvram_index(addr)) << 8);
    case kPeriph: return uint16_t(periph_read(addr, 2));
    case kUnmapped: break;
    }
    bus_fault(addr, false, 16);
}

void cdi_bus_write8_slow(uint32_t addr, uint8_t value) {
    if (s_flat) return flat_write8(addr, value);
    switch (settled_region(addr)) {
    case kRam:
        *cdi_ram_ptr(addr, 1) = value;
        cdi_native_notify_write(addr, 1);
        return;
    case kMcd212: return mcd212_write(addr, value, 1);
    case kRom: return;  // ROM writes are ignored
    case kCdic: return cdic_write(addr, value, 1);
    case kSlave: return slave_write(addr, value, 1);
    case kNvram:
        if (addr & 1) break;
        return nvram_set_byte(nvram_index(addr), value);
    case kPeriph: return periph_write(addr, value, 1);
    case kUnmapped: break;
    }
    bus_fault(addr, true, 8);
}

void cdi_bus_write16_slow(uint32_t addr, uint16_t value) {
    if (s_flat) {
        flat_write8(addr, uint8_t(value >> 8));
        flat_write8(addr + 1, uint8_t(value));
        return;
    }
    switch (settled_region(addr)) {
    case kRam:
        if (uint8_t* p = cdi_ram_ptr(addr, 2)) {
            p[0] = uint8_t(value >> 8);
            p[1] = uint8_t(value);
            cdi_native_notify_write(addr, 2);
            return;
        }
        break;  // last byte of a bank, as for reads
    case kMcd212: return mcd212_write(addr, value, 2);
    case kRom: return;
    case kCdic: return cdic_write(addr, value, 2);
    // The slave controller's registers are bytes; a word write hands it the
    // value as the register interface takes it.
    case kSlave: return slave_write(addr, uint8_t(value), 2);
    case kNvram: return nvram_set_byte(nvram_index(addr), uint8_t(value >> 8));
    case kPeriph: return periph_write(addr, value, 2);
    case kUnmapped: break;
    }
    bus_fault(addr, true, 16);
}

void cdi_bus_load_rom(const uint8_t* image, size_t length) {
    size_t n = image ? (length < kRomWindow ? length : kRomWindow) : 0;
    if (n) memcpy(g_rom, image, n);
    // Beyond the image the window reads as zero, also after a reload.
    memset(g_rom + n, 0, kRomWindow - n);
}

void cdi_bus_set_flat_test_memory(uint8_t* flat16m) { s_flat = flat16m; }
