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
void nvram_increment_clock(double ns);
uint32_t nvram_quiet_quanta(uint32_t n, double quantum_ns);
void nvram_advance_quiet(uint32_t n, double quantum_ns);
