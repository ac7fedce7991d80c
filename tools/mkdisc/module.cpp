/*
 * Seals OS-9 modules in place, walking the buffer from one module to the next by the size in the
 * header and rewriting the header parity and the trailing CRC. Sync and size are checked before a
 * module is changed, so a failure leaves that module as it was, though the ones before it are
 * already sealed.
 */
#include "module.h"

namespace {
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
}

uint32_t mkdisc_os9_crc(const uint8_t* data, size_t length, uint32_t crc) {
    for (size_t i = 0; i < length; ++i) {
        crc ^= uint32_t(data[i]) << 16;
        for (int b = 0; b < 8; ++b) crc = ((crc & 0x800000) ? (crc << 1) ^ 0x800063 : crc << 1) & 0xFFFFFF;
    }
    return crc;
}

bool mkdisc_seal_modules(std::vector<uint8_t>* bytes, std::string* error) {
    std::vector<uint8_t>& d = *bytes;
    size_t at = 0;
    int count = 0;
    while (at < d.size()) {
        bool rest_zero = true;
        for (size_t i = at; i < d.size() && rest_zero; ++i) rest_zero = d[i] == 0;
        if (count > 0 && rest_zero) break;  // padding after the last module
        if (d.size() - at < 48 || d[at] != 0x4A || d[at + 1] != 0xFC) {
            *error = "no OS-9 module header (sync $4AFC) at offset " + std::to_string(at);
            return false;
        }
        uint32_t size = be32(&d[at + 4]);
        // 48 header bytes and three CRC bytes make 51 the smallest size. Comparing with the bytes
        // left, not with at + size, avoids overflow.
        if (size <= 50 || size > d.size() - at) {
            *error = "OS-9 module at offset " + std::to_string(at) + " has size " + std::to_string(size) +
                     ", outside 51.." + std::to_string(d.size() - at);
            return false;
        }
        if (at + size < d.size() && (size & 1)) {
            *error = "OS-9 module at offset " + std::to_string(at) + " has an odd size and another follows";
            return false;
        }
        uint8_t* m = &d[at];
        uint16_t parity = 0;
        for (int i = 0; i < 23; ++i) parity ^= uint16_t(m[2 * i] << 8 | m[2 * i + 1]);
        // Inverting makes the XOR of all 24 header words come out as 0xFFFF.
        parity = uint16_t(~parity);
        m[46] = uint8_t(parity >> 8);
        m[47] = uint8_t(parity);
        // This must follow the parity, because the CRC also covers bytes 46 and 47.
        uint32_t crc = ~mkdisc_os9_crc(m, size - 3) & 0xFFFFFF;
        m[size - 3] = uint8_t(crc >> 16);
        m[size - 2] = uint8_t(crc >> 8);
        m[size - 1] = uint8_t(crc);
        at += size;
        ++count;
    }
    if (count == 0) {
        *error = "empty module file";
        return false;
    }
    return true;
}
