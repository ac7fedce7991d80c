// FNV-1a 64 is one serial multiply per byte, four cycles or more each:
// longer than decoding the sample that made the byte. The wide path below
// computes the same value 256 bytes at a time.
//
// With x = h ^ b, the step is h' = x * P, so h' = (h + d) * P where
// d = x - h = (l ^ b) - l depends only on l, the low byte of h. Over a
// block, h_256 = h_0 * P^256 + sum of d_i * P^(256 - i): a dot product,
// once the low bytes l_i are known. They follow l' = ((l ^ b) * 179) mod
// 256 (179 is P mod 256), whose bit j depends only on bits 0..j: bit j of
// x * 179 is x_j ^ G_j(x_0..x_j-1). So bit j of every l_i is a running xor
// of b_ij ^ G_j over the block, once bits below j are known for every i.
// The block is kept as eight 256-bit planes (plane j holds bit j of each
// byte), each level is a carry-less prefix xor, and the multiply's carries
// are computed across all 256 steps at once.
#include "player/devices/xa_hash.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define XA_HASH_WIDE 1
#endif

namespace {

constexpr uint64_t kPrime = 0x100000001B3ull;
constexpr int kBlock = 256;

constexpr uint64_t prime_power(int n) {
    uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= kPrime;
    return p;
}

}  // namespace

uint64_t cdi_audio_hash_fold_bytewise(uint64_t h, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * kPrime;
    return h;
}

#ifdef XA_HASH_WIDE

namespace {

// The weight of byte i of a block, P^(256 - i), as four signed 16-bit limbs
// (w = c0 + c1 2^16 + c2 2^32 + c3 2^48 mod 2^64), laid out as the bytes are
// widened below: register r holds steps 16r.. in its low half and 128 + 16r..
// in its high half; unpacking gives steps +0..7 ("lo") and +8..15 ("hi") of
// each half.
struct Limbs {
    alignas(32) int16_t v[8][2][4][16];
};

constexpr Limbs make_limbs() {
    Limbs t{};
    for (int r = 0; r < 8; ++r)
        for (int half = 0; half < 2; ++half)
            for (int k = 0; k < 16; ++k) {
                const int lane = k / 8;
                const int step = lane * 128 + 16 * r + 8 * half + (k % 8);
                uint64_t w = prime_power(kBlock - step);
                for (int m = 0; m < 4; ++m) {
                    const int16_t c = int16_t(uint16_t(w & 0xFFFF));
                    t.v[r][half][m][k] = c;
                    w = (w - uint64_t(int64_t(c))) >> 16;
                }
            }
    return t;
}

constexpr Limbs kLimbs = make_limbs();
constexpr uint64_t kBlockPower = prime_power(kBlock);

#define XA_WIDE __attribute__((target("avx2,pclmul,vpclmulqdq")))
#define XA_INLINE __attribute__((always_inline))

// Transposes the 8x8 bit matrix in each 64-bit lane: bit 8r + c to 8c + r.
XA_WIDE XA_INLINE static inline __m256i transpose_bits(__m256i x) {
    const __m256i m1 = _mm256_set1_epi64x(0x00AA00AA00AA00AAll);
    const __m256i m2 = _mm256_set1_epi64x(0x0000CCCC0000CCCCll);
    const __m256i m3 = _mm256_set1_epi64x(0x00000000F0F0F0F0ll);
    __m256i t = _mm256_and_si256(_mm256_xor_si256(x, _mm256_srli_epi64(x, 7)), m1);
    x = _mm256_xor_si256(_mm256_xor_si256(x, t), _mm256_slli_epi64(t, 7));
    t = _mm256_and_si256(_mm256_xor_si256(x, _mm256_srli_epi64(x, 14)), m2);
    x = _mm256_xor_si256(_mm256_xor_si256(x, t), _mm256_slli_epi64(t, 14));
    t = _mm256_and_si256(_mm256_xor_si256(x, _mm256_srli_epi64(x, 28)), m3);
    return _mm256_xor_si256(_mm256_xor_si256(x, t), _mm256_slli_epi64(t, 28));
}

// Transposes 8x8 16-bit words within each 128-bit half: a[k] word w becomes a[w] word k.
XA_WIDE XA_INLINE static inline void transpose_words(__m256i a[8]) {
    __m256i b[8], c[8];
#pragma GCC unroll 4
    for (int i = 0; i < 8; i += 2) {
        b[i] = _mm256_unpacklo_epi16(a[i], a[i + 1]);
        b[i + 1] = _mm256_unpackhi_epi16(a[i], a[i + 1]);
    }
#pragma GCC unroll 2
    for (int i = 0; i < 8; i += 4) {
        c[i] = _mm256_unpacklo_epi32(b[i], b[i + 2]);
        c[i + 1] = _mm256_unpackhi_epi32(b[i], b[i + 2]);
        c[i + 2] = _mm256_unpacklo_epi32(b[i + 1], b[i + 3]);
        c[i + 3] = _mm256_unpackhi_epi32(b[i + 1], b[i + 3]);
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        a[2 * i] = _mm256_unpacklo_epi64(c[i], c[i + 4]);
        a[2 * i + 1] = _mm256_unpackhi_epi64(c[i], c[i + 4]);
    }
}

// Inclusive running xor over all 256 bits (bit i = xor of bits 0..i), and
// the xor of all of them spread over every bit.
XA_WIDE XA_INLINE static inline __m256i running_xor(__m256i t, __m256i* total) {
    const __m256i ones = _mm256_set1_epi64x(-1);
    const __m256i even = _mm256_clmulepi64_epi128(t, ones, 0x00);
    const __m256i odd = _mm256_clmulepi64_epi128(t, ones, 0x01);
    const __m256i within = _mm256_unpacklo_epi64(even, odd);  // per 64-bit lane
    // Each lane's parity as a mask; the xor of the lanes below each lane,
    // first inside each 128-bit half, then the low half's xor into the high.
    const __m256i m = _mm256_shuffle_epi32(_mm256_srai_epi32(within, 31), 0xF5);
    const __m256i half_below = _mm256_bslli_epi128(m, 8);
    const __m256i half_all = _mm256_unpackhi_epi64(_mm256_xor_si256(m, half_below), _mm256_xor_si256(m, half_below));
    const __m256i below = _mm256_xor_si256(half_below, _mm256_permute2x128_si256(half_all, half_all, 0x08));
    *total = _mm256_permute4x64_epi64(_mm256_xor_si256(below, m), 0xFF);
    return _mm256_xor_si256(within, below);
}

XA_WIDE XA_INLINE static inline __m256i maj(__m256i a, __m256i b, __m256i c) {
    return _mm256_or_si256(_mm256_and_si256(a, b), _mm256_and_si256(c, _mm256_xor_si256(a, b)));
}

// One bit of every l_i ^ b_i, given b's plane and g (G_j of each step); start
// moves on to the bit at the end of the block.
XA_WIDE XA_INLINE static inline __m256i bit_level(__m256i b, __m256i* start, __m256i g) {
    __m256i total;
    const __m256i run = running_xor(_mm256_xor_si256(b, g), &total);
    const __m256i x = _mm256_xor_si256(_mm256_xor_si256(run, g), *start);
    *start = _mm256_xor_si256(*start, total);
    return x;
}

XA_WIDE XA_INLINE static inline __m256i load_halves(const uint8_t* p, int r) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * r));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 128 + 16 * r));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// The carries of x * 179 = t + 16 t + 128 x (t = x + 2 x), column by
// column: ct of the first addition, cu of the second, s the part of t's
// column that is known before x's bit.
struct Carries {
    __m256i t0, t1, t2, t3, ct, cu, s;
};

