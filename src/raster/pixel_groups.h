#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "raster/material.h"
#include "raster/ulp_run.h"

// The span stages four pixels at a time: lane i of a vector is pixel i of the group. Each gives, lane by
// lane, the same bits as its one-pixel form in pixel_stages.h: integer lanes wrap as the 32-bit registers
// do, the saturating byte operations are the 512-entry tables' min and max, and float lanes round as
// scalar floats do.

// start, start + step, start + 2 step, start + 3 step.
inline __m128i lane_ramp(uint32_t start, uint32_t step) {
    return _mm_set_epi32(int32_t(start + 3 * step), int32_t(start + 2 * step), int32_t(start + step), int32_t(start));
}

inline __m128i select_lanes(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// table[index lane] for each lane.
inline __m128i gather(const uint32_t* table, __m128i index) {
#if defined(__wasm_simd128__)
    return wasm_i32x4_make(int32_t(table[wasm_i32x4_extract_lane(index, 0)]), int32_t(table[wasm_i32x4_extract_lane(index, 1)]),
                           int32_t(table[wasm_i32x4_extract_lane(index, 2)]), int32_t(table[wasm_i32x4_extract_lane(index, 3)]));
#else
    const int64_t low = _mm_cvtsi128_si64(index);
    const int64_t high = _mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index));
    return _mm_set_epi32(int32_t(table[int32_t(high >> 32)]), int32_t(table[int32_t(high)]),
                         int32_t(table[int32_t(low >> 32)]), int32_t(table[int32_t(low)]));
#endif
}

// A map's row shift (its width's lowest set bit, at most 16) as the lanes take it: SSE2 shifts by a count in
// a vector register. In WebAssembly a shift whose count the compiler has kept outside the loop becomes four
// scalar shifts (so does emscripten's form of the SSE2 one); a multiply by the row width gives the same
// lanes in one instruction.
#if defined(__wasm_simd128__)
using row_shift = v128_t;
inline row_shift make_row_shift(int32_t bits) { return wasm_i32x4_splat(int32_t(1) << bits); }
inline __m128i shift_rows(__m128i rows, row_shift width) { return wasm_i32x4_mul(rows, width); }
#else
using row_shift = __m128i;
inline row_shift make_row_shift(int32_t bits) { return _mm_cvtsi32_si128(bits); }
inline __m128i shift_rows(__m128i rows, row_shift bits) { return _mm_sll_epi32(rows, bits); }
#endif

// Texel addresses: both coordinates wrap by masking.
inline __m128i texel_index(__m128i u, __m128i v, __m128i u_mask, __m128i v_mask, row_shift shift) {
    const __m128i row = shift_rows(_mm_and_si128(_mm_srai_epi32(v, 16), v_mask), shift);
    return _mm_add_epi32(row, _mm_and_si128(_mm_srai_epi32(u, 16), u_mask));
}

// Environment addresses: past the right edge they run into the next row; clamped into the map.
inline __m128i env_index(__m128i u, __m128i v, row_shift shift, __m128i last) {
    const __m128i index = _mm_add_epi32(shift_rows(_mm_srai_epi32(v, 16), shift), _mm_srai_epi32(u, 16));
#if defined(__wasm_simd128__)
    // WebAssembly has the signed lane minimum and maximum that SSE2 lacks.
    return wasm_i32x4_min(wasm_i32x4_max(index, wasm_i32x4_const_splat(0)), last);
#else
    const __m128i positive = _mm_andnot_si128(_mm_cmplt_epi32(index, _mm_setzero_si128()), index);
    return select_lanes(_mm_cmpgt_epi32(positive, last), last, positive);
#endif
}

// The light registers of four pixels, each vector as light_vector lays them out (blue, green, red, 0).
struct light_group {
    __m128i p0, p1, p2, p3;
};

inline light_group light_lanes(__m128i first, __m128i step) {
    light_group g;
    g.p0 = first;
    g.p1 = _mm_add_epi32(g.p0, step);
    g.p2 = _mm_add_epi32(g.p1, step);
    g.p3 = _mm_add_epi32(g.p2, step);
    return g;
}

// light_colour of each pixel.
inline __m128i light_colours(const light_group& g) {
    const __m128i low = _mm_packs_epi32(_mm_srai_epi32(g.p0, 16), _mm_srai_epi32(g.p1, 16));
    const __m128i high = _mm_packs_epi32(_mm_srai_epi32(g.p2, 16), _mm_srai_epi32(g.p3, 16));
    return _mm_packus_epi16(low, high);
}

