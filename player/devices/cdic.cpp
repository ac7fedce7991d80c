// CD interface controller. Until its model lands the register window reads
// as zero, ignores writes and never schedules an event.
#include "player/devices/cdic.h"

uint16_t cdic_read(uint32_t, uint32_t) { return 0; }
void cdic_write(uint32_t, uint32_t, uint32_t) {}
void cdic_increment_time(double) {}
uint32_t cdi_streaming_quiet_quanta(uint32_t n, uint64_t) { return n; }
uint16_t cdic_dma_pull_word() { return 0; }
void cdic_dma_push_word(uint16_t) {}
void cdic_dma_complete() {}
void cdic_set_drive_position(uint32_t, int) {}
void cdic_transport_resume() {}
