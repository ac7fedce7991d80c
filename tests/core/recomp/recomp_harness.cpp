/*
 * Puts the emulator's global state into a reproducible start condition, runs one guest program and
 * copies out the result. Both run functions go through the same prepare, execute, snapshot and
 * detach sequence and differ only in the engine they call. The CPU, RAM banks, counters and flat
 * buffer are shared globals, so runs must follow one another, and a result has to be copied before
 * the next prepare overwrites it.
 */
#include "tests/core/recomp/recomp_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/interp.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/core/trampoline.h"
#include "player/devices/mcd212.h"
#include "player/devices/periph.h"

namespace {

constexpr uint32_t kSsp = 0x7F000;
constexpr uint32_t kUsp = 0x6F000;

bool s_memory_map;  // the player's map in place of the flat bus

// 16 MiB, the whole 24-bit address space, allocated once and cleared by each prepare.
std::vector<uint8_t>& flat() {
    static std::vector<uint8_t> f(1u << 24);
    return f;
}

}  // namespace

const std::vector<uint8_t>& recomp_test_rom() {
    static std::vector<uint8_t> image = [] {
        std::vector<uint8_t> b(0x80000);
        FILE* f = fopen(RECOMP_TEST_ROM, "rb");
        // A short read aborts as well, so the image is always the full 512 KiB.
        if (!f || fread(b.data(), 1, b.size(), f) != b.size()) {
            fprintf(stderr, "cannot read %s\n", RECOMP_TEST_ROM);
            abort();
        }
        fclose(f);
        return b;
    }();
    return image;
}

namespace {

const std::vector<uint8_t>& rom() { return recomp_test_rom(); }

// Stores high byte first, as the 68000 reads it.
void poke32(uint32_t addr, uint32_t v) {
    uint8_t* p = cdi_ram_ptr(addr, 4);
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Folds each byte in by XOR and multiply, so the position of a byte matters as well as its value.
uint64_t fnv(const uint8_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

std::map<std::string, uint32_t> recomp_test_symbols() {
    std::map<std::string, uint32_t> out;
    std::ifstream in(RECOMP_TEST_SYM);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string addr, type, name;
        // Lines that do not parse, or whose type is not text, are skipped; if a name occurs twice,
        // the later address wins.
        if (ls >> addr >> type >> name && (type == "t" || type == "T"))
            out[name] = uint32_t(strtoul(addr.c_str(), nullptr, 16));
    }
    return out;
}

// The table is parsed on the first call only. An unknown name aborts, so callers never get a
// made-up address.
uint32_t recomp_test_symbol(const std::string& name) {
    static std::map<std::string, uint32_t> syms = recomp_test_symbols();
    auto it = syms.find(name);
    if (it == syms.end()) {
        fprintf(stderr, "no symbol %s in the test ROM\n", name.c_str());
        abort();
    }
    return it->second;
}

// The same seed must give both engines the same start, so the order of the rng() draws is part of
// the state: RAM bank 0 first, then D0 to D7, then A4 and A5.
void recomp_test_prepare(uint32_t entry, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t>& f = flat();
    memset(f.data(), 0, f.size());
    memcpy(f.data() + kRomBase, rom().data(), rom().size());
    cdi_bus_load_rom(rom().data(), rom().size());
    cdi_bus_set_flat_test_memory(s_memory_map ? nullptr : f.data());
    for (auto& b : g_ram0) b = uint8_t(rng());
    memset(g_ram1, 0, sizeof g_ram1);
    // Must follow the random fill, since the 256 vectors overwrite the first 1024 bytes of RAM.
    // Vector 5, divide by zero, lies at 0x14.
    for (uint32_t v = 0; v < 256; ++v) poke32(v * 4, recomp_test_symbol(v == 5 ? "handler_rte" : "handler_stop"));

    runtime_reset_cpu_interrupt_state();
    mcd212_reset();
    periph_reset();
    g_cpu = M68kCpuState{};
    for (auto& d : g_cpu.D) d = uint32_t(rng());
    g_cpu.A[0] = 0x10000;
    g_cpu.A[1] = 0x20000;
    g_cpu.A[2] = 0x30000;
    g_cpu.A[3] = 0x40000;
    g_cpu.A[4] = uint32_t(rng());
    g_cpu.A[5] = uint32_t(rng());
    g_cpu.A[6] = 0x7E000;
    g_cpu.A[7] = kSsp;
    g_cpu.USP = kUsp;
    g_cpu.SR = 0x2700;
    g_cpu.PC = entry;
    // Zeroed here so that the snapshot can take these counters as they stand. The interpreter's
    // count is not reset, so the run functions subtract its earlier value.
    g_cycle_accumulator = 0;
    g_total_cycles = 0;
    g_native_insn_count = 0;
    g_redirect_pending = 0;
    g_rte_resume = 0;
    *g_rte_pending_ptr = 0;
    g_call_was_hybrid = 0;
}

void recomp_test_use_memory_map(bool on) { s_memory_map = on; }

// Copies everything except the interpreted count, which the caller fills in.
RecompRun recomp_test_snapshot(int result) {
    RecompRun r;
    r.cpu = g_cpu;
    r.ram0.assign(g_ram0, g_ram0 + sizeof g_ram0);
    r.ram1.assign(g_ram1, g_ram1 + sizeof g_ram1);
    std::vector<uint8_t>& f = flat();
    r.flat_hash = fnv(f.data(), f.size());
    // Adding the pending part makes the total independent of when cycles were last handed over.
    r.cycles = g_total_cycles + g_cycle_accumulator;
    r.native = g_native_insn_count;
    r.result = result;
    r.halted = g_halted;
    return r;
}

RecompRun recomp_test_run_generated(uint32_t entry, uint32_t seed) {
    recomp_test_prepare(entry, seed);
    uint64_t before = debug_interpreted_instructions();
    int end = cdi_run_trampoline(entry, kSsp, 0, 1, nullptr);
    RecompRun r = recomp_test_snapshot(end);
    r.interpreted = debug_interpreted_instructions() - before;
    // Detached only after the snapshot, so later code does not keep running on the flat buffer.
    cdi_bus_set_flat_test_memory(nullptr);
    return r;
}

RecompRun recomp_test_run_interpreted(uint32_t entry, uint32_t seed) {
    recomp_test_prepare(entry, seed);
    uint64_t before = debug_interpreted_instructions();
    int rc = m68k_interp_run(entry, 0);
    RecompRun r = recomp_test_snapshot(rc);
    r.interpreted = debug_interpreted_instructions() - before;
    cdi_bus_set_flat_test_memory(nullptr);
    return r;
}
