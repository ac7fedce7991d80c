// Slave controller ("ikat"): the board's second processor. It reports the
// pointing device on channel A, answers housekeeping commands on channel C
// and drives the disc on channel D, interrupting the CPU on level 2. It also
// holds the input script that sets the pointing-device word field by field.
#pragma once
#include <cstdint>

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
void slave_increment_time(double ns);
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
