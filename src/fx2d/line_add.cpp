#include "fx2d/line_add.h"

#include "display/pixel_blend.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The 16.16 minor position of a line, saturated: a minor coordinate far off the target stays off it.
int64_t fixed_position(float v) {
    constexpr double limit = double(int64_t(1) << 46);
    double scaled = double(v) * 65536.0;
    if (scaled > limit) scaled = limit;
    if (scaled < -limit) scaled = -limit;
    return std::llrint(scaled);
}

uint32_t faded(uint32_t r, uint32_t g, uint32_t b, uint32_t weight_off) {
    return ((r - (r * weight_off >> 16)) << 16) | ((g - (g * weight_off >> 16)) << 8) |
           (b - (b * weight_off >> 16));
}

}  // namespace

void draw_line_add(float x0, float y0, float x1, float y1, int r, int g, int b, imagebuffer& target) {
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
    int64_t position = fixed_position(start);

    const uint32_t cr = uint32_t(r) & 0xFF, cg = uint32_t(g) & 0xFF, cb = uint32_t(b) & 0xFF;
    uint32_t* pixels = target.pixels;
    const int32_t* rows = target.row_offsets;
    for (int32_t major = first; major < last; ++major, position += step) {
        const int64_t k = (position + 0xFFFF) >> 16;
        if (k < 0 || k >= minor_size - 1) continue;
        const uint32_t frac = uint32_t(position & 0xFFFF);
        const uint32_t near_colour = faded(cr, cg, cb, frac);
        const uint32_t far_colour = faded(cr, cg, cb, 65536 - frac);
        if (steep) {
            uint32_t* p = pixels + rows[major] + k;
            p[0] = blend_add(near_colour, p[0]);
            p[1] = blend_add(far_colour, p[1]);
        } else {
            uint32_t* p = pixels + rows[k] + major;
            p[0] = blend_add(near_colour, p[0]);
            uint32_t* q = pixels + rows[k + 1] + major;
            q[0] = blend_add(far_colour, q[0]);
        }
    }
}
