// MCD212 decoder state and the line draw. Each active line decodes both
// planes; composing them into a field comes with line composition, so the
// published field stays empty for now.
#include "player/devices/mcd212_video.h"

#include "player/devices/mcd212_decoder.h"

struct Mcd212Video {
    Mcd212Regs regs;  // the leading block a line snapshot compares
    uint32_t line[2][kMcd212LinePixels];
    uint16_t width, height;
    uint64_t published_fields;
};

Mcd212Video video;

Mcd212Regs& mcd212_regs() { return video.regs; }
uint32_t* mcd212_plane_line(uint32_t plane) { return video.line[plane]; }
uint32_t mcd212_frame_width() { return video.width; }
uint64_t mcd212_published_fields() { return video.published_fields; }

void mcd212_video_reset() {
    video = Mcd212Video{};
    for (Mcd212PlaneRegs& p : video.regs.plane) {
        p.mosaic = 1;
        p.hold_count = 1;
    }
    video.regs.mixing = 1;
    video.width = 768;
    video.height = 280;
}

void mcd212_video_begin_frame(uint32_t width, uint32_t height, int interlace) {
    const uint32_t w = 2 * width, h = interlace ? 2 * height : height;
    if (width > 384 || h > 560) mcd212_video_fatal("invalid display geometry", w << 16 | h);
    video.width = uint16_t(w);
    video.height = uint16_t(h);
}

void mcd212_video_draw_line(uint32_t addr_a, uint32_t addr_b, uint32_t, uint16_t width_a, uint16_t width_b,
                            uint16_t* advance_a, uint16_t* advance_b) {
    const uint32_t bytes_a = decode_plane(0, addr_a, addr_b, width_a);
    mcd212_pixel_hold(0);
    const uint32_t bytes_b = decode_plane(1, addr_b, addr_a, width_b);
    mcd212_pixel_hold(1);
    *advance_a = uint16_t(video.regs.plane[1].method == kMethodRgb555 ? bytes_b : bytes_a);
    *advance_b = uint16_t(bytes_b);
}

void mcd212_video_end_frame() { video.published_fields += 1; }

uint32_t mcd212_video_copy_frame(uint32_t*, uint32_t, uint16_t* width, uint16_t* height, uint64_t* sequence) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (sequence) *sequence = video.published_fields;
    return 0;
}

uint64_t mcd212_video_frame_hash(uint16_t* width, uint16_t* height, uint64_t* sequence) {
    mcd212_video_copy_frame(nullptr, 0, width, height, sequence);
    return 0;
}
