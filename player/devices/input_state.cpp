// Pointing-device input state: the script and front-end words.
#include "player/devices/input_state.h"

static uint32_t script_mask, frontend_mask;

void cdi_input_reset() { script_mask = frontend_mask = 0; }
void cdi_input_set(uint32_t mask) { script_mask = mask & 0x3F; }
void cdi_input_set_frontend(uint32_t mask) { frontend_mask = mask & 0x3F; }
CdiInputMask cdi_input_get() { return script_mask | frontend_mask; }
void cdi_input_pending_relative(int32_t* x, int32_t* y) {
    if (x) *x = 0;
    if (y) *y = 0;
}
