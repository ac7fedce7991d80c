// MCD212 line composition and field output.
#pragma once
#include <cstdint>

void mcd212_video_reset();
void mcd212_video_begin_frame(uint32_t width, uint32_t height, int interlace);
void mcd212_video_draw_line(uint32_t addr_a, uint32_t addr_b, uint32_t row, uint16_t width_a,
                            uint16_t width_b, uint16_t* advance_a, uint16_t* advance_b);
void mcd212_video_end_frame();

// Readers of the published field; safe from any thread (they retry while a
// field is being published). Outputs may be null.
uint32_t mcd212_video_copy_frame(uint32_t* dst, uint32_t capacity, uint16_t* width,
                                 uint16_t* height, uint64_t* sequence);
uint32_t mcd212_video_copy_changed_frame(uint32_t* dst, uint32_t capacity, uint64_t known_changes,
                                         uint16_t* width, uint16_t* height, uint64_t* sequence,
                                         uint64_t* changes);
uint64_t mcd212_video_frame_hash(uint16_t* width, uint16_t* height, uint64_t* sequence);

// Span jobs for the renderer; switching them on recomposes every row once.
void mcd212_video_capture_raster(int on);

struct Mcd212CursorInfo {
    uint16_t x, y;
    uint16_t pattern[16];  // bit 15 leftmost
    uint32_t control;      // bit 23 enable, 22 complement when off, 15 half-width pixels, 0-3 colour
    uint8_t on_period, off_period;
};
void mcd212_video_debug_cursor(Mcd212CursorInfo* info);

struct Mcd212VideoDebugState {
    uint8_t method[2], file_type[2], depth[2];
    uint64_t line_hash[2];  // FNV-1a of each plane's line buffer
    uint16_t width, height;
    uint64_t lines_drawn, lines_direct, lines_reused;
};
void mcd212_video_debug_state(Mcd212VideoDebugState* state);
void mcd212_video_debug_clut(uint32_t clut[256]);
