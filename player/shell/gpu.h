// OpenGL span renderer: draws a published raster frame inside the context of
// SDL's "opengl" renderer at an internal density of 1..64, one integer job
// texture row per video line and one quad (two triangles) per span. Every failure
// ends in the CPU raster path. Main thread only.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "player/shell/raster.h"

int cdi_gpu_init(SDL_Renderer* renderer, SDL_Texture* streaming_texture);
SDL_Texture* cdi_gpu_render(const RasterFrame* frame, uint32_t requested_density, const uint32_t* reference_pixels);
void cdi_gpu_native_fallback(uint32_t width, uint32_t height, uint32_t requested_density);
void cdi_gpu_reset(int device_was_reset);
int cdi_gpu_state(char* buffer, size_t size);

// The GL state the renderer saves and restores around its work.
struct CdiGpuGlState {
    int program, active_texture, texture_2d_unit0, vertex_array, unpack_buffer, indirect_buffer;
    int read_framebuffer, draw_framebuffer;
    int viewport[4], scissor[4];
    unsigned char colour_mask[4];
    unsigned char enabled[9];  // blend, scissor, depth, stencil, cull, dither, sRGB, discard, texture 2D
    int unpack[6];             // alignment, row length, skip pixels, skip rows, swap bytes, LSB first
    bool operator==(const CdiGpuGlState&) const = default;
};
// Reads that state (after a successful cdi_gpu_init); for tests.
void cdi_gpu_read_gl_state(CdiGpuGlState* state);

// Test seam: a texture limit lower than the context's (0 = none).
void cdi_gpu_set_texture_limit_for_test(int limit);
