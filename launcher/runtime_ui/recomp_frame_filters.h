/* Output filters a game host may run on its ARGB8888 frame before presenting
 * it: a blend with the previous frame, and a guard that damps bright flashes.
 * Frames are 32-bit words 0xAARRGGBB in machine order, rows `stride` bytes
 * apart; only the first 4 * width bytes of a row are pixels. */
#ifndef RECOMP_FRAME_FILTERS_H
#define RECOMP_FRAME_FILTERS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RecompFrameBlend {
    uint32_t* previous; /* remembered frame, width pixels per row */
    size_t capacity;    /* pixels the buffer holds */
    int32_t width;
    int32_t height;
    int32_t valid; /* 1 when previous holds a frame of the current size */
} RecompFrameBlend;

RecompFrameBlend* recomp_frame_blend_create(void);
void recomp_frame_blend_destroy(RecompFrameBlend* blend);
void recomp_frame_blend_reset(RecompFrameBlend* blend);
/* Blends the frame with the remembered one and remembers the frame as given;
 * 1 when it blended. */
int recomp_frame_blend_apply(RecompFrameBlend* blend, uint32_t* pixels, int32_t width, int32_t height,
                             size_t stride);
/* Blends against the remembered frame and keeps it; never remembers. */
int recomp_frame_blend_apply_holding(RecompFrameBlend* blend, uint32_t* pixels, int32_t width, int32_t height,
                                     size_t stride);

typedef struct RecompFlashGuard {
    uint32_t* previous_output; /* last frame shown, tightly packed */
    size_t capacity;
    int32_t width;
    int32_t height;
    int32_t primed;
    int32_t limit; /* largest change of a channel mean per frame, 0..255 */
    int32_t output_mean[3]; /* blue, green, red */
    int32_t input_mean[3];
    int32_t damped_run;
    int32_t direction;
    int32_t guard_frames;
    uint64_t frames;
    uint64_t damped_frames;
    uint64_t flashes;
    int32_t max_swing;
} RecompFlashGuard;

typedef struct RecompFlashGuardStats {
    uint64_t frames;
    uint64_t damped_frames;
    uint64_t flashes;
    uint32_t max_swing;
    uint32_t guard_active;
} RecompFlashGuardStats;

RecompFlashGuard* recomp_flash_guard_create(void);
void recomp_flash_guard_destroy(RecompFlashGuard* guard);
void recomp_flash_guard_set_limit(RecompFlashGuard* guard, int32_t limit);
int32_t recomp_flash_guard_get_limit(const RecompFlashGuard* guard);
void recomp_flash_guard_reset(RecompFlashGuard* guard);
/* 1 when the frame was damped (changed in place). */
int recomp_flash_guard_apply(RecompFlashGuard* guard, uint32_t* pixels, int32_t width, int32_t height,
                             size_t stride);
void recomp_flash_guard_get_stats(const RecompFlashGuard* guard, RecompFlashGuardStats* out);

#ifdef __cplusplus
}
#endif

#endif
