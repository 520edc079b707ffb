#pragma once
#include <cstdint>

// The feedback blurs' mix of a pixel d with another pixel e: (128 d + 127 e) >> 8 in each colour
// channel, the top byte 0. A touch below the average, so a trail fades as it is mixed again and again.
// The three channels go in 16-bit lanes of one 64-bit word (255 x 255 fits a lane).
inline uint32_t blur_mix(uint32_t d, uint32_t e) {
    auto spread = [](uint32_t p) -> uint64_t {
        return uint64_t(p & 0xFF) | uint64_t(p & 0xFF00) << 8 | uint64_t(p & 0xFF0000) << 16;
    };
    const uint64_t m = (((spread(d) << 7) + spread(e) * 127) >> 8) & 0x000000FF00FF00FFull;
    return uint32_t((m & 0xFF) | ((m >> 8) & 0xFF00) | ((m >> 16) & 0xFF0000));
}