// After bit J of x: the carries moved on, and G of bit J + 1.
template <int J>
XA_WIDE XA_INLINE static inline __m256i next_g(const __m256i* x, Carries& c) {
    if constexpr (J == 0) {
        c.t0 = x[0];
        return x[0];
    } else if constexpr (J == 1) {
        c.t1 = _mm256_xor_si256(x[1], x[0]);
        c.ct = _mm256_and_si256(x[1], x[0]);
    } else {
        const __m256i t = _mm256_xor_si256(x[J], c.s);
        if constexpr (J == 2) c.t2 = t;
        if constexpr (J == 3) c.t3 = t;
        if constexpr (J == 4) c.cu = _mm256_and_si256(t, c.t0);
        if constexpr (J == 5) c.cu = maj(t, c.t1, c.cu);
        if constexpr (J == 6) c.cu = maj(t, c.t2, c.cu);
        c.ct = maj(x[J], x[J - 1], c.ct);
    }
    c.s = _mm256_xor_si256(x[J], c.ct);
    if constexpr (J < 3) return c.s;
    if constexpr (J == 3) return _mm256_xor_si256(c.s, c.t0);
    if constexpr (J == 4) return _mm256_xor_si256(_mm256_xor_si256(c.s, c.t1), c.cu);
    if constexpr (J == 5) return _mm256_xor_si256(_mm256_xor_si256(c.s, c.t2), c.cu);
    return _mm256_xor_si256(_mm256_xor_si256(_mm256_xor_si256(c.s, c.t3), c.cu), x[0]);
}

// Level J of N consecutive blocks: each block starts where the one before
// ended, so block n's level J needs only block n - 1's level J.
template <int J, int N>
XA_WIDE XA_INLINE static inline void levels(const __m256i (*planes)[8], __m256i* start, __m256i (*x)[8], Carries* c,
                                            __m256i* g) {
    for (int n = 0; n < N; ++n) {
        x[n][J] = bit_level(planes[n][J], start + J, g[n]);
        if constexpr (J < 7) g[n] = next_g<J>(x[n], c[n]);
    }
    if constexpr (J < 7) levels<J + 1, N>(planes, start, x, c, g);
}

