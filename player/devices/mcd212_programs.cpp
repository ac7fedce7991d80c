// Plane control programs: the initial program of each plane (once per field,
// on line 1) and its line program (after every active line). Their words
// steer the plane registers of the board clock; the rest load the decoder.
#include "player/devices/mcd212_programs.h"

#include <cstdio>
#include <cstdlib>

#include "player/core/cpu.h"
#include "player/core/memory.h"
#include "player/devices/mcd212.h"
#include "player/devices/mcd212_decoder.h"

namespace {

struct PlaneSlots {
    uint32_t csr, dcr, vsr, ddr, dcp;
    uint16_t dcr_keep;  // DCRn bits that survive a line-data address load
    uint16_t dcr_keep_display;  // ... and a display-parameter load
    uint8_t status_bit;
};

constexpr PlaneSlots kPlane[2] = {
    {CSR1W, DCR1, VSR1, DDR1, DCP1, 0xFB00, 0xF33F, 0x04},
    {CSR2W, DCR2, VSR2, DDR2, DCP2, 0x0B00, 0x033F, 0x02},
};

}  // namespace

[[noreturn]] static void fetch_fault(uint32_t address) {
    fprintf(stderr, "[mcd212] control-program fetch outside DRAM @ $%08X\n", address);
    abort();
}

static uint32_t fetch(uint32_t a) {
    const uint8_t* p;
    if (a < kRamBankSize) {
        if (a > kRamBankSize - 4) fetch_fault(kRamBankSize);
        p = g_ram0 + a;
    } else if (a - kRam1Base < kRamBankSize) {
        if (a - kRam1Base > kRamBankSize - 4) fetch_fault(kRam1Base + kRamBankSize);
        p = g_ram1 + (a - kRam1Base);
    } else {
        fetch_fault(a);
    }
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

static uint32_t line_program_pointer(const PlaneSlots& s) {
    const uint16_t* slot = mcd212_slots();
    return uint32_t(slot[s.ddr] & 0x3F) << 16 | slot[s.dcp];
}

static void set_line_program_pointer(const PlaneSlots& s, uint32_t p) {
    uint16_t* slot = mcd212_slots();
    slot[s.dcp] = uint16_t(p & 0xFFFC);
    slot[s.ddr] = uint16_t((slot[s.ddr] & 0x0F00) | ((p >> 16) & 0x3F));
}

static void set_line_data_address(const PlaneSlots& s, uint32_t w) {
    uint16_t* slot = mcd212_slots();
    slot[s.vsr] = uint16_t(w);
    slot[s.dcr] = uint16_t((slot[s.dcr] & s.dcr_keep) | ((w >> 16) & 0x3F));
}

// Executes one program word. Returns 1 when the program stops; *next is the
// address of the following word in an initial program (a jump changes it).
static int execute(uint32_t plane, uint32_t w, bool line_program, uint32_t* next) {
    const PlaneSlots& s = kPlane[plane];
    uint16_t* slot = mcd212_slots();
    if (w & 0x80000000u) {
        mcd212_video_control(plane, w);
        return 0;
    }
    switch (w >> 28) {
    case 0: return 1;
    case 1: break;
    case 2: set_line_program_pointer(s, w); break;
    case 3: set_line_program_pointer(s, w); return 1;
    case 4:
        if (!line_program) {
            *next = w & 0x3FFFFF;
            break;
        }
        set_line_data_address(s, w);
        break;
    case 5: set_line_data_address(s, w); return 1;
    case 6:
        mcd212_set_interrupt_status(uint8_t((mcd212_interrupt_status() & 7) | s.status_bit));
        if (!(slot[s.csr] & 0x8000)) cdi_irq_raise_onchip(1);
        break;
    case 7:
        if ((w >> 24) != 0x78) break;
        slot[s.dcr] = uint16_t((slot[s.dcr] & s.dcr_keep_display) | ((w >> 4) & 1) << 11);
        slot[s.ddr] = uint16_t((slot[s.ddr] & 0x3F) | (w & 3) << 8 | ((w >> 2) & 3) << 10);
        break;
    }
    mcd212_video_control(plane, w);
    return 0;
}

void run_initial_control_area(uint32_t plane) {
    const uint16_t* slot = mcd212_slots();
    uint32_t address = 0x000400 + plane * kRam1Base;
    if ((slot[DCR1] & 0x1000) && !(mcd212_display_status() & 0x20)) address += 4;
    const uint32_t budget = mcd212_last_blanking_line() * ((slot[DCR1] & 0x4000) ? 120 : 112);
    for (uint32_t n = 0; n < budget; ++n) {
        uint32_t next = address + 4;
        if (execute(plane, fetch(address), false, &next)) return;
        address = next;
    }
}

void run_dynamic_control_area(uint32_t plane) {
    const PlaneSlots& s = kPlane[plane];
    const uint32_t budget = (mcd212_slots()[DCR1] & 0x4000) ? 16 : 8;
    for (uint32_t n = 0; n < budget; ++n) {
        const uint32_t p = line_program_pointer(s);
        // The pointer moves past the word before it runs: a stop leaves it
        // on the next word, a pointer load replaces it.
        uint16_t* slot = mcd212_slots();
        slot[s.dcp] = uint16_t(p + 4);
        slot[s.ddr] = uint16_t((slot[s.ddr] & 0x0F00) | (((p + 4) >> 16) & 0x3F));
        uint32_t next = 0;
        if (execute(plane, fetch(p), true, &next)) return;
    }
}
