// One 768 x 280 field through the board clock, all its work included (line
// draws, composition, the line cache, publication). Registers are set
// directly; the line-data addresses are set back before every field.
#include <benchmark/benchmark.h>

#include <cstring>

#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_decoder.h"
#include "player/devices/mcd212_video.h"
#include "player/devices/periph.h"

namespace {

constexpr uint32_t kRowsA = 0x010000;  // plane A: 280 rows of 384 bytes
constexpr uint32_t kRowsB = 0x210000;  // plane B: 280 run-length rows of 96 bytes
// 48 runs of 2 bytes; at 8 pixels a run they fill the 384 plane pixels of a row.
constexpr uint32_t kRowBytesB = 96;

void reg16(uint32_t slot, uint16_t v) { mcd212_write(kMcd212RegBase + slot, v, 2); }

// Runs before the timed loop. The resets come ahead of the direct register writes so that those
// values stand when the fields are drawn.
void setup(uint8_t method_a, bool run_length_b, bool spans) {
    runtime_set_realtime_pacing(0);
    periph_reset();
    mcd212_reset();
    mcd212_video_capture_raster(spans ? 1 : 0);
    Mcd212Regs& r = mcd212_regs();
    for (uint32_t i = 0; i < 256; ++i) r.clut[i] = 0xFF000000u | (i * 0x010305u & 0xFFFFFF);
    r.plane[0].method = method_a;
    r.plane[0].icf = 63;
    r.plane[0].transparency = 8;
    r.plane[0].dyuv_start = 0x10A060;
    r.plane[1].icf = 63;
    // Of the 256 colours set above only entry 0 is black, so the run-length rows, which use
    // entries 128 to 255, are opaque throughout.
    r.plane[1].transparency = 1;  // colour key: black
    if (run_length_b) {
        r.plane[1].method = kMethodClut7;
        r.plane[1].file_type = kFileRunLength;
        for (uint32_t row = 0; row < 280; ++row)
            for (uint32_t run = 0; run < kRowBytesB / 2; ++run) {
                uint8_t* p = g_ram1 + (kRowsB - kRam1Base) + row * kRowBytesB + 2 * run;
                // The colours shift by one from row to row: row 0 starts with 0x80, row 1 with
                // 0x81.
                p[0] = uint8_t(0x80 | ((run + row) & 127));
                p[1] = 8;
            }
    }
    // Bars of 48 plane pixels; the first byte of each row changes per field.
    for (uint32_t i = 0; i < 280 * 384; ++i) g_ram0[kRowsA + i] = uint8_t((i % 384) / 48 * 7);
}

void field(benchmark::State& state, bool change) {
    uint64_t n = 0;
    for (auto _ : state) {
        if (change) {
            ++n;
            for (uint32_t row = 0; row < 280; ++row) {
                // Successive values of n differ even where the byte wraps from 255 to 0, so the
                // row's source never equals that of the field before and the line cache can't
                // supply it.
                g_ram0[kRowsA + row * 384] = uint8_t(n);
                g_ram1[(kRowsB - kRam1Base) + row * kRowBytesB] = uint8_t(0x80 | (n & 127));
            }
        }
        reg16(DCR2, uint16_t(kRowsB >> 16));
        reg16(VSR2, uint16_t(kRowsB));
        reg16(VSR1, uint16_t(kRowsA));
        reg16(DCR1, uint16_t(0xC000 | (kRowsA >> 16)));
        // Ticks until the frame count moves. The last step may pass the end of the field, and that
        // remainder then counts towards the next iteration.
        const uint64_t start = g_frame_count;
        while (g_frame_count == start) mcd212_tick(1000);
    }
    Mcd212VideoDebugState s{};
    mcd212_video_debug_state(&s);
    // The running total is divided by the number of iterations, one field each, so 280 would mean
    // that all rows were reused.
    state.counters["reused_rows_per_field"] =
        benchmark::Counter(double(s.lines_reused), benchmark::Counter::kAvgIterations);
}

void BM_FieldClut8Changing(benchmark::State& s) { setup(kMethodClut8, false, false); field(s, true); }
// Set against BM_FieldClut8Changing, this shows what the line cache saves.
void BM_FieldUnchanged(benchmark::State& s) { setup(kMethodClut8, false, false); field(s, false); }
void BM_FieldDyuv(benchmark::State& s) { setup(kMethodDyuv, false, false); field(s, true); }
void BM_FieldRunLength(benchmark::State& s) { setup(kMethodClut8, true, false); field(s, true); }
// The same field as BM_FieldClut8Changing with span capture on, so the difference between the two
// is the cost of recording spans.
void BM_FieldClut8ChangingSpans(benchmark::State& s) { setup(kMethodClut8, false, true); field(s, true); }

}  // namespace

BENCHMARK(BM_FieldClut8Changing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldDyuv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldRunLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldClut8ChangingSpans)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
