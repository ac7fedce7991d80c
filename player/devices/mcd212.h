// MCD212 display timing, its directly addressed registers and the board clock.
#pragma once
#include <array>
#include <cstdint>

#include "player/core/timing.h"
#include "player/devices/cdic.h"
#include "player/devices/nvram.h"
#include "player/devices/periph.h"
#include "player/devices/slave.h"

using CdiFieldHook = void (*)(uint64_t field, const uint32_t* pixels, uint16_t width, uint16_t height);
extern CdiFieldHook g_mcd212_field_hook;

void mcd212_reset();
uint32_t cdi_board_idle_quanta(uint32_t max_quanta, int (*pump)(void), int* quit);
uint8_t mcd212_read(uint32_t address, uint32_t size);
void mcd212_write(uint32_t address, uint32_t value, uint32_t size);

// Register slots: slot n belongs to byte address $4FFFE0 + n.
inline constexpr uint32_t kMcd212RegBase = 0x4FFFE0;
enum Mcd212Slot : uint32_t {
    CSR2W = 0x00, DCR2 = 0x02, VSR2 = 0x04, DDR2 = 0x08, DCP2 = 0x0A,
    CSR1W = 0x10, DCR1 = 0x12, VSR1 = 0x14, DDR1 = 0x18, DCP1 = 0x1A,
};

// The board clock, charged after every instruction: the devices' time, the
// guest cycle count, the line time and pacing, in that order. The common case
// is inline; a line end (and a field end with it) is out of line.
inline constexpr double kMcd212NsPerCycle = 66.20368224880667;
extern uint16_t g_mcd212_slot[32];
extern double g_mcd212_line_time;  // ns accumulated towards the end of the current line
[[gnu::cold]] void mcd212_run_lines();
inline double mcd212_line_length() { return (g_mcd212_slot[DCR1] & 0x4000) ? 63560.0 : 64000.0; }
// A tick's duration and the devices' conversions of it. Instructions charge
// few cycles, so the steps of small counts are a table, computed by the very
// expressions the devices use; the conversions leave the common tick.
struct Mcd212Step {
    double ns;
    uint64_t slave_fixed, cdic_fixed;
    int64_t nvram_units;
};
constexpr Mcd212Step mcd212_step_of(uint32_t cycles) {
    const double ns = cycles * kMcd212NsPerCycle;
    return {ns, slave_fixed_of(ns), cdic_fixed_of(ns), nvram_to_units(ns)};
}
inline constexpr uint32_t kMcd212TableSteps = 256;
inline constexpr auto kMcd212Steps = [] {
    std::array<Mcd212Step, kMcd212TableSteps> t{};
    for (uint32_t c = 0; c < kMcd212TableSteps; ++c) t[c] = mcd212_step_of(c);
    return t;
}();
[[gnu::always_inline]] inline int mcd212_tick(uint32_t cycles) {
    const Mcd212Step s = cycles < kMcd212TableSteps ? kMcd212Steps[cycles] : mcd212_step_of(cycles);
    periph_increment_timer(cycles);
    slave_increment_fixed(s.slave_fixed);
    cdic_increment_fixed(s.cdic_fixed);
    nvram_increment_units(s.ns, s.nvram_units);
    g_total_cycles += cycles;
    g_mcd212_line_time += s.ns;
    if (g_mcd212_line_time >= mcd212_line_length()) [[unlikely]]
        mcd212_run_lines();
    return runtime_pace_cycles(cycles);
}

// The same tick when none of its steps reaches an event: every new value is
// taken first and stored only when no device, line end or pacing point is
// due, so the common charge is straight stores. False (nothing changed) sends
// the caller to mcd212_tick, which runs the due step in its order.
[[gnu::always_inline]] inline bool mcd212_tick_quiet(uint32_t cycles) {
    if (cycles >= kMcd212TableSteps) return false;
    const Mcd212Step& s = kMcd212Steps[cycles];
    const int64_t periph = g_periph_timer_due - int64_t(cycles);
    const int64_t slave = g_slave_clock.due - int64_t(s.slave_fixed);
    const int64_t cdic = g_cdic_due - int64_t(s.cdic_fixed);
    const int64_t nvram = g_nvram_due - s.nvram_units;
    const int64_t pace = g_pace_due - int64_t(cycles);
    const double line = g_mcd212_line_time + s.ns;
    if ((periph | slave | cdic | nvram | pace) < 0 || line >= mcd212_line_length() ||
        g_cdi_media_generation.load(std::memory_order_relaxed) != g_slave_clock.generation) [[unlikely]]
        return false;
    g_periph_timer_due = periph;
    g_slave_clock.due = slave;
    g_cdic_due = cdic;
    g_nvram_due = nvram;
    g_total_cycles += cycles;
    g_mcd212_line_time = line;
    g_pace_due = pace;
    return true;
}

// Pixels of the largest field (768 x 560).
inline constexpr uint32_t kMcd212FieldPixels = 430080;

// Diagnostics; the player itself calls none of these. Every output may be null.
uint32_t mcd212_render_frame(uint32_t* pixels);  // kMcd212FieldPixels capacity
void mcd212_framebuffer_info(uint16_t* width, uint16_t* height, uint64_t* sequence);
uint64_t mcd212_framebuffer_hash(uint16_t* width, uint16_t* height, uint64_t* sequence);
void mcd212_debug_state(uint16_t slots[32], uint8_t* display_status, uint8_t* interrupt_status,
                        uint32_t* line_counter, uint16_t* field_line);
double mcd212_debug_line_time();  // ns accumulated towards the current line's end
void cdi_board_job_state(uint64_t* batches, uint64_t* quanta, uint64_t* declined,
                         uint64_t* early_stops);
