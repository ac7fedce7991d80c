// The mod runtime's own DEFLATE decoder (RFC 1951), strict about sizes: a
// stream never expands past the size it is expected to have, and must reach
// it exactly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace recomp::mods {

// Bits are taken from the least significant end of each input byte.
struct DeflateBits {
    const uint8_t* position;
    const uint8_t* end;
    uint64_t buffer;
    unsigned count;  // bits held in buffer
};

// A canonical Huffman code: symbols per code length (counts[0]: symbols
// without a code), and the symbols ordered by length, then by value.
struct DeflateHuffman {
    uint16_t counts[16];
    std::vector<uint16_t> symbols;
};

// False for a length above 15, no code at all, or an over-subscribed code;
// an incomplete code is accepted.
bool build_huffman(const std::vector<uint8_t>& lengths, DeflateHuffman& table);
// Reads one symbol a bit at a time, first bit the code's most significant.
bool decode_symbol(DeflateBits& bits, const DeflateHuffman& table, uint16_t& symbol);
// Decodes one raw stream into output, which then holds exactly expected bytes.
bool inflate_deflate(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& output);

}  // namespace recomp::mods
