#include "fx2d/Rainbow2D.h"


#include <algorithm>
#include <cmath>

namespace {

constexpr float byte_scale = 1.0f / 255.0f;

inline uint32_t channel_byte(float c) { return uint32_t(int32_t(c * 255.0f)) & 0xFF; }

}  // namespace

void rgb_to_hsv(float r, float g, float b, float& h, float& s, float& v) {
    const float max = std::max(r, std::max(g, b));
    const float min = std::min(r, std::min(g, b));
    v = max;
    s = max != 0.0f ? (max - min) / max : 0.0f;
    if (s == 0.0f) {
        h = 0.0f;
        return;
    }
    const float d = max - min;
    if (r == max) h = (g - b) / d;
    else if (g == max) h = (b - r) / d + 2.0f;
    else h = (r - g) / d + 4.0f;
    h = h * 0.16666667f;
    if (h < 0.0f) h = h + 1.0f;
    else if (h >= 1.0f) h = h - 1.0f;
}

void hsv_to_rgb(float h, float s, float v, float& r, float& g, float& b) {
    if (s == 0.0f) {
        r = g = b = v;
        return;
    }
    float x = h * 6.0f;
    if (x == 6.0f) x = 0.0f;
    const int i = int(x);
    const float f = x - float(i);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), u = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0: r = v, g = u, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = u; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = u, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
}

float rainbow_hue(float v, double t) {
    const double x = double(v) * (t + 1.0) + t;
    return float(x - std::trunc(x));
}

load_failure Rainbow2D::init() {
    if (!target_) return {"Rainbow2D: imagebuffer is NULL"};
    return {};
}

// Only the brightness v (the largest channel) and the saturation s reach the new colour: the old hue is
// replaced. So per frame the hue's sector and fraction are tabled by the largest byte, and per pixel
// what remains of hsv_to_rgb is s and the three levels p, q, u, computed exactly as it computes them.
void Rainbow2D::render(double t) {
    if (!target_) return;
    for (int m = 0; m < 256; ++m) {
        const float v = float(m) * byte_scale;
        float x = rainbow_hue(v, t) * 6.0f;
        if (x == 6.0f) x = 0.0f;
        const int i = int(x);
        brightness_[size_t(m)] = v;
        sector_[size_t(m)] = uint8_t(i >= 0 && i <= 5 ? i : 5);
        fraction_[size_t(m)] = x - float(i);
    }
    // Which of the levels (v, u, p, q) each of red, green and blue takes in each sector.
    static constexpr uint8_t pick[6][3] = {{0, 1, 2}, {3, 0, 2}, {2, 0, 1}, {2, 3, 0}, {1, 2, 0}, {0, 2, 3}};
    uint32_t* pixels = target_->pixels;
    const int32_t n = target_->count;
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t p = pixels[k];
        const uint32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        const uint32_t hi = std::max(red, std::max(green, blue));
        const uint32_t lo = std::min(red, std::min(green, blue));
        const float v = brightness_[hi];
        if (hi == lo) {  // grey or black: s = 0
            const uint32_t level = channel_byte(v);
            pixels[k] = level * 0x010101u;
            continue;
        }
        const float s = (v - brightness_[lo]) / v;
        const float f = fraction_[hi];
        uint32_t level[4];
        level[0] = channel_byte(v);
        level[1] = channel_byte(v * (1.0f - s * (1.0f - f)));
        level[2] = channel_byte(v * (1.0f - s));
        level[3] = channel_byte(v * (1.0f - s * f));
        const uint8_t* c = pick[sector_[hi]];
        pixels[k] = level[c[0]] << 16 | level[c[1]] << 8 | level[c[2]];
    }
}
