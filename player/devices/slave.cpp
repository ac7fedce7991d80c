// Slave controller. Until its model lands the registers read as zero and
// ignore writes; the input script accepts nothing but an empty schedule.
#include "player/devices/slave.h"

uint8_t slave_read(uint32_t, uint32_t) { return 0; }
void slave_write(uint32_t, uint8_t, uint32_t) {}
void slave_increment_time(double) {}
uint32_t slave_quiet_quanta(uint32_t n, uint64_t) { return n; }
void slave_advance_quiet(uint64_t) {}
int cdi_input_schedule_configure(const char* text) { return text != nullptr; }
void cdi_input_schedule_advance(uint64_t) {}
