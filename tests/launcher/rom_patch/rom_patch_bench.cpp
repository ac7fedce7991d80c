// Patch engine throughput, bytes of output per second.
#include "launcher/model/recompui_hash.h"
#include "launcher/model/rom_patch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put_le32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put_number(Bytes& b, uint64_t v) {
  for (;;) {
    uint8_t x = v & 0x7F;
    v >>= 7;
    if (v == 0) {
      b.push_back(0x80 | x);
      return;
    }
    b.push_back(x);
    v--;
  }
}

// 4 KiB records, one after another, growing an empty image to 16 MiB.
void BM_IpsGrow(benchmark::State& state) {
  const size_t total = 16u << 20, record = 4096 - 1;  // a size field holds at most 65,535
  Bytes patch = {'P', 'A', 'T', 'C', 'H'};
  std::mt19937 rng(5);
  for (size_t at = 0; at < total; at += record) {
    size_t n = std::min(record, total - at);
    patch.push_back(static_cast<uint8_t>(at >> 16));
    patch.push_back(static_cast<uint8_t>(at >> 8));
    patch.push_back(static_cast<uint8_t>(at));
    patch.push_back(static_cast<uint8_t>(n >> 8));
    patch.push_back(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; i++) patch.push_back(static_cast<uint8_t>(rng()));
  }
  patch.insert(patch.end(), {'E', 'O', 'F'});
  for (auto _ : state) {
    uint8_t* out;
    size_t size;
    if (!ips_apply(nullptr, 0, patch.data(), patch.size(), &out, &size) || size != total)
      state.SkipWithError("apply failed");
    free(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_IpsGrow)->Unit(benchmark::kMillisecond);

// A 32 MiB target from a 32 MiB source: runs of source reads, source copies,
// new bytes and short repeating target copies.
void BM_Bps(benchmark::State& state) {
  const size_t size = 32u << 20;
  Bytes source(size);
  std::mt19937 rng(9);
  for (auto& b : source) b = static_cast<uint8_t>(rng());
  Bytes target;
  target.reserve(size);
  Bytes actions;
  int64_t source_offset = 0, target_offset = 0;
  while (target.size() < size) {
    size_t left = size - target.size();
    size_t len = std::min<size_t>(left, 256 + rng() % 4096);
    switch (rng() % 4) {
      case 0:
        put_number(actions, ((len - 1) << 2) | 0);
        target.insert(target.end(), source.begin() + target.size(), source.begin() + target.size() + len);
        break;
      case 1:
        len = std::min<size_t>(len, 64);
        put_number(actions, ((len - 1) << 2) | 1);
        for (size_t i = 0; i < len; i++) {
          uint8_t b = static_cast<uint8_t>(rng());
          actions.push_back(b);
          target.push_back(b);
        }
        break;
      case 2: {
        int64_t to = rng() % (size - len);
        int64_t d = to - source_offset;
        put_number(actions, ((len - 1) << 2) | 2);
        put_number(actions, (static_cast<uint64_t>(d < 0 ? -d : d) << 1) | (d < 0 ? 1 : 0));
        target.insert(target.end(), source.begin() + to, source.begin() + to + len);
        source_offset = to + static_cast<int64_t>(len);
        break;
      }
      default: {
        if (target.empty()) continue;
        int64_t to = static_cast<int64_t>(target.size()) - 1 - static_cast<int64_t>(rng() % std::min<size_t>(target.size(), 16));
        int64_t d = to - target_offset;
        put_number(actions, ((len - 1) << 2) | 3);
        put_number(actions, (static_cast<uint64_t>(d < 0 ? -d : d) << 1) | (d < 0 ? 1 : 0));
        for (size_t i = 0; i < len; i++) target.push_back(target[static_cast<size_t>(to) + i]);
        target_offset = to + static_cast<int64_t>(len);
        break;
      }
    }
  }
  Bytes patch = {'B', 'P', 'S', '1'};
  put_number(patch, size);
  put_number(patch, size);
  put_number(patch, 0);
  patch.insert(patch.end(), actions.begin(), actions.end());
  put_le32(patch, recompui_crc32_compute(source.data(), size));
  put_le32(patch, recompui_crc32_compute(target.data(), size));
  put_le32(patch, recompui_crc32_compute(patch.data(), patch.size()));
  for (auto _ : state) {
    uint8_t* out;
    size_t out_size;
    if (!bps_apply(source.data(), size, patch.data(), patch.size(), &out, &out_size))
      state.SkipWithError("apply failed");
    free(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Bps)->Unit(benchmark::kMillisecond);

void BM_Crc32(benchmark::State& state) {
  Bytes data(32u << 20);
  std::mt19937 rng(3);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  for (auto _ : state) benchmark::DoNotOptimize(recompui_crc32_compute(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
