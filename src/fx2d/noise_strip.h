#pragma once
#include "display/imagebuffer.h"
#include "fx2d/value_noise.h"

#include <algorithm>
#include <cstdint>

// What noise2D and clouds2D share: the fractal's constants, the octave cells of a coordinate, and the
// drawing in strips of columns. Along a row only x changes, and down a column only y, so each octave's
// blend across x is made once per strip for all 16 lattice rows, and a pixel then needs only the blend
// across y (and z) and the sum.

inline constexpr int noise_octaves = 6;
inline constexpr float noise_persistence = 0.45f;
inline constexpr int noise_strip_width = 64;

// The lattice cell (integer part) and smoothstep weight of a coordinate at each octave, the coordinate
// doubling from one octave to the next as the fractal sum doubles it.
struct octave_cells {
    int32_t index[noise_octaves];
    float weight[noise_octaves];
    explicit octave_cells(float v) {
        for (int o = 0; o < noise_octaves; ++o, v = v * 2.0f) {
            index[o] = lattice_floor(v);
            weight[o] = smooth_weight(v - float(index[o]));
        }
    }
};

// The amplitudes of the octaves, made as the fractal sum makes them.
struct octave_amplitudes {
    float value[noise_octaves];
    octave_amplitudes() {
        float a = 1.0f;
        for (float& v : value) {
            v = a;
            a = a * noise_persistence;
        }
    }
};

// (v + 128) rounded to the nearest integer (ties to even), clamped to 0 ... 255. Adding and taking
// away 1.5 x 2^23 rounds in the current (nearest) mode, exact while |v| < 2^22, and vectorises.
inline int32_t noise_level(float v) {
    constexpr float magic = 12582912.0f;
    float r = ((v + 128.0f) + magic) - magic;
    r = std::min(std::max(r, 0.0f), 255.0f);
    return int32_t(r);
}

// Fills the target with grey levels of the noise at (2t + c x 0.0125, r x 0.016666668), both
// coordinates accumulated in single precision (x from 2t along each row, y from 0 down the rows).
// For each strip of up to 64 columns, column(k, cells) first sees the octave cells of each column's x;
// then for each row, row(sum, n, cells) adds the octaves into the strip's n sums, given the cells of y.
template <class Column, class Row>
void draw_noise_strips(imagebuffer& target, double t, Column&& column, Row&& row) {
    constexpr int S = noise_strip_width;
    float sum[S];
    float x = float(2.0 * t);
    for (int32_t c0 = 0; c0 < target.width; c0 += S) {
        const int32_t n = std::min<int32_t>(S, target.width - c0);
        for (int32_t k = 0; k < n; ++k, x = x + 0.0125f) column(k, octave_cells(x));
        float y = 0.0f;
        for (int32_t r = 0; r < target.height; ++r, y = y + 0.016666668f) {
            std::fill(sum, sum + n, 0.0f);
            row(sum, n, octave_cells(y));
            uint32_t* out = target.pixels + target.row_offsets[r] + c0;
            for (int32_t k = 0; k < n; ++k) out[k] = uint32_t(noise_level(sum[k])) * 0x010101u;
        }
    }
}
