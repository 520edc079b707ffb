/*
 * Builds Hermite paths in three steps: points are appended, path_tangents makes each tangent from
 * the points beside it, and evaluate finds the segment holding u and blends its two end points
 * with their tangents. spline2D keeps a second, placed copy. Its path_tangents copies the points
 * and tangents unturned and rotate_path rewrites them, so its evaluate_path sees only what the
 * latest of those two calls placed.
 */
#include "fx2d/spline_path.h"

#include <cmath>

template <int D>
void cubic_path<D>::add_point(const value& p) {
    if (count_ < max_points) points_[count_++] = p;
}

template <int D>
void cubic_path<D>::path_tangents() {
    const int n = count_;
    if (n < 2) return;
    if (n == 2) {
        tangents_[0] = tangents_[1] = value{};
        return;
    }
    const value* p = points_.data();
    for (int d = 0; d < D; ++d) {
        tangents_[0][d] = (p[1][d] - p[0][d]) / 2;
        for (int i = 1; i < n - 1; ++i) tangents_[i][d] = (p[i + 1][d] - p[i - 1][d]) / 2;
        tangents_[n - 1][d] = (p[n - 2][d] - p[n - 1][d]) / 2;
    }
}

template <int D>
bool cubic_path<D>::evaluate(const value* p, const value* t, int n, float u, value& out) {
    if (n < 1 || !(u >= 0.0f)) return false;
    if (n == 1) {
        out = p[0];
        return true;
    }
    if (u > 1.0f) {
        out = p[n - 1];
        return true;
    }
    const float last = float(n - 1);
    // Rounding u(n-1)+0.5 picks the segment's end point. With n = 3, u = 0.3 gives 1.1, so i = 1
    // and the segment runs from point 0 to point 1; u = 0.8 gives 2.1, so i = 2. At u = 0 the 0.5
    // rounds to even 0, which the next line lifts to 1.
    int i = int(std::nearbyint(u * last + 0.5f));
    if (i == 0) i = 1;
    // At u = 1 with an even point count the rounding lands one past the last point; the segment
    // ending there gives the same value.
    if (i > n - 1) i = n - 1;
    const float u0 = float(i - 1) / last, u1 = float(i) / last;
    const float v = (u - u0) / (u1 - u0);
    const float v2 = v * v, v3 = v2 * v;
    // These are the Hermite weights: at v = 0 only h00 is 1, giving p[i-1], and at v = 1 only h01
    // is 1, giving p[i]. The tangents are used as stored, not scaled by the segment's length.
    const float h00 = 2 * v3 - 3 * v2 + 1, h10 = v3 - 2 * v2 + v, h01 = 3 * v2 - 2 * v3, h11 = v3 - v2;
    for (int d = 0; d < D; ++d) out[d] = h00 * p[i - 1][d] + h10 * t[i - 1][d] + h01 * p[i][d] + h11 * t[i][d];
    return true;
}

template class cubic_path<1>;
template class cubic_path<2>;
template class cubic_path<3>;

bool spline1D::evaluate_path(float u, float& x) const {
    value out{x};
    if (!evaluate(points_.data(), tangents_.data(), count_, u, out)) return false;
    x = out[0];
    return true;
}

void spline2D::path_tangents() {
    placed_points_ = points_;
    cubic_path::path_tangents();
    placed_tangents_ = tangents_;
}

void spline2D::rotate_path(float cx, float cy, float angle) {
    const float theta = angle * 0.01745277777777778f;
    const float s = std::sin(theta), c = std::cos(theta);
    for (int i = 0; i < count_; ++i) {
        const float x = points_[i][0] - cx, y = points_[i][1] - cy;
        // Tangents are directions, so they turn without the centre. With angle 90, a point one
        // unit right of the centre lands about one unit above it (smaller y).
        placed_points_[i] = {cx + x * c + y * s, cy - x * s + y * c};
        const float u = tangents_[i][0], v = tangents_[i][1];
        placed_tangents_[i] = {u * c + v * s, -u * s + v * c};
    }
}

bool spline2D::evaluate_path(float u, float& x, float& y) const {
    value out{x, y};
    if (!evaluate(placed_points_.data(), placed_tangents_.data(), count_, u, out)) return false;
    x = out[0];
    y = out[1];
    return true;
}

bool spline3D::evaluate_path(float u, float& x, float& y, float& z) const {
    value out{x, y, z};
    if (!evaluate(points_.data(), tangents_.data(), count_, u, out)) return false;
    x = out[0];
    y = out[1];
    z = out[2];
    return true;
}
