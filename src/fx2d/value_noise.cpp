/*
 * Fills three global tables with integer_noise values and blends them. A lookup takes each
 * coordinate's integer part, wraps it by its low 4 bits, and mixes the surrounding entries with
 * smoothstep weights; the fractal sums repeat that at doubled frequencies. Lookups read the tables
 * as they stand, so the fill functions must run first; before that the zero-initialised tables
 * give 0.
 */
#include "fx2d/value_noise.h"

#include "fx2d/rounding.h"

namespace {

std::array<float, 16> line;
plane_lattice_table plane;
volume_lattice_table volume;

inline float lerp_smooth(float a, float b, float weight) { return a + (b - a) * weight; }

}  // namespace

float integer_noise(int32_t n) {
    const uint32_t u = uint32_t(n);
    const uint32_t m = (u << 13) ^ u;
    const uint32_t h = (m * (m * m * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
    // The division is done in double so h keeps all 31 bits: h = 0 gives 128, and the largest h
    // gives just above -128.
    return float((1.0 - double(h) * 9.313225746154785e-10) * 128.0);
}

void fill_line_table() {
    for (int i = 0; i < 16; ++i) line[size_t(i)] = integer_noise(i);
}

const std::array<float, 16>& line_table() { return line; }

void fill_plane_lattice() {
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b) plane[size_t(a)][size_t(b)] = integer_noise(a + 57 * b);
}

const plane_lattice_table& plane_lattice() { return plane; }

void fill_volume_lattice() {
    // The filter reads this unfiltered copy, so no entry sees a neighbour that has already
    // changed.
    volume_lattice_table raw;
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b)
            for (int c = 0; c < 16; ++c) raw[size_t(a)][size_t(b)][size_t(c)] = integer_noise(a + 57 * b + 1137 * c);
    auto at = [&](int a, int b, int c) { return raw[size_t(a & 15)][size_t(b & 15)][size_t(c)]; };
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b)
            for (int c = 0; c < 16; ++c) {
                // Each of the eight neighbours adds or subtracts a ninth of its value, while the
                // entry itself counts in full.
                const float edges = at(a - 1, b - 1, c) - at(a, b - 1, c) + at(a + 1, b - 1, c) - at(a - 1, b, c) +
                                    at(a + 1, b, c) - at(a - 1, b + 1, c) + at(a, b + 1, c) - at(a + 1, b + 1, c);
                volume[size_t(a)][size_t(b)][size_t(c)] = at(a, b, c) + 0.11111111f * edges;
            }
}

const volume_lattice_table& volume_lattice() { return volume; }

int32_t lattice_floor(float v) { return truncate_coordinate(v); }

namespace {

// The bilinear smoothstep blend in one plane of constant z (or the plane lattice itself).
template <class Entry>
float blend_plane(Entry&& entry, float x, float y) {
    const int32_t ix = lattice_floor(x), iy = lattice_floor(y);
    // With x = 2.25, ix = 2 and sx = 0.15625. Because lattice_floor truncates, the fraction is
    // negative for negative coordinates: x = -0.5 gives ix = 0 and a weight of 1.0.
    const float sx = smooth_weight(x - float(ix)), sy = smooth_weight(y - float(iy));
    const float a = lerp_smooth(entry(ix, iy), entry(ix + 1, iy), sx);
    const float b = lerp_smooth(entry(ix, iy + 1), entry(ix + 1, iy + 1), sx);
    return lerp_smooth(a, b, sy);
}

}  // namespace

float lattice_value_2d(float x, float y) {
    // The mask a & 15 also wraps negative indices, so -1 reads entry 15.
    return blend_plane([](int32_t a, int32_t b) { return plane[size_t(a & 15)][size_t(b & 15)]; }, x, y);
}

float lattice_value_3d(float x, float y, float z) {
    const int32_t iz = lattice_floor(z);
    const float sz = smooth_weight(z - float(iz));
    auto in_plane = [](int32_t c) {
        return [c](int32_t a, int32_t b) { return volume[size_t(a & 15)][size_t(b & 15)][size_t(c & 15)]; };
    };
    return lerp_smooth(blend_plane(in_plane(iz), x, y), blend_plane(in_plane(iz + 1), x, y), sz);
}

float fractal_noise_2d(float x, float y, float persistence, int octaves) {
    float sum = 0.0f, amplitude = 1.0f;
    // With persistence 0.5 over three octaves, the sum adds amplitudes 1, 0.5 and 0.25 at x, 2x
    // and 4x.
    for (int o = 0; o < octaves; ++o) {
        sum = sum + lattice_value_2d(x, y) * amplitude;
        x = x * 2.0f;
        y = y * 2.0f;
        amplitude = amplitude * persistence;
    }
    return sum;
}

float fractal_noise_3d(float x, float y, float z, float persistence, int octaves) {
    float sum = 0.0f, amplitude = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        sum = sum + lattice_value_3d(x, y, z) * amplitude;
        x = x * 2.0f;
        y = y * 2.0f;
        z = z * 2.0f;
        amplitude = amplitude * persistence;
    }
    return sum;
}
