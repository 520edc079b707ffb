#pragma once
#include "display/imagebuffer.h"

#include <cstdint>

// Columns x0 ... x1 - 1 and rows y0 ... y1 - 1.
struct block_rect {
    int32_t x0, y0, x1, y1;
};

// The average colour of the rectangle's pixels: each of blue, green and red summed and divided by the
// area (x1 - x0) x (y1 - y0), an area of 0 counting as 1, so an empty rectangle gives black. Only the
// part inside the target is read.
uint32_t average_block(const imagebuffer& target, block_rect rect);
