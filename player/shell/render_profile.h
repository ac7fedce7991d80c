// Render profile: optional measurement of the presentation path (switched on
// by CDI_GPU_PROFILE): frames, uploads, CPU time, three GPU sections timed
// with timestamp queries, and read-backs compared with the CPU raster.
// Without CDI_GPU_PROFILE every call returns at once. Main thread only.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>

int cdi_render_profile_init(SDL_Renderer* renderer, SDL_Texture* texture);
int cdi_render_profile_enabled();
int cdi_render_profile_wants_readback(uint64_t sequence);
void cdi_render_profile_frame();
void cdi_render_profile_begin(int section);  // 0 upload, 1 drawing, 2 copy to the window
void cdi_render_profile_end(int section);
void cdi_render_profile_upload(uint64_t bytes);
// Fields the presentation left out (never drawn): "skipped_fields".
void cdi_render_profile_skipped(uint64_t fields);
void cdi_render_profile_readback(SDL_Renderer* renderer, const uint32_t* reference, uint32_t width,
                                 uint32_t height, uint64_t sequence);
uint64_t cdi_render_profile_finish();
int cdi_render_profile_state(char* buffer, size_t size);
void cdi_render_profile_shutdown();
void cdi_render_profile_context_lost();

// "[render] profile state " and the state text as one line on standard
// error, when profiling is on (the frontend's shutdown calls it).
void cdi_render_profile_print_state();

// Test seam: end queries report their result as not yet available.
void cdi_render_profile_hold_queries_for_test(int hold);
