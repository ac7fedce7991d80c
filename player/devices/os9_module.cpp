// OS-9 module header parity.
#include "player/devices/os9_module.h"

// Exclusive-ors the header as big-endian words; the parity word is the complement of the first 23,
// so including it as the 24th gives $FFFF.
static uint16_t header_xor(const uint8_t* header, uint32_t words) {
    uint16_t x = 0;
    for (uint32_t i = 0; i < words; i++) x ^= uint16_t(header[2 * i] << 8 | header[2 * i + 1]);
    return x;
}

uint16_t os9_module_header_parity(const uint8_t header[kOs9HeaderSize]) {
    return uint16_t(~header_xor(header, kOs9HeaderSize / 2 - 1));
}

int os9_module_header_parity_ok(const uint8_t header[kOs9HeaderSize]) {
    return header_xor(header, kOs9HeaderSize / 2) == 0xFFFF;
}
