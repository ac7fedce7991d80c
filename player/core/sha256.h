// SHA-256 (FIPS 180-4) of the player.
#pragma once
#include <cstddef>
#include <cstdint>

void cdi_sha256(const void* data, size_t length, uint8_t out[32]);
int cdi_sha256_file(const char* path, uint8_t out[32]);
