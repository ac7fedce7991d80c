// The records a host hands the activation transaction: its callbacks and
// the byte patches to apply.
#pragma once
#include <cstdint>

struct ModHost {
    void* user;
    const char* game_id;       // must equal the bound plan's game id
    const char* image_sha256;  // must equal the bound plan's image digest
    int (*begin)(void* user);
    int (*read_bytes)(void* user, const char* region, uint64_t offset, uint8_t* dst, uint64_t length);
    int (*write_bytes)(void* user, const char* region, uint64_t offset, const uint8_t* src, uint64_t length);
    int (*hook)(void* user, const char* claim);  // may be null when no claims are passed
    void (*finish)(void* user, int committed);
};

struct ModPatch {
    const char* region;
    uint64_t offset;
    const uint8_t* expected;
    const uint8_t* replacement;
    uint64_t length;
};

// Limits of one transaction.
inline constexpr uint64_t kModMaxPatches = 0x1000;
inline constexpr uint64_t kModMaxClaims = 0x1000;
inline constexpr uint64_t kModMaxPatchBytes = 0x10000000;
