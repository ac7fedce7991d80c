// FNV-1a 64 over the bytes of emitted audio frames: the decoder's running
// hash (start 0xCBF29CE484222325, prime 0x100000001B3, one byte at a time).
#pragma once
#include <cstddef>
#include <cstdint>

// Folds n bytes into h; the same value as the byte-at-a-time definition.
uint64_t cdi_audio_hash_fold(uint64_t h, const uint8_t* bytes, size_t n);
// The byte-at-a-time definition itself, for tests and short runs.
uint64_t cdi_audio_hash_fold_bytewise(uint64_t h, const uint8_t* bytes, size_t n);
// Whether the wide (256 bytes at a time) path is in use on this machine.
bool cdi_audio_hash_is_wide();
