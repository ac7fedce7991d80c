// The choice between the span renderer and the CPU raster over a window of
// changed fields timed on both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "player/shell/gpu_choice.h"

namespace {

struct Case {
    const char* name;
    bool keep;            // CDI_GPU_KEEP set
    double warmup_gpu;    // ms of the first fields (not counted)
    double gpu, cpu;      // ms of every timed field
    bool switched;
};

TEST(GpuChoice, DecidesOnceAfterTheWindow) {
    const Case cases[] = {
        {"software GL", false, 1.0, 18.0, 0.9, true},
        {"a GPU", false, 400.0, 0.3, 0.9, false},  // slow shader compile first: not counted
        {"equal", false, 1.0, 0.9, 0.9, false},
        {"kept", true, 1.0, 18.0, 0.9, false},
    };
    for (const Case& r : cases) {
        SCOPED_TRACE(r.name);
        if (r.keep)
            setenv("CDI_GPU_KEEP", "1", 1);
        else
            unsetenv("CDI_GPU_KEEP");
        cdi_gpu_choice_reset();
        testing::internal::CaptureStderr();
        for (uint32_t i = 0; i < kGpuChoiceSkipFields; ++i) {
            EXPECT_EQ(cdi_gpu_choice_measuring(), 0);
            EXPECT_EQ(cdi_gpu_choice_sample(r.warmup_gpu, 0), 1);
        }
        EXPECT_EQ(cdi_gpu_choice_measuring(), r.keep ? 0 : 1);
        for (uint32_t i = 0; i + 1 < kGpuChoiceWindow; ++i) EXPECT_EQ(cdi_gpu_choice_sample(r.gpu, r.cpu), 1);
        EXPECT_EQ(cdi_gpu_choice_sample(r.gpu, r.cpu), r.switched ? 0 : 1);
        EXPECT_EQ(cdi_gpu_choice_gpu_allowed(), r.switched ? 0 : 1);
        EXPECT_EQ(cdi_gpu_choice_measuring(), 0);
        // Decided for the rest of the run: later fields change nothing.
        EXPECT_EQ(cdi_gpu_choice_sample(r.switched ? 0.1 : 99.0, 1.0), r.switched ? 0 : 1);
        const std::string err = testing::internal::GetCapturedStderr();
        if (r.switched)
            EXPECT_EQ(err,
                      "[gpu] span renderer slower than the CPU raster here (18.00 ms against 0.90 ms a changed "
                      "field over 16 fields); the CPU draws for the rest of the run\n");
        else
            EXPECT_EQ(err, "");
    }
    unsetenv("CDI_GPU_KEEP");
    cdi_gpu_choice_reset();
}

}  // namespace
