#pragma once
#include <algorithm>
#include <cstdint>

// What noise2D and clouds2D share: the fractal's constants and the pixel level of a noise value.
// Both draw in strips of columns: along a row only x changes, and down a column only y, so each
// octave's blend across x is made once per strip for all 16 lattice rows, and a pixel then needs only
// the blend across y (and z) and the sum.

inline constexpr int noise_octaves = 6;
inline constexpr float noise_persistence = 0.45f;
inline constexpr int noise_strip_width = 64;
inline constexpr float noise_column_step = 0.0125f;
inline constexpr float noise_row_step = 0.016666668f;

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
