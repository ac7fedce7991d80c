/* One-shot hashes over memory: CRC-32, SHA-256 and SHA-1, and the hex text
   of a SHA-1 digest. One pass, no allocation; safe from any thread. */
#ifndef LAUNCHER_MODEL_RECOMPUI_HASH_H
#define LAUNCHER_MODEL_RECOMPUI_HASH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The reflected CRC-32 (0xEDB88320, initial and final value 0xFFFFFFFF);
   0 for no bytes. `data` may be anything when `size` is 0. */
uint32_t recompui_crc32_compute(const void* data, uint64_t size);
/* Digests, most significant byte first. */
void recompui_sha256_compute(const void* data, uint64_t size, uint8_t out[32]);
void recompui_sha1_compute(const void* data, uint64_t size, uint8_t out[20]);
/* 40 lower-case hex digits and a terminator: always 41 bytes. */
void recompui_sha1_hex(const uint8_t digest[20], char out[41]);

#ifdef __cplusplus
}
#endif

#endif
