// Battery-backed NVRAM with its real-time clock.
#pragma once
#include <cstdint>

// Host or clock civil time; weekday 1-7 with 7 for Sunday.
struct CdiCivilTime {
    int year;
    unsigned month, day, weekday, hour, minute, second, hundredths;
};

void nvram_reset();
// 1 loaded; 0 no such file (the fresh battery stays); -1 unreadable or not
// exactly 32,768 bytes, the SRAM unchanged.
int nvram_load_sram(const char* path);
int nvram_save_sram(const char* path);
// 0 when already seeded this run, -1 for an invalid time, else 1.
int nvram_seed_clock_once(const CdiCivilTime* t);
int cdi_host_local_time(CdiCivilTime* t);
uint8_t nvram_get_byte(uint32_t index);
void nvram_set_byte(uint32_t index, uint8_t value);
// The running clock's civil time, as the next latch would see it.
void nvram_clock_now(CdiCivilTime* out);

// The clock's time towards the next hundredth is kept in fixed point, 2^-20
// ns units: integer adds keep the board clock's inline charge short and n
// single steps of a quantum sum exactly to n quanta. The charge is a
// subtraction from g_nvram_due, the units the clock can still take before
// the next hundredth, minus one (INT64_MAX while the clock is stopped), and
// a sign test; the hundredth itself is out of line.
extern int64_t g_nvram_due;
inline constexpr double kNvramUnitsPerNs = 1048576.0;
inline constexpr int64_t kNvramHundredthUnits = 10000000LL << 20;
// Up to 2^32 ns (4.3 s) at a time keeps every sum far inside int64.
inline constexpr double kNvramMaxStepNs = 4294967296.0;
// A duration of at most kNvramMaxStepNs; negative or NaN ones add nothing.
constexpr int64_t nvram_to_units(double ns) { return ns > 0.0 ? int64_t(ns * kNvramUnitsPerNs) : 0; }
[[gnu::cold]] void nvram_carry();
[[gnu::cold]] void nvram_increment_long(double ns);
// The tick given ns and its conversion nvram_to_units(ns), which is only
// used when ns is a short step.
[[gnu::always_inline]] inline void nvram_increment_units(double ns, int64_t units) {
    if (ns > kNvramMaxStepNs) [[unlikely]] {
        nvram_increment_long(ns);
        return;
    }
    g_nvram_due -= units;
    if (g_nvram_due < 0) [[unlikely]]
        nvram_carry();
}
[[gnu::always_inline]] inline void nvram_increment_clock(double ns) { nvram_increment_units(ns, nvram_to_units(ns)); }
uint32_t nvram_quiet_quanta(uint32_t n, double quantum_ns);
void nvram_advance_quiet(uint32_t n, double quantum_ns);
