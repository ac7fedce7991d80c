// Drawing job: not built yet. It stays unbound, so every offer declines and
// the generated routine runs; its counters stay zero.
#include <cstring>

#include "player/core/jobs.h"

void (*cdi_drawing_entry)(void);

namespace {
CdiDrawingJobState stats;
}

int cdi_drawing_dispatch(void (*fn)(void)) {
    (void)fn;
    return 0;
}

void cdi_drawing_reset() {
    memset(&stats, 0, sizeof stats);
    cdi_drawing_entry = nullptr;
}

void cdi_drawing_job_state(CdiDrawingJobState* out) {
    if (out) *out = stats;
}

void cdi_drawing_sync_cpu() {}
