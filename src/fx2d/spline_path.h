#pragma once
#include <array>
#include <cstdint>

// Cubic Hermite paths through up to 50 points in one, two or three dimensions, with tangents made from
// the neighbouring points. u runs from 0 at the first point to 1 at the last, the points evenly spaced.
template <int D>
class cubic_path {
public:
    static constexpr int max_points = 50;
    using value = std::array<float, D>;

    // Appends a point while fewer than 50 are stored; a 51st is ignored.
    void add_point(const value& p);
    // Tangents per coordinate: none with fewer than 2 points, all 0 with exactly 2; otherwise half the
    // difference of each point's neighbours, (p[1] - p[0]) / 2 for the first, and (p[n-2] - p[n-1]) / 2
    // for the last, which so points back toward the point before it.
    void path_tangents();

    int count() const { return count_; }
    const value& point(int i) const { return points_[i]; }
    const value& tangent(int i) const { return tangents_[i]; }

    // The value at u of the path through n points p with tangents t: false, leaving out as it was,
    // when n < 1 or u is not >= 0; the only point when n is 1, the last when u > 1.
    static bool evaluate(const value* p, const value* t, int n, float u, value& out);

protected:
    std::array<value, max_points> points_{};
    std::array<value, max_points> tangents_{};
    int count_ = 0;
};

extern template class cubic_path<1>;
extern template class cubic_path<2>;
extern template class cubic_path<3>;

class spline1D : public cubic_path<1> {
public:
    void add_point(float x) { cubic_path::add_point({x}); }
    bool evaluate_path(float u, float& x) const;
};

// A plane path that can be turned: rotate_path places the points and tangents, and evaluate_path
// follows the placed ones. path_tangents places them unturned.
class spline2D : public cubic_path<2> {
public:
    void add_point(float x, float y) { cubic_path::add_point({x, y}); }
    void path_tangents();
    // Turns by angle degrees about (cx, cy), clockwise on screen for a positive angle; pi is taken as
    // 3.1415, as the paths were always drawn.
    void rotate_path(float cx, float cy, float angle);
    bool evaluate_path(float u, float& x, float& y) const;

    const value& placed_point(int i) const { return placed_points_[i]; }
    const value& placed_tangent(int i) const { return placed_tangents_[i]; }

private:
    std::array<value, max_points> placed_points_{};
    std::array<value, max_points> placed_tangents_{};
};

class spline3D : public cubic_path<3> {
public:
    void add_point(float x, float y, float z) { cubic_path::add_point({x, y, z}); }
    bool evaluate_path(float u, float& x, float& y, float& z) const;
};
