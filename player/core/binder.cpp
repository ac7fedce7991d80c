// Module binder placeholder: with no module code nothing is ever bound.
#include "player/core/binder.h"
#include "player/core/memory.h"

uint64_t g_cdi_native_invalidation_epoch;
static CdiNativeStats stats;

void cdi_native_reset() {
    g_cdi_native_invalidation_epoch += 1;
    stats = CdiNativeStats{};
    stats.manifest_size = g_cdi_native_module_count;
}
void cdi_native_notify_write(uint32_t, uint32_t) {}
int cdi_native_has_address(uint32_t) { return 0; }
int cdi_native_dispatch(uint32_t) { return 0; }
uint64_t cdi_native_execution_token(uint32_t, int (*)(uint32_t, uint32_t)) { return 0; }
int cdi_native_instruction_valid(uint32_t, int (*)(uint32_t, uint32_t), uint64_t) { return 0; }
void (*cdi_native_find_function(const uint8_t*, uint32_t, const NativeModuleDescriptor** d))(void) {
    if (d) *d = nullptr;
    return nullptr;
}
int cdi_native_job_binding(const NativeModuleDescriptor*, uint32_t, uint32_t*, uint64_t*) { return 0; }
void cdi_native_state(CdiNativeStats* out) { *out = stats; }
