#pragma once
#include "fx2d/effect.h"

#include <cstdint>

// Covers the target with a grid of filled discs whose radius pulses with time, each coloured with the
// average of the square cell it sits in. Cells overlap by one pixel, so a cell's average may read the
// disc painted just before it. Only the discs' blue, green and red bytes are written.
class Sniper2D : public effect {
public:
    // Fails without a target; render then draws nothing.
    load_failure init() override;
    void render(double t) override;

    // The disc radius at demo time t, 2 ... 8; 0 when the window position is not finite.
    int radius(double t) const;
};

// The disc of radius r in the cell of side 2r at (x, y): the pixels (i, j) of the top-left quarter with
// (r - (i - y))^2 + (r - (j - x))^2 < r^2, mirrored into the other three quarters. The cell must lie
// inside the target.
void draw_disc(imagebuffer& target, int32_t x, int32_t y, int32_t r, uint32_t colour);
