// Cost of the binder's write hook on guest RAM writes. Writes away from every
// binding should cost the same with bindings present as with none; writes
// into a binding take the guarded path and are shown for contrast.
#include <benchmark/benchmark.h>

#include <cstring>

#include "player/core/binder.h"
#include "player/core/memory.h"
#include "tests/core/binder/binder_fixture.h"

namespace {

enum Setup { kNoBindings, kBindingsElsewhere, kInsideBinding };

constexpr uint32_t kAway = 0x40000;   // bank 0, above every binding
constexpr uint32_t kBound = 0x10000;  // a bound copy of the fixture module

uint32_t prepare(Setup setup) {
    memset(g_ram0, 0, sizeof g_ram0);
    memset(g_ram1, 0, sizeof g_ram1);
    cdi_native_reset();
    if (setup != kNoBindings) {
        for (uint32_t base : {kBound, kBound + 0x400, 0x210000u}) {
            fixture_load(base, fixture_image(kFixGood));
            cdi_native_has_address(base + kFixMoveq);
        }
    }
    return setup == kInsideBinding ? kBound + kFixMoveq : kAway;
}

const char* label(Setup s) {
    return s == kNoBindings ? "no bindings" : s == kBindingsElsewhere ? "bindings elsewhere" : "inside a binding";
}

void BM_Write8(benchmark::State& state) {
    const Setup setup = Setup(state.range(0));
    const uint32_t start = prepare(setup);
    // Inside a binding, stay within the code (16 bytes); away, sweep 4 KiB.
    const uint32_t mask = setup == kInsideBinding ? 0xF : 0xFFF;
    uint32_t i = 0;
    for (auto _ : state) {
        m68k_write8(start + (i & mask), uint8_t(i));
        i++;
        benchmark::ClobberMemory();
    }
    state.SetLabel(label(setup));
}
BENCHMARK(BM_Write8)->Arg(kNoBindings)->Arg(kBindingsElsewhere)->Arg(kInsideBinding);

void BM_Write16(benchmark::State& state) {
    const Setup setup = Setup(state.range(0));
    const uint32_t start = prepare(setup);
    const uint32_t mask = setup == kInsideBinding ? 0xE : 0xFFE;
    uint32_t i = 0;
    for (auto _ : state) {
        m68k_write16(start + (i & mask), uint16_t(i));
        i += 2;
        benchmark::ClobberMemory();
    }
    state.SetLabel(label(setup));
}
BENCHMARK(BM_Write16)->Arg(kNoBindings)->Arg(kBindingsElsewhere)->Arg(kInsideBinding);

void BM_Write32(benchmark::State& state) {
    const Setup setup = Setup(state.range(0));
    const uint32_t start = prepare(setup);
    const uint32_t mask = setup == kInsideBinding ? 0xC : 0xFFC;
    uint32_t i = 0;
    for (auto _ : state) {
        m68k_write32(start + (i & mask), i * 0x01010101u);
        i += 4;
        benchmark::ClobberMemory();
    }
    state.SetLabel(label(setup));
}
BENCHMARK(BM_Write32)->Arg(kNoBindings)->Arg(kBindingsElsewhere)->Arg(kInsideBinding);

// The hook alone, as the memory map calls it after a byte store.
void BM_NotifyHook(benchmark::State& state) {
    const Setup setup = Setup(state.range(0));
    const uint32_t start = prepare(setup);
    const uint32_t mask = setup == kInsideBinding ? 0xF : 0xFFF;
    uint32_t i = 0;
    for (auto _ : state) {
        cdi_native_notify_write(start + (i & mask), 1);
        i++;
        benchmark::ClobberMemory();
    }
    state.SetLabel(label(setup));
}
BENCHMARK(BM_NotifyHook)->Arg(kNoBindings)->Arg(kBindingsElsewhere)->Arg(kInsideBinding);

// The lookup the interpreter makes before every instruction, with three
// bound copies present: in the ROM, in RAM away from the modules, and at a
// bound instruction.
void BM_HasAddress(benchmark::State& state) {
    prepare(kBindingsElsewhere);
    const uint32_t targets[] = {0x400100, kAway, kBound + kFixAdd};
    const uint32_t address = targets[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(cdi_native_has_address(address));
    state.SetLabel(state.range(0) == 0 ? "rom" : state.range(0) == 1 ? "ram away" : "bound instruction");
}
BENCHMARK(BM_HasAddress)->Arg(0)->Arg(1)->Arg(2);

// The store alone, without the memory map or the hook.
void BM_PlainStore8(benchmark::State& state) {
    uint32_t i = 0;
    for (auto _ : state) {
        g_ram0[kAway + (i & 0xFFF)] = uint8_t(i);
        i++;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainStore8);

}  // namespace

BENCHMARK_MAIN();
