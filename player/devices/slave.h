// Slave controller ("ikat"): the board's second processor. It reports the
// pointing device on channel A, answers housekeeping commands on channel C
// and drives the disc on channel D, interrupting the CPU on level 2. It also
// holds the input script that sets the pointing-device word field by field.
#pragma once
#include <atomic>
#include <cstdint>

#include "player/devices/media.h"

inline constexpr uint32_t kSlaveRegBase = 0x310000;
inline constexpr uint32_t kSlaveRegEnd = 0x31001D;

// Register indices: address = kSlaveRegBase + 2 * index (either byte lane).
enum : uint32_t {
    SLAVE_DATA_A = 0,     // 0-3: last byte written to channel A-D
    SLAVE_REPLY_A = 4,    // 4-7: reading pops the channel's next reply byte
    SLAVE_STATUS_A = 8,   // 8-11: channel status, $11 when nothing is queued
    SLAVE_FLAGS = 12,     // interrupt flags, one bit per channel
    SLAVE_ENABLE = 13,    // interrupt enable
};

enum : uint8_t { SLAVE_IRQ_A = 0x02, SLAVE_IRQ_B = 0x08, SLAVE_IRQ_C = 0x20, SLAVE_IRQ_D = 0x80 };

inline constexpr uint64_t kSlaveReportNs = 25000000;
inline constexpr uint64_t kSlaveDiscReplyNs = 1000000;

uint8_t slave_read(uint32_t address, uint32_t size);
void slave_write(uint32_t address, uint8_t value, uint32_t size);

// The controller's clock in 1/65536 ns, where the board clock's inline charge
// sees it: a test of the media generation, a subtraction and a sign test on
// every tick. `due` is the time the controller can still take before its next
// pointer report or delayed reply, minus one; the time the ticks took since
// `armed` reaches the report and the replies out of line, at that event or
// at a register access. The first use (no generation seen yet), a media
// change and the events are out of line.
inline constexpr uint64_t kSlaveNoGeneration = UINT64_MAX;
struct SlaveClock {
    bool initialised;
    uint32_t delayed_mask;                      // channels with a delayed reply pending
    uint64_t generation = kSlaveNoGeneration;   // media generation last seen
    uint64_t report_time;                       // fixed-point ns towards the next pointer report
    int64_t due, armed;
};
extern SlaveClock g_slave_clock;
inline constexpr double kSlaveFixedPerNs = 65536.0;
inline constexpr uint64_t kSlaveReportFixed = kSlaveReportNs << 16;
[[gnu::cold]] void slave_touch();
[[gnu::cold]] void slave_time_due();
constexpr uint64_t slave_fixed_of(double ns) { return uint64_t(int64_t(ns * kSlaveFixedPerNs)); }
// The tick with its duration already converted (the board clock keeps the
// conversions of small cycle counts in a table).
[[gnu::always_inline]] inline void slave_increment_fixed(uint64_t t) {
    if (g_cdi_media_generation.load(std::memory_order_relaxed) != g_slave_clock.generation) [[unlikely]]
        slave_touch();
    g_slave_clock.due -= int64_t(t);
    if (g_slave_clock.due < 0) [[unlikely]]
        slave_time_due();
}
[[gnu::always_inline]] inline void slave_increment_time(double ns) { slave_increment_fixed(slave_fixed_of(ns)); }
uint32_t slave_quiet_quanta(uint32_t n, uint64_t quantum_ns);
void slave_advance_quiet(uint64_t ns);

int cdi_input_schedule_configure(const char* text);
void cdi_input_schedule_advance(uint64_t field);

// Inspection for tests and tools; the player calls neither.
struct SlaveDebugState {
    int initialised;
    uint8_t registers[16];
    uint8_t command_count[4];
    uint8_t reply_count[4];      // bytes in the reply queue
    uint8_t reply_read[4];       // bytes of it already read
    uint8_t reply[4][8];
    int delayed_pending[4];
    uint64_t delayed_ns_left[4];
    uint8_t delayed[4][8];
    uint64_t report_ns;          // time since the last report boundary
    uint32_t step_counter;
    uint32_t last_report_word;
    int follow_up_stage;
    uint32_t schedule_count;
    uint32_t schedule_position;
};
void slave_debug_state(SlaveDebugState* out);
// Back to the state before first use; the input script is emptied too.
void slave_reset();
