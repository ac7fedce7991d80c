// SCC68070 on-chip peripherals: a byte image of the register range with the
// few registers the ROM depends on made active (interrupt levels, UART status,
// the three timers at CPU clock / 96, DMA channel 1 to the CD interface).
#include "player/devices/periph.h"

#include <algorithm>
#include <cstring>

#include "player/core/cpu.h"
#include "player/core/memory.h"
#include "player/devices/cdic.h"

namespace {

struct Device {
    uint8_t image[kPeriphSize];
};

}  // namespace

int64_t g_periph_timer_due;
static Device device;
static uint32_t timer_remainder;  // cycles of the current tick already counted
static int64_t timer_armed;       // g_periph_timer_due when the counters were last up to date
static bool dma_running;  // a transfer that writes into the CD interface must not restart itself

static inline uint8_t& reg(uint32_t address) { return device.image[address - kPeriphBase]; }
static inline uint16_t get16(uint32_t address) { return uint16_t(reg(address) << 8 | reg(address + 1)); }
static inline void set16(uint32_t address, uint16_t value) {
    reg(address) = uint8_t(value >> 8);
    reg(address + 1) = uint8_t(value);
}
static inline bool in_image(uint32_t address) { return address - kPeriphBase < kPeriphSize; }

static void bring_timers_up_to_date();
static void arm_timers();

void periph_reset() {
    memset(&device, 0, sizeof device);
    timer_remainder = 0;
    reg(PERIPH_USR) = 0x04;
    dma_running = false;
    arm_timers();
}

uint8_t periph_lir() { return reg(PERIPH_LIR); }

static uint8_t read_byte(uint32_t address) {
    if (!in_image(address)) return 0;
    if (address == PERIPH_URHR) {
        reg(PERIPH_USR) &= uint8_t(~0x01);
        reg(PERIPH_URHR) = 0;
        return 0;
    }
    return reg(address);
}

static void write_byte(uint32_t address, uint8_t value) {
    if (!in_image(address)) return;
    switch (address) {
    case PERIPH_LIR:
        reg(PERIPH_LIR) = value & 0x77;
        break;
    case PERIPH_UCR:
        reg(PERIPH_UCR) = value;
        switch ((value >> 4) & 7) {
        case 3:
            reg(PERIPH_USR) |= 0x0C;
            reg(PERIPH_UTHR) = 0;
            break;
        case 4:
            reg(PERIPH_USR) &= 0x0F;
            break;
        case 2:
            reg(PERIPH_USR) &= uint8_t(~0x01);
            reg(PERIPH_URHR) = 0;
            break;
        }
        break;
    case PERIPH_UTHR:
        reg(PERIPH_UTHR) = value;
        reg(PERIPH_USR) |= 0x08;
        break;
    case PERIPH_TSR:
    case PERIPH_DMA1_CSR:
    case PERIPH_DMA2_CSR:
        reg(address) &= uint8_t(~value);  // write one to clear
        break;
    case PERIPH_IGNORED:
        break;
    default:
        reg(address) = value;
        break;
    }
}

uint32_t periph_read(uint32_t address, int size) {
    bring_timers_up_to_date();
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | read_byte(address + uint32_t(i));
    return value;
}

void periph_write(uint32_t address, uint32_t value, int size) {
    bring_timers_up_to_date();
    for (int i = 0; i < size; ++i) {
        int shift = 8 * (size - 1 - i);
        write_byte(address + uint32_t(i), shift < 32 ? uint8_t(value >> shift) : 0);
    }
    arm_timers();  // a counter, the reload or a mode may have changed
}

static inline uint32_t t1_mode() { return (reg(PERIPH_TCR) >> 4) & 3; }
static inline uint32_t t2_mode() { return reg(PERIPH_TCR) & 3; }

static void raise_timer_interrupt() {
    if (int level = reg(PERIPH_PICR1) & 7) cdi_irq_raise_onchip_level(level);
}

static void timer_tick() {
    uint16_t t0 = get16(PERIPH_T0);
    if (t0 == 0xFFFF) {
        reg(PERIPH_TSR) |= 0x80;
        t0 = get16(PERIPH_RR);
        raise_timer_interrupt();
    } else {
        t0 += 1;
    }
    set16(PERIPH_T0, t0);

    if (uint32_t mode = t1_mode()) {
        uint16_t t1 = get16(PERIPH_T1);
        if (t1 == 0xFFFF) {
            reg(PERIPH_TSR) |= 0x10;
            raise_timer_interrupt();
            t1 = 0;
        } else {
            if (mode == 3) reg(PERIPH_TSR) &= uint8_t(~0x11);
            t1 += 1;
        }
        set16(PERIPH_T1, t1);
        if (t1 == t0) reg(PERIPH_TSR) |= 0x40;
    }

    if (uint32_t mode = t2_mode()) {
        uint16_t t2 = get16(PERIPH_T2);
        if (t2 == 0xFFFF) {
            reg(PERIPH_TSR) |= 0x02;
            raise_timer_interrupt();
            t2 = 0;
        } else {
            if (mode == 3) reg(PERIPH_TSR) &= uint8_t(~0x03);
            t2 += 1;
        }
        set16(PERIPH_T2, t2);
        if (t2 == t0) reg(PERIPH_TSR) |= 0x08;
    }
}

