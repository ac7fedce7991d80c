// MCD212 plane control programs: each plane's initial program (once per
// field, on line 1) and its line program (after every active line).
#pragma once
#include <cstdint>

// Plane 0 is plane A (DCR1, VSR1, DDR1, DCP1, CSR1W), plane 1 is plane B.
void run_initial_control_area(uint32_t plane);
void run_dynamic_control_area(uint32_t plane);

// The timing state the programs steer, kept by the board clock (mcd212.cpp).
uint16_t* mcd212_slots();               // the 32 register slots, indexed by Mcd212Slot
uint8_t mcd212_display_status();        // bit 7 display active, bit 5 field parity
uint8_t mcd212_interrupt_status();      // bit 2 plane A, bit 1 plane B program interrupt
void mcd212_set_interrupt_status(uint8_t value);
uint32_t mcd212_last_blanking_line();   // 22, 72 or 32 from the current registers
