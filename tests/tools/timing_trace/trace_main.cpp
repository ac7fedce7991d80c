// cdi_timing_trace: runs the player and writes its timing trace, one line an
// event: every interrupt request raised (guest cycle, instruction count,
// level, source), the hash of each of the first fields published, and at
// the end the execution counts. The trace of a build is the reference for
// any change that must keep every device event on the same instruction.
//
//   cdi_timing_trace OUT FIELDS HASHED -- <player arguments>
//
// The run ends after FIELDS published fields (or when the player returns);
// the first HASHED fields are hashed (FNV-1a 64 over their pixels).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/startup.h"
#include "player/core/timing.h"
#include "player/devices/mcd212.h"

namespace {

FILE* s_out;
uint64_t s_fields, s_field_limit, s_hashed;

uint64_t instructions() { return g_native_insn_count + debug_interpreted_instructions() + g_hle_operation_count; }

void on_irq(int level, int kind, uint8_t detail) {
    fprintf(s_out, "irq cycle=%llu insn=%llu level=%d %s=%u\n",
            (unsigned long long)(g_total_cycles + g_cycle_accumulator), (unsigned long long)instructions(), level,
            kind == CDI_IRQ_ONCHIP ? "onchip" : "vector", unsigned(detail));
}

void finish() {
    fprintf(s_out, "end fields=%llu cycles=%llu native=%llu interpreted=%llu job_operations=%llu\n",
            (unsigned long long)s_fields, (unsigned long long)(g_total_cycles + g_cycle_accumulator),
            (unsigned long long)g_native_insn_count, (unsigned long long)debug_interpreted_instructions(),
            (unsigned long long)g_hle_operation_count);
    fclose(s_out);
}

void on_field(uint64_t field, const uint32_t* pixels, uint16_t width, uint16_t height) {
    s_fields += 1;
    if (s_fields <= s_hashed) {
        uint64_t h = 1469598103934665603ull;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(pixels);
        for (size_t i = 0, n = size_t(width) * height * 4; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
        fprintf(s_out, "field %llu %ux%u %016llx cycle=%llu\n", (unsigned long long)field, unsigned(width),
                unsigned(height), (unsigned long long)h, (unsigned long long)(g_total_cycles + g_cycle_accumulator));
    }
    if (s_fields >= s_field_limit) {
        finish();
        _exit(0);
    }
}

// Pacing runs on a clock whose sleeps return at once: the trace does not
// depend on host time, and the run takes no real time.
double s_virtual_seconds;
double virtual_now(void*) { return s_virtual_seconds; }
void virtual_sleep(void*, double seconds) { s_virtual_seconds += seconds; }
void virtual_yield(void*) { s_virtual_seconds += 0.001; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || strcmp(argv[4], "--") != 0) {
        fprintf(stderr, "usage: cdi_timing_trace OUT FIELDS HASHED -- <player arguments>\n");
        return 2;
    }
    s_out = fopen(argv[1], "w");
    if (!s_out) {
        fprintf(stderr, "cdi_timing_trace: cannot write %s\n", argv[1]);
        return 1;
    }
    s_field_limit = strtoull(argv[2], nullptr, 10);
    s_hashed = strtoull(argv[3], nullptr, 10);
    const RuntimeClock clock{virtual_now, virtual_sleep, virtual_yield, nullptr};
    runtime_set_clock(&clock);
    g_irq_trace_hook = on_irq;
    g_mcd212_field_hook = on_field;
    argv[4] = argv[0];
    const int code = cdi_player_main(argc - 4, argv + 4);
    finish();
    return code;
}
