#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

#include "raster/fixed_round.h"
#include "raster/material.h"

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
    const int64_t low = _mm_cvtsi128_si64(index);
    const int64_t high = _mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index));
    return _mm_set_epi32(int32_t(table[int32_t(high >> 32)]), int32_t(table[int32_t(high)]),
                         int32_t(table[int32_t(low >> 32)]), int32_t(table[int32_t(low)]));
}

// Texel addresses: both coordinates wrap by masking.
inline __m128i texel_index(__m128i u, __m128i v, __m128i u_mask, __m128i v_mask, __m128i shift) {
    const __m128i row = _mm_sll_epi32(_mm_and_si128(_mm_srai_epi32(v, 16), v_mask), shift);
    return _mm_add_epi32(row, _mm_and_si128(_mm_srai_epi32(u, 16), u_mask));
}

// Environment addresses: past the right edge they run into the next row; clamped into the map.
inline __m128i env_index(__m128i u, __m128i v, __m128i shift, __m128i last) {
    __m128i index = _mm_add_epi32(_mm_sll_epi32(_mm_srai_epi32(v, 16), shift), _mm_srai_epi32(u, 16));
    index = _mm_andnot_si128(_mm_cmplt_epi32(index, _mm_setzero_si128()), index);
    return select_lanes(_mm_cmpgt_epi32(index, last), last, index);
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

// Successive float additions of one step made as integer additions to the running value's bit pattern.
// Inside one binade [2^e, 2^(e+1)) floats are the multiples of one ulp, so while every exact sum stays
// there, each rounds to the running value plus the step rounded to whole ulps: the k-th sum has the bits
// of the start plus k x ulps. A step that lies exactly halfway between two whole ulps is left out, its
// rounding depending on the running value's last bit. A sum that rounds up to 2^(e+1) is still the bit
// pattern plus ulps, the carry reaching the exponent. The binade's figures are kept from one start to
// the next, which mostly share it.
struct ulp_steps {
    explicit ulp_steps(float s) : step(s), up(s >= 0.0f) {}

    // Whether n additions from the value with these bits can be made so; ramp and group_step are then the
    // lanes' offsets (0, 1, 2, 3 x ulps) and the step of a group of four.
    bool hold(int32_t bits, int64_t n) {
        const int32_t e = bits >> 23;  // biased; negative values and signed zeros fall outside the range below
        if (e != exponent) enter(e);
        if (!usable) return false;
        if (n <= 0) return true;
        // The value the last sum starts from, in ulps below the binade's top or above its bottom.
        const int64_t last = int64_t(bits) + (n - 1) * int64_t(ulps);
        if (up) return (int64_t(exponent + 1) << 23) - last >= margin;
        return last - (int64_t(exponent) << 23) >= margin;
    }

    const float step;
    const bool up;
    int32_t exponent = -1;
    bool usable = false;
    int32_t ulps = 0;
    float q = 0.0f;  // step / ulp, exact
    // The whole number of ulps the last start must keep from the binade's end: a whole d holds d > q
    // going up (d > floor(q)), and d >= -q going down (d >= ceil(-q)).
    int64_t margin = 0;
    __m128i ramp = _mm_setzero_si128();
    __m128i group_step = _mm_setzero_si128();

private:
    // The binade's ulp is 2^(e - 150); e up to 150 keeps step / ulp from underflowing.
    void enter(int32_t e) {
        exponent = e;
        usable = false;
        if (e < 32 || e > 150) return;
        q = step * std::bit_cast<float>((277 - e) << 23);
        if (!(std::fabs(q) < 4194304.0f)) return;
        ulps = int32_t(round_nearest(q));
        const float fraction = q - float(ulps);
        if (fraction == 0.5f || fraction == -0.5f) return;
        usable = true;
        if (up) {
            margin = int64_t(q) + 1;  // q >= 0: truncation is the floor
        } else {
            const int64_t whole = int64_t(-q);  // -q >= 0: the ceiling is the truncation, or one more
            margin = whole + (float(whole) < -q ? 1 : 0);
        }
        ramp = lane_ramp(0, uint32_t(ulps));
        group_step = _mm_set1_epi32(4 * ulps);
    }
};
