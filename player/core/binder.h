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
