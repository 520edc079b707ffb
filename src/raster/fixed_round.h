#pragma once
#include <cmath>
#include <cstdint>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Float to integer conversions of the rasterizer: round to nearest with ties to even (the FPU's mode),
// saturated so that absurd corners (huge, infinite, NaN) give bounded values instead of undefined ones.
// In an unnamed namespace: the file of each instruction set compiles its own copy.
namespace {

// f within the range of int64.
inline int64_t round_nearest(float f) {
#if defined(__x86_64__)
    return _mm_cvtss_si64(_mm_set_ss(f));
#elif defined(__wasm__)
    // WebAssembly rounds ties to even in one instruction (f32.nearest); llrint is a library call.
    return int64_t(std::nearbyint(f));
#else
    return std::llrint(f);
#endif
}

inline int64_t round_clamped(float f, float limit) {
#if defined(__x86_64__)
    // Without branches: the set-up rounds a dozen of these a triangle. maxss and minss give their second
    // operand when the first is NaN, so NaN becomes -limit first and is then masked to 0.
    const __m128 v = _mm_set_ss(f);
    const __m128 held = _mm_min_ss(_mm_max_ss(v, _mm_set_ss(-limit)), _mm_set_ss(limit));
    return _mm_cvtss_si64(_mm_and_ps(held, _mm_cmpord_ss(v, v)));
#else
    if (!(f == f)) return 0;
    f = f < -limit ? -limit : f;
    f = f > limit ? limit : f;
    return round_nearest(f);
#endif
}

// Steps and running values of the interpolated attributes: 32-bit registers.
inline int32_t round_i32(float f) { return int32_t(round_clamped(f, 2147483520.0f)); }

// Edge positions and slopes in 16.16: kept in 64 bits and bounded to +-2^40 (+-2^24 pixels), so a few
// thousand row steps can never overflow however far the corners lie outside the target.
inline int64_t round_edge(float f) { return round_clamped(f, 1099511627776.0f); }

// Row numbers, bounded well inside int32.
inline int32_t round_row(float f) { return int32_t(round_clamped(f, 1073741824.0f)); }

}  // namespace
