// Plane decoding: one plane's bytes in guest DRAM become one line of 32-bit
// pixels (0xAARRGGBB) by its coding method, file type, depth, mosaic factor
// and pixel hold. Every write is bounded by the 768-pixel line buffer.
#include <algorithm>
#include <bit>
#include <cstring>

#include "player/core/memory.h"
#include "player/devices/mcd212_decoder.h"

namespace {

constexpr uint32_t kMax = kMcd212LinePixels;

// DYUV quantisation steps, as signed 8-bit values.
constexpr int8_t kDelta[16] = {0, 1, 4, 9, 16, 27, 44, 79, -128, -79, -44, -27, -16, -9, -4, -1};

// The conversion in four 16-bit lanes ordered as a pixel's bytes in memory
// (B, G, R, alpha): the sum of one entry per Y, U and V byte, clamped to
// 0..255 and narrowed. The entries hold the products t(x) = x / 256 truncated;
// U's alpha lane of 255 makes every pixel opaque. (GCC and Clang vector types:
// the sum, clamps and narrowing are a few SIMD instructions.)
using DyuvLanes = int16_t __attribute__((vector_size(8)));
using DyuvBytes = uint8_t __attribute__((vector_size(4)));
static_assert(std::endian::native == std::endian::little, "lanes in 0xAARRGGBB byte order");

struct DyuvTables {
    DyuvLanes y[256], u[256], v[256];
    constexpr DyuvTables() : y(), u(), v() {
        for (int i = 0; i < 256; ++i) {
            const int c = i - 128;
            y[i] = DyuvLanes{int16_t(i), int16_t(i), int16_t(i), 0};
            u[i] = DyuvLanes{int16_t(c * 444 / 256), int16_t(-(c * 86 / 256)), 0, 255};
            v[i] = DyuvLanes{0, int16_t(-(c * 179 / 256)), int16_t(c * 351 / 256), 0};
        }
    }
};
constexpr DyuvTables kDyuv;

// Writes `count` copies of a pixel from *pos on, never past the buffer.
inline void put(uint32_t* out, uint32_t& pos, uint32_t pixel, uint32_t count) {
    const uint32_t end = std::min(kMax, pos + count);
    for (uint32_t x = pos; x < end; ++x) out[x] = pixel;
    pos = end;
}

// Source bytes [address, address + length): straight from the bank when the
// run lies inside one, else byte by byte into scratch (which stops the
// decoder at the first byte outside DRAM).
const uint8_t* source_run(uint32_t address, uint32_t length, uint8_t* scratch) {
    if (const uint8_t* p = cdi_ram_ptr(address, length)) return p;
    for (uint32_t i = 0; i < length; ++i) scratch[i] = mcd212_source_byte(address + i);
    return scratch;
}

// Sequential reader of a run-length stream.
struct Stream {
    uint32_t address;
    const uint8_t* p;
    uint32_t left;  // bytes before the bank end
    uint32_t read;
    explicit Stream(uint32_t a) : address(a), p(nullptr), left(0), read(0) {
        if (a < kRamBankSize) {
            p = g_ram0 + a;
            left = kRamBankSize - a;
        } else if (a - kRam1Base < kRamBankSize) {
            p = g_ram1 + (a - kRam1Base);
            left = kRamBankSize - (a - kRam1Base);
        }
    }
    uint8_t next() {
        if (left == 0) mcd212_source_byte(address + read);  // outside DRAM: fatal
        left -= 1;
        read += 1;
        return *p++;
    }
};

uint32_t clut_base(uint32_t plane, const Mcd212Regs& r) {
    if (plane == 1) return 128;
    return (r.plane[0].method == kMethodClut7Bank && r.bank_select) ? 128 : 0;
}

// Stores pixel(i) for source pixels 0 .. count-1, twice each when `twice`,
// never past the buffer. Returns the pixels written.
template <typename Pixel>
inline uint32_t store(uint32_t* out, uint32_t count, bool twice, Pixel pixel) {
    if (twice) {
        const uint32_t n = std::min(count, kMax / 2);
        for (uint32_t i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = pixel(i);
        return 2 * n;
    }
    const uint32_t n = std::min(count, kMax);
    for (uint32_t i = 0; i < n; ++i) out[i] = pixel(i);
    return n;
}

// A bitmap line of `count` source pixels of a plane `n` pixels wide. *end
// receives the number of pixels written.
uint32_t decode_bitmap(uint32_t plane, const Mcd212Regs& r, uint32_t address, uint32_t other,
                       uint32_t n, uint32_t count, uint32_t* out, uint32_t* end) {
    const Mcd212PlaneRegs& pr = r.plane[plane];
    const bool twice = n <= 384;
    uint8_t scratch[2 * kMax];
    switch (pr.method) {
    case kMethodClut8:
    case kMethodClut7:
    case kMethodClut7Bank: {
        const uint32_t mask = pr.method == kMethodClut8 ? 255 : 127;
        const uint32_t* clut = r.clut + clut_base(plane, r);
        const uint8_t* s = source_run(address, count, scratch);
        if (clut_base(plane, r) + mask > 255)  // plane B in CLUT8: the index wraps
            *end = store(out, count, twice, [&](uint32_t i) { return r.clut[((s[i] & mask) + 128) & 255]; });
        else
            *end = store(out, count, twice, [&](uint32_t i) { return clut[s[i] & mask]; });
        return count;
    }
    case kMethodClut4: {
        const uint32_t base = clut_base(plane, r);
        const uint32_t bytes = (count + 1) / 2;
        const uint8_t* s = source_run(address, bytes, scratch);
        *end = store(out, count, false, [&](uint32_t i) {
            const uint32_t nibble = (i & 1) ? s[i / 2] & 15 : s[i / 2] >> 4;
            return r.clut[(nibble + base) & 255];
        });
        return bytes;
    }
    case kMethodRgb555: {
        // The high byte comes from plane A's line, the low byte from plane B's.
        const uint8_t* hi = source_run(plane == 1 ? other : address, count, scratch);
        const uint8_t* lo = source_run(plane == 1 ? address : other, count, scratch + kMax);
        *end = store(out, count, true, [&](uint32_t i) {
            const uint32_t w = uint32_t(hi[i]) << 8 | lo[i];
            return (w & 0x8000) << 16 | ((w >> 10) & 31) << 19 | ((w >> 5) & 31) << 11 | (w & 31) << 3;
        });
        return count;
    }
    case kMethodDyuv: {
        const uint32_t bytes = (count + 1) & ~1u;
        const uint8_t* s = source_run(address, bytes, scratch);
        uint8_t y = uint8_t(pr.dyuv_start >> 16), u = uint8_t(pr.dyuv_start >> 8), v = uint8_t(pr.dyuv_start);
        // Pairs give two pixels each; the last pair's second one only inside the count.
        const uint32_t step = twice ? 2 : 1;
        const uint32_t pairs = std::min(bytes / 2, kMax / (2 * step));
        uint32_t pos = 0;
        for (uint32_t k = 0; k < pairs; ++k) {
            const uint8_t b0 = s[2 * k], b1 = s[2 * k + 1];
            const int8_t du = kDelta[b0 >> 4], dv = kDelta[b1 >> 4];
            const uint8_t y1 = uint8_t(y + kDelta[b0 & 15]);
            const uint32_t first = mcd212_dyuv_rgb(y1, uint8_t(u + (du >> 1)), uint8_t(v + (dv >> 1)));
            u = uint8_t(u + du);
            v = uint8_t(v + dv);
            y = uint8_t(y1 + kDelta[b1 & 15]);
            out[pos] = out[pos + step - 1] = first;
            pos += step;
            if (2 * k + 1 < count) {
                out[pos] = out[pos + step - 1] = mcd212_dyuv_rgb(y, u, v);
                pos += step;
            }
        }
        *end = pos;
        return bytes;
    }
    default: *end = 0; return 0;
    }
}

uint32_t decode_run_length(uint32_t plane, const Mcd212Regs& r, uint32_t address, uint32_t n,
                           uint32_t frame_width, uint32_t* out, uint32_t* end) {
    const Mcd212PlaneRegs& pr = r.plane[plane];
    const uint32_t base = clut_base(plane, r);
    const uint32_t t = (pr.depth == 1 || pr.depth == 2) ? frame_width : n;
    Stream s(address);
    uint32_t filled = 0, pos = 0;
    if (pr.depth == 1) {
        // Two 3-bit colours per byte; a count byte repeats the pair.
        while (filled < t) {
            const uint8_t u = s.next();
            const uint32_t c1 = r.clut[(((u >> 4) & 7) + base) & 255];
            const uint32_t c2 = r.clut[((u & 7) + base) & 255];
            uint32_t pairs = 1;
            if (u & 0x80) {
                pairs = s.next();
                if (pairs == 0) pairs = (t - filled + 1) / 2;
            }
            for (uint32_t i = 0; i < pairs && filled < t; ++i) {
                put(out, pos, c1, 1);
                if (++filled < t) {
                    put(out, pos, c2, 1);
                    ++filled;
                }
            }
        }
        *end = pos;
        return s.read;
    }
    const uint32_t twice = t < 385 ? 2 : 1;
    while (filled < t) {
        const uint8_t u = s.next();
        const uint32_t colour = r.clut[((u & 127) + base) & 255];
        uint32_t run = 1;
        if (u & 0x80) {
            run = s.next();
            if (run == 0) run = t - filled;
        }
        run = std::min(run, t - filled);
        put(out, pos, colour, run * twice);
        filled += run;
    }
    *end = pos;
    return s.read;
}

}  // namespace

uint32_t mcd212_dyuv_rgb(uint8_t y, uint8_t u, uint8_t v) {
    constexpr DyuvLanes zero = {0, 0, 0, 0}, full = {255, 255, 255, 255};
    DyuvLanes sum = kDyuv.y[y] + kDyuv.u[u] + kDyuv.v[v];
    sum = sum < zero ? zero : sum;
    sum = sum > full ? full : sum;
    return std::bit_cast<uint32_t>(__builtin_convertvector(sum, DyuvBytes));
}

uint8_t mcd212_source_byte(uint32_t address) {
    if (address < kRamBankSize) return g_ram0[address];
    if (address - kRam1Base < kRamBankSize) return g_ram1[address - kRam1Base];
    mcd212_video_fatal("display fetch outside DRAM", address);
}

uint32_t decode_plane(uint32_t plane, uint32_t address, uint32_t other_address, uint32_t width) {
    uint32_t* out = mcd212_plane_line(plane);
    const Mcd212Regs& r = mcd212_regs();
    const Mcd212PlaneRegs& pr = r.plane[plane];
    const uint32_t w = mcd212_frame_width();
    uint32_t bytes = 0, end = 0;
    if (pr.method == kMethodOff) {
        // nothing: an empty (black, alpha 0) line
    } else if (pr.file_type == kFileRunLength) {
        bytes = decode_run_length(plane, r, address, width, w, out, &end);
    } else if (pr.file_type == kFileMosaic) {
        const uint32_t f = pr.mosaic ? pr.mosaic : 1;
        const uint32_t full = pr.method == kMethodClut4 ? w : width;
        bytes = decode_bitmap(plane, r, address, other_address, width, (full + f - 1) / f, out, &end);
        memset(out + end, 0, (kMax - end) * sizeof(uint32_t));
        end = std::min(w, kMax);
        for (uint32_t x = end; x-- > 0;) out[x] = out[x / f];
    } else {
        const uint32_t count = pr.method == kMethodClut4 ? w : width;
        bytes = decode_bitmap(plane, r, address, other_address, width, count, out, &end);
    }
    memset(out + end, 0, (kMax - end) * sizeof(uint32_t));
    return bytes;
}

void mcd212_pixel_hold(uint32_t plane) {
    const Mcd212PlaneRegs& pr = mcd212_regs().plane[plane];
    if (!pr.hold_enable) return;
    if (pr.hold_count == 0) mcd212_video_fatal("reserved zero pixel-hold count", 0);
    if (pr.hold_count == 1) return;
    uint32_t* out = mcd212_plane_line(plane);
    const uint32_t w = std::min(mcd212_frame_width(), kMax);
    for (uint32_t x = 0; x < w; x += pr.hold_count) {
        const uint32_t end = std::min(w, x + pr.hold_count);
        for (uint32_t i = x + 1; i < end; ++i) out[i] = out[x];
    }
}

Mcd212PlaneSource scanout_source(uint32_t plane, uint32_t address, uint32_t other_address, uint32_t width) {
    const Mcd212PlaneRegs& pr = mcd212_regs().plane[plane];
    Mcd212PlaneSource src{};
    src.address = address;
    src.width = uint16_t(width);
    src.scale = width <= 384 ? 2 : 1;
    const bool clut = pr.method == kMethodClut8 || pr.method == kMethodClut7 ||
                      pr.method == kMethodClut7Bank || pr.method == kMethodClut4;
    if (clut && pr.file_type == kFileRunLength && pr.depth != 1 && !pr.hold_enable &&
        width * src.scale == mcd212_frame_width()) {
        // Composed straight from the stream; only the tail stays defined.
        uint32_t* out = mcd212_plane_line(plane);
        const uint32_t w = std::min(mcd212_frame_width(), kMax);
        memset(out + w, 0, (kMax - w) * sizeof(uint32_t));
        src.direct = 1;
        return src;
    }
    src.bytes = uint16_t(decode_plane(plane, address, other_address, width));
    mcd212_pixel_hold(plane);
    return src;
}
