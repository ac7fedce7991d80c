// What every job shares: the poll before a step, the charge after it, the
// bank and alignment checks of the data it touches, and the shape of the
// call that entered a routine. Job frames hold nothing with a destructor: a
// taken interrupt leaves them by longjmp from recomp_take_irq.
#pragma once
#include <cstdint>
#include <cstring>

#include "player/core/cpu.h"
#include "player/core/landing.h"
#include "player/core/memory.h"
#include "player/core/charge.h"
#include "player/core/dispatch.h"
#include "player/core/sha256.h"

// An interrupt would be taken before the next step. The pending mask comes
// first: it is the one load and test of the common case, as at a translated
// instruction's poll.
[[gnu::always_inline]] inline bool job_irq_due() {
    if (recomp_pending_irq_mask() == 0 || !g_recomp_irq_armed) [[likely]] return false;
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

// The call at pc: BSR.B/BSR.W, JSR abs.L or JSR (An) aimed at target, with
// its return address on top of the guest stack. The 6 bytes from pc are
// read only when they lie in one RAM bank or the ROM window below the MCD212: from the image for the
// ROM window (it is never written), through the accessors for RAM, word by
// word as the decoding needs them. Inline: it is most of the cost of
// accepting a short routine.
[[gnu::always_inline]] inline bool job_called_from(uint32_t pc, uint32_t target) {
    const uint32_t sp = g_cpu.A[7];
    if ((sp & 1) || !job_in_one_bank(sp, 4)) return false;
    const bool in_rom = pc - kRomBase <= 0x4FFFE0u - 6 - kRomBase;  // [pc, pc + 6) below $4FFFE0
    if (!in_rom && !job_in_one_bank(pc, 6)) return false;
    auto word = [&](uint32_t i) {
        const uint32_t at = pc + 2 * i;
        return in_rom ? uint16_t(g_rom[at - kRomBase] << 8 | g_rom[at - kRomBase + 1]) : m68k_read16(at);
    };
    const uint16_t op = word(0);
    uint32_t to = 0, ret = 0;
    if ((op & 0xFF00) == 0x6100) {  // BSR
        const uint8_t d8 = uint8_t(op);
        if (d8 == 0) {
            to = pc + 2 + uint32_t(int32_t(int16_t(word(1))));
            ret = pc + 4;
        } else {
            to = pc + 2 + uint32_t(int32_t(int8_t(d8)));
            ret = pc + 2;
        }
    } else if (op == 0x4EB9) {  // JSR abs.L
        to = uint32_t(word(1)) << 16 | word(2);
        ret = pc + 6;
    } else if (op >= 0x4E90 && op <= 0x4E97) {  // JSR (An)
        to = g_cpu.A[op & 7];
        ret = pc + 2;
    } else {
        return false;
    }
    return (to & 0xFFFFFF) == target && (m68k_read32(sp) & 0xFFFFFF) == (ret & 0xFFFFFF);
}

// A job's routine is bound only when the ROM image holds its fingerprinted
// bytes [from, from + length): the generated entry at `entry`, else null.
inline void (*job_fingerprinted_entry(uint32_t entry, uint32_t from, uint32_t length, const uint8_t digest[32]))(void) {
    uint8_t d[32];
    cdi_sha256(g_rom + (from - kRomBase), length, d);
    return memcmp(d, digest, 32) == 0 ? recomp_native_find_entry(entry) : nullptr;
}
