// Slave controller (pointing device, reset requests) and the input script.
#pragma once
#include <cstdint>

uint8_t slave_read(uint32_t address, uint32_t size);
void slave_write(uint32_t address, uint8_t value, uint32_t size);
void slave_increment_time(double ns);
uint32_t slave_quiet_quanta(uint32_t n, uint64_t quantum_ns);
void slave_advance_quiet(uint64_t ns);
int cdi_input_schedule_configure(const char* text);
void cdi_input_schedule_advance(uint64_t field);
