// What both frame filters share: the argument check and the growth of their
// tightly packed frame buffer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

inline bool frame_filter_args_ok(const uint32_t* pixels, int32_t width, int32_t height, size_t stride) {
    return pixels && width > 0 && height > 0 && stride >= (size_t)width * 4;
}

// Makes the buffer hold width * height pixels, allocating only when it is
// smaller. On failure the old buffer and capacity stay.
inline bool frame_filter_grow(uint32_t** buffer, size_t* capacity, int32_t width, int32_t height) {
    size_t need = (size_t)width * (size_t)height;
    if (*buffer && *capacity >= need) return true;
    if (need > SIZE_MAX / sizeof(uint32_t)) return false;
    // The old contents belong to another size and are never read again.
    uint32_t* grown = (uint32_t*)malloc(need * sizeof(uint32_t));
    if (!grown) return false;
    free(*buffer);
    *buffer = grown;
    *capacity = need;
    return true;
}

inline uint32_t* frame_filter_row(uint32_t* pixels, size_t stride, int32_t y) {
    return (uint32_t*)((unsigned char*)pixels + stride * (size_t)y);
}

// Copies the frame's pixels (not its row padding) into the packed buffer.
inline void frame_filter_store(uint32_t* packed, uint32_t* pixels, int32_t width, int32_t height, size_t stride) {
    for (int32_t y = 0; y < height; ++y)
        memcpy(packed + (size_t)y * (size_t)width, frame_filter_row(pixels, stride, y), (size_t)width * 4);
}
