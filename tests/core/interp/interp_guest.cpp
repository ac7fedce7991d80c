// The test guest: generated code exists at two addresses, so the
// interpreter's "known code" rule can be seen. The functions never run.
#include "guest/guest_scheme.h"
#include "interp_fixture.h"

static void known_entry() {}

static const DispatchEntry s_dispatch_table[2] = {{kKnownA, known_entry}, {kKnownB, known_entry}};
static const ResumeEntry s_resume_table[1] = {};
extern const CdiGuestTables cdi_guest_tables = {s_dispatch_table, 2, s_resume_table, 0};
extern const uint8_t cdi_compiled_bios_sha256[32] = {};
extern const uint8_t cdi_loader_fingerprint_sha256[32] = {};
extern const uint8_t cdi_service_fingerprint_sha256[32] = {};
extern const uint8_t cdi_drawing_module_sha256[32] = {};
extern const uint32_t g_cdi_native_module_count = 0;
extern const NativeModuleDescriptor g_cdi_native_modules[1] = {};
