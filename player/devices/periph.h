// SCC68070 on-chip peripherals: interrupt levels, UART bits, timers, DMA.
#pragma once
#include <cstdint>

inline constexpr uint32_t kPeriphBase = 0x80001001;
inline constexpr uint32_t kPeriphSize = 28800;

void periph_reset();
uint8_t periph_lir();
uint32_t periph_read(uint32_t address, int size);
void periph_write(uint32_t address, uint32_t value, int size);
void periph_increment_timer(uint32_t cycles);
uint32_t periph_quiet_quanta(uint32_t n);
void periph_advance_quiet(uint32_t cycles);
void periph_ciap_dma_request(uint32_t control);
