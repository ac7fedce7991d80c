// Hash throughput over 16 MiB.
#include "launcher/model/recompui_hash.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Times three hash functions over one shared buffer, which data() builds on its first call and
// then returns by reference. The fixed seed gives the same bytes in each run, so separate runs
// measure the same work. Each benchmark reports the bytes it handled, from which the library
// derives throughput.
const std::vector<uint8_t>& data() {
  static std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(16u << 20);
    std::mt19937 rng(2024);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
  }();
  return bytes;
}

void BM_Sha256(benchmark::State& state) {
  uint8_t d[32];
  for (auto _ : state) {
    recompui_sha256_compute(data().data(), data().size(), d);
    // Counts the digest as used, so the optimizer cannot drop the hash call.
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data().size()));
}
BENCHMARK(BM_Sha256)->Unit(benchmark::kMillisecond);

void BM_Sha1(benchmark::State& state) {
  uint8_t d[20];
  for (auto _ : state) {
    recompui_sha1_compute(data().data(), data().size(), d);
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data().size()));
}
BENCHMARK(BM_Sha1)->Unit(benchmark::kMillisecond);

void BM_Crc32(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(recompui_crc32_compute(data().data(), data().size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data().size()));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
