// SCC68070 on-chip peripherals: interrupt levels, UART bits, timers, DMA.
#pragma once
#include <cstdint>

inline constexpr uint32_t kPeriphBase = 0x80001001;
inline constexpr uint32_t kPeriphSize = 28800;

// Registers with behaviour, by guest address.
enum : uint32_t {
    PERIPH_LIR = 0x80001001,
    PERIPH_USR = 0x80002013,
    PERIPH_UCR = 0x80002017,
    PERIPH_UTHR = 0x80002019,
    PERIPH_URHR = 0x8000201B,
    PERIPH_TSR = 0x80002020,
    PERIPH_TCR = 0x80002021,
    PERIPH_RR = 0x80002022,
    PERIPH_T0 = 0x80002024,
    PERIPH_T1 = 0x80002026,
    PERIPH_T2 = 0x80002028,
    PERIPH_PICR1 = 0x80002045,
    PERIPH_DMA1_CSR = 0x80004000,
    PERIPH_DMA1_CER = 0x80004001,
    PERIPH_DMA1_CCR = 0x80004007,
    PERIPH_DMA1_MTC = 0x8000400A,
    PERIPH_DMA1_MAR = 0x8000400C,
    PERIPH_DMA2_CSR = 0x80004040,
    PERIPH_IGNORED = 0x80008000,
};

void periph_reset();
uint8_t periph_lir();
uint32_t periph_read(uint32_t address, int size);
void periph_write(uint32_t address, uint32_t value, int size);
// The timers tick every 96 cycles; between ticks the board clock's charge is
// a subtraction and a sign test, inline. Between overflows a tick only
// counts, so the counters are brought up to date when the guest reaches a
// timer register or the first overflow among the running timers is due:
// g_periph_timer_due is the cycles the timers can still take before that
// overflow's tick, minus one.
inline constexpr uint32_t kPeriphCyclesPerTick = 96;
extern int64_t g_periph_timer_due;
[[gnu::cold]] void periph_timer_overflow_due();
[[gnu::always_inline]] inline void periph_increment_timer(uint32_t cycles) {
    g_periph_timer_due -= cycles;
    if (g_periph_timer_due < 0) [[unlikely]]
        periph_timer_overflow_due();
}
uint32_t periph_quiet_quanta(uint32_t n);
void periph_advance_quiet(uint32_t cycles);
void periph_ciap_dma_request(uint32_t control);
