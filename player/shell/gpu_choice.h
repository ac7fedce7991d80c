// Whether the span renderer pays off on this machine: over a window of
// changed fields it draws, the presentation also times the CPU raster of the
// same fields; when the GL path was slower, the rest of the run draws on the
// CPU. A software GL (no GPU) is slower than the CPU raster.
#pragma once
#include <cstdint>

inline constexpr uint32_t kGpuChoiceSkipFields = 2;  // first draws: shader compile, first uploads
inline constexpr uint32_t kGpuChoiceWindow = 16;     // changed fields timed on both paths

// 1 while the GL path may draw (no decision yet, it won, or
// CDI_GPU_KEEP was set at the reset); 0 after the switch to the CPU.
int cdi_gpu_choice_gpu_allowed();
// 1 when the next changed field drawn on the GL path is to be timed on both.
int cdi_gpu_choice_measuring();
// Adds one changed field: its GL drawing and its CPU raster and upload, in
// milliseconds. At the end of the window it decides, printing the "[gpu]"
// line when the CPU takes over. Returns cdi_gpu_choice_gpu_allowed().
int cdi_gpu_choice_sample(double gpu_ms, double cpu_ms);
// Forgets the measurements; reads CDI_GPU_KEEP again.
void cdi_gpu_choice_reset();
