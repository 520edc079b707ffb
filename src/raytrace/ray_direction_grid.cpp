#include "raytrace/ray_direction_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// A corner this close to the plane w = 0, relative to its distance, projects too far to bound.
constexpr float kPlaneSlack = 1e-3f;

}  // namespace

void ray_direction_grid::configure(int32_t columns, int32_t rows) {
    columns_ = columns;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(columns * rows), ray_shape_set{});
}

void ray_direction_grid::reset(const vector3D& origin, const vector3D& u, const vector3D& v, const vector3D& w,
                               float scale_s, float offset_s, float scale_t, float offset_t) {
    for (ray_shape_set& c : cells_) c.clear();
    origin_ = origin;
    u_ = u;
    v_ = v;
    w_ = w;
    scale_s_ = scale_s;
    offset_s_ = offset_s;
    scale_t_ = scale_t;
    offset_t_ = offset_t;
}

void ray_direction_grid::fill(int32_t index, int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) cells_[static_cast<std::size_t>(r * columns_ + c)].insert(index);
}

void ray_direction_grid::add(int32_t index, const vector3D* corners, int32_t count, float margin) {
    if (count == 0 || cells_.empty()) return;
    float s_min = INFINITY, s_max = -INFINITY, t_min = INFINITY, t_max = -INFINITY;
    bool all_behind = true, all_ahead = true;
    for (int32_t i = 0; i < count; ++i) {
        vector3D rel;
        vector_subtract(rel, corners[i], origin_);
        const float depth = vector_dot(rel, w_);
        const float slack = kPlaneSlack * (std::fabs(rel.x) + std::fabs(rel.y) + std::fabs(rel.z));
        if (depth >= -slack) all_behind = false;
        if (!(depth > slack)) {
            all_ahead = false;
            continue;
        }
        const float s = vector_dot(rel, u_) / depth * scale_s_ + offset_s_;
        const float t = vector_dot(rel, v_) / depth * scale_t_ + offset_t_;
        s_min = std::min(s_min, s);
        s_max = std::max(s_max, s);
        t_min = std::min(t_min, t);
        t_max = std::max(t_max, t);
    }
    if (all_behind) return;  // no ray with a positive w reaches it
    if (!all_ahead || !std::isfinite(s_min + s_max + t_min + t_max)) {
        fill(index, 0, columns_ - 1, 0, rows_ - 1);
        return;
    }
    s_min -= margin;
    s_max += margin;
    t_min -= margin;
    t_max += margin;
    if (s_max < 0.0f || t_max < 0.0f || s_min >= static_cast<float>(columns_) || t_min >= static_cast<float>(rows_))
        return;  // beyond every cell
    fill(index, clamp(s_min, columns_), clamp(s_max, columns_), clamp(t_min, rows_), clamp(t_max, rows_));
}
