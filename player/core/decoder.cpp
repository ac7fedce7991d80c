// placeholder: replaced by the decoder
#include "player/core/decoder.h"
uint32_t rom_read8(const M68kImageView*, uint32_t) { return 0xFFFFFFFF; }
uint32_t rom_read16(const M68kImageView*, uint32_t) { return 0xFFFFFFFF; }
uint32_t rom_read32(const M68kImageView*, uint32_t) { return 0xFFFFFFFF; }
int m68k_decode(const M68kImageView*, uint32_t, M68kInsn*) { return 0; }
int m68k_decode_68000(const M68kImageView*, uint32_t, M68kInsn*) { return 0; }
bool m68k_is_terminator(const M68kInsn*) { return false; }
bool m68k_is_call(const M68kInsn*) { return false; }
