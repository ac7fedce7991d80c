// Pointing-device input state.
#pragma once
#include <cstdint>

using CdiInputMask = uint32_t;  // bit 0 left, 1 up, 2 right, 3 down, 4 button 1, 5 button 2

void cdi_input_reset();
void cdi_input_set(uint32_t mask);
void cdi_input_set_frontend(uint32_t mask);
CdiInputMask cdi_input_get();
void cdi_input_pending_relative(int32_t* x, int32_t* y);
