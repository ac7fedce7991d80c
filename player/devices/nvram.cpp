// Battery SRAM. The clock and the battery file arrive with their own model;
// until then the SRAM is plain storage that starts erased.
#include "player/devices/nvram.h"
#include <cstring>

static uint8_t sram[32768];

void nvram_reset() { memset(sram, 0xFF, sizeof sram); }
int nvram_load_sram(const char*) { return 0; }
int nvram_save_sram(const char*) { return 1; }
int nvram_seed_clock_once(const CdiCivilTime* t) { return t ? 1 : -1; }
int cdi_host_local_time(CdiCivilTime* t) {
    *t = CdiCivilTime{1989, 1, 1, 7, 0, 0, 0, 0};
    return 1;
}
uint8_t nvram_get_byte(uint32_t index) { return sram[index & 0x7FFF]; }
void nvram_set_byte(uint32_t index, uint8_t value) { sram[index & 0x7FFF] = value; }
void nvram_increment_clock(double) {}
uint32_t nvram_quiet_quanta(uint32_t n, double) { return n; }
void nvram_advance_quiet(uint32_t, double) {}
