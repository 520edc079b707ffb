#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/load_failure.h"
#include "display/pixel_view.h"

// A picture read from a PNG, JPEG or PCX file, converted at load time into the layout its user wants.
//   format 2: count packed words 0x00RRGGBB (pixels / view)
//   format 1: three planes of count bytes (data)
//   format 0: count bytes, a grey value or a palette index (data)
struct texture {
    texture() = default;
    texture(const texture&) = delete;
    texture& operator=(const texture&) = delete;
    texture(texture&&) = default;
    texture& operator=(texture&&) = default;

    // Reads path with the reader its extension names; layout 2 = packed, 1 = planar. A file that cannot
    // be opened (or no path) fails with missing followed by the path, or is no failure when missing is
    // null; a name without a known extension, or a file its reader refuses, fails with the reader's
    // message, logged. A failed load leaves the texture as it was.
    load_failure load(const char* path, int layout, const char* missing);

    int32_t index = -1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t width_shift = 0;   // lowest set bit of width, at most 16
    int32_t height_shift = 0;  // lowest set bit of height, at most 16
    int32_t count = 0;         // width x height
    int32_t twice_count = 0;   // start of the third plane in the planar layout
    char name[72] = {};
    uint8_t* data = nullptr;     // the decoded picture, any format
    uint32_t* pixels = nullptr;  // the same memory as packed words (format 2)
    const uint8_t* palette = nullptr;  // 256 RGB triples of 0..63 for an 8-bit PCX, else null
    uint8_t format = 2;
    pixel_view view;  // the packed pixels in imagebuffer layout

    // Storage is words so that packed pixels are properly aligned; bytes alias it.
    std::vector<uint32_t> storage;
    std::vector<int32_t> row_offset_storage;
    std::vector<uint8_t> palette_storage;
};
