/*
 * Repeatable painting helpers: a hash gives per-point values, value noise smooths them across a
 * lattice, and the shape routines blend or add colour over a canvas with anti-aliased edges. Each
 * shape walks a bounding box around itself and takes each pixel's coverage from the distance
 * between the pixel centre and the shape.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

float smoothstep(float edge0, float edge1, float x) {
    // t is x's clamped position between the edges, eased by 3t² − 2t³; x halfway gives 0.5, and
    // the curve is flat at both edges.
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float hash01(int x, int y, uint32_t seed) {
    // Mixes the coordinates and seed with multiplies and xor-shifts; the same arguments always
    // give the same value.
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, and divides by their maximum, so both 0 and 1
    // can come out.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float value_noise(float x, float y, float cell, uint32_t seed) {
    float fx = x / cell, fy = y / cell;
    // Floor rather than truncation, so negative coordinates fall to the lower lattice point: −0.5
    // lands in cell −1, not 0.
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = smoothstep(0.0f, 1.0f, fx - static_cast<float>(ix));
    float ty = smoothstep(0.0f, 1.0f, fy - static_cast<float>(iy));
    float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corner values with eased weights; at a lattice point the result
    // equals that point's hash, so the noise stays continuous across cells.
    return (a + (b - a) * tx) * (1.0f - ty) + (c + (d - c) * tx) * ty;
}

colour gradient(const gradient_stop* stops, int count, float at) {
    // Before the first stop or past the last, the end colour is returned; in between, colours mix
    // by the fraction across, so 0.5 between stops at 0.4 and 0.6 gives half of each. Stops must
    // ascend.
    if (at <= stops[0].at) return stops[0].c;
    for (int i = 1; i < count; ++i)
        if (at <= stops[i].at) return mix(stops[i - 1].c, stops[i].c, (at - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[count - 1].c;
}

void fill_disc(canvas& picture, float cx, float cy, float radius, colour c, float opacity) {
    // Padded by a pixel because the anti-aliased edge reaches half a pixel past the radius.
    int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Coverage falls from 1 to 0 across the pixel straddling the edge: with radius 2, a
            // pixel centre at distance 2 gets 0.5.
            float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) picture.blend(x, y, c, cover * opacity);
        }
}

void add_glow(canvas& picture, float cx, float cy, float radius, colour c, float strength) {
    int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
    int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / radius;
            // The added amount falls off quadratically: at half the radius it is strength × 0.25.
            if (d < 1.0f) picture.add(x, y, c, strength * (1.0f - d) * (1.0f - d));
        }
}

void draw_bulb(canvas& picture, float cx, float cy, float radius, colour c) {
    // Painted back to front: halo, a darkened disc 0.6 px wider that shows as the rim, the body,
    // then a highlight offset toward the upper left.
    add_glow(picture, cx, cy, radius * 3.2f, c, 0.35f);
    fill_disc(picture, cx, cy, radius + 0.6f, c * 0.25f, 1.0f);
    fill_disc(picture, cx, cy, radius, c, 1.0f);
    fill_disc(picture, cx - radius * 0.25f, cy - radius * 0.25f, radius * 0.45f, mix(c, hex(0xFFFFFF), 0.75f), 0.9f);
}

void draw_line(canvas& picture, float x0, float y0, float x1, float y1, float thickness, colour c, float opacity) {
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - thickness - 1));
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + thickness + 1));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - thickness - 1));
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + thickness + 1));
    // The squared length is floored so a zero-length line still divides by a positive number and
    // draws as a round dot.
    float dx = x1 - x0, dy = y1 - y0, l2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
            // Projects the pixel centre onto the segment and clamps to its ends, so d is the
            // distance to the nearest point and the ends come out round.
            float t = std::clamp((px * dx + py * dy) / l2, 0.0f, 1.0f);
            float d = std::hypot(px - t * dx, py - t * dy);
            // Full cover up to half the thickness less half a pixel from the line, fading to none
            // half a pixel beyond half the thickness.
            float cover = std::clamp(thickness * 0.5f + 0.5f - d, 0.0f, 1.0f);
            if (cover > 0) picture.blend(x, y, c, cover * opacity);
        }
}
