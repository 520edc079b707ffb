#pragma once
#include <cstdint>
#include <emmintrin.h>

#include "raster/material.h"
#include "display/pixel_blend.h"

// Channel operations of the span stages. Channels are the blue, green and red bytes of 0x00RRGGBB;
// every input channel is 0..255, so the 512-entry tables need no clamps.

struct stage_tables {
    const uint8_t* add;           // min(i, 255)
    const uint8_t* sub;           // max(i - 255, 0)
    const uint8_t* alpha_mix;     // the material's alpha-mix table
    const uint8_t* transparency;  // the material's transparency table
};

inline uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

inline uint32_t pack_rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// The three light registers (16.16, wrapping modulo 2^32) as one vector: blue, green and red in lanes 0 to
// 2, lane 3 zero; a span steps all three with one add.
inline __m128i light_vector(uint32_t red, uint32_t green, uint32_t blue) {
    return _mm_set_epi32(0, int32_t(red), int32_t(green), int32_t(blue));
}

// Integer parts of the light registers clamped to 0..255 and packed as 0x00RRGGBB (rounding overshoot past
// the corners stays in range). The saturating packs are the clamp: the arithmetic shift leaves
// -32768..32767, which the signed pack to 16 bits keeps exactly.
inline uint32_t light_colour(__m128i registers) {
    const __m128i words = _mm_packs_epi32(_mm_srai_epi32(registers, 16), _mm_setzero_si128());
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

template <class Op>
inline uint32_t per_channel(uint32_t a, uint32_t b, Op op) {
    return pack_rgb(op(channel(a, 16), channel(b, 16)), op(channel(a, 8), channel(b, 8)),
                    op(channel(a, 0), channel(b, 0)));
}

// c mixed with the light l (a packed 0x00RRGGBB of light bytes), for the mixes other than BLEND3DS.
template <int32_t Mix>
inline uint32_t light_mix(uint32_t c, uint32_t l, const stage_tables& t) {
    if constexpr (Mix == MIX_ADD) {
        return per_channel(c, l, [&](uint32_t a, uint32_t b) { return uint32_t(t.add[a + b]); });
    } else if constexpr (Mix == MIX_SUB) {
        return per_channel(c, l, [&](uint32_t a, uint32_t b) { return uint32_t(t.sub[a + 255 - b]); });
    } else {
        static_assert(Mix == MIX_BLEND50);
        return ((c >> 1) & 0x7F7F7Fu) + ((l >> 1) & 0x7F7F7Fu);
    }
}

// BLEND3DS: ((c >> 1) x (l >> 1)) >> 6 per channel, in 16-bit lanes straight from the light registers:
// l >> 1 is the register shifted by 17 and clamped to 0..127, the same as the clamped byte halved.
// Applied to a BLEND50 maps mix it keeps the mix's full value and drops one more bit at the end:
// (c x (l >> 1)) >> 7. Products stay below 2^15.
template <bool OfHalf>
inline uint32_t light_mix_3ds(uint32_t c, __m128i light_registers) {
    const __m128i zero = _mm_setzero_si128();
    __m128i half_light = _mm_packs_epi32(_mm_srai_epi32(light_registers, 17), zero);
    half_light = _mm_min_epi16(_mm_max_epi16(half_light, zero), _mm_set1_epi16(127));
    __m128i colour = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(c)), zero);
    if constexpr (!OfHalf) colour = _mm_srli_epi16(colour, 1);
    const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(colour, half_light), OfHalf ? 7 : 6);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(product, product)));
}

// Texel t combined with environment texel e.
template <int32_t Mix>
inline uint32_t maps_mix(uint32_t t, uint32_t e, const stage_tables& tab) {
    if constexpr (Mix == MIX_ADD) {
        return per_channel(t, e, [&](uint32_t a, uint32_t b) { return uint32_t(tab.add[a + b]); });
    } else if constexpr (Mix == MIX_TEXSUBENV) {
        return per_channel(t, e, [&](uint32_t a, uint32_t b) { return uint32_t(tab.sub[a + 255 - b]); });
    } else if constexpr (Mix == MIX_ENVSUBTEX) {
        return per_channel(t, e, [&](uint32_t a, uint32_t b) { return uint32_t(tab.sub[b + 255 - a]); });
    } else if constexpr (Mix == MIX_BLEND50) {
        return ((t >> 1) & 0x7F7F7Fu) + ((e >> 1) & 0x7F7F7Fu);
    } else {
        static_assert(Mix == MIX_ALPHABLEND);
        const uint8_t* m = tab.alpha_mix;
        return per_channel(t, e, [m](uint32_t a, uint32_t b) { return (a + m[b] - m[a]) & 0xFFu; });
    }
}

// Colour c over the pixel b already in the target, through the transparency table.
inline uint32_t table_blend(uint32_t c, uint32_t b, const uint8_t* table) {
    return per_channel(c, b, [table](uint32_t s, uint32_t d) { return (d + table[s] - table[d]) & 0xFFu; });
}
