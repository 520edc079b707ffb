#pragma once
#include "display/pixel_blend.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// blend_add_bytes over runs of pixels: the flash's whole-buffer pass and the additive picture draw.
// Where SSE2 is there (every x86-64), one saturating byte add covers four pixels.

inline void add_bytes_fill(uint32_t* d, uint32_t value, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(int32_t(value));
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), v));
    }
#endif
    for (; i < n; ++i) d[i] = blend_add_bytes(d[i], value);
}

inline void add_bytes_run(uint32_t* d, const uint32_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + i);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), a));
    }
#endif
    for (; i < n; ++i) d[i] = blend_add_bytes(s[i], d[i]);
}
