#pragma once
#include "fx2d/effect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Streaks radiating from a centre, in place: every pixel is mixed with the pixel a fixed share of the
// way toward the centre, visiting outward from the centre so that already mixed pixels feed the next.
// t is not used.
class blur2D : public effect {
public:
    // Stores the centre and the share (0 ... 1) when any of them changes; recomputes the displacements
    // once init has made their tables.
    void set_center(float x, float y, float strength);
    // Fails without a target. With no centre set (all three 0), the centre of the target and 0.005.
    load_failure init() override;
    void render(double t) override;

    float center_x() const { return center_x_; }
    float center_y() const { return center_y_; }
    float strength() const { return strength_; }
    // Displacement of column c and of row r toward the centre, kept inside the target.
    int32_t column_shift(int32_t c) const { return column_shift_[size_t(c)]; }
    int32_t row_shift(int32_t r) const { return row_shift_[size_t(r)]; }

private:
    std::vector<int32_t> column_shift_;
    std::vector<int32_t> row_shift_;
    float center_x_ = 0.0f;
    float center_y_ = 0.0f;
    float strength_ = 0.0f;

    void make_tables();
};
