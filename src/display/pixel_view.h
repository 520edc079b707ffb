#pragma once
#include <cstdint>

// A non-owning description of 32-bit pixels laid out row after row: what an effect needs to read or
// write a picture that someone else owns (an imagebuffer, or a texture's packed pixels).
struct pixel_view {
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t count = 0;                     // width x height
    const int32_t* row_offsets = nullptr;  // entry y = y x width
};
