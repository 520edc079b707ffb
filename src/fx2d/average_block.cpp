/*
 * Averages the blue, green and red of a rectangle of the target. It sums each channel row by row
 * over the part inside the target, then divides by the whole rectangle's area, so pixels outside
 * the target count as black.
 */
#include "fx2d/average_block.h"

#include <algorithm>

uint32_t average_block(const imagebuffer& target, block_rect rect) {
    // Widened before subtracting, so even a span from -2^31 to 2^31 - 1 cannot overflow.
    int64_t area = int64_t(rect.x1 - int64_t(rect.x0)) * (rect.y1 - int64_t(rect.y0));
    if (area == 0) area = 1;
    const int32_t x0 = std::max(rect.x0, 0), x1 = std::min(rect.x1, target.width);
    const int32_t y0 = std::max(rect.y0, 0), y1 = std::min(rect.y1, target.height);
    uint64_t blue = 0, green = 0, red = 0;
    for (int32_t y = y0; y < y1; ++y) {
        const uint32_t* row = target.pixels + target.row_offsets[y];
        // Sums of one row fit 32 bits for any row under 16 million pixels.
        uint32_t b = 0, g = 0, r = 0;
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t p = row[x];
            b += p & 0xFF;
            g += (p >> 8) & 0xFF;
            r += (p >> 16) & 0xFF;
        }
        blue += b;
        green += g;
        red += r;
    }
    // With a positive area each quotient is at most 255, since only up to area pixels are summed.
    return uint32_t(int64_t(blue) / area) | uint32_t(int64_t(green) / area) << 8 | uint32_t(int64_t(red) / area) << 16;
}
