#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture file decoded straight with libpng or libjpeg, keeping what the file declares.
struct reference_picture {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    int channels = 0;    // colour components per pixel as stored
    int bit_depth = 0;   // bits per component
    bool alpha = false;
    std::vector<uint8_t> rgb;  // width x height RGB triples when channels == 3 and bit_depth == 8

    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
};

reference_picture read_reference_png(const std::string& path);
reference_picture read_reference_jpeg(const std::string& path);
// By extension.
reference_picture read_reference_picture(const std::string& path);
