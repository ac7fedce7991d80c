// Raster job tables: each composed video line as a short list of spans (one
// colour, or a weighted mix of two), kept as reference-counted line records,
// and one frame record per published field for the span renderer or the
// CPU raster path. Main thread only; reference counts are atomic so that a
// frame may be held while the next one is built.
#pragma once
#include <atomic>
#include <cstdint>

inline constexpr uint32_t kRasterMaxSpans = 768;
inline constexpr uint32_t kRasterMaxRows = 560;

// The layout is also the texel layout of the renderer's job texture.
struct RasterSpan {
    uint32_t x;         // x0 | x1 << 16: the half-open range [x0, x1)
    uint32_t colour_a;  // 0xAARRGGBB
    uint32_t colour_b;  // RGB in the low 24 bits
    uint32_t mode;      // bits 0-1 mode, 2-7 weight of A, 8-13 weight of B
};

struct RasterLine {
    std::atomic<int32_t> refs;
    uint32_t count;  // 1..768
    uint64_t identity;
    RasterSpan spans[];  // count entries, in order of x
};

struct RasterFrame {
    std::atomic<int32_t> refs;
    uint16_t width, height;
    uint64_t sequence;
    uint64_t epoch;
    RasterLine* lines[kRasterMaxRows];  // the first `height` are set
};

extern int g_cdi_raster_capture_enabled;

int cdi_raster_capture(int on);
int cdi_raster_capturing();
uint64_t cdi_raster_epoch();
void cdi_raster_begin(uint32_t row, uint32_t width, uint32_t height);
void cdi_raster_span(uint32_t x0, uint32_t x1, uint32_t colour_a, uint32_t colour_b, uint32_t mode);
void cdi_raster_overlay(uint32_t x0, uint32_t x1, uint32_t colour);
void cdi_raster_finish();
void cdi_raster_publish(const uint32_t* pixels, uint32_t width, uint32_t height, uint64_t sequence);
RasterFrame* cdi_raster_acquire();
void cdi_raster_release(RasterFrame* frame);
void cdi_raster_reset();
uint32_t cdi_raster_color(const RasterSpan& span);
int cdi_raster_native(const RasterFrame* frame, uint32_t* pixels, uint32_t capacity);

// Test seam: the next `count` allocations of line or frame records fail.
void cdi_raster_fail_allocations_for_test(uint32_t count);
