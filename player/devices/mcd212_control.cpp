// Decoder register loads: the control-program words $78 and above, and the
// decoder's fatal path.
#include <cstdio>
#include <cstdlib>

#include "player/devices/mcd212_decoder.h"

// Turns 32-bit control-program words into fields of the register block that the plane decoder and
// the row composer read later. The top byte of a word picks the register and the low bits carry
// its data; nothing is drawn here, so a load shows from the next row decoded. Some words act for
// the plane whose program issued them, some only for plane 1, and the last group only for plane 0,
// whose words also set plane 1's method and transparency. A few reserved values end the process
// through the fatal path.
void mcd212_video_fatal(const char* what, uint32_t value) {
    fprintf(stderr, "[mcd212-video] %s ($%08X)\n", what, value);
    abort();
}

// Plane A's method field of command $C0, then plane B's.
static uint8_t method_a(uint32_t code) {
    // A code without a case, 0 included, turns the plane off instead of failing; decode_plane then
    // yields an empty line.
    switch (code) {
    case 1: return kMethodClut8;
    case 3: return kMethodClut7;
    case 4: return kMethodClut7Bank;
    case 5: return kMethodDyuv;
    case 11: return kMethodClut4;
    default: return kMethodOff;
    }
}

static uint8_t method_b(uint32_t code) {
    // The codes are not shared with plane A: 1 means RGB555 here but CLUT8 there, and 4 turns this
    // plane off.
    switch (code) {
    case 1: return kMethodRgb555;
    case 3: return kMethodClut7;
    case 5: return kMethodDyuv;
    case 11: return kMethodClut4;
    default: return kMethodOff;
    }
}

void mcd212_video_control(uint32_t plane, uint32_t w) {
    if (plane > 1) mcd212_video_fatal("invalid control-program plane", plane);
    const uint32_t c = w >> 24;
    // execute passes on most timing words after acting on them, so words below $78 arrive here and
    // are dropped.
    if (c < 0x78) return;
    Mcd212Regs& r = mcd212_regs();
    Mcd212PlaneRegs& p = r.plane[plane];
    const bool a = plane == 0;
    const uint32_t rgb = w & 0xFFFFFF;

    if (c >= 0x80 && c <= 0xBF) {
        // Plane B reaches only the upper half of the table.
        if (!a && r.clut_bank < 2) return;
        // With bank 2, word $85 loads entry 2 * 64 + 5 = 133. Bank 3 with $BF gives 255, the last
        // entry, so the index cannot leave the table.
        r.clut[r.clut_bank * 64 + (c - 0x80)] = 0xFF000000u | rgb;
        return;
    }
    if (c >= 0xD0 && c <= 0xD7) {
        r.matte[c - 0xD0] = rgb;
        return;
    }
    switch (c) {
    case 0x78: {
        const uint8_t depth = uint8_t((w >> 8) & 3);
        if (depth == 3) mcd212_video_fatal("reserved display bits-per-pixel", depth);
        p.file_type = !(w & 2) ? kFileBitmap : (w & 3) == 2 ? kFileRunLength : kFileMosaic;
        // Bits 2-3 give a factor of 2, 4, 8 or 16: low bits 1011 select mosaic with factor 1 << 3
        // = 8.
        p.mosaic = uint8_t(1u << (((w >> 2) & 3) + 1));
        p.depth = depth;
        return;
    }
    // There is one bank for both planes, so a bank chosen by either program also steers the
    // other's later colour loads.
    case 0xC3: r.clut_bank = uint8_t(w & 3); return;
    case 0xC6: if (!a) r.plane[1].transparent_colour = rgb; return;
    case 0xC9: if (!a) r.plane[1].mask_colour = rgb; return;
    case 0xCB: if (!a) r.plane[1].dyuv_start = rgb; return;
    // A count of 0 is stored as it is; mcd212_pixel_hold stops on it only if hold is enabled.
    case 0xDA: if (!a) { r.plane[1].hold_enable = (w >> 23) & 1; r.plane[1].hold_count = uint8_t(w); } return;
    case 0xDC: if (!a) r.plane[1].icf = w & 0x3F; return;
    default: break;
    }
    if (!a) return;  // everything below is plane A's
    switch (c) {
    case 0xC0:
        // One word sets both planes: $C0000503 gives plane A code 3 (CLUT7) and plane B code 5
        // (DYUV).
        r.plane[0].method = method_a(w & 15);
        r.plane[1].method = method_b((w >> 8) & 15);
        r.bank_select = (w >> 22) & 1;
        r.two_mattes = (w >> 19) & 1;
        r.external_video = (w >> 18) & 1;
        break;
    case 0xC1:
        r.plane[0].transparency = w & 15;
        r.plane[1].transparency = (w >> 8) & 15;
        // The bit is inverted: set in the word means no mixing.
        r.mixing = !((w >> 23) & 1);
        break;
    case 0xC2: r.b_in_front = w & 1; break;
    case 0xC4: r.plane[0].transparent_colour = rgb; break;
    case 0xC7: r.plane[0].mask_colour = rgb; break;
    case 0xCA: r.plane[0].dyuv_start = rgb; break;
    case 0xCD:
        r.cursor_x = w & 0x3FF;
        r.cursor_y = (w >> 12) & 0x3FF;
        break;
    case 0xCE: {
        const uint8_t on = (w >> 19) & 7, off = (w >> 16) & 7;
        // Both periods zero means a steady cursor, since draw_cursor works out a blink phase only
        // when the off period is nonzero.
        if (off != 0 && on == 0) mcd212_video_fatal("zero cursor-on period with blinking enabled", w);
        r.cursor_enable = (w >> 23) & 1;
        r.cursor_colour = w & 15;
        r.cursor_half = (w >> 15) & 1;
        r.cursor_complement = (w >> 22) & 1;
        r.cursor_on = on;
        r.cursor_off = off;
        // Restarts the blink in its on phase. The value is part of the block that row snapshots
        // compare, so reloading this word in a later field also keeps earlier cached rows from
        // matching.
        r.cursor_blink_start = mcd212_published_fields();
        break;
    }
    case 0xCF: r.cursor_pattern[(w >> 16) & 15] = uint16_t(w); break;
    case 0xD8: r.backdrop = w & 15; break;
    case 0xD9:
        r.plane[0].hold_enable = (w >> 23) & 1;
        r.plane[0].hold_count = uint8_t(w);
        break;
    case 0xDB: r.plane[0].icf = w & 0x3F; break;
    default: break;  // unknown, or another plane's
    }
}
