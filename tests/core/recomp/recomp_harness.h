// Runs a program of the test ROM once as generated code (through the
// top-level trampoline) and once purely interpreted, from the same seeded
// state on the flat test bus, and records what each run left behind.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "player/core/cpu.h"

struct RecompRun {
    M68kCpuState cpu{};
    std::vector<uint8_t> ram0, ram1;
    uint64_t flat_hash = 0;   // everything outside RAM
    uint64_t cycles = 0;      // handed to the board clock plus still pending
    uint64_t native = 0;      // instructions run as generated code
    uint64_t interpreted = 0;
    int result = -1;          // trampoline end or interpreter result
    int halted = 0;
};

const std::vector<uint8_t>& recomp_test_rom();

// Text symbols of the test ROM ("ADDR TYPE NAME" lines).
std::map<std::string, uint32_t> recomp_test_symbols();
uint32_t recomp_test_symbol(const std::string& name);

// Fresh state for a program: ROM on the flat bus, seeded registers and RAM,
// default vectors (5: handler_rte, others: handler_stop), PC at entry.
void recomp_test_prepare(uint32_t entry, uint32_t seed);
RecompRun recomp_test_snapshot(int result);
// Later runs use the player's memory map (devices, bus errors) instead of the
// flat bus.
void recomp_test_use_memory_map(bool on);

RecompRun recomp_test_run_generated(uint32_t entry, uint32_t seed);
RecompRun recomp_test_run_interpreted(uint32_t entry, uint32_t seed);
