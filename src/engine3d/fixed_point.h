#pragma once
#include <cstdint>

// 16.16 fixed-point helpers with 64-bit intermediates.

inline int32_t fixed_multiply(int32_t a, int32_t b) { return int32_t((int64_t(a) * b) >> 16); }

// The same product with an 18.14 result.
inline int32_t fixed_multiply_18_14(int32_t a, int32_t b) { return int32_t((int64_t(a) * b) >> 14); }

// (a << 16) / b; b must not be 0.
inline int32_t fixed_divide(int32_t a, int32_t b) { return int32_t((int64_t(a) << 16) / b); }

// Two floats to 16.16, truncated toward zero.
inline void floats_to_fixed(float a, float b, int32_t& fa, int32_t& fb) {
    fa = int32_t(a * 65536.0f);
    fb = int32_t(b * 65536.0f);
}
