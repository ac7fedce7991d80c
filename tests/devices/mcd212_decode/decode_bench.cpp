// decode_plane on one 768-pixel line per method. Goal: under 3 us a line.
#include <benchmark/benchmark.h>

#include <cstring>

#include "player/core/memory.h"
#include "player/devices/mcd212_decoder.h"
#include "player/devices/mcd212_video.h"

namespace {

// Times decode_plane on one prepared line per pixel format. Each benchmark calls setup, which
// resets the video state and then fills the plane registers, the colour table and 4096 bytes at
// $1000 in both banks; run then decodes that same line over and over. The order matters: the
// run-length cases overwrite setup's bytes in bank 1 with their own stream before run starts.
void setup(uint32_t plane, uint8_t method, uint8_t file_type) {
    mcd212_video_reset();
    Mcd212PlaneRegs& p = mcd212_regs().plane[plane];
    p.method = method;
    p.file_type = file_type;
    p.dyuv_start = 0x10A060;
    for (uint32_t i = 0; i < 256; ++i) mcd212_regs().clut[i] = 0xFF000000u | i * 0x010101u;
    for (uint32_t i = 0; i < 4096; ++i) g_ram0[0x1000 + i] = uint8_t(i * 37);
    for (uint32_t i = 0; i < 4096; ++i) g_ram1[0x1000 + i] = uint8_t(i * 11);
}

void run(benchmark::State& state, uint32_t plane, uint32_t width) {
    // Plane 0 has its line in bank 0 and plane 1 in bank 1. The opposite address goes along as the
    // second source, from which RGB 5:5:5 takes its high bytes.
    const uint32_t a = plane ? 0x201000 : 0x1000, b = plane ? 0x1000 : 0x201000;
    uint32_t bytes = 0;
    for (auto _ : state) {
        bytes = decode_plane(plane, a, b, width);
        benchmark::DoNotOptimize(mcd212_plane_line(plane)[767]);
    }
    state.counters["bytes"] = bytes;
}

void BM_DecodeClut8(benchmark::State& s) { setup(0, kMethodClut8, kFileBitmap); run(s, 0, 768); }
void BM_DecodeClut8Doubled(benchmark::State& s) { setup(0, kMethodClut8, kFileBitmap); run(s, 0, 384); }
void BM_DecodeClut4(benchmark::State& s) { setup(0, kMethodClut4, kFileBitmap); run(s, 0, 384); }
void BM_DecodeDyuv(benchmark::State& s) { setup(0, kMethodDyuv, kFileBitmap); run(s, 0, 768); }
void BM_DecodeDyuvDoubled(benchmark::State& s) { setup(0, kMethodDyuv, kFileBitmap); run(s, 0, 384); }
void BM_DecodeRgb555(benchmark::State& s) { setup(1, kMethodRgb555, kFileBitmap); run(s, 1, 384); }

// Runs of two pixels (a count byte each), then one run over the whole line.
void BM_DecodeRunLengthShortRuns(benchmark::State& s) {
    setup(1, kMethodClut7, kFileRunLength);
    // At width 768 a pair covers two pixels, so the first 384 pairs fill the line and a decode
    // reads 768 of the 1536 bytes written.
    for (uint32_t i = 0; i < 768; ++i) {
        g_ram1[0x1000 + 2 * i] = uint8_t(0x80 | (i & 127));
        g_ram1[0x1000 + 2 * i + 1] = 2;
    }
    run(s, 1, 768);
}
void BM_DecodeRunLengthOneRun(benchmark::State& s) {
    setup(1, kMethodClut7, kFileRunLength);
    g_ram1[0x1000] = 0x85;
    // Count 0 runs to the end of the line, so two bytes give 768 pixels.
    g_ram1[0x1001] = 0;
    run(s, 1, 768);
}

}  // namespace

BENCHMARK(BM_DecodeClut8);
BENCHMARK(BM_DecodeClut8Doubled);
BENCHMARK(BM_DecodeClut4);
BENCHMARK(BM_DecodeDyuv);
BENCHMARK(BM_DecodeDyuvDoubled);
BENCHMARK(BM_DecodeRgb555);
BENCHMARK(BM_DecodeRunLengthShortRuns);
BENCHMARK(BM_DecodeRunLengthOneRun);
BENCHMARK_MAIN();
