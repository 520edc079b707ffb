/*
 * Paints a pulsing grid of discs over the target. render takes the radius from the window position
 * and steps cells of side 2r that start 2r - 1 apart. Each cell is averaged with average_block
 * before its disc is painted, so the average may include the previous disc. draw_disc tests only
 * one quarter and mirrors each hit into the other three.
 */
#include "fx2d/Sniper2D.h"

#include "fx2d/average_block.h"

#include <cmath>

load_failure Sniper2D::init() {
    if (!target_) return {"Sniper2D: imagebuffer is NULL"};
    return {};
}

int Sniper2D::radius(double t) const {
    const double s = (t - start_) / (end_ - start_);
    if (!std::isfinite(s)) return 0;  // a window of no length: nothing to draw
    // At s = 0, sin is 0 and the radius is int(2.0) + 3 = 5; the lowest the sum reaches is -1 + 3
    // = 2.
    return int(std::sin(s * 32.0) * 3.0 + 2.0) + 3;
}

void draw_disc(imagebuffer& target, int32_t x, int32_t y, int32_t r, uint32_t colour) {
    colour &= 0xFFFFFFu;
    uint32_t* pixels = target.pixels;
    const int32_t* rows = target.row_offsets;
    // mirror_x - j maps column x onto x + 2r - 1, the cell's last column, and mirror_y - i does
    // the same for rows.
    const int32_t mirror_x = 2 * (x + r) - 1, mirror_y = 2 * (y + r) - 1;
    for (int32_t i = y; i < y + r; ++i) {
        const int32_t dy = r - (i - y);
        uint32_t* top = pixels + rows[i];
        uint32_t* bottom = pixels + rows[mirror_y - i];
        for (int32_t j = x; j < x + r; ++j) {
            const int32_t dx = r - (j - x);
            // The test is strict, so a quarter-pixel exactly r away from the centre stays
            // unpainted.
            if (dy * dy + dx * dx >= r * r) continue;
            for (uint32_t* p : {top + j, top + (mirror_x - j), bottom + j, bottom + (mirror_x - j)})
                *p = (*p & 0xFF000000u) | colour;
        }
    }
}

void Sniper2D::render(double t) {
    if (!target_) return;
    const int32_t r = radius(t);
    // Only the 0 of a window of no length falls below 2.
    if (r < 2) return;
    const int32_t c = 2 * r;
    const int32_t w = target_->width, h = target_->height;
    for (int32_t y = 0; y < h - c; y += c - 1)
        for (int32_t x = 0; x < w - c; x += c - 1) draw_disc(*target_, x, y, r, average_block(*target_, {x, y, x + c, y + c}));
}
