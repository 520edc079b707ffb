#pragma once
#include "display/texture.h"

#include <cstddef>
#include <cstdint>

// Gives a texture width x height packed pixels from pixel(x, y), without a picture file.
template <class Pixel>
void fill_texture(texture& t, int32_t width, int32_t height, Pixel pixel) {
    t.width = width;
    t.height = height;
    t.count = width * height;
    t.format = 2;
    t.storage.assign(size_t(t.count), 0);
    t.row_offset_storage.resize(size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        t.row_offset_storage[size_t(y)] = y * width;
        for (int32_t x = 0; x < width; ++x) t.storage[size_t(y * width + x)] = pixel(x, y);
    }
    t.pixels = t.storage.data();
    t.data = reinterpret_cast<uint8_t*>(t.pixels);
    t.view = {t.pixels, width, height, t.count, t.row_offset_storage.data()};
}

// A pixel that tells where it came from: column in blue, row in green, tag in red.
inline uint32_t tagged(int32_t x, int32_t y, uint32_t tag = 0x80) {
    return (tag << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t(x & 0xFF);
}
