// Flash guard: measures each frame's channel means on a sparse grid, spots
// large brightness swings that reverse, and while they go on (and for a
// guard window after) moves the shown picture toward the new frame by about
// `limit` per frame.
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "launcher/runtime_ui/frame_filter_buffer.h"
#include "launcher/runtime_ui/recomp_frame_filters.h"

// Frames the guard stays active after the latest reversal.
static const int32_t kGuardWindow = 44;
// In channel levels of 0 to 255.
static const int32_t kDefaultLimit = 12;

static void guard_divide(const uint32_t sums[3], int32_t width, int32_t height, int32_t out[3]) {
    // Both counts round up because column 0 and row 0 are always sampled: 10 by 5 pixels give 3 *
    // 3 = 9 samples. An empty picture would divide by zero.
    uint64_t samples = (uint64_t)((width + 3) / 4) * (uint64_t)((height + 1) / 2);
    for (int c = 0; c < 3; ++c) out[c] = (int32_t)(sums[c] / samples);
}

static inline void guard_sample(uint32_t p, uint32_t sums[3]) {
    sums[0] += p & 0xFF;
    sums[1] += (p >> 8) & 0xFF;
    sums[2] += (p >> 16) & 0xFF;
}

// Blue, green and red means over columns 0, 4, 8, ... of rows 0, 2, 4, ...
static void guard_means(uint32_t* pixels, int32_t width, int32_t height, size_t stride, int32_t out[3]) {
    uint32_t sums[3] = {0, 0, 0};
    for (int32_t y = 0; y < height; y += 2) {
        const uint32_t* row = frame_filter_row(pixels, stride, y);
        int32_t x = 0;
        // Blocks of 64 pixels (16 samples) with a fixed trip count.
        for (; x + 64 <= width; x += 64) {
            uint32_t block[3] = {0, 0, 0};
            for (int i = 0; i < 64; i += 4) guard_sample(row[x + i], block);
            for (int c = 0; c < 3; ++c) sums[c] += block[c];
        }
        // x is a multiple of 64 here, so the remaining columns stay on the same grid.
        for (; x < width; x += 4) guard_sample(row[x], sums);
    }
    guard_divide(sums, width, height, out);
}

static inline uint32_t damp_pixel(uint32_t now, uint32_t prev, int32_t f) {
    uint32_t result = now & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        int32_t n = (int32_t)((now >> shift) & 0xFF), p = (int32_t)((prev >> shift) & 0xFF);
        // The shift rounds down, so a small fall still moves by one level while an equally small
        // rise may not move: with f = 1, a difference of -1 gives -1 and +1 gives 0. Alpha comes
        // from the new frame.
        result |= (uint32_t)(p + (((n - p) * f) >> 8)) << shift;
    }
    return result;
}

