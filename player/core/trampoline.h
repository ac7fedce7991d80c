// The top-level trampoline: the player's main loop, its two landing points
// (bus error, interrupt/reset) and the main CPU reset requests.
#pragma once
#include <cstdint>

// Why cdi_run_trampoline left its loop; main prints its end message from it.
enum CdiTrampolineEnd : int {
    CDI_TRAMPOLINE_QUIT = 0,         // the front end asked to quit (also while idling)
    CDI_TRAMPOLINE_STOPPED = 1,      // STOP reached with exit-on-stop
    CDI_TRAMPOLINE_NO_PROGRESS = 2,  // over 100,000 dispatches ran no instruction
};

extern int g_main_reset_pending;
extern int g_main_reset_boot_vectors;
extern uint32_t g_main_reset_count;

// Runs the guest from reset_pc until one of the ends above. reset_pc and
// boot_ssp are the BIOS file's reset vectors (its second and first long): a
// boot reset restarts from them whatever the guest wrote to $000000-$000007.
// pump (called once per pass and while idling; 0 = quit) is used only when
// pump_active is set. The landing points are armed only while this runs.
int cdi_run_trampoline(uint32_t reset_pc, uint32_t boot_ssp, int pump_active, int exit_on_stop,
                       int (*pump)(void));

// Ask for a main CPU reset from the vectors at guest $000000/$000004 (or,
// for the boot reset, from the BIOS file's). While the trampoline runs this
// unwinds to the interrupt landing and does not return; otherwise it returns
// 0 and the reset happens at the next interrupt landing.
int cdi_request_main_cpu_reset();
int cdi_request_main_cpu_boot_reset();
