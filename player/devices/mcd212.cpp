// placeholder: replaced by the board clock
#include "player/devices/mcd212.h"
#include "player/core/timing.h"
CdiFieldHook g_mcd212_field_hook;
void mcd212_reset() {}
int mcd212_tick(uint32_t cycles) { g_total_cycles += cycles; return runtime_pace_cycles(cycles); }
uint32_t cdi_board_idle_quanta(uint32_t, int (*)(void), int*) { return 0; }
uint8_t mcd212_read(uint32_t, uint32_t) { return 0; }
void mcd212_write(uint32_t, uint32_t, uint32_t) {}
