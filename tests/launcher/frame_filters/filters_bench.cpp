// Cost of the frame filters per presented frame, against the time a 60 Hz
// and a 50 Hz field leaves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/runtime_ui/recomp_frame_filters.h"
#include "tests/support/alloc_count.h"

namespace {

struct Size {
    int32_t w, h;
};

std::vector<uint32_t> gradient(Size s) {
    std::vector<uint32_t> px((size_t)s.w * s.h);
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x)
            px[(size_t)y * s.w + x] = 0xFF000000u | (uint32_t)(x & 0xFF) << 16 | (uint32_t)(y & 0xFF) << 8 | 0x40;
    return px;
}

// Each call timed and its allocations counted on its own, so restoring a
// frame between calls is not counted.
struct CallTimer {
    double total_ms = 0;
    uint64_t allocations = 0;
    template <class F>
    int operator()(F&& call) {
        alloc_count_reset();
        auto start = std::chrono::steady_clock::now();
        int r = call();
        total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        allocations += alloc_count();
        return r;
    }
};

// Time per call in ms and as a share of one field at 60 Hz (16.68 ms) and 50 Hz.
void report(benchmark::State& state, const CallTimer& t) {
    using C = benchmark::Counter;
    state.counters["ms"] = C(t.total_ms, C::kAvgIterations);
    state.counters["of_60Hz"] = C(t.total_ms / 16.68, C::kAvgIterations);
    state.counters["of_50Hz"] = C(t.total_ms / 20.0, C::kAvgIterations);
    // -1 where the counter is absent (sanitizer trees).
    state.counters["allocs_per_call"] =
        alloc_count_available() ? C((double)t.allocations, C::kAvgIterations) : C(-1.0);
}

void blend_case(benchmark::State& state, Size s, bool holding) {
    RecompFrameBlend* blend = recomp_frame_blend_create();
    std::vector<uint32_t> frame = gradient(s);
    size_t stride = (size_t)s.w * 4;
    recomp_frame_blend_apply(blend, frame.data(), s.w, s.h, stride);
    CallTimer timer;
    for (auto _ : state) {
        int r = timer([&] {
            return holding ? recomp_frame_blend_apply_holding(blend, frame.data(), s.w, s.h, stride)
                           : recomp_frame_blend_apply(blend, frame.data(), s.w, s.h, stride);
        });
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
    report(state, timer);
    recomp_frame_blend_destroy(blend);
}

// steady: one picture again and again, never damped. damping: white and black
// in turn after a grey start, so every call is a damped reversal.
void guard_case(benchmark::State& state, Size s, bool damping) {
    RecompFlashGuard* guard = recomp_flash_guard_create();
    size_t n = (size_t)s.w * s.h, stride = (size_t)s.w * 4;
    std::vector<uint32_t> frame = damping ? std::vector<uint32_t>(n, 0xFF808080u) : gradient(s);
    std::vector<uint32_t> white(n, 0xFFFFFFFFu), black(n, 0xFF000000u);
    recomp_flash_guard_apply(guard, frame.data(), s.w, s.h, stride);
    bool odd = false;
    CallTimer timer;
    for (auto _ : state) {
        if (damping) {
            memcpy(frame.data(), (odd ? black : white).data(), n * 4);
            odd = !odd;
        }
        int r = timer([&] { return recomp_flash_guard_apply(guard, frame.data(), s.w, s.h, stride); });
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
    RecompFlashGuardStats st;
    recomp_flash_guard_get_stats(guard, &st);
    state.counters["damped_share"] = st.frames > 1 ? (double)st.damped_frames / (double)(st.frames - 1) : 0.0;
    report(state, timer);
    recomp_flash_guard_destroy(guard);
}

std::string size_name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

int register_all() {
    for (Size s : {Size{768, 280}, Size{1280, 720}, Size{1920, 1080}}) {
        benchmark::RegisterBenchmark(("BM_FrameBlend/plain/" + size_name(s)).c_str(), blend_case, s, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FrameBlend/holding/" + size_name(s)).c_str(), blend_case, s, true)
            ->Unit(benchmark::kMillisecond);
    }
    for (bool damping : {false, true})
        for (Size s : {Size{768, 280}, Size{1920, 1080}})
            benchmark::RegisterBenchmark(
                ((damping ? "BM_FlashGuard/damping/" : "BM_FlashGuard/steady/") + size_name(s)).c_str(), guard_case,
                s, damping)
                ->Unit(benchmark::kMillisecond);
    return 0;
}
const int registered = register_all();

}  // namespace

BENCHMARK_MAIN();
