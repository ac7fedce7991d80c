// Battery-backed NVRAM with its real-time clock.
#pragma once
#include <cstdint>

struct CdiCivilTime {
    int year;
    unsigned month, day, weekday, hour, minute, second, hundredths;
};

void nvram_reset();
int nvram_load_sram(const char* path);
int nvram_save_sram(const char* path);
int nvram_seed_clock_once(const CdiCivilTime* t);
int cdi_host_local_time(CdiCivilTime* t);
uint8_t nvram_get_byte(uint32_t index);
void nvram_set_byte(uint32_t index, uint8_t value);
void nvram_increment_clock(double ns);
uint32_t nvram_quiet_quanta(uint32_t n, double quantum_ns);
void nvram_advance_quiet(uint32_t n, double quantum_ns);