XA_WIDE XA_INLINE static inline void to_planes(const uint8_t* p, __m256i a[8]) {
    const __m256i interleave = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15,  //
                                                0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) a[r] = _mm256_shuffle_epi8(transpose_bits(load_halves(p, r)), interleave);
    transpose_words(a);
}

// The block's sum of d_i P^(256 - i), d_i = x_i - l_i and l_i = x_i ^ b_i.
XA_WIDE XA_INLINE static inline uint64_t block_sum(const uint8_t* p, __m256i x[8]) {
    const __m256i deinterleave = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15,  //
                                                  0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
    transpose_words(x);
    __m256i acc0 = _mm256_setzero_si256(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
    const __m256i zero = _mm256_setzero_si256();
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r) {
        const __m256i xb = transpose_bits(_mm256_shuffle_epi8(x[r], deinterleave));
        const __m256i lb = _mm256_xor_si256(xb, load_halves(p, r));
        const __m256i dlo = _mm256_sub_epi16(_mm256_unpacklo_epi8(xb, zero), _mm256_unpacklo_epi8(lb, zero));
        const __m256i dhi = _mm256_sub_epi16(_mm256_unpackhi_epi8(xb, zero), _mm256_unpackhi_epi8(lb, zero));
        const __m256i* c = reinterpret_cast<const __m256i*>(kLimbs.v[r][0][0]);
        acc0 = _mm256_add_epi32(acc0, _mm256_add_epi32(_mm256_madd_epi16(dlo, c[0]), _mm256_madd_epi16(dhi, c[4])));
        acc1 = _mm256_add_epi32(acc1, _mm256_add_epi32(_mm256_madd_epi16(dlo, c[1]), _mm256_madd_epi16(dhi, c[5])));
        acc2 = _mm256_add_epi32(acc2, _mm256_add_epi32(_mm256_madd_epi16(dlo, c[2]), _mm256_madd_epi16(dhi, c[6])));
        acc3 = _mm256_add_epi32(acc3, _mm256_add_epi32(_mm256_madd_epi16(dlo, c[3]), _mm256_madd_epi16(dhi, c[7])));
    }
    // The sum over limbs of 2^16m times the limb's lanes.
    const __m256i acc[4] = {acc0, acc1, acc2, acc3};
    __m256i sum = _mm256_setzero_si256();
#pragma GCC unroll 4
    for (int m = 0; m < 4; ++m) {
        const __m256i lo = _mm256_cvtepi32_epi64(_mm256_castsi256_si128(acc[m]));
        const __m256i hi = _mm256_cvtepi32_epi64(_mm256_extracti128_si256(acc[m], 1));
        sum = _mm256_add_epi64(sum, _mm256_slli_epi64(_mm256_add_epi64(lo, hi), 16 * m));
    }
    const __m128i s2 = _mm_add_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    return uint64_t(_mm_cvtsi128_si64(s2)) + uint64_t(_mm_extract_epi64(s2, 1));
}

// N blocks at a time; start[j] has every bit set when bit j of the low byte
// at the first block's start is, and moves on to the last block's end.
template <int N>
XA_WIDE XA_INLINE static inline uint64_t fold_group(uint64_t h, const uint8_t* p, __m256i* start) {
    __m256i planes[N][8], x[N][8], g[N];
    Carries c[N];
    for (int n = 0; n < N; ++n) {
        to_planes(p + n * kBlock, planes[n]);
        g[n] = _mm256_setzero_si256();
    }
    levels<0, N>(planes, start, x, c, g);
    for (int n = 0; n < N; ++n) h = h * kBlockPower + block_sum(p + n * kBlock, x[n]);
    return h;
}

XA_WIDE static uint64_t fold_blocks(uint64_t h, const uint8_t* p, size_t blocks) {
    __m256i start[8];
    for (int j = 0; j < 8; ++j) start[j] = _mm256_set1_epi64x(-int64_t((h >> j) & 1));
    // Four blocks' levels side by side fill each other's waits.
    for (; blocks >= 4; blocks -= 4, p += 4 * kBlock) h = fold_group<4>(h, p, start);
    if (blocks >= 2) {
        h = fold_group<2>(h, p, start);
        blocks -= 2;
        p += 2 * kBlock;
    }
    if (blocks) h = fold_group<1>(h, p, start);
    return h;
}

static bool detect() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("vpclmulqdq");
}

static const bool wide = detect();

}  // namespace

uint64_t cdi_audio_hash_fold(uint64_t h, const uint8_t* bytes, size_t n) {
    if (wide && n >= size_t(kBlock)) {
        h = fold_blocks(h, bytes, n / kBlock);
        bytes += n / kBlock * kBlock;
        n %= kBlock;
    }
    return cdi_audio_hash_fold_bytewise(h, bytes, n);
}

bool cdi_audio_hash_is_wide() { return wide; }

#else

uint64_t cdi_audio_hash_fold(uint64_t h, const uint8_t* bytes, size_t n) { return cdi_audio_hash_fold_bytewise(h, bytes, n); }

bool cdi_audio_hash_is_wide() { return false; }

#endif
