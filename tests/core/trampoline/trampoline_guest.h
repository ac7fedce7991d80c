// Symbols of the hand-written guest of the trampoline tests.
#pragma once
#include <cstdint>

struct TestGuestLog {
    uint32_t entries[16];          // runs per routine, indexed as in trampoline_guest.cpp
    int (*reset_request)(void);    // what the routine at $400000 calls on its first run
    int handler_saw_fresh_frames;  // the handler's tail frame had no abandoned frames below it
    int handler_saw_bus_armed;
};
extern TestGuestLog g_test_log;

enum : uint32_t {
    kResetter = 0x400000,      // requests a reset on its first run, then STOPs
    kStopper = 0x400100,       // STOP #$2700
    kIdler = 0x400140,         // redirects to itself without executing anything
    kSlowIdler = 0x400180,     // the same, executing one instruction every 100,000 runs
    kMaskedStopper = 0x4001C0, // raises a masked level-3 request, then STOPs
    kInterrupted = 0x400200,   // raises level 7; the next instruction takes it, then STOPs
    kBusFaulter = 0x400240,    // unwinds to the bus landing with the handler's PC loaded
    kToUncovered = 0x400280,   // JMP $001000
    kIrqHandler = 0x400300,    // RTE
    kBusHandler = 0x400340,    // STOP #$2700
};
