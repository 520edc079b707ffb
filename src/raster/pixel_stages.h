#pragma once
#include <cstdint>

#include "formats/material.h"
#include "fx2d/blend.h"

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

// Integer part of a 16.16 light channel as a byte; rounding overshoot past the corners stays in 0..255.
inline uint32_t light_byte(uint32_t reg) {
    int32_t l = int32_t(reg) >> 16;
    return uint32_t(l < 0 ? 0 : (l > 255 ? 255 : l));
}

// The same for three channels known to stay in 0..255: their integer parts packed without clamps.
inline uint32_t pack_light_in_range(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | (b >> 16);
}

// Whether start + i x step stays in 0..255 x 65536 for every i of a run of count pixels.
inline bool light_stays_in_range(uint32_t start, uint32_t step, int64_t count) {
    const int64_t first = int32_t(start);
    const int64_t last = first + int64_t(int32_t(step)) * (count - 1);
    return first >= 0 && first <= 0xFFFFFF && last >= 0 && last <= 0xFFFFFF;
}

template <class Op>
inline uint32_t per_channel(uint32_t a, uint32_t b, Op op) {
    return pack_rgb(op(channel(a, 16), channel(b, 16)), op(channel(a, 8), channel(b, 8)),
                    op(channel(a, 0), channel(b, 0)));
}

// c mixed with the light l (a packed 0x00RRGGBB of light bytes).
template <int32_t Mix>
inline uint32_t light_mix(uint32_t c, uint32_t l, const stage_tables& t) {
    if constexpr (Mix == MIX_ADD) {
        return per_channel(c, l, [&](uint32_t a, uint32_t b) { return uint32_t(t.add[a + b]); });
    } else if constexpr (Mix == MIX_SUB) {
        return per_channel(c, l, [&](uint32_t a, uint32_t b) { return uint32_t(t.sub[a + 255 - b]); });
    } else if constexpr (Mix == MIX_BLEND50) {
        return ((c >> 1) & 0x7F7F7Fu) + ((l >> 1) & 0x7F7F7Fu);
    } else {
        static_assert(Mix == MIX_BLEND3DS);
        // ((a >> 1) x (b >> 1)) >> 6 per channel. Red and blue share one 64-bit multiply: their fields lie
        // 16 bits apart, each product stays below 2^14 and the two cross products sum below 2^16, so no
        // field reaches into another.
        const uint64_t red_blue = uint64_t((c >> 1) & 0x7F007Fu) * ((l >> 1) & 0x7F007Fu);
        const uint32_t green = ((c >> 9) & 0x7Fu) * ((l >> 9) & 0x7Fu);
        return (uint32_t(red_blue >> 22) & 0xFF0000u) | ((green << 2) & 0xFF00u) | (uint32_t(red_blue & 0xFFFFu) >> 6);
    }
}

// BLEND3DS applied to a BLEND50 maps mix keeps the mix's full value and drops one more bit at the end:
// (a x (b >> 1)) >> 7 per channel, red and blue again in one multiply (products below 2^15, cross sums
// below 2^16).
inline uint32_t light_mix_3ds_of_half(uint32_t c, uint32_t l) {
    const uint64_t red_blue = uint64_t(c & 0xFF00FFu) * ((l >> 1) & 0x7F007Fu);
    const uint32_t green = ((c >> 8) & 0xFFu) * ((l >> 9) & 0x7Fu);
    return (uint32_t(red_blue >> 23) & 0xFF0000u) | ((green << 1) & 0xFF00u) | (uint32_t(red_blue & 0xFFFFu) >> 7);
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
