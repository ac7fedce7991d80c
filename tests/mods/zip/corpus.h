// The inflate benchmark's corpus, shared with the differential test: text-like
// words and binary records with repeats, made from a fixed seed.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

inline std::vector<uint8_t> inflate_corpus(size_t size, uint32_t seed = 1234) {
    static const char* words[] = {"the ", "player ", "disc ", "sector ", "mode ", "field ", "video ", "audio ",
                                  "plane ", "cursor ", "module ", "ram ", "\n", ", ", "orvane ", "pellin "};
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    out.reserve(size);
    while (out.size() < size) {
        if (rng() % 4) {
            for (int i = 0; i < 64; ++i)
                for (const char* w = words[rng() % 16]; *w; ++w) out.push_back(uint8_t(*w));
        } else {
            // Binary records: a header, a counter and a few random bytes, often repeated.
            uint8_t record[24];
            for (auto& b : record) b = uint8_t(rng());
            const int repeats = 1 + int(rng() % 8);
            for (int r = 0; r < repeats; ++r) {
                record[0] = uint8_t(r);
                out.insert(out.end(), record, record + sizeof record);
            }
        }
    }
    out.resize(size);
    return out;
}
