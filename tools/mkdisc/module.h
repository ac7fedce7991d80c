// OS-9 module files: header parity and CRC written the way the loader checks them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

uint32_t mkdisc_os9_crc(const uint8_t* data, size_t length, uint32_t crc = 0xFFFFFF);
// Seals every module of a file (one module, or several placed end to end,
// then optional zero padding). False with a message when the bytes are not
// OS-9 modules.
bool mkdisc_seal_modules(std::vector<uint8_t>* bytes, std::string* error);
