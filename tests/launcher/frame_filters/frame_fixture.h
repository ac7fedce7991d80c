// A frame with row padding for the filter tests: the padding is filled with
// 0xAB so a test can see whether a filter read or wrote past a row's pixels.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

struct TestFrame {
    int32_t width = 0, height = 0;
    size_t stride = 0; // bytes
    std::vector<uint32_t> words;

    TestFrame(int32_t w, int32_t h, size_t pad_bytes = 0, uint32_t fill = 0)
        : width(w), height(h), stride((size_t)w * 4 + pad_bytes), words((stride * h + 3) / 4) {
        memset(words.data(), 0xAB, words.size() * 4);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) at(x, y) = fill;
    }
    uint32_t* data() { return words.data(); }
    uint32_t& at(int32_t x, int32_t y) { return ((uint32_t*)((unsigned char*)words.data() + stride * y))[x]; }
    bool padding_intact() const {
        const unsigned char* bytes = (const unsigned char*)words.data();
        for (int32_t y = 0; y < height; ++y)
            for (size_t b = (size_t)width * 4; b < stride; ++b)
                if (bytes[stride * y + b] != 0xAB) return false;
        return true;
    }
    std::vector<uint32_t> pixels() {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) out.push_back(at(x, y));
        return out;
    }
    void randomise(std::mt19937& rng) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) at(x, y) = (uint32_t)rng();
    }
};
