// Raster job tables: span lists per row, merged as they are built, stored as
// line records that keep their identity while their spans stay the same.
#include "player/shell/raster.h"

#include <cstdlib>
#include <cstring>

// Turns drawing calls for one video row at a time into span records and gathers them into
// reference-counted frames. For a row, begin comes first, then spans, then overlays that cut into
// them, then finish, which stores the row; publish fills rows without a record from the pixels and
// swaps in a new frame. Stored rows carry over to the next frame until replaced. A size change, a
// capture switch or a failed allocation drops the stored rows and the published frame, and the
// failure also turns capture off.
int g_cdi_raster_capture_enabled;

static RasterFrame* published;
// Each non-null entry owns one reference to its line; frames hold their own.
static RasterLine* working[kRasterMaxRows];
static RasterSpan pending[kRasterMaxSpans];
static uint32_t count;
static RasterSpan temporary[kRasterMaxSpans];
static uint64_t epoch;
// Not cleared by a reset, so a number is not reused in a later epoch.
static uint64_t identity;
static uint32_t width, height;
static uint32_t current_row;
static uint32_t failing_allocations;

static void* allocate(size_t bytes) {
    if (failing_allocations > 0) {
        failing_allocations -= 1;
        return nullptr;
    }
    return calloc(1, bytes);
}

void cdi_raster_fail_allocations_for_test(uint32_t n) { failing_allocations = n; }

static void release_line(RasterLine* line) {
    // fetch_sub returns the count before the decrement, so 1 means this was the last holder.
    if (line && line->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) free(line);
}

void cdi_raster_release(RasterFrame* frame) {
    if (!frame || frame->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    for (uint32_t r = 0; r < frame->height; ++r) release_line(frame->lines[r]);
    free(frame);
}

// A frame obtained through acquire survives this, because its holder's reference keeps it and its
// lines alive.
void cdi_raster_reset() {
    cdi_raster_release(published);
    published = nullptr;
    for (RasterLine*& line : working) {
        release_line(line);
        line = nullptr;
    }
    epoch += 1;
    count = 0;
    width = 0;
    height = 0;
}

int cdi_raster_capture(int on) {
    const int want = on ? 1 : 0;
    if (want == g_cdi_raster_capture_enabled) return 0;
    cdi_raster_reset();
    g_cdi_raster_capture_enabled = want;
    return 1;
}

int cdi_raster_capturing() { return g_cdi_raster_capture_enabled; }
uint64_t cdi_raster_epoch() { return epoch; }

static void take_size(uint32_t w, uint32_t h) {
    if (w == width && h == height) return;
    cdi_raster_reset();
    width = w;
    height = h;
}

// The row is range-checked only in finish.
void cdi_raster_begin(uint32_t row, uint32_t w, uint32_t h) {
    if (!g_cdi_raster_capture_enabled) return;
    take_size(w, h);
    current_row = row;
    count = 0;
}

static bool same_look(const RasterSpan& s, uint32_t a, uint32_t b, uint32_t mode) {
    return s.colour_a == a && s.colour_b == b && s.mode == mode;
}

// Appends [x0, x1) to a span list, extending its last span when that one
// ends at x0 with the same colours and mode.
static void append(RasterSpan* list, uint32_t& n, uint32_t x0, uint32_t x1, uint32_t a, uint32_t b,
                   uint32_t mode) {
    // Empty ranges are dropped here, which lets the overlay pass pieces of zero width unchecked.
    if (!(x0 < x1 && x1 <= width)) return;
    if (n > 0) {
        RasterSpan& last = list[n - 1];
        if ((last.x >> 16) == x0 && same_look(last, a, b, mode)) {
            // Only the end in the high half changes: [0, 10) followed by [10, 20) goes from
            // 0x000A0000 to 0x00140000.
            last.x = (last.x & 0xFFFF) | x1 << 16;
            return;
        }
    }
    if (n >= kRasterMaxSpans) return;
    list[n++] = RasterSpan{x0 | x1 << 16, a, b, mode};
}

void cdi_raster_span(uint32_t x0, uint32_t x1, uint32_t colour_a, uint32_t colour_b, uint32_t mode) {
    if (!g_cdi_raster_capture_enabled) return;
    append(pending, count, x0, x1, colour_a, colour_b, mode);
}

void cdi_raster_overlay(uint32_t x0, uint32_t x1, uint32_t colour) {
    if (!g_cdi_raster_capture_enabled || count == 0 || x0 >= width) return;
    if (x1 > width) x1 = width;
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const RasterSpan& s = pending[i];
        const uint32_t s0 = s.x & 0xFFFF, s1 = s.x >> 16;
        if (s1 <= x0 || s0 >= x1) {
            append(temporary, n, s0, s1, s.colour_a, s.colour_b, s.mode);
            continue;
        }
        // A covered span splits into left rest, overlay and right rest: [0, 100) under [40, 60)
        // gives [0, 40), [40, 60) and [60, 100).
        append(temporary, n, s0, x0 > s0 ? x0 : s0, s.colour_a, s.colour_b, s.mode);
        append(temporary, n, s0 > x0 ? s0 : x0, s1 < x1 ? s1 : x1, colour, 0, 0);
        append(temporary, n, x1, s1, s.colour_a, s.colour_b, s.mode);
    }
    memcpy(pending, temporary, n * sizeof(RasterSpan));
    count = n;
}

