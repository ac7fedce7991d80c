// Native accelerators of hot guest routines (jobs). Each is bound to the
// generated entry function of its routine at reset; dispatch is offered that
// function before it runs and returns 0 (declined, nothing touched: run it)
// or 1 (the job ran the routine, or part of it with a tail call pending).
#pragma once
#include <cstdint>

#include "player/core/cpu.h"

extern void (*cdi_loader_entry)(void);
extern void (*cdi_drawing_entry)(void);
extern void (*cdi_memory_entry)(void);
extern void (*cdi_service_entry)(void);

struct CdiLoaderJobState {
    uint64_t runs, passes, interrupts, handovers;
};
struct CdiDrawingJobState {
    uint64_t runs, empty_slots, entries_called, interrupts, declines;
};
struct CdiMemoryJobState {
    uint64_t runs, bytes_stored, rows, interrupts, declines;
};
struct CdiServiceJobState {
    uint64_t runs, failures, interrupts, declines;
};

int cdi_loader_dispatch(void (*fn)(void));
void cdi_loader_reset();
void cdi_loader_job_state(CdiLoaderJobState* out);
M68kCpuState* cdi_loader_sync_cpu();

int cdi_drawing_dispatch(void (*fn)(void));
void cdi_drawing_reset();
void cdi_drawing_job_state(CdiDrawingJobState* out);
void cdi_drawing_sync_cpu();

int cdi_memory_dispatch(void (*fn)(void));
void cdi_memory_reset();
void cdi_memory_job_state(CdiMemoryJobState* out);

int cdi_service_dispatch(void (*fn)(void));
void cdi_service_reset();
void cdi_service_job_state(CdiServiceJobState* out);
M68kCpuState* cdi_service_sync_cpu();
