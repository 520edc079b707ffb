#pragma once
// Decodes any bytes with one picture decoder, in both layouts: it either fills the picture it claims or
// names what is wrong, and never reads or writes outside the file or the picture.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "display/decoded_picture.h"

// Keeps the results alive so that no reading is optimised away.
inline volatile std::size_t g_sink;

inline void fuzz_picture_decoder(picture_decode decode, const uint8_t* data, std::size_t size) {
    for (int layout : {2, 1}) {
        decoded_picture picture;
        const std::string failure = decode(std::span<const uint8_t>(data, size), "fuzz", layout, picture);
        if (!failure.empty()) {
            g_sink = failure.size();
            continue;
        }
        const std::size_t per_pixel = picture.format == 0 ? 1 : picture.format == 1 ? 3 : 4;
        if (picture.storage.size() * 4 < std::size_t(picture.count) * per_pixel) __builtin_trap();
        std::size_t sum = 0;
        const uint8_t* bytes = picture.bytes();
        for (std::size_t i = 0; i < std::size_t(picture.count) * per_pixel; ++i) sum += bytes[i];
        g_sink = sum + picture.palette.size();
    }
}