// Moves every pixel toward the new frame by f/256 of the way from the last
// shown one; the result goes to the frame and to `previous_output`, and its
// means (measured on the way, on the same grid) to `output_mean`.
static void guard_damp(RecompFlashGuard* guard, uint32_t* pixels, size_t stride, int32_t f) {
    int32_t width = guard->width;
    uint32_t sums[3] = {0, 0, 0};
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // (d * f) >> 8 is the high half of (2d) * (128f); both fit 16 bits.
    const __m128i factor = _mm_set1_epi16((short)(f << 7));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alpha = _mm_set1_epi32((int)0xFF000000u);
#endif
    for (int32_t y = 0; y < guard->height; ++y) {
        uint32_t* row = frame_filter_row(pixels, stride, y);
        uint32_t* prev = guard->previous_output + (size_t)y * (size_t)width;
        // Same rows as guard_means, so output and input means can be compared.
        bool sampled = (y & 1) == 0;
        int32_t x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            __m128i now = _mm_loadu_si128((const __m128i*)(row + x));
            __m128i old = _mm_loadu_si128((const __m128i*)(prev + x));
            __m128i old_lo = _mm_unpacklo_epi8(old, zero), old_hi = _mm_unpackhi_epi8(old, zero);
            // Bytes are widened to 16 bits because the differences run from -255 to 255.
            __m128i d_lo = _mm_sub_epi16(_mm_unpacklo_epi8(now, zero), old_lo);
            __m128i d_hi = _mm_sub_epi16(_mm_unpackhi_epi8(now, zero), old_hi);
            __m128i r_lo = _mm_add_epi16(old_lo, _mm_mulhi_epi16(_mm_add_epi16(d_lo, d_lo), factor));
            __m128i r_hi = _mm_add_epi16(old_hi, _mm_mulhi_epi16(_mm_add_epi16(d_hi, d_hi), factor));
            __m128i r = _mm_packus_epi16(r_lo, r_hi);
            // The alpha lane was damped with the colours, so it is replaced by the new frame's
            // alpha.
            r = _mm_or_si128(_mm_and_si128(r, colour), _mm_and_si128(now, alpha));
            _mm_storeu_si128((__m128i*)(row + x), r);
            _mm_storeu_si128((__m128i*)(prev + x), r);
            // x is a multiple of 4, so the lowest lane is the grid column.
            if (sampled) guard_sample((uint32_t)_mm_cvtsi128_si32(r), sums);
        }
#else
        for (; x + 4 <= width; x += 4) {
            uint32_t r[4];
            for (int i = 0; i < 4; ++i) r[i] = damp_pixel(row[x + i], prev[x + i], f);
            for (int i = 0; i < 4; ++i) row[x + i] = prev[x + i] = r[i];
            if (sampled) guard_sample(r[0], sums);
        }
#endif
        for (; x < width; ++x) {
            row[x] = prev[x] = damp_pixel(row[x], prev[x], f);
            if (sampled && (x & 3) == 0) guard_sample(row[x], sums);
        }
    }
    // Means of the pixels as shown, rounding included, against which the next frame is measured.
    guard_divide(sums, width, guard->height, guard->output_mean);
}

static inline int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

static inline void guard_count_down(RecompFlashGuard* guard) {
    if (guard->guard_frames > 0) --guard->guard_frames;
}

// Watches the swing between the last two received frames for a reversal.
static void guard_detect(RecompFlashGuard* guard, const int32_t m[3]) {
    int32_t swing = 0, total = 0;
    for (int c = 0; c < 3; ++c) {
        int32_t d = m[c] - guard->input_mean[c];
        // The size of the swing is that of the channel that moved most; its direction comes from
        // the sum of all three.
        if (magnitude(d) > swing) swing = magnitude(d);
        total += d;
    }
    if (swing > guard->max_swing) guard->max_swing = swing;
    // Small or balanced changes leave direction alone, so a rise, some quiet frames and then a
    // fall still count as a reversal.
    if (total == 0 || swing < guard->limit) {
        guard_count_down(guard);
        return;
    }
    int32_t s = total > 0 ? 1 : -1;
    if (guard->direction != 0 && guard->direction != s) {
        // A reversal inside a running window restarts it without counting another flash.
        if (guard->guard_frames == 0) ++guard->flashes;
        guard->direction = s;
        guard->guard_frames = kGuardWindow;
    } else {
        guard->direction = s;
        guard_count_down(guard);
    }
}

// Lets the frame through unchanged and records it, with its means, as the last shown picture.
static void guard_show(RecompFlashGuard* guard, uint32_t* pixels, size_t stride, const int32_t m[3]) {
    frame_filter_store(guard->previous_output, pixels, guard->width, guard->height, stride);
    for (int c = 0; c < 3; ++c) guard->output_mean[c] = m[c];
}

