#include "fx2d/blur2D.h"

#include "fx2d/blur_mix.h"
#include "fx2d/rounding.h"

#include <algorithm>

namespace {

// shift[i] = trunc(strength x (centre - i)), limited so that i + shift[i] stays within 0 ... size - 1
// (a centre outside the target, or a share above 1, would otherwise reach past its edge).
void make_shifts(std::vector<int32_t>& shift, float centre, float strength) {
    const int32_t size = int32_t(shift.size());
    for (int32_t i = 0; i < size; ++i) {
        const int32_t d = truncate_coordinate(strength * (centre - float(i)));
        shift[size_t(i)] = std::clamp(d, -i, size - 1 - i);
    }
}

// Mixes the pixels of row r from column `from` to `to` inclusive, stepping by `step` (+1 or -1).
inline void mix_row(uint32_t* row, const uint32_t* source_row, const int32_t* column_shift, int32_t from,
                    int32_t to, int32_t step) {
    for (int32_t c = from; c != to + step; c += step) row[c] = blur_mix(row[c], source_row[c + column_shift[c]]);
}

}  // namespace

void blur2D::set_center(float x, float y, float strength) {
    if (x == center_x_ && y == center_y_ && strength == strength_) return;
    center_x_ = x;
    center_y_ = y;
    strength_ = strength;
    if (!column_shift_.empty() || !row_shift_.empty()) make_tables();
}

load_failure blur2D::init() {
    if (!target_) return {"blur2D: init() error: imagebuffer not assigned"};
    column_shift_.assign(size_t(target_->width), 0);
    row_shift_.assign(size_t(target_->height), 0);
    if (center_x_ == 0.0f && center_y_ == 0.0f && strength_ == 0.0f) {
        center_x_ = float(target_->width) * 0.5f;
        center_y_ = float(target_->height) * 0.5f;
        strength_ = 0.005f;
    }
    make_tables();
    return {};
}

void blur2D::make_tables() {
    make_shifts(column_shift_, center_x_, strength_);
    make_shifts(row_shift_, center_y_, strength_);
}

void blur2D::render(double) {
    if (!target_ || column_shift_.size() != size_t(target_->width) || row_shift_.size() != size_t(target_->height))
        return;
    const int32_t w = target_->width, h = target_->height;
    if (w <= 0 || h <= 0) return;
    // The four blocks around the centre, each visited away from it; a centre outside the target leaves
    // some blocks empty.
    const int32_t cx = truncate_coordinate(center_x_), cy = truncate_coordinate(center_y_);
    const int32_t left = std::min(cx, w - 1), right = std::max(cx + 1, 0);
    const int32_t top = std::min(cy, h - 1), bottom = std::max(cy + 1, 0);
    uint32_t* pixels = target_->pixels;
    const int32_t* rows = target_->row_offsets;
    const int32_t* column_shift = column_shift_.data();
    auto block = [&](int32_t row_from, int32_t row_to, int32_t row_step, int32_t column_from, int32_t column_to,
                     int32_t column_step) {
        for (int32_t r = row_from; r != row_to + row_step; r += row_step) {
            const uint32_t* source_row = pixels + rows[r + row_shift_[size_t(r)]];
            mix_row(pixels + rows[r], source_row, column_shift, column_from, column_to, column_step);
        }
    };
    const bool has_top = top >= 0, has_bottom = bottom <= h - 1;
    const bool has_left = left >= 0, has_right = right <= w - 1;
    if (has_top && has_left) block(top, 0, -1, left, 0, -1);
    if (has_top && has_right) block(top, 0, -1, right, w - 1, 1);
    if (has_bottom && has_left) block(bottom, h - 1, 1, left, 0, -1);
    if (has_bottom && has_right) block(bottom, h - 1, 1, right, w - 1, 1);
}
