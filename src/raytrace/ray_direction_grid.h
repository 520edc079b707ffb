#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/vector3D.h"
#include "raytrace/ray_shape_set.h"

// Which shapes rays leaving one point may meet, by the rays' direction. A direction d is projected to
// (s, t) = (d·u / d·w, d·v / d·w) and lands in column floor(s · scale_s + offset_s), row floor(t ·
// scale_t + offset_t) (both scales positive); each cell holds every shape whose hull's part in front of
// the plane w = 0 projects onto it, with a margin that covers rounding. A part reaching up to that plane
// projects without bound on the sides where it reaches. Only rays whose direction has a positive w and
// falls within the cells may be looked up.
class ray_direction_grid {
public:
    // Sizes the cells once: nothing is allocated per frame.
    void configure(int32_t columns, int32_t rows);

    // Empties the cells and sets the projection for this frame.
    void reset(const vector3D& origin, const vector3D& u, const vector3D& v, const vector3D& w, float scale_s,
               float offset_s, float scale_t, float offset_t);

    // Adds shape index to every cell its hull (convex, count corners) may project onto, with margin cells
    // more on every side.
    void add(int32_t index, const vector3D* corners, int32_t count, float margin);

    const ray_shape_set& cell(int32_t column, int32_t row) const {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }

    // The shapes added whose hulls come nearer than depth along w, measured from the origin. From the
    // farthest level down: a ray's end is most often near the far shapes (the ground).
    const ray_shape_set& nearer_than(float depth) const {
        int32_t k = levels_;
        while (k > 0 && level_[static_cast<std::size_t>(k - 1)] >= depth) --k;
        return up_to_[static_cast<std::size_t>(k)];
    }

    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }

private:
    // The cell index of a coordinate, held to 0 .. n - 1 (a NaN gives 0: a ray with a NaN direction
    // meets nothing anyway). Above 0, truncation is the floor.
    static int32_t clamp(float c, int32_t n) {
        if (!(c > 0.0f)) return 0;
        return c >= static_cast<float>(n - 1) ? n - 1 : static_cast<int32_t>(c);
    }
    void fill(int32_t index, int32_t c0, int32_t c1, int32_t r0, int32_t r1);
    void sort_in(int32_t index, float least);

    std::vector<ray_shape_set> cells_;
    // The least depths of the shapes' hulls, each once, ascending (levels_ of them); the shapes at each
    // level, and up_to_[k] those at the first k levels.
    std::vector<float> level_;
    std::vector<ray_shape_set> at_level_, up_to_;
    int32_t levels_ = 0;
    int32_t columns_ = 0, rows_ = 0;
    vector3D origin_{}, u_{}, v_{}, w_{};
    float scale_s_ = 0, offset_s_ = 0, scale_t_ = 0, offset_t_ = 0;
};
