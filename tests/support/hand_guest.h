// For tests that are their own tiny generator: exports hand-written
// dispatch and resume tables as the guest's, with no BIOS digest and an
// empty module manifest.
#pragma once
#include <cstdint>
#include "guest/guest_scheme.h"

#define CDI_HAND_GUEST_TABLES(dispatch, resume)                                                       \
    extern const CdiGuestTables cdi_guest_tables = {                                                  \
        dispatch, uint32_t(sizeof dispatch / sizeof dispatch[0]), resume,                            \
        uint32_t(sizeof resume / sizeof resume[0])};                                                  \
    extern const uint8_t cdi_compiled_bios_sha256[32] = {};                                           \
    extern const uint8_t cdi_loader_fingerprint_sha256[32] = {};                                      \
    extern const uint8_t cdi_service_fingerprint_sha256[32] = {};                                     \
    extern const uint8_t cdi_drawing_module_sha256[32] = {};                                          \
    extern const uint32_t g_cdi_native_module_count = 0;                                              \
    extern const NativeModuleDescriptor g_cdi_native_modules[1] = {}
