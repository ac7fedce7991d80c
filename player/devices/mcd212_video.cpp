// MCD212 plane decoder. Until it lands no line is composed and the published
// field stays empty.
#include "player/devices/mcd212_video.h"

static uint64_t published;

void mcd212_video_reset() { published = 0; }
void mcd212_video_begin_frame(uint32_t, uint32_t, int) {}
void mcd212_video_draw_line(uint32_t, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t* advance_a,
                            uint16_t* advance_b) {
    *advance_a = 0;
    *advance_b = 0;
}
void mcd212_video_end_frame() { published += 1; }
uint32_t mcd212_video_copy_frame(uint32_t*, uint32_t, uint16_t* width, uint16_t* height, uint64_t* sequence) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (sequence) *sequence = published;
    return 0;
}
uint64_t mcd212_video_frame_hash(uint16_t* width, uint16_t* height, uint64_t* sequence) {
    mcd212_video_copy_frame(nullptr, 0, width, height, sequence);
    return 0;
}
