// Decoder speed per coding, in sectors: real time is 75 sectors a second,
// so 500 times real time is 37,500 sectors a second (26.7 us a sector).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "player/devices/xa_audio.h"
#include "player/devices/xa_hash.h"

// Runs one sector's 18 groups per iteration. The sample bytes are seeded noise, but each group's
// 16 header bytes are overwritten so that filters stay in 0-3 and shifts in 0-12: byte 5 gets
// filter 1 and shift 15 % 13 = 2, so 0x12.
static void decode(benchmark::State& state, uint8_t coding) {
    std::mt19937 rng(1);
    std::vector<uint8_t> d(kXaGroupBytes);
    for (uint8_t& b : d) b = uint8_t(rng());
    for (int g = 0; g < 18; ++g)
        for (int i = 0; i < 16; ++i) d[g * 128 + i] = uint8_t((i % 4) << 4 | (i * 3 % 13));
    // Sized for the largest yield of one sector, 8,064 stereo frames for mono at 18,900 Hz; the
    // other codings fill less of it.
    static int16_t sink[8064 * 2];
    cdi_audio_reset();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cdi_audio_decode_groups(d.data(), coding));
        // Emptying the ring is part of the timed work. Without it the ring would be full by the
        // 17th mono 18,900-Hz sector, and later iterations would time dropped frames.
        cdi_audio_read_frames(sink, 8064);
    }
    // One iteration is one sector, and kIsRate divides by the measured time: 37,500 iterations in
    // a second show as 500.
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) / 75.0, benchmark::Counter::kIsRate);
}

static void BM_XaMono37800(benchmark::State& s) { decode(s, 0x00); }
static void BM_XaStereo37800(benchmark::State& s) { decode(s, 0x01); }
static void BM_XaMono18900(benchmark::State& s) { decode(s, 0x04); }
static void BM_XaStereo18900(benchmark::State& s) { decode(s, 0x05); }
static void BM_XaEightBitMono(benchmark::State& s) { decode(s, 0x10); }
static void BM_XaEightBitStereo(benchmark::State& s) { decode(s, 0x11); }
BENCHMARK(BM_XaMono37800);
BENCHMARK(BM_XaStereo37800);
BENCHMARK(BM_XaMono18900);
BENCHMARK(BM_XaStereo18900);
BENCHMARK(BM_XaEightBitMono);
BENCHMARK(BM_XaEightBitStereo);

// The hash of what a mono 18,900-Hz sector emits: 8,064 frames, 32,256 bytes.
static void hash(benchmark::State& state, uint64_t (*fold)(uint64_t, const uint8_t*, size_t)) {
    std::mt19937 rng(2);
    std::vector<uint8_t> d(8064 * 4);
    for (uint8_t& b : d) b = uint8_t(rng());
    uint64_t h = kXaHashStart;
    // Each fold starts from the previous result, so the iterations form one dependent chain.
    for (auto _ : state) benchmark::DoNotOptimize(h = fold(h, d.data(), d.size()));
    state.SetBytesProcessed(int64_t(state.iterations() * d.size()));
}

static void BM_XaHashSector(benchmark::State& s) { hash(s, cdi_audio_hash_fold); }
static void BM_XaHashSectorBytewise(benchmark::State& s) { hash(s, cdi_audio_hash_fold_bytewise); }
BENCHMARK(BM_XaHashSector);
BENCHMARK(BM_XaHashSectorBytewise);

BENCHMARK_MAIN();
