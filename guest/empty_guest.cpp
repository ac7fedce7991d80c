// A guest with no generated code: everything runs in the interpreter.
#include "guest/guest_scheme.h"

// Defines the symbols of guest_scheme.h with every count at zero, so a search bounded by them
// finds no routine; the arrays keep one element because C++ has no zero-length arrays.
static const DispatchEntry s_dispatch_table[1] = {};
static const ResumeEntry s_resume_table[1] = {};
extern const CdiGuestTables cdi_guest_tables = {s_dispatch_table, 0, s_resume_table, 0};
extern const uint8_t cdi_compiled_bios_sha256[32] = {};
extern const uint8_t cdi_loader_fingerprint_sha256[32] = {};
extern const uint8_t cdi_service_fingerprint_sha256[32] = {};
extern const uint8_t cdi_drawing_module_sha256[32] = {};
extern const uint32_t g_cdi_native_module_count = 0;
extern const NativeModuleDescriptor g_cdi_native_modules[1] = {};
