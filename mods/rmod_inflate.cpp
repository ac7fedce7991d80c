// DEFLATE decoding. decode_symbol is the canonical one-bit walk; the block
// loop serves most codes from a first-level table built from the same counts
// and symbols and falls back to the walk for longer codes and for the last
// bits of the input, so both decode exactly alike.
#include "mods/rmod_inflate.h"
#include <cstring>

namespace recomp::mods {
#ifdef RMOD_INFLATE_TRACE
// Expands a raw DEFLATE stream into a buffer of the declared size. inflate_deflate reads the block
// headers and copies stored blocks itself; for the others fixed_codes or dynamic_codes fills a
// Codes and inflate_block decodes with it. One DeflateBits passes through all of them, so each
// step must consume exactly its own bits. Output of earlier blocks stays reachable for later
// copies. Success needs a final block that ends exactly at the declared size.
bool g_rmod_inflate_distance_code_refused;
#endif
namespace {

const uint16_t length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t distance_base[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Tops the bit buffer up with whole bytes while there is room and input.
inline void refill(DeflateBits& b) {
    // A byte is added only up to 56 held bits, so the shift stays below 64 and no bit is lost. New
    // bytes go in above the old ones: the lowest bit is always the next one of the input.
    while (b.count <= 56 && b.position < b.end) {
        b.buffer |= uint64_t(*b.position++) << b.count;
        b.count += 8;
    }
}

// Asking for 0 bits succeeds with value 0 even at the end of the input, which the symbols without
// extra bits rely on. On failure no bits are consumed.
inline bool read_bits(DeflateBits& b, unsigned n, uint32_t& value) {
    if (b.count < n) {
        refill(b);
        if (b.count < n) return false;
    }
    value = uint32_t(b.buffer & ((uint64_t(1) << n) - 1));
    b.buffer >>= n;
    b.count -= n;
    return true;
}

// First-level table: indexed by the next kFastBits input bits, an entry is
// (code length << 16 | symbol), or 0 for a code longer than kFastBits or
// one the code leaves unused.
// (The fuzz target builds a second copy with 0 bits: the walk alone.)
#ifndef RMOD_INFLATE_FAST_BITS
#define RMOD_INFLATE_FAST_BITS 10
#endif
constexpr unsigned kFastBits = RMOD_INFLATE_FAST_BITS;
struct FastTable {
    uint32_t entry[1u << kFastBits];
};

// Numbers the codes in canonical order, the same order in which build_huffman sorts the symbols,
// so code and index advance together. Codes too long for the table are skipped but still counted,
// and their slots stay 0.
void build_fast(const DeflateHuffman& h, FastTable& fast) {
    memset(fast.entry, 0, sizeof fast.entry);
    uint32_t code = 0;
    size_t index = 0;
    for (unsigned length = 1; length <= 15; ++length) {
        for (unsigned k = 0; k < h.counts[length]; ++k, ++code, ++index) {
            if (length > kFastBits) continue;
            uint32_t reversed = 0;
            // Huffman codes arrive with their highest bit first, while the buffer yields its
            // lowest bit first, so the index is the code reversed. Code 110 of length 3 becomes
            // 011 = 3 and fills entries 3, 11, 19 and so on, one for each value of the bits that
            // follow it.
            for (unsigned i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
            const uint32_t value = length << 16 | h.symbols[index];
            for (uint32_t r = reversed; r < (1u << kFastBits); r += 1u << length) fast.entry[r] = value;
        }
        code <<= 1;
    }
}

inline bool decode_fast(DeflateBits& b, const DeflateHuffman& h, const FastTable& fast, uint16_t& symbol) {
    if (b.count < kFastBits) refill(b);
    // With fewer bits left, part of the index would not be input at all, so the last codes go to
    // the walk.
    if (b.count >= kFastBits) {
        const uint32_t e = fast.entry[b.buffer & ((1u << kFastBits) - 1)];
        // A used entry is never 0, not even for symbol 0, because its length of at least 1 sits in
        // the upper half.
        if (e) {
            const unsigned length = e >> 16;
            b.buffer >>= length;
            b.count -= length;
            symbol = uint16_t(e);
            return true;
        }
    }
    return decode_symbol(b, h, symbol);
}

struct Codes {
    DeflateHuffman literal, distance;
    FastTable literal_fast, distance_fast;
};

bool fixed_codes(Codes& c) {
    std::vector<uint8_t> lengths(288);
    // Symbols 286 and 287 get codes only because the fixed code is defined over 288 lengths;
    // inflate_block refuses them, as it does distance symbols 30 and 31.
    for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    if (!build_huffman(lengths, c.literal)) return false;
    if (!build_huffman(std::vector<uint8_t>(32, 5), c.distance)) return false;
    build_fast(c.literal, c.literal_fast);
    build_fast(c.distance, c.distance_fast);
    return true;
}

bool dynamic_codes(DeflateBits& b, Codes& c) {
    uint32_t hlit, hdist, hclen;
    if (!read_bits(b, 5, hlit) || !read_bits(b, 5, hdist) || !read_bits(b, 4, hclen)) return false;
    hlit += 257;
    hdist += 1;
    // Four bits give at most 15 + 4 = 19, so the index into order stays in range. Lengths that are
    // not sent keep the 0 set below.
    hclen += 4;
    std::vector<uint8_t> code_lengths(19, 0);
    for (uint32_t i = 0; i < hclen; ++i) {
        uint32_t v;
        if (!read_bits(b, 3, v)) return false;
        code_lengths[order[i]] = uint8_t(v);
    }
    DeflateHuffman lengths_code;
    if (!build_huffman(code_lengths, lengths_code)) return false;
    // Literal and distance lengths form one sequence, and a repeat may run across the border
    // between them; the sequence is split only once it is complete.
    const uint32_t total = hlit + hdist;
    std::vector<uint8_t> lengths;
    lengths.reserve(total);
    while (lengths.size() < total) {
        uint16_t symbol;
        if (!decode_symbol(b, lengths_code, symbol)) return false;
        if (symbol < 16) {
            lengths.push_back(uint8_t(symbol));
            continue;
        }
        uint32_t repeat;
        uint8_t value = 0;
        if (symbol == 16) {
            // Symbol 16 repeats the previous length 3 to 6 times, so it cannot come first. Symbol
            // 17 stands for 3 to 10 zeros and symbol 18 for 11 to 138.
            if (lengths.empty() || !read_bits(b, 2, repeat)) return false;
            value = lengths.back();
            repeat += 3;
        } else if (symbol == 17) {
            if (!read_bits(b, 3, repeat)) return false;
            repeat += 3;
        } else {
            if (!read_bits(b, 7, repeat)) return false;
            repeat += 11;
        }
        // The loop condition keeps lengths.size() below total, so the subtraction cannot wrap; a
        // repeat running past the end is refused, not cut.
        if (repeat > total - lengths.size()) return false;
        lengths.insert(lengths.end(), repeat, value);
    }
    const std::vector<uint8_t> literal(lengths.begin(), lengths.begin() + hlit);
    const std::vector<uint8_t> distance(lengths.begin() + hlit, lengths.end());
    if (!build_huffman(literal, c.literal)) return false;
    if (!build_huffman(distance, c.distance)) {
#ifdef RMOD_INFLATE_TRACE
        g_rmod_inflate_distance_code_refused = true;  // the fuzz target's zlib comparison allows for this one
#endif
        return false;
    }
    build_fast(c.literal, c.literal_fast);
    build_fast(c.distance, c.distance_fast);
    return true;
}

// Decodes one block's symbols into out[0, expected); pos is the fill.
bool inflate_block(DeflateBits& b, const Codes& c, uint8_t* out, size_t expected, size_t& pos) {
    for (;;) {
        uint16_t symbol;
        if (!decode_fast(b, c.literal, c.literal_fast, symbol)) return false;
        if (symbol < 256) {
            if (pos >= expected) return false;
            out[pos++] = uint8_t(symbol);
            continue;
        }
        if (symbol == 256) return true;
        if (symbol > 285) return false;
        uint32_t extra, dextra;
        if (!read_bits(b, length_extra[symbol - 257], extra)) return false;
        // Symbol 266 has index 9: base 13 and one extra bit, so it means length 13 or 14.
        const size_t length = length_base[symbol - 257] + extra;
        uint16_t dsymbol;
        if (!decode_fast(b, c.distance, c.distance_fast, dsymbol) || dsymbol > 29) return false;
        if (!read_bits(b, distance_extra[dsymbol], dextra)) return false;
        const size_t distance = distance_base[dsymbol] + dextra;
        // pos counts the output of all blocks so far, so a copy may reach into an earlier block
        // but not before the start of the output. pos never exceeds expected, which keeps the
        // subtraction from wrapping.
        if (distance > pos || length > expected - pos) return false;
        uint8_t* to = out + pos;
        const uint8_t* from = to - distance;
        if (distance >= length) {
            memcpy(to, from, length);
        } else {
            // Going forward byte by byte matters: with distance 1 and length 5 after an "a", each
            // step reads the byte just written and yields "aaaaa". memcpy and memmove would not
            // give that.
            for (size_t i = 0; i < length; ++i) to[i] = from[i];  // overlapping: repeats what was just written
        }
        pos += length;
    }
}

}  // namespace

// Fills counts with the number of codes of each length and symbols with the used symbols, sorted
// by length and then by value. Both decoders need exactly this order.
bool build_huffman(const std::vector<uint8_t>& lengths, DeflateHuffman& table) {
    memset(table.counts, 0, sizeof table.counts);
    table.symbols.clear();
    for (uint8_t l : lengths) {
        if (l > 15) return false;
        table.counts[l] += 1;
    }
    // Refuses a list without any used symbol, the empty list included.
    if (table.counts[0] == lengths.size()) return false;
    int64_t left = 1;
    for (int l = 1; l <= 15; ++l) {
        // left is the number of codes still free at this length. Lengths 1, 1, 1 give 2 - 3 = -1,
        // more codes than one bit can hold, and are refused. A code with free places left over
        // passes, and decode_symbol fails when the input uses one of them.
        left = 2 * left - table.counts[l];
        if (left < 0) return false;
    }
    uint16_t offsets[16];
    offsets[1] = 0;
    // offsets[l] is where the symbols of length l begin. Lengths 2, 1, 2 for symbols 0, 1, 2 give
    // offsets 0 and 1 for lengths 1 and 2, and the sorted symbols 1, 0, 2.
    for (int l = 1; l < 15; ++l) offsets[l + 1] = uint16_t(offsets[l] + table.counts[l]);
    table.symbols.resize(lengths.size() - table.counts[0]);
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) table.symbols[offsets[lengths[s]]++] = uint16_t(s);
    return true;
}

// At each length, first is the lowest code of that length and index the place of its symbol. With
// the sorted symbols 1, 0, 2 (one code of length 1, two of length 2), the bits 1, 1 miss at length
// 1, then give code 3, first 2 and index 1, so place 1 + 3 - 2 = 2 holds symbol 2.
bool decode_symbol(DeflateBits& bits, const DeflateHuffman& table, uint16_t& symbol) {
    int code = 0, first = 0, index = 0;
    for (int length = 1; length <= 15; ++length) {
        uint32_t bit;
        if (bits.count == 0) refill(bits);
        if (!read_bits(bits, 1, bit)) return false;
        code |= int(bit);
        const int count = table.counts[length];
        if (code - first < count) {
            const size_t at = size_t(index + code - first);
            if (at >= table.symbols.size()) return false;
            symbol = table.symbols[at];
            return true;
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return false;
}

// On failure output is cut to the bytes decoded so far, so its size never suggests data that was
// not produced.
bool inflate_deflate(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& output) {
    output.clear();
    output.resize(expected);  // the one allocation, at the declared size
    uint8_t* out = output.data();
    size_t pos = 0;
    DeflateBits b{data, data + size, 0, 0};
    Codes codes;
    bool ok = false;
    for (;;) {
        uint32_t final_block, type;
        if (!read_bits(b, 1, final_block) || !read_bits(b, 2, type)) break;
        if (type == 0) {
            // Stored: drop to the byte boundary, then LEN and its complement.
            b.buffer >>= b.count & 7;
            // refill adds whole bytes, so count & 7 is exactly what remains of the current byte:
            // with 61 bits held, 5 are dropped and 56 stay.
            b.count -= b.count & 7;
            uint32_t len, nlen;
            // The second field is the bitwise complement of the first, so their sum must be
            // 0xFFFF: 0x0005 and 0xFFFA pass.
            if (!read_bits(b, 16, len) || !read_bits(b, 16, nlen) || ((len + nlen) & 0xFFFF) != 0xFFFF) break;
            if (len > expected - pos) break;
            // Whole bytes still in the bit buffer first, then straight from the input.
            uint32_t left = len;
            while (left && b.count >= 8) {
                out[pos++] = uint8_t(b.buffer);
                b.buffer >>= 8;
                b.count -= 8;
                --left;
            }
            // The buffer held whole bytes only, so if anything is still left it is now empty and
            // position is the next unread byte. Copying from the input before emptying the buffer
            // would put the bytes out of order.
            if (size_t(b.end - b.position) < left) break;
            if (left) memcpy(out + pos, b.position, left);
            b.position += left;
            pos += left;
        } else if (type == 1) {
            if (!fixed_codes(codes) || !inflate_block(b, codes, out, expected, pos)) break;
        } else if (type == 2) {
            if (!dynamic_codes(b, codes) || !inflate_block(b, codes, out, expected, pos)) break;
        } else {
            break;
        }
        if (final_block) {
            // A well-formed stream that yields fewer bytes than declared is a failure too.
            ok = pos == expected;
            break;
        }
    }
    if (!ok) output.resize(pos);
    return ok;
}

}  // namespace recomp::mods