extern "C" {

RecompFlashGuard* recomp_flash_guard_create(void) {
    // Zeroed memory means no buffer, size 0 by 0 and not primed, so the first accepted frame sets
    // everything up.
    RecompFlashGuard* guard = (RecompFlashGuard*)calloc(1, sizeof(RecompFlashGuard));
    if (guard) guard->limit = kDefaultLimit;
    return guard;
}

void recomp_flash_guard_destroy(RecompFlashGuard* guard) {
    if (!guard) return;
    free(guard->previous_output);
    free(guard);
}

void recomp_flash_guard_set_limit(RecompFlashGuard* guard, int32_t limit) {
    // 0 switches the guard off: apply then returns before touching the picture or its state.
    if (guard) guard->limit = limit < 0 ? 0 : limit > 255 ? 255 : limit;
}

int32_t recomp_flash_guard_get_limit(const RecompFlashGuard* guard) {
    return guard ? guard->limit : 0;
}

// Forgets the picture history but keeps the buffer, the limit and the statistics. The next frame
// is shown as it is.
void recomp_flash_guard_reset(RecompFlashGuard* guard) {
    if (!guard) return;
    guard->primed = 0;
    guard->damped_run = 0;
    guard->direction = 0;
    guard->guard_frames = 0;
}

// Returns 1 only when the pixels were changed.
int recomp_flash_guard_apply(RecompFlashGuard* guard, uint32_t* pixels, int32_t width, int32_t height,
                             size_t stride) {
    if (!guard || !frame_filter_args_ok(pixels, width, height, stride) || guard->limit <= 0) return 0;
    if (width != guard->width || height != guard->height || !guard->previous_output) {
        // On failure the old width and height stay, so the next frame of the new size tries again.
        if (!frame_filter_grow(&guard->previous_output, &guard->capacity, width, height)) return 0;
        guard->width = width;
        guard->height = height;
        recomp_flash_guard_reset(guard);
    }
    ++guard->frames;
    int32_t m[3];
    guard_means(pixels, width, height, stride, m);
    // With nothing to compare against, the first frame passes unchanged and seeds both the input
    // and output means.
    if (!guard->primed) {
        guard_count_down(guard);
        for (int c = 0; c < 3; ++c) guard->input_mean[c] = m[c];
        guard_show(guard, pixels, stride, m);
        guard->primed = 1;
        guard->damped_run = 0;
        return 0;
    }
    // Must run before the loop below overwrites input_mean, which still holds the previous
    // received frame.
    guard_detect(guard, m);
    int32_t change = 0;
    for (int c = 0; c < 3; ++c) {
        guard->input_mean[c] = m[c];
        // Measured from what was last shown, not last received, so a damped picture keeps catching
        // up.
        if (magnitude(m[c] - guard->output_mean[c]) > change) change = magnitude(m[c] - guard->output_mean[c]);
    }
    // Outside the guard window at most two frames in a row are damped and the third passes whole,
    // so a plain scene cut is only briefly softened. Inside it, damping goes on as long as the gap
    // exceeds the limit.
    if (change > guard->limit && (guard->damped_run <= 1 || guard->guard_frames > 0)) {
        // The share of the gap that comes to about limit levels: limit 12 and change 100 give f =
        // 30, a step of about 11.
        int32_t f = guard->limit * 256 / change;
        f = f < 1 ? 1 : f > 255 ? 255 : f;
        guard_damp(guard, pixels, stride, f);
        ++guard->damped_run;
        ++guard->damped_frames;
        return 1;
    }
    guard->damped_run = 0;
    guard_show(guard, pixels, stride, m);
    return 0;
}

void recomp_flash_guard_get_stats(const RecompFlashGuard* guard, RecompFlashGuardStats* out) {
    if (!out) return;
    *out = RecompFlashGuardStats{};
    if (!guard) return;
    out->frames = guard->frames;
    out->damped_frames = guard->damped_frames;
    out->flashes = guard->flashes;
    out->max_swing = (uint32_t)guard->max_swing;
    out->guard_active = guard->guard_frames > 0 ? 1u : 0u;
}

}
