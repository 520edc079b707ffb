#pragma once
// The rasterizer benchmarks' geometry: corners whose attributes vary across the 320x240 target, and
// triangles of a given area scattered and turned over it.
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "raster/corner3d.h"

inline corner3D workload_corner(float x, float y, float depth = 0.5f) {
    corner3D c;
    c.x = x;
    c.y = y;
    c.depth = depth;
    c.u = x * 65536.0f * 0.8f;
    c.v = y * 65536.0f * 0.8f;
    c.env_u = x * 65536.0f * 0.7f;
    c.env_v = y * 65536.0f * 0.9f;
    c.red = (60.0f + x / 2) * 65536.0f;
    c.green = (200.0f - y / 2) * 65536.0f;
    c.blue = 128.0f * 65536.0f;
    return c;
}

// count triangles of about `area` pixels inside a target of width x height, corners three by three.
inline std::vector<corner3D> scattered_triangles(double area, int count, int width, int height) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<corner3D> corners;
    corners.reserve(std::size_t(count) * 3);
    const float leg = float(std::sqrt(2.0 * area));
    for (int i = 0; i < count; ++i) {
        const float cx = 10 + unit(rng) * float(width - 20), cy = 10 + unit(rng) * float(height - 20);
        const float angle = unit(rng) * 6.2831853f, ca = std::cos(angle) * leg, sa = std::sin(angle) * leg;
        const float depth = 0.05f + 0.9f * unit(rng);
        for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {ca, sa}, {-sa, ca}}) corners.push_back(workload_corner(cx + dx, cy + dy, depth));
    }
    return corners;
}
