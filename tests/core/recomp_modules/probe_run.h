// Running the probe test ROM: a fresh board, RAM cleared and the binder
// reset, then one of its programs through the trampoline until its STOP.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "guest/guest_scheme.h"
#include "player/core/binder.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/interp.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/core/trampoline.h"
#include "player/devices/mcd212.h"
#include "player/devices/periph.h"

constexpr uint32_t kSsp = 0x7F000;
constexpr uint32_t kBaseA = 0x10000;
constexpr uint32_t kBaseB = 0x200100;

inline std::vector<uint8_t> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// "ADDR TYPE NAME" lines of nm.
inline std::map<std::string, uint32_t> symbols(const char* path) {
    std::map<std::string, uint32_t> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string addr, type, name;
        if (ls >> addr >> type >> name) out[name] = uint32_t(strtoul(addr.c_str(), nullptr, 16));
    }
    return out;
}

inline uint32_t rom_symbol(const std::string& name) {
    static std::map<std::string, uint32_t> syms = [] {
        std::string sym = PROBE_ROM;
        sym.replace(sym.size() - 4, 4, ".sym");
        return symbols(sym.c_str());
    }();
    return syms.at(name);
}

inline uint32_t ram_long(uint32_t a) { return m68k_read32(a); }

struct ProbeRun {
    int end = -1;
    uint64_t interpreted = 0;
    CdiNativeStats stats{};
    std::string report;
};

inline void reset_board() {
    static const std::vector<uint8_t> rom = read_file(PROBE_ROM);
    cdi_bus_load_rom(rom.data(), rom.size());
    memset(g_ram0, 0, sizeof g_ram0);
    memset(g_ram1, 0, sizeof g_ram1);
    runtime_reset_cpu_interrupt_state();
    mcd212_reset();
    periph_reset();
    runtime_init();
    g_cpu.SR = 0x2700;
    g_cpu.A[7] = kSsp;
    g_redirect_pending = 0;
    g_rte_resume = 0;
    *g_rte_pending_ptr = 0;
    g_call_was_hybrid = 0;
}

// A fresh board, RAM cleared and the binder reset, then the program at entry
// through the trampoline until its STOP.
inline ProbeRun run_program(const char* entry) {
    reset_board();
    ProbeRun r;
    const uint64_t before = debug_interpreted_instructions();
    r.end = cdi_run_trampoline(rom_symbol(entry), kSsp, 0, 1, nullptr);
    r.interpreted = debug_interpreted_instructions() - before;
    cdi_native_state(&r.stats);
    testing::internal::CaptureStderr();
    runtime_report_execution();
    r.report = testing::internal::GetCapturedStderr();
    return r;
}


// The same program on the same fresh board, interpreted throughout.
inline int interpret_program(const char* entry) {
    reset_board();
    return m68k_interp_run(rom_symbol(entry), 0);
}
