#include "player/core/job_common.h"

namespace {

// A word of the calling code: from the image for the ROM window (it is
// never written), through the accessors for RAM.
uint16_t code_word(uint32_t a) {
    if (a >= kRomBase && a + 2 <= kRomBase + kRomWindow)
        return uint16_t(g_rom[a - kRomBase] << 8 | g_rom[a - kRomBase + 1]);
    return m68k_read16(a);
}

}  // namespace

bool job_called_from(uint32_t pc, uint32_t target) {
    const uint32_t sp = g_cpu.A[7];
    if ((sp & 1) || !job_in_one_bank(sp, 4) || !job_in_code_space(pc, 6)) return false;
    const uint16_t op = code_word(pc);
    uint32_t to = 0, ret = 0;
    if ((op & 0xFF00) == 0x6100) {  // BSR
        const uint8_t d8 = uint8_t(op);
        if (d8 == 0) {
            to = pc + 2 + uint32_t(int32_t(int16_t(code_word(pc + 2))));
            ret = pc + 4;
        } else {
            to = pc + 2 + uint32_t(int32_t(int8_t(d8)));
            ret = pc + 2;
        }
    } else if (op == 0x4EB9) {  // JSR abs.L
        to = uint32_t(code_word(pc + 2)) << 16 | code_word(pc + 4);
        ret = pc + 6;
    } else if (op >= 0x4E90 && op <= 0x4E97) {  // JSR (An)
        to = g_cpu.A[op & 7];
        ret = pc + 2;
    } else {
        return false;
    }
    return (to & 0xFFFFFF) == target && (m68k_read32(sp) & 0xFFFFFF) == (ret & 0xFFFFFF);
}
