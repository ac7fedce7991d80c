// Raw Mode-2 sectors: sync, MSF header, subheader, EDC and (Form 1) ECC.
#pragma once
#include <cstdint>

enum : uint8_t {
    SUB_EOR = 0x01, SUB_VIDEO = 0x02, SUB_AUDIO = 0x04, SUB_DATA = 0x08,
    SUB_TRIGGER = 0x10, SUB_FORM2 = 0x20, SUB_REALTIME = 0x40, SUB_EOF = 0x80,
};

struct Subheader {
    uint8_t file, channel, submode, coding;
};

// The CD-ROM EDC: CRC-32 with polynomial 0x8001801B, bit-reversed, initial 0.
uint32_t mkdisc_edc(const uint8_t* data, uint32_t length);
// P and Q parity (RSPC) over bytes 12..2075 of a raw sector, written at 2076..2351.
void mkdisc_ecc(uint8_t sector[2352]);
// A whole raw sector at lba: Form 1 takes 2,048 data bytes, Form 2 (submode
// bit 5) takes 2,324.
void mkdisc_sector(uint8_t out[2352], uint32_t lba, Subheader sub, const uint8_t* data);
