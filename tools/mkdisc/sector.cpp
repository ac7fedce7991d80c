#include "sector.h"
#include <cstring>

namespace {

struct Tables {
    uint32_t edc[256];
    uint8_t f[256];  // multiply by alpha in GF(2^8) mod x^8+x^4+x^3+x^2+1
    uint8_t b[256];  // divide by (alpha + 1)
    Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t e = i;
            for (int k = 0; k < 8; ++k) e = (e >> 1) ^ ((e & 1) ? 0xD8018001u : 0);
            edc[i] = e;
            uint32_t j = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
            f[i] = uint8_t(j);
            b[i ^ j] = uint8_t(i);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

uint8_t bcd(uint32_t v) { return uint8_t((v / 10) << 4 | (v % 10)); }

// One parity set: major_count codewords of minor_count symbols taken from a
// word-interleaved buffer, two parity bytes each (P: 86 x 24, Q: 52 x 43).
void rspc(const uint8_t* src, uint32_t major_count, uint32_t minor_count, uint32_t major_mult,
          uint32_t minor_inc, uint8_t* dest) {
    const Tables& t = tables();
    uint32_t size = major_count * minor_count;
    for (uint32_t major = 0; major < major_count; ++major) {
        uint32_t index = (major >> 1) * major_mult + (major & 1);
        uint8_t a = 0, b = 0;
        for (uint32_t minor = 0; minor < minor_count; ++minor) {
            uint8_t v = src[index];
            index += minor_inc;
            if (index >= size) index -= size;
            a ^= v;
            b ^= v;
            a = t.f[a];
        }
        a = t.b[t.f[a] ^ b];
        dest[major] = a;
        dest[major + major_count] = a ^ b;
    }
}

}  // namespace

uint32_t mkdisc_edc(const uint8_t* data, uint32_t length) {
    const Tables& t = tables();
    uint32_t e = 0;
    for (uint32_t i = 0; i < length; ++i) e = (e >> 8) ^ t.edc[(e ^ data[i]) & 0xFF];
    return e;
}

void mkdisc_ecc(uint8_t s[2352]) {
    rspc(s + 12, 86, 24, 2, 86, s + 2076);
    rspc(s + 12, 52, 43, 86, 88, s + 2076 + 172);
}

void mkdisc_sector(uint8_t out[2352], uint32_t lba, Subheader sub, const uint8_t* data) {
    memset(out, 0, 2352);
    memset(out + 1, 0xFF, 10);
    uint32_t a = lba + 150;  // the first sector of the program area is 00:02:00
    out[12] = bcd(a / 4500);
    out[13] = bcd(a / 75 % 60);
    out[14] = bcd(a % 75);
    out[15] = 2;
    const uint8_t sh[4] = {sub.file, sub.channel, sub.submode, sub.coding};
    memcpy(out + 16, sh, 4);
    memcpy(out + 20, sh, 4);
    uint32_t edc;
    if (sub.submode & SUB_FORM2) {
        if (data) memcpy(out + 24, data, 2324);
        edc = mkdisc_edc(out + 16, 8 + 2324);
        for (int i = 0; i < 4; ++i) out[2348 + i] = uint8_t(edc >> (8 * i));
        return;
    }
    if (data) memcpy(out + 24, data, 2048);
    edc = mkdisc_edc(out + 16, 8 + 2048);
    for (int i = 0; i < 4; ++i) out[2072 + i] = uint8_t(edc >> (8 * i));
    // Mode-2 ECC is computed with the header taken as zero, so a sector
    // keeps its parity wherever it is placed.
    uint8_t header[4];
    memcpy(header, out + 12, 4);
    memset(out + 12, 0, 4);
    mkdisc_ecc(out);
    memcpy(out + 12, header, 4);
}
