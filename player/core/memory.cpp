// placeholder: replaced by the memory map
#include "player/core/memory.h"
#include <cstdlib>
#include <cstring>
uint8_t g_ram0[kRamBankSize], g_ram1[kRamBankSize], g_rom[kRomWindow];
uint32_t g_last_access_addr;
uint8_t cdi_bus_read8_slow(uint32_t) { abort(); }
uint16_t cdi_bus_read16_slow(uint32_t) { abort(); }
void cdi_bus_write8_slow(uint32_t, uint8_t) { abort(); }
void cdi_bus_write16_slow(uint32_t, uint16_t) { abort(); }
void cdi_bus_load_rom(const uint8_t* image, size_t n) { memcpy(g_rom, image, n < kRomWindow ? n : kRomWindow); }
void cdi_bus_set_flat_test_memory(uint8_t*) {}
