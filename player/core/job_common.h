// What every job shares: the poll before a step, the charge after it, the
// bank and alignment checks of the data it touches, and the shape of the
// call that entered a routine. Job frames hold nothing with a destructor: a
// taken interrupt leaves them by longjmp from recomp_take_irq.
#pragma once
#include <cstdint>

#include "player/core/cpu.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/charge.h"

// An interrupt would be taken before the next step.
inline bool job_irq_due() {
    if (!g_recomp_irq_armed || recomp_pending_irq_mask() == 0) return false;
    const int level = recomp_pending_irq_level();
    return level == 7 || level > ((g_cpu.SR >> 8) & 7);
}

// One step done: counted and charged as a translated instruction is.
[[gnu::always_inline]] inline void job_charge(uint32_t cycles) {
    runtime_count_and_charge<&g_hle_operation_count>(cycles);
}

// [addr, addr + len) lies wholly inside RAM bank 0 or RAM bank 1.
inline bool job_in_one_bank(uint32_t addr, uint32_t len) {
    const uint64_t a = addr, end = a + len;
    return end <= kRamBankSize || (a >= kRam1Base && end <= uint64_t(kRam1Base) + kRamBankSize);
}

// [addr, addr + len) inside RAM 0, RAM 1 or the ROM window below the MCD212.
inline bool job_in_code_space(uint32_t addr, uint32_t len) {
    const uint64_t a = addr, end = a + len;
    return job_in_one_bank(addr, len) || (a >= kRomBase && end <= 0x4FFFE0u);
}

// The call at pc: BSR.B/BSR.W, JSR abs.L or JSR (An) aimed at target, with
// its return address on top of the guest stack. The 6 bytes from pc are
// read only when they lie in RAM or the ROM window.
bool job_called_from(uint32_t pc, uint32_t target);
