// MCD212 plane decoding and field output.
#pragma once
#include <cstdint>

void mcd212_video_reset();
void mcd212_video_begin_frame(uint32_t width, uint32_t height, int interlace);
void mcd212_video_draw_line(uint32_t addr_a, uint32_t addr_b, uint32_t row, uint16_t width_a,
                            uint16_t width_b, uint16_t* advance_a, uint16_t* advance_b);
void mcd212_video_end_frame();
uint32_t mcd212_video_copy_frame(uint32_t* dst, uint32_t capacity, uint16_t* width,
                                 uint16_t* height, uint64_t* sequence);
uint64_t mcd212_video_frame_hash(uint16_t* width, uint16_t* height, uint64_t* sequence);
