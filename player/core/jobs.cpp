// Job accelerators. No job is bound in this build, so every offer declines
// and the generated function runs.
#include "player/core/jobs.h"

void (*cdi_loader_entry)(void) = nullptr;
void (*cdi_drawing_entry)(void) = nullptr;
void (*cdi_memory_entry)(void) = nullptr;
void (*cdi_service_entry)(void) = nullptr;

int cdi_loader_dispatch() { return 0; }
int cdi_drawing_dispatch() { return 0; }
int cdi_memory_dispatch() { return 0; }
int cdi_service_dispatch() { return 0; }
void cdi_jobs_reset() {}
uint64_t cdi_drawing_declines() { return 0; }
uint64_t cdi_memory_declines() { return 0; }
uint64_t cdi_service_declines() { return 0; }
