// CD interface controller.
#pragma once
#include <cstdint>

uint16_t cdic_read(uint32_t address, uint32_t size);
void cdic_write(uint32_t address, uint32_t value, uint32_t size);
void cdic_increment_time(double ns);
uint32_t cdi_streaming_quiet_quanta(uint32_t n, uint64_t quantum_ns);
uint16_t cdic_dma_pull_word();
void cdic_dma_push_word(uint16_t word);
void cdic_dma_complete();

// Disc positioning by the slave controller's channel-D commands.
void cdic_set_drive_position(uint32_t lba, int hold);
void cdic_transport_resume();
