// Binding of generated module code to OS-9 module copies in guest RAM.
#pragma once
#include <cstdint>
#include "guest/guest_scheme.h"

struct CdiNativeStats {
    uint64_t bindings_made;
    uint64_t identity_invalidations;
    uint64_t dispatches;
    uint64_t identity_rejections;
    uint64_t guarded_writes;
    uint32_t active_bindings;
    uint32_t manifest_size;
};

extern uint64_t g_cdi_native_invalidation_epoch;

void cdi_native_reset();
int cdi_native_has_address(uint32_t address);
int cdi_native_dispatch(uint32_t address);
uint64_t cdi_native_execution_token(uint32_t base, int (*dispatch)(uint32_t, uint32_t));
int cdi_native_instruction_valid(uint32_t pc, int (*dispatch)(uint32_t, uint32_t), uint64_t token);
void (*cdi_native_find_function(const uint8_t identity[32], uint32_t offset,
                                const NativeModuleDescriptor** descriptor))(void);
int cdi_native_job_binding(const NativeModuleDescriptor* descriptor, uint32_t address,
                           uint32_t* base, uint64_t* token);
void cdi_native_state(CdiNativeStats* out);

// Write hook. The memory map filters writes inline (memory.h) with the
// guard table below and calls the slow path only for writes to a block that
// a module record covers or that holds a tagged sync word, or that write the
// sync word; the slow path takes any address and length.
struct CdiNativeBankRange {
    uint32_t lowest_base;  // guest address; 0xFFFFFFFF while the bank has no binding
    uint32_t highest_end;  // guest address one past the highest binding; 0 while none
};
inline constexpr uint32_t kCdiNativeTagBlockShift = 8;  // 256-byte blocks
inline constexpr uint32_t kCdiNativeTagBlocksPerBank = 0x80000 >> kCdiNativeTagBlockShift;
// Indexed by (address >> 21) & 1: bank 0 at $000000, bank 1 at $200000.
extern CdiNativeBankRange g_cdi_native_bank_ranges[2];
// Per 256-byte block of RAM, bank 0 then bank 1: its tagged sync words (at
// most 128), plus kCdiNativeBoundBlock once a module record covers any of it.
inline constexpr uint16_t kCdiNativeBoundBlock = 0x100;
extern uint16_t g_cdi_native_guard_blocks[2 * kCdiNativeTagBlocksPerBank];
void cdi_native_notify_write_slow(uint32_t address, uint32_t length);

// Inspection for tests and tools: tagged sync words.
uint32_t cdi_native_tag_count();
int cdi_native_is_tagged(uint32_t address);
// Test seam: the next count snapshot allocations fail as if memory ran out.
void cdi_native_fail_allocations_for_test(int count);
