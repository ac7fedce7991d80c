// OS-9 module header layout and parity, shared by the module binder and the
// mkmod tool. The module CRC-24 is os9_module_crc24 in disc_image.h.
#pragma once
#include <cstdint>

inline constexpr uint16_t kOs9ModuleSync = 0x4AFC;
inline constexpr uint32_t kOs9HeaderSize = 48;       // common header, parity word at +46
inline constexpr uint32_t kOs9MinModuleSize = 51;    // header and the 3-byte CRC
inline constexpr uint32_t kOs9CrcResidue = 0x800FE3; // CRC-24 over a whole intact module

// Field offsets of the common header (big-endian).
inline constexpr uint32_t kOs9SizeField = 4;    // u32 module size, CRC included
inline constexpr uint32_t kOs9NameField = 12;   // u32 offset of the name
inline constexpr uint32_t kOs9ParityField = 46; // u16 header parity

// Word for +46 that makes the 24 header words exclusive-or to $FFFF.
uint16_t os9_module_header_parity(const uint8_t header[kOs9HeaderSize]);
// 1 when the 24 big-endian words of the header exclusive-or to $FFFF.
int os9_module_header_parity_ok(const uint8_t header[kOs9HeaderSize]);
