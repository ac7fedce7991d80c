// For benchmarks that set one launcher frame against an empty headless
// frame: runs them all, then prints both means and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

// `empty` and `frame` name the two benchmarks; the line reads "<what> frame:
// X ms, empty frame: Y ms, ratio R (<goal>)".
inline int frame_ratio_main(int argc, char** argv, const char* empty, const char* frame, const char* what,
                            const char* goal) {
    class Reporter : public benchmark::ConsoleReporter {
    public:
        Reporter(const char* empty_name, const char* frame_name) : empty_(empty_name), frame_(frame_name) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                const double per = r.real_accumulated_time * 1e3 / (double)r.iterations;
                if (r.benchmark_name().rfind(empty_, 0) == 0) mean_ms[0] = per;
                if (r.benchmark_name().rfind(frame_, 0) == 0) mean_ms[1] = per;
            }
            ConsoleReporter::ReportRuns(runs);
        }
        double mean_ms[2] = {0, 0};

    private:
        std::string empty_, frame_;
    };
    benchmark::Initialize(&argc, argv);
    Reporter reporter(empty, frame);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double* ms = reporter.mean_ms;
    if (ms[0] > 0 && ms[1] > 0)
        printf("%s frame: %.3f ms, empty frame: %.3f ms, ratio %.1f (%s)\n", what, ms[1], ms[0], ms[1] / ms[0], goal);
    benchmark::Shutdown();
    return 0;
}
