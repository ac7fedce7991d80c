// CRC-32 of ZIP and zlib (reflected 0xEDB88320), checking extracted files.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t rmod_crc32_compute(const void* data, size_t length);
