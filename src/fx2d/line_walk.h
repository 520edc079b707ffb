#pragma once
#include "display/imagebuffer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

// The stepping shared by the line drawers: one step per index of the major axis (columns, or rows for a
// steep line), with the minor position in 16.16 fixed point. At each step plot(p, next, frac) gets the
// pixel at minor index k = (position + 0xFFFF) >> 16, the offset from it to minor index k + 1 and the
// fraction position & 0xFFFF. Steps whose `across` pixels k ... k + across - 1 do not all lie inside
// the target are skipped; ends that are not finite, or both beyond one edge, draw nothing.

namespace line_walk_detail {

// The 16.16 minor position, saturated: a minor coordinate far off the target stays off it.
inline int64_t fixed_position(float v) {
    constexpr double limit = double(int64_t(1) << 46);
    double scaled = double(v) * 65536.0;
    if (scaled > limit) scaled = limit;
    if (scaled < -limit) scaled = -limit;
    return std::llrint(scaled);
}

}  // namespace line_walk_detail

template <int across, class Plot>
void walk_line(float x0, float y0, float x1, float y1, imagebuffer& target, Plot&& plot) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    const float width = float(target.width), height = float(target.height);
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0)) return;
    if ((x0 > width && x1 > width) || (y0 > height && y1 > height)) return;

    const bool steep = std::fabs(x1 - x0) < std::fabs(y1 - y0);
    float m0 = steep ? y0 : x0, m1 = steep ? y1 : x1;
    float n0 = steep ? x0 : y0, n1 = steep ? x1 : y1;
    if (m0 > m1) {
        std::swap(m0, m1);
        std::swap(n0, n1);
    }
    const int32_t major_size = steep ? target.height : target.width;
    const int32_t minor_size = steep ? target.width : target.height;
    if (m0 >= float(major_size)) return;

    const int32_t first = m0 < 0 ? 0 : int32_t(std::nearbyint(double(m0) + 0.5));
    const int32_t last = float(major_size) <= m1 ? major_size : int32_t(std::nearbyint(double(m1) + 0.5));
    if (first >= last) return;

    const float slope = (n1 - n0) / (m1 - m0);
    const int64_t step = std::llrint(double(slope) * 65536.0);
    const float start = n0 + (float(first) - m0) * slope;
    int64_t position = line_walk_detail::fixed_position(start);

    uint32_t* pixels = target.pixels;
    const int32_t* rows = target.row_offsets;
    const ptrdiff_t next = steep ? 1 : target.width;
    for (int32_t major = first; major < last; ++major, position += step) {
        const int64_t k = (position + 0xFFFF) >> 16;
        if (k < 0 || k > minor_size - across) continue;
        const uint32_t frac = uint32_t(position & 0xFFFF);
        uint32_t* p = steep ? pixels + rows[major] + k : pixels + rows[k] + major;
        plot(p, next, frac);
    }
}

// The colour (r, g, b) with the share weight_off / 65536 taken off each channel, as a pixel.
inline uint32_t faded_colour(uint32_t r, uint32_t g, uint32_t b, uint32_t weight_off) {
    return ((r - (r * weight_off >> 16)) << 16) | ((g - (g * weight_off >> 16)) << 8) |
           (b - (b * weight_off >> 16));
}
