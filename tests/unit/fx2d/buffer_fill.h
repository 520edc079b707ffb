#pragma once
#include "display/imagebuffer.h"

#include <cstdint>

// Sets every pixel of the buffer to pixel(x, y).
template <class Pixel>
void fill_buffer(imagebuffer& b, Pixel pixel) {
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) b.pixels[b.row_offsets[y] + x] = pixel(x, y);
}

// A repeatable busy picture: every pixel differs from its neighbours, all 32 bits used.
inline uint32_t seeded_busy_pixel(int32_t x, int32_t y, uint32_t seed) {
    uint32_t i = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    i ^= i >> 15;
    i *= 0x2C1B3C6Du;
    return i ^ (i >> 12);
}

inline uint32_t busy_pixel(int32_t x, int32_t y) { return seeded_busy_pixel(x, y, 1); }

inline uint32_t pixel_at(const imagebuffer& b, int32_t x, int32_t y) { return b.pixels[b.row_offsets[y] + x]; }
