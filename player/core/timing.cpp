// placeholder: replaced by cycle accounting and pacing
#include "player/core/timing.h"
#include "player/devices/mcd212.h"
uint32_t g_cycle_accumulator, g_vblank_threshold, g_audio_cycle_counter;
uint64_t g_native_insn_count, g_hle_operation_count, g_total_cycles, g_frame_count;
void glue_check_vblank() { mcd212_tick(g_cycle_accumulator); g_cycle_accumulator = 0; }
void runtime_defer_exception_cycles(uint32_t n) {
    if (g_cycle_accumulator) mcd212_tick(g_cycle_accumulator);
    g_audio_cycle_counter += n;
    g_cycle_accumulator = n;
}
void runtime_set_realtime_pacing(int) {}
int runtime_pace_cycles(uint32_t) { return 0; }
uint32_t runtime_pacing_quiet_quanta(uint32_t limit) { return limit; }
void runtime_set_clock(const RuntimeClock*) {}
