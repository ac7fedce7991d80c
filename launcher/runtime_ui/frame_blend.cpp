// Frame blend: each pixel becomes the rounded-down mean of itself and the
// same pixel of the remembered frame, byte by byte.
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "launcher/runtime_ui/frame_filter_buffer.h"
#include "launcher/runtime_ui/recomp_frame_filters.h"

static inline uint32_t blend_pixel(uint32_t a, uint32_t b) {
    // Shared bits plus half of the differing ones, which never carries between bytes. The mask
    // drops the bit each byte shifts into its lower neighbour. For 0x05 and 0x08: 0 + (0x0D >> 1)
    // = 6.
    return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu);
}

// Blends one row in place; with `remember` the unblended row replaces `prev`.
static void blend_row(uint32_t* row, uint32_t* prev, int32_t width, bool remember) {
    int32_t x = 0;
#if defined(__SSE2__)
    // The formula of blend_pixel on four pixels at once; both must give the same result, since the
    // row's tail uses the scalar one.
    const __m128i low7 = _mm_set1_epi32(0x7F7F7F7F);
    for (; x + 4 <= width; x += 4) {
        __m128i a = _mm_loadu_si128((const __m128i*)(row + x));
        __m128i b = _mm_loadu_si128((const __m128i*)(prev + x));
        __m128i half = _mm_and_si128(_mm_srli_epi32(_mm_xor_si128(a, b), 1), low7);
        _mm_storeu_si128((__m128i*)(row + x), _mm_add_epi32(_mm_and_si128(a, b), half));
        // a was loaded before the row was overwritten, so the unblended pixels are kept.
        if (remember) _mm_storeu_si128((__m128i*)(prev + x), a);
    }
#else
    for (; x + 4 <= width; x += 4) {
        uint32_t a[4], b[4];
        for (int i = 0; i < 4; ++i) a[i] = row[x + i], b[i] = prev[x + i];
        for (int i = 0; i < 4; ++i) row[x + i] = blend_pixel(a[i], b[i]);
        if (remember)
            for (int i = 0; i < 4; ++i) prev[x + i] = a[i];
    }
#endif
    // The last width % 4 pixels: for width 10, columns 8 and 9.
    for (; x < width; ++x) {
        uint32_t a = row[x];
        row[x] = blend_pixel(a, prev[x]);
        if (remember) prev[x] = a;
    }
}

static void blend_frame(RecompFrameBlend* blend, uint32_t* pixels, size_t stride, bool remember) {
    // The remembered frame is packed at width pixels per row, whatever the stride of the caller's
    // picture.
    for (int32_t y = 0; y < blend->height; ++y)
        blend_row(frame_filter_row(pixels, stride, y), blend->previous + (size_t)y * (size_t)blend->width,
                  blend->width, remember);
}

// Sets the buffer up for a new size; false (nothing changed) when it cannot grow.
static bool blend_resize(RecompFrameBlend* blend, int32_t width, int32_t height) {
    if (!frame_filter_grow(&blend->previous, &blend->capacity, width, height)) return false;
    blend->width = width;
    blend->height = height;
    // The buffer's contents do not belong to the new size, so they must not be blended until a
    // frame is stored.
    blend->valid = 0;
    return true;
}

extern "C" {

RecompFrameBlend* recomp_frame_blend_create(void) {
    // Zeroed, so the first frame finds no buffer and goes through blend_resize.
    return (RecompFrameBlend*)calloc(1, sizeof(RecompFrameBlend));
}

void recomp_frame_blend_destroy(RecompFrameBlend* blend) {
    if (!blend) return;
    free(blend->previous);
    free(blend);
}

void recomp_frame_blend_reset(RecompFrameBlend* blend) {
    // Keeps the buffer; the next apply stores its frame without blending.
    if (blend) blend->valid = 0;
}

// Returns 1 when the picture was blended. The unblended input is remembered, so each result mixes
// just two received frames and older ones leave no trail.
int recomp_frame_blend_apply(RecompFrameBlend* blend, uint32_t* pixels, int32_t width, int32_t height,
                             size_t stride) {
    if (!blend || !frame_filter_args_ok(pixels, width, height, stride)) return 0;
    bool same = width == blend->width && height == blend->height && blend->previous;
    if (same && blend->valid) {
        blend_frame(blend, pixels, stride, true);
        return 1;
    }
    // After a reset at the same size the buffer is reused and only refilled.
    if (!same && !blend_resize(blend, width, height)) return 0;
    frame_filter_store(blend->previous, pixels, width, height, stride);
    blend->valid = 1;
    return 0;
}

// Blends against the remembered frame without replacing it, so repeated calls mix with the same
// picture. It never stores a frame; that takes recomp_frame_blend_apply.
int recomp_frame_blend_apply_holding(RecompFrameBlend* blend, uint32_t* pixels, int32_t width, int32_t height,
                                     size_t stride) {
    if (!blend || !frame_filter_args_ok(pixels, width, height, stride)) return 0;
    bool same = width == blend->width && height == blend->height && blend->previous;
    if (!same) {
        // The result does not matter here: either way there is no frame of this size to blend
        // with.
        blend_resize(blend, width, height);
        return 0;
    }
    if (!blend->valid) return 0;
    blend_frame(blend, pixels, stride, false);
    return 1;
}

}
