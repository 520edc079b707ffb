#include "raytrace/ray_direction_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// A corner this close to the plane w = 0, relative to its distance, projects too far to bound.
constexpr float kPlaneSlack = 1e-3f;
// Indices a shape set holds.
constexpr std::size_t kShapes = 128;

}  // namespace

void ray_direction_grid::configure(int32_t columns, int32_t rows) {
    columns_ = columns;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(columns * rows), ray_shape_set{});
    level_.assign(kShapes, 0.0f);
    at_level_.assign(kShapes, ray_shape_set{});
    up_to_.assign(kShapes + 1, ray_shape_set{});
    levels_ = 0;
}

void ray_direction_grid::reset(const vector3D& origin, const vector3D& u, const vector3D& v, const vector3D& w,
                               float scale_s, float offset_s, float scale_t, float offset_t) {
    for (ray_shape_set& c : cells_) c.clear();
    levels_ = 0;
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

void ray_direction_grid::sort_in(int32_t index, float least) {
    if (index < 0 || static_cast<std::size_t>(index) >= kShapes) return;
    if (std::isnan(least)) least = -INFINITY;  // not to be left out of any depth
    int32_t k = 0;
    while (k < levels_ && level_[k] < least) ++k;
    if (k == levels_ || level_[k] != least) {
        for (int32_t j = levels_++; j > k; --j) {
            level_[j] = level_[j - 1];
            at_level_[j] = at_level_[j - 1];
        }
        level_[k] = least;
        at_level_[k].clear();
    }
    at_level_[k].insert(index);
    for (; k < levels_; ++k) {
        up_to_[k + 1] = up_to_[k];
        up_to_[k + 1] |= at_level_[k];
    }
}

// The hull's part in front of the plane w = 0 is bounded in two pieces: above the depth slack it
// projects into the hull of the projections of its corners there and of the points where the hull's
// edges cross that depth; below it (the part close to the plane), a coordinate runs off to infinity on
// the side where the part reaches, and otherwise stays within what the slack depth gives.
void ray_direction_grid::add(int32_t index, const vector3D* corners, int32_t count, float margin) {
    if (count == 0 || cells_.empty()) return;
    vector3D rel[8];
    float depth[8], s[8], t[8];
    float size = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        vector_subtract(rel[i], corners[i], origin_);
        depth[i] = vector_dot(rel[i], w_);
        s[i] = vector_dot(rel[i], u_);
        t[i] = vector_dot(rel[i], v_);
        size = std::max(size, std::fabs(rel[i].x) + std::fabs(rel[i].y) + std::fabs(rel[i].z));
    }
    const float slack = kPlaneSlack * size;
    float s_min = INFINITY, s_max = -INFINITY, t_min = INFINITY, t_max = -INFINITY;
    // The extent of s and t over the part of the hull at depth slack or less.
    float near_s_min = INFINITY, near_s_max = -INFINITY, near_t_min = INFINITY, near_t_max = -INFINITY;
    bool all_behind = true, any_near = false;
    auto bound_far = [&](float ps, float pt, float d) {
        s_min = std::min(s_min, ps / d), s_max = std::max(s_max, ps / d);
        t_min = std::min(t_min, pt / d), t_max = std::max(t_max, pt / d);
    };
    auto bound_near = [&](float ps, float pt) {
        any_near = true;
        near_s_min = std::min(near_s_min, ps), near_s_max = std::max(near_s_max, ps);
        near_t_min = std::min(near_t_min, pt), near_t_max = std::max(near_t_max, pt);
    };
    for (int32_t i = 0; i < count; ++i) {
        if (depth[i] >= -slack) all_behind = false;
        if (depth[i] > slack) {
            bound_far(s[i], t[i], depth[i]);
            continue;
        }
        bound_near(s[i], t[i]);
        for (int32_t j = 0; j < count; ++j) {
            if (!(depth[j] > slack)) continue;
            // Where the segment from corner j to corner i is at depth slack.
            const float k = (depth[j] - slack) / (depth[j] - depth[i]);
            const float cs = s[j] + k * (s[i] - s[j]), ct = t[j] + k * (t[i] - t[j]);
            bound_far(cs, ct, slack);
            bound_near(cs, ct);
        }
    }
    if (all_behind) return;  // no ray with a positive w reaches it
    sort_in(index, *std::min_element(depth, depth + count));
    if (any_near) {
        // Over depths in (0, slack], s / depth is below near_s_max / slack when near_s_max is negative,
        // and unbounded above otherwise; likewise for the other three ends.
        s_max = near_s_max < 0.0f ? std::max(s_max, near_s_max / slack) : INFINITY;
        s_min = near_s_min > 0.0f ? std::min(s_min, near_s_min / slack) : -INFINITY;
        t_max = near_t_max < 0.0f ? std::max(t_max, near_t_max / slack) : INFINITY;
        t_min = near_t_min > 0.0f ? std::min(t_min, near_t_min / slack) : -INFINITY;
    }
    if (std::isnan(s_min) || std::isnan(s_max) || std::isnan(t_min) || std::isnan(t_max) || !(slack > 0.0f)) {
        fill(index, 0, columns_ - 1, 0, rows_ - 1);
        return;
    }
    s_min = s_min * scale_s_ + offset_s_ - margin;
    s_max = s_max * scale_s_ + offset_s_ + margin;
    t_min = t_min * scale_t_ + offset_t_ - margin;
    t_max = t_max * scale_t_ + offset_t_ + margin;
    if (s_max < 0.0f || t_max < 0.0f || s_min >= static_cast<float>(columns_) || t_min >= static_cast<float>(rows_))
        return;  // beyond every cell
    fill(index, clamp(s_min, columns_), clamp(s_max, columns_), clamp(t_min, rows_), clamp(t_max, rows_));
}
