/*
 * Implements colour arithmetic and the canvas pixel helpers. Pixels are stored row by row, width ×
 * height colours. blend and add ignore points off the canvas, crop copies a rectangle without
 * bounds checks, and rgb8 turns the float pixels into bytes.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

colour operator+(colour a, colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
colour operator*(colour a, float k) { return {a.r * k, a.g * k, a.b * k}; }
colour mix(colour a, colour b, float k) { return a * (1.0f - k) + b * k; }
// Each 8-bit channel is divided by 255: 0xFF8000 gives (1, 0.502, 0).
colour hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

canvas::canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}

void canvas::blend(int x, int y, colour c, float a) {
    if (inside(x, y)) at(x, y) = mix(at(x, y), c, a);
}

void canvas::add(int x, int y, colour c, float k) {
    if (inside(x, y)) at(x, y) = at(x, y) + c * k;
}

canvas canvas::crop(int x0, int y0, int w, int h) const {
    canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = at(x0 + x, y0 + y);
    return out;
}

std::vector<uint8_t> canvas::rgb8() const {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 3);
    // Clamps before rounding, so a value pushed above 1 by add() becomes 255. 0.5 becomes 127.5,
    // which rounds to 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const colour& c : pixels) {
        out.push_back(q(c.r));
        out.push_back(q(c.g));
        out.push_back(q(c.b));
    }
    return out;
}
