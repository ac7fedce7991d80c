// Rows and symbols of the generated guest code. The generator emits them;
// the runtime only searches them.
#pragma once
#include <cstdint>

struct DispatchEntry {
    uint32_t addr;
    void (*fn)(void);
};

struct ResumeEntry {
    uint32_t addr;
    void (*fn)(uint32_t pc);
};

struct ModuleResumeEntry {
    uint32_t offset;
    void (*fn)(uint32_t offset);
    uint32_t length;
};

struct NativeModuleDescriptor {
    const char* name;
    uint32_t image_size;
    uint8_t identity[32];
    int (*has_offset)(uint32_t offset);
    int (*dispatch)(uint32_t base, uint32_t offset);
    const DispatchEntry* entries;
    uint64_t entry_count;
    uint32_t (*instruction_size)(uint32_t offset);
};

// The ROM's tables, exported by the generated tables source.
struct CdiGuestTables {
    const DispatchEntry* dispatch;
    uint32_t dispatch_count;
    const ResumeEntry* resume;
    uint32_t resume_count;
};

extern const CdiGuestTables cdi_guest_tables;
extern const uint8_t cdi_compiled_bios_sha256[32];
// Fingerprints of the ROM routines the loader and service jobs replace, taken
// by the generator only when the image holds those routines (else zero).
extern const uint8_t cdi_loader_fingerprint_sha256[32];
extern const uint8_t cdi_service_fingerprint_sha256[32];
// Identity of the disc module that holds the drawing job's routine (zero: none).
extern const uint8_t cdi_drawing_module_sha256[32];
extern const uint32_t g_cdi_native_module_count;
extern const NativeModuleDescriptor g_cdi_native_modules[];
