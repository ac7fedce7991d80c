// The DEFLATE decoder's tables and its agreement with zlib.
#include <gtest/gtest.h>
#include <zlib.h>
#include <random>
#include "corpus.h"
#include "mods/rmod_inflate.h"
#include "mods/rmod_zip.h"

using namespace recomp::mods;

namespace {

std::vector<uint8_t> deflate_raw(const std::vector<uint8_t>& in, int level, int strategy) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    std::vector<uint8_t> out(deflateBound(&z, in.size()) + 16);
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(ModInflate, BuildHuffman) {
    DeflateHuffman t;
    ASSERT_TRUE(build_huffman({2, 1, 3, 3}, t));
    EXPECT_EQ(t.counts[0], 0);
    EXPECT_EQ(t.counts[1], 1);
    EXPECT_EQ(t.counts[2], 1);
    EXPECT_EQ(t.counts[3], 2);
    EXPECT_EQ(t.symbols, (std::vector<uint16_t>{1, 0, 2, 3}));
    EXPECT_TRUE(build_huffman({0, 1, 0}, t));          // incomplete: accepted
    EXPECT_EQ(t.symbols, std::vector<uint16_t>{1});
    EXPECT_FALSE(build_huffman({0, 0, 0}, t));         // no code at all
    EXPECT_FALSE(build_huffman({}, t));
    EXPECT_FALSE(build_huffman({1, 1, 1}, t));         // over-subscribed
    EXPECT_FALSE(build_huffman({16, 1}, t));           // length above 15
    EXPECT_TRUE(build_huffman(std::vector<uint8_t>(32768 / 1024, 5), t));
}

TEST(ModInflate, DecodeSymbolWalksOneBitAtATime) {
    DeflateHuffman t;
    ASSERT_TRUE(build_huffman({2, 1, 3, 3}, t));  // codes: 1 "0", 0 "10", 2 "110", 3 "111"
    // Bits in stream order 0 | 1 0 | 1 1 0 | 1 1 1, packed from the least significant bit.
    const uint8_t data[2] = {0b11011010, 0b00000011};
    DeflateBits bits{data, data + 2, 0, 0};
    uint16_t s;
    for (uint16_t want : {1, 0, 2, 3}) {
        ASSERT_TRUE(decode_symbol(bits, t, s));
        EXPECT_EQ(s, want);
    }
    // The input runs out inside a code.
    const uint8_t one[1] = {0xFF};
    DeflateBits short_bits{one, one + 1, 0, 0};
    ASSERT_TRUE(decode_symbol(short_bits, t, s));  // 111
    ASSERT_TRUE(decode_symbol(short_bits, t, s));  // 111
    EXPECT_FALSE(decode_symbol(short_bits, t, s));  // "11" then nothing
    // An incomplete code: the unused code "1" matches nothing within 15 bits.
    ASSERT_TRUE(build_huffman({1}, t));
    const uint8_t ones[2] = {0xFF, 0xFF};
    DeflateBits unused{ones, ones + 2, 0, 0};
    EXPECT_FALSE(decode_symbol(unused, t, s));
}

// Against zlib: the corpus and 200 random buffers, every level and strategy.
TEST(ModInflate, AgreesWithZlib) {
    std::vector<std::vector<uint8_t>> inputs = {inflate_corpus(1 << 20), {}, {0x42}};
    std::mt19937 rng(99);
    for (int i = 0; i < 200; ++i) {
        const size_t n = rng() % 20000;
        std::vector<uint8_t> v(n);
        const int alphabet = 1 + int(rng() % 255);
        for (size_t k = 0; k < n; ++k) v[k] = (rng() % 3) && k > 8 ? v[k - 1 - rng() % 8] : uint8_t(rng() % alphabet);
        inputs.push_back(std::move(v));
    }
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    int runs = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The big corpus at every combination; the random ones spread over them.
        for (int level = 0; level <= 9; ++level) {
            for (int si = 0; si < 5; ++si) {
                const int strategy = strategies[si];
                if (i >= 3 && (level * 5 + si) % 50 != int(i % 50)) continue;
                const auto stream = deflate_raw(inputs[i], level, strategy);
                std::vector<uint8_t> out;
                ASSERT_TRUE(inflate_deflate(stream.data(), stream.size(), inputs[i].size(), out))
                    << "input " << i << " level " << level << " strategy " << strategy;
                ASSERT_EQ(out, inputs[i]) << "input " << i;
                ++runs;
            }
        }
    }
    EXPECT_GT(runs, 250);
}

// The first-level table and the one-bit walk decode alike: every prefix of
// a valid stream fails (or succeeds) the same way as through a byte-at-a-time
// feed; here by truncation of streams at every length.
TEST(ModInflate, TruncatedStreamsFail) {
    const auto data = inflate_corpus(3000, 7);
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
        const auto stream = deflate_raw(data, 6, strategy);
        std::vector<uint8_t> out;
        for (size_t cut = 0; cut < stream.size(); ++cut)
            EXPECT_FALSE(inflate_deflate(stream.data(), cut, data.size(), out)) << cut;
        EXPECT_TRUE(inflate_deflate(stream.data(), stream.size(), data.size(), out));
        EXPECT_FALSE(inflate_deflate(stream.data(), stream.size(), data.size() - 1, out));
        EXPECT_FALSE(inflate_deflate(stream.data(), stream.size(), data.size() + 1, out));
    }
}

TEST(ModZipNames, SafeArchiveName) {
    for (const char* bad : {"../x", "./x", "a/../x", "/x", "\\x", "C:x", "a//", "dir/name.", "dir/name ", "NUL.txt",
                            "com1", "LPT9.log", "a?b", "", ".", "..", "a/./b", "Aux", "a/con.x/b", "x\ty"})
        EXPECT_FALSE(safe_archive_name(bad)) << bad;
    EXPECT_FALSE(safe_archive_name(std::string(513, 'a')));
    for (const char* ok : {"com0", "com10", "console.txt", "a/.hidden", "a//b", "a/", "a/b/", "x\x7fy", "1-x", "caf\xC3\xA9"})
        EXPECT_TRUE(safe_archive_name(ok)) << ok;
    EXPECT_TRUE(safe_archive_name(std::string(512, 'a')));
}

}  // namespace
