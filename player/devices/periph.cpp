// SCC68070 on-chip peripherals: a byte image of the register range with the
// few registers the ROM depends on made active (interrupt levels, UART status,
// the three timers at CPU clock / 96, DMA channel 1 to the CD interface).
#include "player/devices/periph.h"

#include <cstring>

#include "player/core/cpu.h"
#include "player/core/memory.h"
#include "player/devices/cdic.h"

namespace {

enum : uint32_t {
    LIR = 0x80001001,
    USR = 0x80002013,
    UCR = 0x80002017,
    UTHR = 0x80002019,
    URHR = 0x8000201B,
    TSR = 0x80002020,
    TCR = 0x80002021,
    RR = 0x80002022,
    T0 = 0x80002024,
    T1 = 0x80002026,
    T2 = 0x80002028,
    PICR1 = 0x80002045,
    DMA1_CSR = 0x80004000,
    DMA1_CER = 0x80004001,
    DMA1_CCR = 0x80004007,
    DMA1_MTC = 0x8000400A,
    DMA1_MAR = 0x8000400C,
    DMA2_CSR = 0x80004040,
    IGNORED = 0x80008000,
};

constexpr uint32_t kCyclesPerTick = 96;

struct Device {
    uint8_t image[kPeriphSize];
    uint32_t remainder;  // cycles not yet turned into a timer tick
};

}  // namespace

static Device device;
static bool dma_running;  // a transfer that writes into the CD interface must not restart itself

static inline uint8_t& reg(uint32_t address) { return device.image[address - kPeriphBase]; }
static inline uint16_t get16(uint32_t address) { return uint16_t(reg(address) << 8 | reg(address + 1)); }
static inline void set16(uint32_t address, uint16_t value) {
    reg(address) = uint8_t(value >> 8);
    reg(address + 1) = uint8_t(value);
}
static inline bool in_image(uint32_t address) { return address - kPeriphBase < kPeriphSize; }

void periph_reset() {
    memset(&device, 0, sizeof device);
    reg(USR) = 0x04;
    dma_running = false;
}

uint8_t periph_lir() { return reg(LIR); }

static uint8_t read_byte(uint32_t address) {
    if (!in_image(address)) return 0;
    if (address == URHR) {
        reg(USR) &= uint8_t(~0x01);
        reg(URHR) = 0;
        return 0;
    }
    return reg(address);
}

static void write_byte(uint32_t address, uint8_t value) {
    if (!in_image(address)) return;
    switch (address) {
    case LIR:
        reg(LIR) = value & 0x77;
        break;
    case UCR:
        reg(UCR) = value;
        switch ((value >> 4) & 7) {
        case 3:
            reg(USR) |= 0x0C;
            reg(UTHR) = 0;
            break;
        case 4:
            reg(USR) &= 0x0F;
            break;
        case 2:
            reg(USR) &= uint8_t(~0x01);
            reg(URHR) = 0;
            break;
        }
        break;
    case UTHR:
        reg(UTHR) = value;
        reg(USR) |= 0x08;
        break;
    case TSR:
    case DMA1_CSR:
    case DMA2_CSR:
        reg(address) &= uint8_t(~value);  // write one to clear
        break;
    case IGNORED:
        break;
    default:
        reg(address) = value;
        break;
    }
}

uint32_t periph_read(uint32_t address, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | read_byte(address + uint32_t(i));
    return value;
}

void periph_write(uint32_t address, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        int shift = 8 * (size - 1 - i);
        write_byte(address + uint32_t(i), shift < 32 ? uint8_t(value >> shift) : 0);
    }
}

static inline uint32_t t1_mode() { return (reg(TCR) >> 4) & 3; }
static inline uint32_t t2_mode() { return reg(TCR) & 3; }

static void raise_timer_interrupt() {
    if (int level = reg(PICR1) & 7) cdi_irq_raise_onchip_level(level);
}

