#pragma once
#include <cmath>
#include <cstdint>

// Float-to-integer conversions for positions and sizes that come from outside data. The results are
// kept within +-2^24, so sums with picture sizes cannot overflow; NaN maps far off every target.

inline constexpr int32_t coordinate_limit = 1 << 24;

// Nearest integer, ties to even (the default rounding mode).
inline int32_t round_coordinate(double v) {
    if (!(v > -coordinate_limit)) return -coordinate_limit;  // also NaN
    if (v > coordinate_limit) return coordinate_limit;
    return static_cast<int32_t>(std::nearbyint(v));
}

// Toward zero, as a C cast would, but saturated the same way.
inline int32_t truncate_coordinate(double v) {
    if (!(v > -coordinate_limit)) return -coordinate_limit;
    if (v > coordinate_limit) return coordinate_limit;
    return static_cast<int32_t>(v);
}
