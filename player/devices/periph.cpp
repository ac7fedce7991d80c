// placeholder: replaced by the on-chip peripherals
#include "player/devices/periph.h"
void periph_reset() {}
uint8_t periph_lir() { return 0; }
uint32_t periph_read(uint32_t, int) { return 0; }
void periph_write(uint32_t, uint32_t, int) {}
void periph_increment_timer(uint32_t) {}
uint32_t periph_quiet_quanta(uint32_t n) { return n; }
void periph_advance_quiet(uint32_t) {}
void periph_ciap_dma_request(uint32_t) {}
