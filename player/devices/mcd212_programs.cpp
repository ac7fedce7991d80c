// Plane control programs. Until their interpreter lands no program runs:
// the plane registers keep whatever the guest wrote through the window.
#include "player/devices/mcd212_programs.h"

void run_initial_control_area(uint32_t) {}
void run_dynamic_control_area(uint32_t) {}
