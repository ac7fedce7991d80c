// Native accelerators of hot guest routines. Each is bound to a generated
// entry function at reset; an unbound or declining job lets the function run.
#pragma once
#include <cstdint>

extern void (*cdi_loader_entry)(void);
extern void (*cdi_drawing_entry)(void);
extern void (*cdi_memory_entry)(void);
extern void (*cdi_service_entry)(void);

int cdi_loader_dispatch();
int cdi_drawing_dispatch();
int cdi_memory_dispatch();
int cdi_service_dispatch();
void cdi_jobs_reset();
uint64_t cdi_drawing_declines();
uint64_t cdi_memory_declines();
uint64_t cdi_service_declines();