// Ticks until the first overflow among the running timers (at least 1).
static uint32_t ticks_to_overflow() {
    uint32_t k = 65536u - get16(PERIPH_T0);
    if (t1_mode()) {
        uint32_t k1 = 65536u - get16(PERIPH_T1);
        if (k1 < k) k = k1;
    }
    if (t2_mode()) {
        uint32_t k2 = 65536u - get16(PERIPH_T2);
        if (k2 < k) k = k2;
    }
    return k;
}

uint32_t periph_quiet_quanta(uint32_t n) {
    bring_timers_up_to_date();
    uint64_t quiet_cycles = uint64_t(ticks_to_overflow()) * kPeriphCyclesPerTick - timer_remainder - 1;
    uint64_t quanta = quiet_cycles / 25;
    return quanta < n ? uint32_t(quanta) : n;
}

// Ticks that wrap no counter only count: every running counter moves by the
// same amount, so an equality with PERIPH_T0 holds after them exactly when it
// held before, and a mode-3 timer's flags are cleared as by each tick.
static void count_quiet_ticks(uint16_t step) {
    uint16_t t0 = get16(PERIPH_T0);
    set16(PERIPH_T0, uint16_t(t0 + step));
    if (uint32_t mode = t1_mode()) {
        uint16_t t1 = get16(PERIPH_T1);
        set16(PERIPH_T1, uint16_t(t1 + step));
        if (mode == 3) reg(PERIPH_TSR) &= uint8_t(~0x11);
        if (t1 == t0) reg(PERIPH_TSR) |= 0x40;
    }
    if (uint32_t mode = t2_mode()) {
        uint16_t t2 = get16(PERIPH_T2);
        set16(PERIPH_T2, uint16_t(t2 + step));
        if (mode == 3) reg(PERIPH_TSR) &= uint8_t(~0x03);
        if (t2 == t0) reg(PERIPH_TSR) |= 0x08;
    }
}

// The ticks of `cycles` more, as if ticked one by one: those before the first
// overflow at once, the overflow's tick and any after it one by one, so no
// overflow, reload or interrupt is lost.
static void count_cycles(uint64_t cycles) {
    uint64_t total = uint64_t(timer_remainder) + cycles;
    timer_remainder = uint32_t(total % kPeriphCyclesPerTick);
    uint64_t ticks = total / kPeriphCyclesPerTick;
    const uint64_t quiet = std::min<uint64_t>(ticks, ticks_to_overflow() - 1);
    if (quiet > 0) count_quiet_ticks(uint16_t(quiet));
    for (ticks -= quiet; ticks > 0; --ticks) timer_tick();
}

// What the timers took since they were last up to date, counted now.
static void bring_timers_up_to_date() {
    const int64_t taken = timer_armed - g_periph_timer_due;
    timer_armed = g_periph_timer_due;
    if (taken > 0) count_cycles(uint64_t(taken));
}

// The overflow's tick comes when the cycles taken reach `room`.
static void arm_timers() {
    const uint64_t room = uint64_t(ticks_to_overflow()) * kPeriphCyclesPerTick - timer_remainder;
    g_periph_timer_due = int64_t(room) - 1;
    timer_armed = g_periph_timer_due;
}

void periph_timer_overflow_due() {
    bring_timers_up_to_date();
    arm_timers();
}

void periph_advance_quiet(uint32_t cycles) {
    bring_timers_up_to_date();
    count_cycles(cycles);
    arm_timers();
}

void periph_ciap_dma_request(uint32_t control) {
    if (!(control & 0x4000) || !(reg(PERIPH_DMA1_CCR) & 0x80) || dma_running) return;
    dma_running = true;
    reg(PERIPH_DMA1_CER) = 0;
    reg(PERIPH_DMA1_CSR) |= 0x08;
    uint32_t address = uint32_t(get16(PERIPH_DMA1_MAR)) << 16 | get16(PERIPH_DMA1_MAR + 2);
    uint32_t count = get16(PERIPH_DMA1_MTC);
    bool to_memory = control & 0x2000;
    for (uint32_t i = 0; i < count; ++i, address += 2) {
        if (to_memory)
            m68k_write16(address, cdic_dma_pull_word());
        else
            cdic_dma_push_word(m68k_read16(address));
    }
    set16(PERIPH_DMA1_MTC, 0);
    set16(PERIPH_DMA1_MAR, uint16_t(address >> 16));
    set16(PERIPH_DMA1_MAR + 2, uint16_t(address));
    reg(PERIPH_DMA1_CSR) = uint8_t((reg(PERIPH_DMA1_CSR) & ~0x08) | 0x80);
    reg(PERIPH_DMA1_CCR) &= uint8_t(~0x80);
    dma_running = false;
    cdic_dma_complete();
}
