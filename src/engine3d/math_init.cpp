/*
 * Fills sqrt_table with the mantissa bits of the roots that fast_sqrt looks up: even exponents
 * first, odd exponents from index 128.
 */
#include "engine3d/math_init.h"

#include "engine3d/fast_sqrt.h"

#include <bit>
#include <cmath>

void math_init() {
    for (int i = 0; i < 128; ++i) {
        const float m = 1.0f + float(i) / 128.0f;
        sqrt_table[i] = std::bit_cast<uint32_t>(std::sqrt(m)) & 0x7FFFFFu;
        sqrt_table[128 + i] = std::bit_cast<uint32_t>(std::sqrt(2.0f * m)) & 0x7FFFFFu;
    }
}