static void timer_tick() {
    uint16_t t0 = get16(T0);
    if (t0 == 0xFFFF) {
        reg(TSR) |= 0x80;
        t0 = get16(RR);
        raise_timer_interrupt();
    } else {
        t0 += 1;
    }
    set16(T0, t0);

    if (uint32_t mode = t1_mode()) {
        uint16_t t1 = get16(T1);
        if (t1 == 0xFFFF) {
            reg(TSR) |= 0x10;
            raise_timer_interrupt();
            t1 = 0;
        } else {
            if (mode == 3) reg(TSR) &= uint8_t(~0x11);
            t1 += 1;
        }
        set16(T1, t1);
        if (t1 == t0) reg(TSR) |= 0x40;
    }

    if (uint32_t mode = t2_mode()) {
        uint16_t t2 = get16(T2);
        if (t2 == 0xFFFF) {
            reg(TSR) |= 0x02;
            raise_timer_interrupt();
            t2 = 0;
        } else {
            if (mode == 3) reg(TSR) &= uint8_t(~0x03);
            t2 += 1;
        }
        set16(T2, t2);
        if (t2 == t0) reg(TSR) |= 0x08;
    }
}

void periph_increment_timer(uint32_t cycles) {
    uint64_t total = uint64_t(device.remainder) + cycles;
    if (total < kCyclesPerTick) {
        device.remainder = uint32_t(total);
        return;
    }
    device.remainder = uint32_t(total % kCyclesPerTick);
    for (uint64_t ticks = total / kCyclesPerTick; ticks > 0; --ticks) timer_tick();
}

// Ticks until the first overflow among the running timers (at least 1).
static uint32_t ticks_to_overflow() {
    uint32_t k = 65536u - get16(T0);
    if (t1_mode()) {
        uint32_t k1 = 65536u - get16(T1);
        if (k1 < k) k = k1;
    }
    if (t2_mode()) {
        uint32_t k2 = 65536u - get16(T2);
        if (k2 < k) k = k2;
    }
    return k;
}

uint32_t periph_quiet_quanta(uint32_t n) {
    uint64_t quiet_cycles = uint64_t(ticks_to_overflow()) * kCyclesPerTick - device.remainder - 1;
    uint64_t quanta = quiet_cycles / 25;
    return quanta < n ? uint32_t(quanta) : n;
}

void periph_advance_quiet(uint32_t cycles) {
    uint64_t total = uint64_t(device.remainder) + cycles;
    device.remainder = uint32_t(total % kCyclesPerTick);
    uint64_t ticks = total / kCyclesPerTick;
    if (ticks == 0) return;
    if (ticks >= ticks_to_overflow()) {
        // More than the quiet bound allowed: tick one by one so no overflow,
        // reload or interrupt is lost.
        for (; ticks > 0; --ticks) timer_tick();
        return;
    }
    // No counter wraps, so they all move by the same amount and an equality
    // with T0 holds after the advance exactly when it held before.
    uint16_t step = uint16_t(ticks);
    uint16_t t0 = get16(T0);
    set16(T0, uint16_t(t0 + step));
    if (uint32_t mode = t1_mode()) {
        uint16_t t1 = get16(T1);
        set16(T1, uint16_t(t1 + step));
        if (mode == 3) reg(TSR) &= uint8_t(~0x11);
        if (t1 == t0) reg(TSR) |= 0x40;
    }
    if (uint32_t mode = t2_mode()) {
        uint16_t t2 = get16(T2);
        set16(T2, uint16_t(t2 + step));
        if (mode == 3) reg(TSR) &= uint8_t(~0x03);
        if (t2 == t0) reg(TSR) |= 0x08;
    }
}

void periph_ciap_dma_request(uint32_t control) {
    if (!(control & 0x4000) || !(reg(DMA1_CCR) & 0x80) || dma_running) return;
    dma_running = true;
    reg(DMA1_CER) = 0;
    reg(DMA1_CSR) |= 0x08;
    uint32_t address = uint32_t(get16(DMA1_MAR)) << 16 | get16(DMA1_MAR + 2);
    uint32_t count = get16(DMA1_MTC);
    bool to_memory = control & 0x2000;
    for (uint32_t i = 0; i < count; ++i, address += 2) {
        if (to_memory)
            m68k_write16(address, cdic_dma_pull_word());
        else
            cdic_dma_push_word(m68k_read16(address));
    }
    set16(DMA1_MTC, 0);
    set16(DMA1_MAR, uint16_t(address >> 16));
    set16(DMA1_MAR + 2, uint16_t(address));
    reg(DMA1_CSR) = uint8_t((reg(DMA1_CSR) & ~0x08) | 0x80);
    reg(DMA1_CCR) &= uint8_t(~0x80);
    dma_running = false;
    cdic_dma_complete();
}
