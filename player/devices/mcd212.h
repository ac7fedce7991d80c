// MCD212 display timing, its directly addressed registers and the board clock.
#pragma once
#include <cstdint>

using CdiFieldHook = void (*)(uint64_t field, const uint32_t* pixels, uint16_t width, uint16_t height);
extern CdiFieldHook g_mcd212_field_hook;

void mcd212_reset();
int mcd212_tick(uint32_t cycles);
uint32_t cdi_board_idle_quanta(uint32_t max_quanta, int (*pump)(void), int* quit);
uint8_t mcd212_read(uint32_t address, uint32_t size);
void mcd212_write(uint32_t address, uint32_t value, uint32_t size);