inline __m128i low_channels(__m128i colours) { return _mm_and_si128(colours, _mm_set1_epi32(0xFFFFFF)); }

// ((a >> 1) & 0x7F7F7F) + ((b >> 1) & 0x7F7F7F): the halves of BLEND50 and of the half blend.
inline __m128i halves(__m128i a, __m128i b) {
    const __m128i mask = _mm_set1_epi32(0x7F7F7F);
    return _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(a, 1), mask), _mm_and_si128(_mm_srli_epi32(b, 1), mask));
}

// light_mix for ADD, SUB and BLEND50 with the packed light colours l.
template <int32_t Mix>
inline __m128i light_mix_lanes(__m128i c, __m128i l) {
    if constexpr (Mix == MIX_ADD) return low_channels(_mm_adds_epu8(c, l));
    else if constexpr (Mix == MIX_SUB) return low_channels(_mm_subs_epu8(c, l));
    else {
        static_assert(Mix == MIX_BLEND50);
        return halves(c, l);
    }
}

// light_mix_3ds of each pixel.
template <bool OfHalf>
inline __m128i light_mix_3ds_lanes(__m128i c, const light_group& g) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi16(127);
    __m128i light_low = _mm_packs_epi32(_mm_srai_epi32(g.p0, 17), _mm_srai_epi32(g.p1, 17));
    __m128i light_high = _mm_packs_epi32(_mm_srai_epi32(g.p2, 17), _mm_srai_epi32(g.p3, 17));
    light_low = _mm_min_epi16(_mm_max_epi16(light_low, zero), top);
    light_high = _mm_min_epi16(_mm_max_epi16(light_high, zero), top);
    __m128i low = _mm_unpacklo_epi8(c, zero);
    __m128i high = _mm_unpackhi_epi8(c, zero);
    if constexpr (!OfHalf) {
        low = _mm_srli_epi16(low, 1);
        high = _mm_srli_epi16(high, 1);
    }
    low = _mm_srli_epi16(_mm_mullo_epi16(low, light_low), OfHalf ? 7 : 6);
    high = _mm_srli_epi16(_mm_mullo_epi16(high, light_high), OfHalf ? 7 : 6);
    return _mm_packus_epi16(low, high);
}

// maps_mix for every mix but ALPHABLEND.
template <int32_t Mix>
inline __m128i maps_mix_lanes(__m128i t, __m128i e) {
    if constexpr (Mix == MIX_ADD) return low_channels(_mm_adds_epu8(t, e));
    else if constexpr (Mix == MIX_TEXSUBENV) return low_channels(_mm_subs_epu8(t, e));
    else if constexpr (Mix == MIX_ENVSUBTEX) return low_channels(_mm_subs_epu8(e, t));
    else {
        static_assert(Mix == MIX_BLEND50);
        return halves(t, e);
    }
}

// blend_add of each pixel.
inline __m128i blend_add_lanes(__m128i a, __m128i b) {
    const __m128i mask = _mm_set1_epi32(0xFEFEFF);
    const __m128i sum = _mm_add_epi32(_mm_and_si128(a, mask), _mm_and_si128(b, mask));
    const __m128i carry = _mm_and_si128(sum, _mm_set1_epi32(0x1010100));
    return _mm_or_si128(sum, _mm_sub_epi32(carry, _mm_srli_epi32(carry, 8)));
}

// lanes x n, each modulo 2^32.
inline __m128i multiply_lanes(__m128i lanes, uint32_t n) {
    const __m128i factor = _mm_set1_epi32(int32_t(n));
    const __m128i even = _mm_mul_epu32(lanes, factor);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(lanes, 32), factor);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
}

// ulp_run with the lane offsets of a group of four.
namespace {

struct ulp_steps {
    explicit ulp_steps(float s) : run(s) {}

    // ulp_run::hold; ramp and group_step are then the lanes' offsets (0, 1, 2, 3 x ulps) and the step of
    // a group of four.
    [[gnu::always_inline]] bool hold(int32_t bits, int64_t n) {
        if (!run.hold(bits, n)) return false;
        if (run.ulps != ramp_ulps) {
            ramp_ulps = run.ulps;
            ramp = lane_ramp(0, uint32_t(ramp_ulps));
            group_step = _mm_set1_epi32(4 * ramp_ulps);
        }
        return true;
    }

    ulp_run run;
    int32_t ramp_ulps = 0;
    __m128i ramp = _mm_setzero_si128();
    __m128i group_step = _mm_setzero_si128();
};

}  // namespace
