// CRC-32, SHA-256 and SHA-1 of the launcher library. Whole SHA-1 blocks are
// compressed where they lie; only the message's tail is copied.
#include "launcher/model/recompui_hash.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/sha256.h"

namespace {

// Built at compile time: a table filled lazily behind an unlocked flag
// would be a data race between threads.
constexpr std::array<uint32_t, 256> make_crc_table() {
  // Entry n is what the byte n becomes after eight right shifts, with the polynomial folded in
  // each time a 1 drops out. For n = 128, seven shifts leave 1 and the eighth gives 0xEDB88320.
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> s_table = make_crc_table();

// n must be 1 to 31, since n = 0 would shift by 32, which is undefined. The rounds use 1, 5 and
// 30.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
// Goes through memcpy so that p may have any alignment; message blocks are read straight from the
// caller's buffer.
inline uint32_t load_be32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  return v;
}
inline void store_be32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Fully unrolled: the rounds rename the working variables instead of moving
// them, and the message schedule lives in a ring of 16 words.
#define SHA1_F1(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_F2(b, c, d) ((b) ^ (c) ^ (d))
// Majority: a result bit is set when at least two of the three inputs have it.
#define SHA1_F3(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// Slot i & 15 still holds the word of 16 rounds ago until this overwrites it, so each i must be
// expanded once and in ascending order. Round 16 reads slots 13, 8, 2 and 0, then replaces slot 0.
#define SHA1_W(i)                                                                     \
  (w[(i) & 15] = rotl(w[((i) - 3) & 15] ^ w[((i) - 8) & 15] ^ w[((i) - 14) & 15] ^ \
                          w[(i) & 15],                                              \
                      1))
// Only e and b change. The next round passes the names rotated by one, so the e just computed
// takes the place of a.
#define SHA1_R0(a, b, c, d, e, i)                                  \
  e += rotl(a, 5) + SHA1_F1(b, c, d) + 0x5A827999u + w[i]; \
  b = rotl(b, 30);
#define SHA1_R(F, k, a, b, c, d, e, i)                  \
  e += rotl(a, 5) + F(b, c, d) + (k) + SHA1_W(i); \
  b = rotl(b, 30);
// Five rounds bring the names back to their starting places, which lets calls follow one another
// with the same argument order.
#define SHA1_FIVE(F, k, i)             \
  SHA1_R(F, k, a, b, c, d, e, i)       \
  SHA1_R(F, k, e, a, b, c, d, (i) + 1) \
  SHA1_R(F, k, d, e, a, b, c, (i) + 2) \
  SHA1_R(F, k, c, d, e, a, b, (i) + 3) \
  SHA1_R(F, k, b, c, d, e, a, (i) + 4)

void sha1_block(uint32_t h[5], const uint8_t* p) {
  uint32_t w[16];
  for (int i = 0; i < 16; i++) w[i] = load_be32(p + 4 * i);
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  // Sixteen rounds leave the names rotated by one, so rounds 16 to 19 are written out to realign
  // them before the groups of five. After 80 rounds a to e again match h[0] to h[4].
  SHA1_R0(a, b, c, d, e, 0) SHA1_R0(e, a, b, c, d, 1) SHA1_R0(d, e, a, b, c, 2)
  SHA1_R0(c, d, e, a, b, 3) SHA1_R0(b, c, d, e, a, 4) SHA1_R0(a, b, c, d, e, 5)
  SHA1_R0(e, a, b, c, d, 6) SHA1_R0(d, e, a, b, c, 7) SHA1_R0(c, d, e, a, b, 8)
  SHA1_R0(b, c, d, e, a, 9) SHA1_R0(a, b, c, d, e, 10) SHA1_R0(e, a, b, c, d, 11)
  SHA1_R0(d, e, a, b, c, 12) SHA1_R0(c, d, e, a, b, 13) SHA1_R0(b, c, d, e, a, 14)
  SHA1_R0(a, b, c, d, e, 15)
  SHA1_R(SHA1_F1, 0x5A827999u, e, a, b, c, d, 16)
  SHA1_R(SHA1_F1, 0x5A827999u, d, e, a, b, c, 17)
  SHA1_R(SHA1_F1, 0x5A827999u, c, d, e, a, b, 18)
  SHA1_R(SHA1_F1, 0x5A827999u, b, c, d, e, a, 19)
  SHA1_FIVE(SHA1_F2, 0x6ED9EBA1u, 20) SHA1_FIVE(SHA1_F2, 0x6ED9EBA1u, 25)
  SHA1_FIVE(SHA1_F2, 0x6ED9EBA1u, 30) SHA1_FIVE(SHA1_F2, 0x6ED9EBA1u, 35)
  SHA1_FIVE(SHA1_F3, 0x8F1BBCDCu, 40) SHA1_FIVE(SHA1_F3, 0x8F1BBCDCu, 45)
  SHA1_FIVE(SHA1_F3, 0x8F1BBCDCu, 50) SHA1_FIVE(SHA1_F3, 0x8F1BBCDCu, 55)
  SHA1_FIVE(SHA1_F2, 0xCA62C1D6u, 60) SHA1_FIVE(SHA1_F2, 0xCA62C1D6u, 65)
  SHA1_FIVE(SHA1_F2, 0xCA62C1D6u, 70) SHA1_FIVE(SHA1_F2, 0xCA62C1D6u, 75)
  h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
}
#undef SHA1_FIVE
#undef SHA1_R
#undef SHA1_R0
#undef SHA1_W
#undef SHA1_F3
#undef SHA1_F2
#undef SHA1_F1

// Compresses the whole blocks in place, then the padded tail: the 0x80
// marker, zeros and the length in bits, in one block or two.
template <size_t Words>
void merkle_damgard(const uint8_t* p, uint64_t size, uint32_t (&h)[Words],
                    void (*block)(uint32_t*, const uint8_t*)) {
  uint64_t whole = size / 64;
  for (uint64_t i = 0; i < whole; i++) block(h, p + i * 64);
  size_t rest = static_cast<size_t>(size % 64);
  uint8_t tail[128] = {};
  // The guard keeps a null pointer with size 0 away from memcpy.
  if (rest != 0) memcpy(tail, p + whole * 64, rest);
  tail[rest] = 0x80;
  // The marker and the 8-byte length need 9 bytes after the rest: 55 bytes fill one block exactly,
  // while 56 need a second.
  size_t tail_size = rest > 55 ? 128 : 64;
  uint64_t bits = size * 8;
  // The length is big-endian and ends the last block. A 3-byte message has 24 bits, so tail[63]
  // becomes 0x18 and the seven bytes before it stay 0.
  for (int i = 0; i < 8; i++) tail[tail_size - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
  block(h, tail);
  if (tail_size == 128) block(h, tail + 64);
}

}  // namespace

extern "C" uint32_t recompui_crc32_compute(const void* data, uint64_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint32_t c = 0xFFFFFFFFu;
  // The low byte of the register, mixed with the input byte, picks the entry. With no bytes the
  // loop is skipped and the final XOR cancels the initial value.
  for (uint64_t i = 0; i < size; i++) c = s_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

extern "C" void recompui_sha256_compute(const void* data, uint64_t size, uint8_t out[32]) {
  platform_sha256(data, static_cast<size_t>(size), out);
}

extern "C" void recompui_sha1_compute(const void* data, uint64_t size, uint8_t out[20]) {
  // The initial state SHA-1 prescribes; sha1_block updates it block by block.
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  merkle_damgard(static_cast<const uint8_t*>(data), size, h, sha1_block);
  for (int i = 0; i < 5; i++) store_be32(out + 4 * i, h[i]);
}

// The high half of each byte comes first, so 0xA5 becomes "a5".
extern "C" void recompui_sha1_hex(const uint8_t digest[20], char out[41]) {
  static const char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < 20; i++) {
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 15];
  }
  out[40] = '\0';
}
