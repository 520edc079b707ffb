/*
 * Pixelates the target on a grid whose step shrinks over the window. render takes the block side
 * from block_size and walks the target in steps of that side. mosaic_block averages each square
 * with average_block and fills its rows through the target's row offsets with fill_pixels. init
 * only checks for a target.
 */
#include "fx2d/Mosaic2D.h"

#include "display/pixels.h"
#include "fx2d/average_block.h"
#include "fx2d/rounding.h"

#include <algorithm>

load_failure Mosaic2D::init() {
    if (!target_) return {"Mosaic2D: imagebuffer is NULL"};
    return {};
}

int Mosaic2D::block_size(double t) const {
    // At s = 0 the side is 34, at s = 0.5 it is 18, and at s = 1 it is 2.
    const double s = (t - start_) / (end_ - start_);
    // Past the window's end (or for a window of no length) the size would reach 0 or below, and the
    // blocks would never advance.
    return std::max(truncate_coordinate((1.0 - s) * 32.0 + 2.0), 1);
}

void mosaic_block(imagebuffer& target, int32_t x, int32_t y, int32_t n) {
    const int32_t w = target.width, h = target.height;
    // With width 100, x 96 and n 8, x1 is 99 and only the 4 columns from 96 to 99 are filled.
    const int32_t x1 = int64_t(x) + n >= w ? w - 1 : x + n;
    const int32_t y1 = int64_t(y) + n >= h ? h - 1 : y + n;
    const uint32_t colour = average_block(target, {x, y, x1, y1});
    const int32_t columns = int32_t(std::min<int64_t>(n, w - x));
    const int32_t last_row = int32_t(std::min<int64_t>(int64_t(y) + n, h));
    for (int32_t r = y; r < last_row; ++r) fill_pixels(target.pixels + target.row_offsets[r] + x, colour, uint32_t(columns));
}

void Mosaic2D::render(double t) {
    if (!target_) return;
    const int32_t n = block_size(t);
    // The counters are 64-bit, so adding n near the edge cannot wrap back into the picture.
    for (int64_t y = 0; y < target_->height; y += n)
        for (int64_t x = 0; x < target_->width; x += n) mosaic_block(*target_, int32_t(x), int32_t(y), n);
}
