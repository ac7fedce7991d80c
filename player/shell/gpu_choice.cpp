/*
 * Averages the GL and CPU times of changed fields and, after one fixed window, settles which path
 * draws for the rest of the run. All state sits in one static record that the entry points load
 * lazily through ready(), so no set-up call is needed. A decision stands until
 * cdi_gpu_choice_reset().
 */
#include "player/shell/gpu_choice.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct Choice {
    bool keep;      // CDI_GPU_KEEP: the GL path stays whatever it costs
    bool switched;  // the CPU draws for the rest of the run
    bool decided;
    uint32_t seen;  // changed fields offered, warm-up included
    uint32_t timed;
    double gpu_ms, cpu_ms;
};

Choice choice;
bool choice_ready;

void ready() {
    if (choice_ready) return;
    choice_ready = true;
    choice = Choice{};
    choice.keep = getenv("CDI_GPU_KEEP") != nullptr;
}

}  // namespace

int cdi_gpu_choice_gpu_allowed() {
    ready();
    return choice.switched ? 0 : 1;
}

int cdi_gpu_choice_measuring() {
    ready();
    return !choice.keep && !choice.decided && choice.seen >= kGpuChoiceSkipFields;
}

int cdi_gpu_choice_sample(double gpu_ms, double cpu_ms) {
    ready();
    if (choice.keep || choice.decided) return cdi_gpu_choice_gpu_allowed();
    // With a skip of 2 and a window of 16, samples 1 and 2 are dropped and the 18th decides.
    if (choice.seen++ < kGpuChoiceSkipFields) return 1;
    choice.gpu_ms += gpu_ms;
    choice.cpu_ms += cpu_ms;
    if (++choice.timed < kGpuChoiceWindow) return 1;
    choice.decided = true;
    const double gpu = choice.gpu_ms / choice.timed, cpu = choice.cpu_ms / choice.timed;
    // A tie keeps the GL path.
    if (gpu > cpu) {
        choice.switched = true;
        fprintf(stderr,
                "[gpu] span renderer slower than the CPU raster here (%.2f ms against %.2f ms a changed field over "
                "%u fields); the CPU draws for the rest of the run\n",
                gpu, cpu, choice.timed);
    }
    return cdi_gpu_choice_gpu_allowed();
}

void cdi_gpu_choice_reset() {
    choice_ready = false;
    ready();
}
