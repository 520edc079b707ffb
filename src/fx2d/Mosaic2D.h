#pragma once
#include "fx2d/effect.h"

// Pixelates the target in place with square blocks of their average colour, shrinking from 34 pixels
// at the start of the window to 2 at its end.
class Mosaic2D : public effect {
public:
    // Fails without a target; render then draws nothing.
    load_failure init() override;
    void render(double t) override;

    // The block side at demo time t: trunc((1 - s) x 32 + 2) for the window position s, at least 1.
    int block_size(double t) const;
};

// One block of the mosaic: the square of side n at (x, y), cut at the right and bottom edges, filled
// with the average of the square, whose last column and row are the target's second last where the
// square reaches the edge.
void mosaic_block(imagebuffer& target, int32_t x, int32_t y, int32_t n);
