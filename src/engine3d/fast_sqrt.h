#pragma once
#include <bit>
#include <cstdint>

#include "engine3d/vector3D.h"

// Mantissa bits of sqrt(1 + i/128) at i and of sqrt(2(1 + i/128)) at 128 + i; filled by math_init.
extern uint32_t sqrt_table[256];

// Square root of a positive float from its exponent and the top seven mantissa bits: relative error
// below 1/256, no library call. For the per-vertex light distances.
inline float fast_sqrt(float x) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const int32_t exponent = int32_t(bits >> 23) - 127;
    const uint32_t index = ((bits & 0x7FFFFFu) >> 16) + ((exponent & 1) ? 128u : 0u);
    const int32_t half = exponent >> 1;  // arithmetic shift: rounds toward minus infinity
    return std::bit_cast<float>(sqrt_table[index] + (uint32_t(half + 127) << 23));
}

// Scales v to about unit length, keeping its direction; a zero vector stays zero (the table gives
// a tiny positive root for 0).
inline void fast_normalize(vector3D& v) {
    const float r = fast_sqrt(vector_dot(v, v));
    vector_scale(v, v, 1.0f / r);
}
