#pragma once
#include <cstdint>
#include <vector>

#include "display/pixel_view.h"

// Entries kept after the last row of a buffer, so that loops working eight pixels at a time may read a
// group that runs past the end of the last row and write its unchanged values back.
constexpr int32_t BUFFER_SLACK = 7;

// A rectangle of 32-bit pixels 0x00RRGGBB in one contiguous array, rows top to bottom, with a
// table of row offsets so that inner loops never multiply by the width; BUFFER_SLACK spare entries follow.
class imagebuffer {
public:
    imagebuffer(int32_t width, int32_t height);
    imagebuffer(const imagebuffer&) = delete;
    imagebuffer& operator=(const imagebuffer&) = delete;

    // Fills every pixel with the grey (grey & 0xFF) x 0x010101.
    void clear(int grey);

    pixel_view view() { return {pixels, width, height, count, row_offsets}; }

    uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t count;  // width x height
    const int32_t* row_offsets;

private:
    std::vector<uint32_t> storage_;
    std::vector<int32_t> offsets_;
};

// The same shape with one IEEE single-precision depth value per entry (the rasterizer stores 1/z), and the
// same spare entries.
class depthbuffer {
public:
    depthbuffer(int32_t width, int32_t height);
    depthbuffer(const depthbuffer&) = delete;
    depthbuffer& operator=(const depthbuffer&) = delete;

    // Writes the raw 32-bit pattern into every entry (callers pass the bits of a float).
    void fill(uint32_t bits);

    uint32_t* data;  // float bit patterns
    int32_t count;
    int32_t width;
    int32_t height;
    const int32_t* row_offsets;

private:
    std::vector<uint32_t> storage_;
    std::vector<int32_t> offsets_;
};
