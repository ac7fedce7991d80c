// Running the jobs' test ROM: a fresh board, one stub called after a chosen
// number of sled instructions, in one of three modes (jobs bound, jobs
// disabled after reset, purely interpreted), optionally with the timer set
// to interrupt once at a fixed cycle.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "player/core/cpu.h"
#include "player/core/dispatch.h"
#include "player/core/interp.h"
#include "player/core/jobs.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/core/trampoline.h"
#include "player/devices/mcd212.h"
#include "player/devices/periph.h"

namespace jobs_test {

constexpr uint32_t kSsp = 0x7F000;
constexpr int kSled = 1000;

inline std::map<std::string, uint32_t> load_symbols() {
    std::map<std::string, uint32_t> out;
    std::ifstream in(JOBS_SYM);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string addr, type, name;
        if (ls >> addr >> type >> name) out[name] = uint32_t(strtoul(addr.c_str(), nullptr, 16));
    }
    return out;
}

inline uint32_t sym(const std::string& name) {
    static const std::map<std::string, uint32_t> s = load_symbols();
    return s.at(name);
}

inline const std::vector<uint8_t>& rom() {
    static const std::vector<uint8_t> r = [] {
        std::ifstream in(JOBS_ROM, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return r;
}

enum Mode { kJob, kGenerated, kInterpreted };

struct Snap {
    M68kCpuState cpu;
    std::vector<uint8_t> ram0, ram1;
    uint64_t cycles;
    int end;
};

// A fresh board and CPU with every vector at fault_handler, the timer's at
// timer_handler; the jobs bound (kJob) or unbound.
inline void reset_board(Mode mode) {
    cdi_bus_load_rom(rom().data(), rom().size());
    memset(g_ram0, 0, sizeof g_ram0);
    memset(g_ram1, 0, sizeof g_ram1);
    runtime_reset_cpu_interrupt_state();
    mcd212_reset();
    periph_reset();
    runtime_init();
    if (mode != kJob) {
        cdi_loader_entry = nullptr;
        cdi_drawing_entry = nullptr;
        cdi_memory_entry = nullptr;
        cdi_service_entry = nullptr;
    }
    g_redirect_pending = 0;
    g_rte_resume = 0;
    *g_rte_pending_ptr = 0;
    g_call_was_hybrid = 0;
    for (uint32_t v = 0; v < 256; ++v) m68k_write32(v * 4, sym("fault_handler"));
    m68k_write32((56 + 4) * 4, sym("timer_handler"));
    g_cpu.SR = 0x2000;
    g_cpu.A[7] = kSsp;
}

// The runtime's flags as a fresh run needs them, for repeated calls on one board.
inline void clear_run_flags() {
    g_halted = 0;
    g_redirect_pending = 0;
    g_rte_resume = 0;
    *g_rte_pending_ptr = 0;
    g_call_was_hybrid = 0;
}

// setup() fills registers and RAM after the reset. sled: sled instructions
// run before the stub is called. timer_ticks: the timer interrupts once
// after that many ticks (0: never).
template <typename Setup>
Snap run(Mode mode, const char* stub, Setup setup, int sled = 0, int timer_ticks = 0) {
    reset_board(mode);
    setup();
    g_cpu.A[5] = sym(stub);
    if (timer_ticks) {
        m68k_write16(PERIPH_RR, 0);
        m68k_write16(PERIPH_T0, uint16_t(65536 - timer_ticks));
        m68k_write8(PERIPH_PICR1, 4);
    }
    const uint32_t start = sym("sled_end") - 2u * uint32_t(sled);
    const uint64_t cycles = g_total_cycles + g_cycle_accumulator;
    Snap s;
    if (mode == kInterpreted)
        s.end = m68k_interp_run(start, 0);
    else
        s.end = cdi_run_trampoline(start, kSsp, 0, 1, nullptr);
    s.cpu = g_cpu;
    s.ram0.assign(g_ram0, g_ram0 + sizeof g_ram0);
    s.ram1.assign(g_ram1, g_ram1 + sizeof g_ram1);
    s.cycles = g_total_cycles + g_cycle_accumulator - cycles;
    return s;
}

}  // namespace jobs_test
