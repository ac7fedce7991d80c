// The CPU raster and the span renderer on 768-wide fields, under a private
// Xvfb with llvmpipe. Counters: ms per field, uploads and draw calls per
// field, the presentation's CPU path (raster and upload) for the same frame,
// and the renderer's time over the CPU raster's and over that path's.
#include <benchmark/benchmark.h>

#include <SDL_opengl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "player/shell/gpu.h"
#include "player/shell/raster.h"
#include "tests/support/xvfb_display.h"

namespace {

XvfbDisplay g_xvfb;  // started by hand: there is no test runner here
SDL_Renderer* g_renderer;
SDL_Texture* g_streaming;
void(APIENTRY* g_finish)();
uint32_t g_seq;

bool open_renderer() {
    if (g_renderer) return true;
    g_xvfb.SetUp();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* w = SDL_CreateWindow("gpu bench", 0, 0, 1536, 1120, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    g_renderer = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!g_renderer) return false;
    g_streaming = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 768, 560);
    g_finish = reinterpret_cast<void(APIENTRY*)()>(SDL_GL_GetProcAddress("glFinish"));
    return g_streaming && g_finish && cdi_gpu_init(g_renderer, g_streaming) == 1;
}

// Bars of `spans` spans a row (8: wide bars; 96: about what a title's
// picture gives, 8 pixels each), or one span per pixel (spans 768), on a
// field of `rows` rows. `salt` changes every row.
RasterFrame* frame(uint32_t spans, uint32_t salt, uint32_t rows = 560) {
    cdi_raster_capture(1);
    const uint32_t width = 768 / spans;
    for (uint32_t r = 0; r < rows; ++r) {
        cdi_raster_begin(r, 768, rows);
        for (uint32_t i = 0; i < spans; ++i)
            cdi_raster_span(width * i, width * i + width, 0xFF000000 | (i * 0x1F1F1Fu + r + salt), 0x101010,
                            40 << 2 | 1);
        cdi_raster_finish();
    }
    std::vector<uint32_t> px(768 * rows);
    cdi_raster_publish(px.data(), 768, rows, ++g_seq);
    return cdi_raster_acquire();
}

double native_ms(const RasterFrame* f) {
    std::vector<uint32_t> px(768 * 560);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) cdi_raster_native(f, px.data(), 768 * 560);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20;
}

// The presentation's CPU path for the same frame: the raster, the upload
// of the streaming texture, and the GL work finished.
double cpu_path_ms(const RasterFrame* f) {
    std::vector<uint32_t> px(768 * 560);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        cdi_raster_native(f, px.data(), 768 * 560);
        SDL_UpdateTexture(g_streaming, nullptr, px.data(), 768 * 4);
        SDL_RenderFlush(g_renderer);
        g_finish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20;
}

void BM_RasterNative(benchmark::State& state) {
    RasterFrame* f = frame(uint32_t(state.range(0)), 0, uint32_t(state.range(1)));
    std::vector<uint32_t> px(768 * 560);
    double total_ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cdi_raster_native(f, px.data(), 768 * 560));
        total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    cdi_raster_release(f);
    state.counters["ms_per_field"] = total_ms / double(state.iterations());
}

uint64_t gpu_counter(const char* key) {
    char buf[1024];
    cdi_gpu_state(buf, sizeof buf);
    const char* at = strstr(buf, key);
    return at ? strtoull(at + strlen(key) + 1, nullptr, 10) : 0;  // past the ':'
}

void BM_GpuRender(benchmark::State& state) {
    if (!open_renderer()) {
        state.SkipWithError("no OpenGL renderer");
        return;
    }
    const uint32_t density = uint32_t(state.range(0));
    const bool changed = state.range(1) != 0;
    const uint32_t spans = uint32_t(state.range(2)), rows = uint32_t(state.range(3));
    RasterFrame* f = frame(spans, 0, rows);
    const double cpu_ms = native_ms(f), path_ms = cpu_path_ms(f);
    cdi_gpu_render(f, density, nullptr);
    g_finish();
    const uint64_t uploads0 = gpu_counter("\"source_uploads\""), draws0 = gpu_counter("\"draw_calls\"");
    double total_ms = 0;
    uint32_t salt = 0;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            cdi_raster_release(f);
            f = frame(spans, ++salt, rows);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cdi_gpu_render(f, density, nullptr));
        g_finish();
        total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    cdi_raster_release(f);
    const double n = double(state.iterations());
    state.counters["ms_per_field"] = total_ms / n;
    state.counters["gpu_cpu_ratio"] = total_ms / n / cpu_ms;
    state.counters["cpu_path_ms"] = path_ms;
    state.counters["gpu_cpu_path_ratio"] = total_ms / n / path_ms;
    state.counters["uploads_per_field"] = double(gpu_counter("\"source_uploads\"") - uploads0) / n;
    state.counters["draw_calls_per_field"] = double(gpu_counter("\"draw_calls\"") - draws0) / n;
}

}  // namespace

// Arguments: spans a row, rows; density, changed, spans a row, rows. The
// shapes: 560 rows of 8 wide bars, and 280 rows of 96 spans (about the
// demo's field).
BENCHMARK(BM_RasterNative)->Args({8, 560})->Args({96, 280})->Args({768, 280})->Unit(benchmark::kMillisecond);
void gpu_args(benchmark::internal::Benchmark* b) {
    for (int density : {1, 2, 4})
        for (int changed : {0, 1}) {
            b->Args({density, changed, 8, 560});
            b->Args({density, changed, 96, 280});
        }
}
BENCHMARK(BM_GpuRender)->Apply(gpu_args)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_xvfb.TearDown();
    return 0;
}
