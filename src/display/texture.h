#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "display/pixel_view.h"

enum class picture_status {
    read,
    cannot_open,  // no path, or the file is missing or not permitted: the texture is unchanged
    failed,       // not a picture that can be read: the texture is unchanged, the failure says why
};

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

    // Reads path with the reader its extension names; layout 2 = packed, 1 = planar.
    // Returns 0 when read, -1 when path is null or the file cannot be opened; every other failure is
    // fatal through Debug_Error. A failed load leaves the texture as it was.
    int load(const char* path, int layout);

    // The same without ending anything: failed where load would stop the program, with its message.
    picture_status read(const char* path, int layout, std::string& failure);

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