static void store_row(uint32_t row) {
    RasterLine* old = working[row];
    // An unchanged row keeps its record and thus its identity.
    if (old && old->count == count && memcmp(old->spans, pending, count * sizeof(RasterSpan)) == 0) return;
    // A changed row gets a new record instead of an edit in place, since published frames may
    // still share the old one.
    auto* line = static_cast<RasterLine*>(allocate(sizeof(RasterLine) + count * sizeof(RasterSpan)));
    if (!line) {
        // The reset already releases the old line, so this path must return before the release
        // below.
        cdi_raster_reset();
        g_cdi_raster_capture_enabled = 0;
        return;
    }
    line->count = count;
    line->identity = ++identity;
    memcpy(line->spans, pending, count * sizeof(RasterSpan));
    line->refs.store(1, std::memory_order_release);
    working[row] = line;
    release_line(old);
}

void cdi_raster_finish() {
    if (!g_cdi_raster_capture_enabled || count == 0) return;
    if (current_row >= height || current_row >= kRasterMaxRows) return;
    store_row(current_row);
}

void cdi_raster_publish(const uint32_t* pixels, uint32_t w, uint32_t h, uint64_t sequence) {
    // The width limit guarantees that a row whose pixels all differ, one span per pixel, still
    // fits the pending list.
    if (!g_cdi_raster_capture_enabled || h < 1 || h > kRasterMaxRows || w < 1 || w > kRasterMaxSpans) return;
    take_size(w, h);
    // store_row turns capture off when an allocation fails, hence the check on each pass and again
    // after the loop.
    for (uint32_t r = 0; r < h && g_cdi_raster_capture_enabled; ++r) {
        if (working[r]) continue;
        // A row no line draw described: its runs of equal pixels.
        const uint32_t* row = pixels + size_t(r) * w;
        count = 0;
        for (uint32_t x = 0; x < w;) {
            uint32_t end = x + 1;
            while (end < w && row[end] == row[x]) ++end;
            append(pending, count, x, end, row[x], 0, 0);
            x = end;
        }
        store_row(r);
    }
    if (!g_cdi_raster_capture_enabled) return;
    auto* frame = static_cast<RasterFrame*>(allocate(sizeof(RasterFrame)));
    if (!frame) {
        cdi_raster_reset();
        g_cdi_raster_capture_enabled = 0;
        return;
    }
    frame->width = uint16_t(w);
    frame->height = uint16_t(h);
    frame->sequence = sequence;
    frame->epoch = epoch;
    for (uint32_t r = 0; r < h; ++r) {
        // The frame's own reference keeps the line alive when store_row later replaces it in the
        // working table.
        working[r]->refs.fetch_add(1, std::memory_order_relaxed);
        frame->lines[r] = working[r];
    }
    frame->refs.store(1, std::memory_order_release);
    RasterFrame* previous = published;
    published = frame;
    cdi_raster_release(previous);
}

// The caller owns the returned reference and gives it back with cdi_raster_release. Null before
// the first publish and after a reset.
RasterFrame* cdi_raster_acquire() {
    if (!published) return nullptr;
    published->refs.fetch_add(1, std::memory_order_relaxed);
    return published;
}

uint32_t cdi_raster_color(const RasterSpan& span) {
    const uint32_t mode = span.mode & 3;
    if (mode == 0) return span.colour_a;
    const int wa = int((span.mode >> 2) & 63), wb = int((span.mode >> 8) & 63);
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((span.colour_a >> shift) & 255);
        // The weight scales the distance from level 16, with 63 as full: a = 142 at weight 31
        // gives 126 * 31 / 63 + 16 = 78. With one colour the result stays between 16 and a, so it
        // needs no clamp.
        int c = (a - 16) * wa / 63 + 16;
        if (mode == 2) {
            const int b = int((span.colour_b >> shift) & 255);
            c = (a - 16) * wa / 63 + (b - 16) * wb / 63 + 16;
            // Two weighted colours can leave the byte range: 255 and 255 at full weight add up to
            // 494, stored as 255.
            c = c < 0 ? 0 : c > 255 ? 255 : c;
        }
        out |= uint32_t(c) << shift;
    }
    return out;
}

int cdi_raster_native(const RasterFrame* frame, uint32_t* pixels, uint32_t capacity) {
    if (!frame || !pixels) return 0;
    const uint32_t w = frame->width, h = frame->height;
    if (capacity < w * h) return 0;
    // All rows are checked before the first write, so a refused frame leaves the pixels untouched.
    for (uint32_t r = 0; r < h; ++r)
        if (!frame->lines[r]) return 0;
    for (uint32_t r = 0; r < h; ++r) {
        const RasterLine* line = frame->lines[r];
        uint32_t* row = pixels + size_t(r) * w;
        for (uint32_t i = 0; i < line->count; ++i) {
            const RasterSpan& s = line->spans[i];
            const uint32_t x0 = s.x & 0xFFFF, x1 = s.x >> 16;
            const uint32_t c = cdi_raster_color(s);
            for (uint32_t x = x0; x < x1 && x < w; ++x) row[x] = c;
        }
    }
    return 1;
}
